#pragma once
// An installation of 2020 (or 2019) with the scenarios' entity, revenue and expense (their
// seeds, tests/e2e/seeds), both code lists of that layout and the main data module; a
// headless screen and its generator. Shared by the generator's tests and its screen's.
#include "AmbienteTeste.h"
#include "../data/InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/ClientDataSet.h"
#include "data/Dm.h"
#include "generation/dmGeradorBimestral.h"
#include "generation/TelaMemoria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace bimestral {

inline QString semente(const char *nome)
{
    QFile f(testsupport::pastaDados() + QStringLiteral("/../e2e/seeds/") + QLatin1String(nome)
            + QStringLiteral(".sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("seed missing: ") + nome);
    return QString::fromUtf8(f.readAll());
}

inline QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Revenue rows beside the seeds' own that tell the deduction part's conditions apart: a
// second ficha of the deduced FPM code (5, its own entry on the exercise's first day) with a
// deduction forecast and entry of the same figures as ficha 3's (two equal rows, both
// counted); deduction entries that must not count: one of another deduction ficha (7), one
// deducing a ficha with no deduction forecast (1), one dated before the exercise; a forecast
// on a ficha that does not exist (98); an extra-budget ficha (8). A second entity of the
// database (DB 2) reuses the numbers of fichas 3 and 4: its FPM ficha 3 (forecast 100, 10 in
// the period) with a deduction forecast of 40, and its deduction ficha 4 deducing 30 of it.
inline QString deducoesAte2020()
{
    return QStringLiteral(
        "INSERT INTO RECTAB (DB, CODRE, NOMRE, TIPO) VALUES (1, '9117180100', 'RESTITUICAO FPM', 'A');\n"
        "INSERT INTO RECTAB (DB, CODRE, NOMRE, TIPO) VALUES (1, '1112500200', 'IPTU EXTRA', 'A');\n"
        "INSERT INTO RECDIS (DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
        " VALUES (1, 5, '1718012100', 1, 'N', '1718012100', 1000, 1000);\n"
        "INSERT INTO RECDIS (DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
        " VALUES (1, 7, '9117180100', 1, 'N', '91171801000', 0, 0);\n"
        "INSERT INTO RECDIS (DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
        " VALUES (1, 8, '1112500200', 1, 'S', '11125002001', 50, 50);\n"
        "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, CONTA_MERAX, VALOR)"
        " VALUES (1, 5, '1718012100', '9517180121', '95171801210', 400);\n"
        "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, CONTA_MERAX, VALOR)"
        " VALUES (1, 98, '1718012100', '9517180121', '95171801210', 1000);\n"
        "INSERT INTO RECEIT (DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (1, 5, NULL, '2020-01-01', 200.00);\n"
        "INSERT INTO RECEIT (DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (1, 4, 5, '2020-02-10', 300.00);\n"
        "INSERT INTO RECEIT (DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (1, 4, 1, '2020-02-11', 33.00);\n"
        "INSERT INTO RECEIT (DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (1, 7, 3, '2020-02-12', 25.00);\n"
        "INSERT INTO RECEIT (DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (1, 4, 3, '2019-12-31', 7.00);\n"
        "INSERT INTO RECEIT (DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (1, 8, NULL, '2020-02-01', 60.00);\n"
        "INSERT INTO RECTAB (DB, CODRE, NOMRE, TIPO) VALUES (2, '1718012100', 'COTA-PARTE FPM', 'A');\n"
        "INSERT INTO RECTAB (DB, CODRE, NOMRE, TIPO) VALUES (2, '9517180121', 'DEDUCAO FUNDEB FPM', 'A');\n"
        "INSERT INTO RECDIS (DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
        " VALUES (2, 3, '1718012100', 1, 'N', '1718012100', 100, 100);\n"
        "INSERT INTO RECDIS (DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
        " VALUES (2, 4, '9517180121', 1, 'N', NULL, 0, 0);\n"
        "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, CONTA_MERAX, VALOR)"
        " VALUES (2, 3, '1718012100', '9517180121', '95171801210', 40);\n"
        "INSERT INTO RECEIT (DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (2, 3, NULL, '2020-02-05', 10.00);\n"
        "INSERT INTO RECEIT (DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (2, 4, 3, '2020-02-06', 30.00);\n");
}

// Expense of a second entity (DB 2) of the same database beside the seeds' entity 1: its own
// ficha 101 (a FUNDEB FO ficha where entity 1's 101 is an own-resource one) with other
// figures, its own category 3319011 related to another code, and a movement of a number it
// has no ficha of (201).
inline QString despesaSegundaEntidade()
{
    return QStringLiteral(
        "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, DESDOBRO) VALUES (2, '3319011', 'Vencimentos da Camara', 'A', 'S', '31901100099', '3', '1', '90', "
        "'11', '00');\n"
        "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, TIPO_ZOLV, EXTRA, FONTE_STN, DOTAC) "
        "VALUES (2, 101, 3, '12', '361', '3319011', 'EF', 'N', '1.113.0000', 70000.00);\n"
        "INSERT INTO DESALD (DB, FICHA, VALOR, DTLAN) VALUES (2, 101, 1000.00, '2020-02-01');\n"
        "INSERT INTO DESMOV (DB, FICHA, DATA, TIPO, VALOR) VALUES (2, 101, '2020-01-20', 'E', 7000.00);\n"
        "INSERT INTO DESMOV (DB, FICHA, DATA, TIPO, VALOR) VALUES (2, 101, '2020-01-21', 'L', 6000.00);\n"
        "INSERT INTO DESMOV (DB, FICHA, DATA, TIPO, VALOR) VALUES (2, 101, '2020-01-22', 'P', 5000.00);\n"
        "INSERT INTO DESMOV (DB, FICHA, DATA, TIPO, VALOR) VALUES (2, 201, '2020-01-23', 'E', 111.00);\n");
}

inline const QByteArray kAntigo = "V;1;1;ARQUIVO ANTERIOR;0,00;0,00;0,00\r\n";

struct Ambiente
{
    // sqlReferencia, when given, runs on the reference database first.
    explicit Ambiente(int ano = 2020, const QString &extra = {}, const QString &sqlReferencia = {})
        : inst(ano)
    {
        if (!sqlReferencia.isEmpty())
            inst.referencia->runSql(sqlReferencia);
        QString sql = semente(ano == 2020 ? "entidade-2020" : "entidade-2019");
        if (ano == 2020)
            sql += semente("receitas-ate-2020") + semente("despesas-ate-2020");
        inst.exercicio.runSql(sql + extra);
        const QString listas = inst.exercicio.installRoot() + QStringLiteral("PRAXEL/");
        QDir().mkpath(listas);
        for (const char *nome : {"MERAX_RECEITA_2016.XML", "MERAX_DESPESA_2020.XML"})
            QFile::copy(testsupport::pastaDados() + QStringLiteral("/../e2e/scenarios/geracao-2020-bimestre-1/lists/")
                            + QLatin1String(nome),
                        listas + QLatin1String(nome));
        dm = std::make_unique<Tdm>(ctx);
        for (QObject *l : {&lblGerando})
            verbos.defineLabel(l);
        verbos.defineGauge(&Gtodos);
        verbos.defineGauge(&Gparte);
        verbos.defineStatus(&lstStatus);
        criaGerador();
    }
    ~Ambiente()
    {
        gerador.reset();
        dm.reset();
    }
    virtual void criaGerador() { gerador = std::make_unique<TdmGeradorBimestral>(ctx, verbos); }

    void preenche(int periodo, const QString &arquivo, bool receitas, bool despesas, const QString &empresa = {})
    {
        verbos.defineCombo(&cboReferencia, periodo - 1, QString::number(periodo) + QStringLiteral("º Bimestre"));
        verbos.defineEdit(&edEmpresa, empresa);
        verbos.defineEdit(&edCaminho, arquivo);
        verbos.defineMarcado(&chReceitas, receitas);
        verbos.defineMarcado(&chDespesas, despesas);
        verbos.defineMarcado(&chImprimir, false);
        TTela &t = gerador->tela;
        t.chReceitas = &chReceitas;
        t.chDespesas = &chDespesas;
        t.chImprimir = &chImprimir;
        t.cboReferencia = &cboReferencia;
        t.edCaminho = &edCaminho;
        t.edEmpresa = &edEmpresa;
        t.lblGerando = &lblGerando;
        t.Gtodos = &Gtodos;
        t.Gparte = &Gparte;
        t.lstStatus = &lstStatus;
    }

    QString pastaDados() const { return QFileInfo(inst.exercicio.path()).absolutePath() + QLatin1Char('/'); }
    // The rows of a work document file of the data folder as "FIELD=value|..." texts.
    QStringList documento(const QString &nome, const QStringList &campos) const
    {
        TClientDataSet cds;
        cds.loadFromFile(pastaDados() + nome);
        cds.setIndexFieldNames(QStringLiteral("PLANILHA;SUBFUNCAO;CODIGO;TIPO"));
        QStringList linhas;
        for (cds.first(); !cds.eof(); cds.next()) {
            QStringList l;
            for (const QString &c : campos)
                l << cds.value(c).toString();
            linhas << l.join(QLatin1Char('|'));
        }
        return linhas;
    }

    InstalacaoTeste inst;
    QTemporaryDir saida;
    TContexto ctx;
    ScriptedUi ui{ctx};
    std::unique_ptr<Tdm> dm;
    TTelaMemoria verbos;
    QObject chReceitas, chDespesas, chImprimir, cboReferencia, edCaminho, edEmpresa, lblGerando, Gtodos, Gparte,
        lstStatus;
    std::unique_ptr<TdmGeradorBimestral> gerador;
};

} // namespace bimestral
