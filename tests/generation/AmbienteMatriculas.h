#pragma once
// A local installation of one exercise with the real main data module, for the enrolment
// dialog and the return-file writers of the later exercises: the entity row, the screen's
// controls kept headless, and the return file in a folder of its own.
#include "../data/InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/ClientDataSet.h"
#include "data/Dm.h"
#include "generation/DmMatriculas.h"
#include "generation/dmGeradorBimestral2021.h"
#include "generation/TelaMemoria.h"
#include "platform/Win1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class AmbienteMatriculas
{
public:
    // `sql` runs before the data module connects (catalogue rows, annex rows ...).
    explicit AmbienteMatriculas(int ano, const QString &sql = {})
        : inst(ano, false)
    {
        inst.exercicio.runSql(
            QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
                           "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA)"
                           " VALUES (1, 1, 'MG', '%1', '18.244.276/0001-80', 'PREFEITURA DE LAVRAS', 'LAVRAS',"
                           " 'S', 1);\n")
                .arg(ano));
        if (!sql.isEmpty())
            inst.exercicio.runSql(sql);
        d = std::make_unique<Tdm>(ctx);
    }

    // Stores a document of integer columns (the first text column named MODALIDADE).
    void guardaDocumento(const QString &nome, const QStringList &campos, const QList<QVariantList> &linhas)
    {
        TClientDataSet cds;
        for (const QString &c : campos)
            cds.addField(c,
                         c == QLatin1String("MODALIDADE") ? platform::FieldType::String : platform::FieldType::Integer,
                         c == QLatin1String("MODALIDADE") ? 100 : 0);
        cds.createDataSet();
        for (const QVariantList &l : linhas)
            cds.appendRecord(l);
        d->SAVE_XML_DB(cds, nome);
    }

    // The enrolment counts typed and saved as the dialog would: CODIGO -> column -> count.
    void guardaMatriculas(const QList<QPair<int, QVariantMap>> &linhas)
    {
        TDmMatriculas dados(d->documentos());
        dados.CarregarXML();
        for (const auto &[codigo, valores] : linhas) {
            ASSERT_TRUE(dados.cdsMatricula->locate(QStringLiteral("CODIGO"), codigo)) << codigo;
            dados.cdsMatricula->edit();
            for (auto it = valores.begin(); it != valores.end(); ++it)
                dados.cdsMatricula->setValue(it.key(), it.value());
            dados.cdsMatricula->post();
        }
        dados.Gravar();
    }

    // The expense work document as the expense writer leaves it; each line is
    // PLANILHA, SUBFUNCAO, CODIGO, DESCRICAO and the four values.
    void guardaDespesas(const QList<QVariantList> &linhas)
    {
        using platform::FieldType;
        TClientDataSet cds;
        cds.addField(QStringLiteral("PREFIXO"), FieldType::String, 2);
        cds.addField(QStringLiteral("EMPRESA"), FieldType::String, 3);
        cds.addField(QStringLiteral("PLANILHA"), FieldType::String, 6);
        cds.addField(QStringLiteral("SUBFUNCAO"), FieldType::String, 3);
        cds.addField(QStringLiteral("CODIGO"), FieldType::String, 20);
        cds.addField(QStringLiteral("DESCRICAO"), FieldType::String, 80);
        cds.addField(QStringLiteral("NOME_PLANILHA"), FieldType::String, 120);
        cds.addField(QStringLiteral("TIPO"), FieldType::String, 2);
        cds.addField(QStringLiteral("FUNDEB_COPIA"), FieldType::String, 1);
        for (int i = 1; i <= 4; ++i)
            cds.addField(QStringLiteral("VALOR%1").arg(i), FieldType::Decimal).scale = 2;
        cds.createDataSet();
        for (const QVariantList &l : linhas)
            cds.appendRecord({QStringLiteral("V"), QStringLiteral("1"), l.at(0), l.at(1), l.at(2), l.at(3), QString(),
                              QVariant(), QVariant(), l.at(4), l.at(5), l.at(6), l.at(7)});
        d->SAVE_XML_DB(cds, QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"));
    }

    // A generator over headless controls: the export boxes and the period text.
    std::unique_ptr<TdmGeradorBimestral2021> gerador(bool despesas, bool informacoes, const QString &periodo)
    {
        auto g = std::make_unique<TdmGeradorBimestral2021>(ctx, tela);
        g->tela.chDespesas = &chDespesas;
        g->tela.chReceitas = &chReceitas;
        g->tela.chInformacoes = &chInformacoes;
        g->tela.cboReferencia = &cboReferencia;
        g->tela.Gtodos = &gTodos;
        g->tela.Gparte = &gParte;
        tela.defineMarcado(&chDespesas, despesas);
        tela.defineMarcado(&chReceitas, false);
        tela.defineMarcado(&chInformacoes, informacoes);
        tela.defineCombo(&cboReferencia, periodo.left(1).toInt() - 1, periodo);
        tela.defineGauge(&gTodos);
        tela.defineGauge(&gParte);
        return g;
    }

    // Runs the writers as the run does, on a fresh return file, and answers its text.
    QString gera(TdmGeradorBimestral2021 &g, const std::function<void()> &escritores)
    {
        const QString caminho = pasta.filePath(QStringLiteral("RETORNO.CSV"));
        QFile::remove(caminho);
        TArquivoRetorno arquivo(caminho);
        g.estado().F = &arquivo;
        escritores();
        arquivo.confirma();
        g.estado().F = nullptr;
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<sem arquivo>");
        return platform::fromWin1252(f.readAll());
    }

    InstalacaoTeste inst;
    TContexto ctx;
    ScriptedUi ui{ctx};
    std::unique_ptr<Tdm> d;
    TTelaMemoria tela;
    QObject chDespesas, chReceitas, chInformacoes, cboReferencia, gTodos, gParte;
    QTemporaryDir pasta;
};
