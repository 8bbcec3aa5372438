#pragma once
// A local installation with the main data module up, an entity of a given exercise and
// state, and the MERAX code lists written into the shared reference folder: the setting
// of the relation screen and its picker.
#include "../data/InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/Configuracao.h"
#include "data/Dm.h"
#include "platform/dataset/DataSet.h"

#include <QDir>

#include <memory>
#include <tuple>

class RelacaoTeste
{
public:
    explicit RelacaoTeste(int ano, const QString &estado = QStringLiteral("MG"), const QString &dados = QString(),
                          bool comSeguinte = false)
        : inst(ano)
    {
        if (comSeguinte)
            seguinte.emplace(inst.exercicioSeguinte(ano + 1));
        inst.exercicio.runSql(
            QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
                           "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA, ENDERE)"
                           " VALUES (1, 1, '%1', '%2', '18.244.276/0001-80', 'PREFEITURA DE LAVRAS', 'LAVRAS', 'S',"
                           " 1, 'AV. CENTRAL, 10');\n")
                .arg(estado)
                .arg(ano)
            + dados);
        dm = std::make_unique<Tdm>(ctx);
        pastaListas = RetornaCaminho(QStringLiteral("TD"));
        QDir().mkpath(pastaListas);
    }
    ~RelacaoTeste() { dm.reset(); }

    // A code list of the layout from 2021: (CODIGO_INSTITU, CODIGO, DESCRICAO) per row.
    void escreveLista(const QString &nome, const QList<std::tuple<int, QString, QString>> &linhas) const
    {
        platform::DataSet ds;
        ds.addField(QStringLiteral("TIPO"), platform::FieldType::String, 1);
        ds.addField(QStringLiteral("CODIGO_INSTITU"), platform::FieldType::Integer);
        ds.addField(QStringLiteral("CODIGO_PLANILHA"), platform::FieldType::Integer);
        ds.addField(QStringLiteral("CODIGO"), platform::FieldType::String, 25);
        ds.addField(QStringLiteral("DESCRICAO"), platform::FieldType::String, 255);
        ds.createDataSet();
        for (const auto &[institu, codigo, descricao] : linhas)
            ds.appendRecord({QStringLiteral("V"), institu, 1, codigo, descricao});
        ds.mergeChangeLog();
        ds.saveToFile(pastaListas + nome);
    }

    // A code list of the layout up to 2020: (CODIGO, DESCRICAO, CHAVE) per row.
    void escreveLista2020(const QString &nome, const QList<std::tuple<QString, QString, QString>> &linhas) const
    {
        platform::DataSet ds;
        ds.addField(QStringLiteral("TIPO"), platform::FieldType::String, 30);
        ds.addField(QStringLiteral("CODIGO"), platform::FieldType::String, 30);
        ds.addField(QStringLiteral("DESCRICAO"), platform::FieldType::String, 255);
        ds.addField(QStringLiteral("CHAVE"), platform::FieldType::String, 30);
        ds.addField(QStringLiteral("TAG"), platform::FieldType::String, 30);
        ds.createDataSet();
        for (const auto &[codigo, descricao, chave] : linhas)
            ds.appendRecord(
                {QStringLiteral("A"), codigo, descricao, chave.isEmpty() ? QVariant() : QVariant(chave), QVariant()});
        ds.mergeChangeLog();
        ds.saveToFile(pastaListas + nome);
    }

    // The relation column of a table by its key text, for reading back what a save wrote.
    QMap<QString, QString> relacoes(const QString &sql) const
    {
        QMap<QString, QString> out;
        for (const QVariantList &l : inst.exercicio.select(sql))
            out.insert(l.at(0).toString(), l.at(1).isNull() ? QStringLiteral("<null>") : l.at(1).toString());
        return out;
    }

    InstalacaoTeste inst;
    std::optional<TestDatabase> seguinte;
    TContexto ctx;
    std::unique_ptr<Tdm> dm;
    QString pastaListas;
};
