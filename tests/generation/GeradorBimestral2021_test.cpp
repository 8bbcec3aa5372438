/*
 * Runs the generator of the bimonthly MERAX revenue file against test databases and compares what
 * it leaves behind: the bytes of the CSV, the message boxes, the progress steps, the work
 * documents and the saved profile. A typical test builds an Instalacao from an exercise year and
 * SQL, writes the code list, fills a Tela, builds the generator on the context and the Tela's
 * verbos, links the two with liga, and calls GERA_ARQUIVO. The answers to the boxes are queued
 * before the run that raises them and are used up in order. Two tests go below that path: one
 * calls the static date function, the other queries RECEITA_NIVEL directly in the database. Two
 * small subclasses replace only the output file, so that a write can fail at a chosen line.
 */
#include "GeracaoFixture.h"
#include "TelaGeracao2021.h"

#include "data/ClientDataSet.h"
#include "data/Dm.h"
#include "data/DocumentStore.h"
#include "generation/dmGeradorBimestral2021.h"
#include "generation/TelaMemoria.h"
#include "platform/IniFile.h"
#include "relations/ListaMerax.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;
using platform::ui::MessageKind;
using namespace geracao;

namespace {

// Stands for the output of an earlier run. Tests of refused or failed runs expect exactly these
// bytes afterwards, while the consolidated test expects them to be fully replaced.
const QByteArray kAntigo = "V;1;1;ARQUIVO ANTERIOR;0,00\r\n";

// Joins the text of the boxes shown so far, so a failed assertion on GERA_ARQUIVO also tells which
// message stopped the run.
QString texto(const ScriptedUi &ui)
{
    QStringList t;
    for (const auto &c : ui.calls())
        t << c.text;
    return t.join(QStringLiteral("\n--\n"));
}

// Compared as a whole string, so the lone \r breaks and the accents must match the generator's
// text exactly.
QString mensagemFaltas()
{
    return QStringLiteral("Existem Receitas Que Não Serão Importadas Automáticamente!\rEssas Receitas Terão Que Ser "
                          "Cadastradas Manualmente!\r\rDeseja Visualizar o Relatório Com Essas Receitas e Seus "
                          "Respectivos Valores?");
}

// Builds the expected file: lines joined by CR LF, one more CR LF after the last, then converted
// to Windows-1252, where an accented letter such as Ç is a single byte. An empty list would still
// give one CR LF, so a file without rows is compared with an empty QByteArray instead.
QByteArray linhas(const QStringList &l) { return platform::toWin1252(l.join(QStringLiteral("\r\n")) + u"\r\n"_s); }

// A device that refuses the n-th line.
class ArquivoQueFalha : public TArquivoRetorno
{
public:
    // falhaNa counts lines from 1. With 0 no line matches and the object writes like its base
    // class.
    ArquivoQueFalha(const QString &caminho, int falhaNa)
        : TArquivoRetorno(caminho)
        , m_falhaNa(falhaNa)
    { }

protected:
    // Relies on the generator calling grava once per line. With falhaNa 2, the first call passes
    // through and the second one fails.
    bool grava(const QByteArray &bytes) override
    {
        // The base call is the left operand, so its 9 bytes are written before "&& false" turns
        // the result into a failure. The run is thus left with one full line and a fragment to get
        // rid of.
        if (++m_linha == m_falhaNa)
            return TArquivoRetorno::grava(bytes.left(9)) && false; // broken off mid-line
        return TArquivoRetorno::grava(bytes);
    }

private:
    int m_falhaNa;
    // Starts anew with each file object, so a second file made by the same generator would fail at
    // the same line again.
    int m_linha = 0;
};

// Replaces only the factory of the output file; gathering, messages and cleanup are those of the
// real generator.
class GeradorQueFalha : public TdmGeradorBimestral2021
{
public:
    GeradorQueFalha(TContexto &ctx, ITelaGerador &v, int falhaNa)
        : TdmGeradorBimestral2021(ctx, v)
        , m_falhaNa(falhaNa)
    { }

protected:
    // The base class obtains its output file through this virtual method, which lets the failing
    // file in without touching the rest of the run.
    std::unique_ptr<TArquivoRetorno> criaArquivo(const QString &caminho) override
    {
        return std::make_unique<ArquivoQueFalha>(caminho, m_falhaNa);
    }

private:
    int m_falhaNa;
};

} // namespace

TEST(GeradorBimestral2021, DataFinalDoBimestre)
{
    // The period ends on the last day of month 2 * b: bimester 3 gives June, bimester 6 gives
    // December. Bimester 1 is the one that depends on the year, with 29 days in 2024 and 28 in
    // 2023.
    const struct
    {
        int b, ano;
        const char *dtf;
    } casos[] = {
        {1, 2024, "29/02/2024"}, {1, 2023, "28/02/2023"}, {2, 2023, "30/04/2023"},
        {3, 2023, "30/06/2023"}, {3, 2026, "30/06/2026"}, {6, 2024, "31/12/2024"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TdmGeradorBimestral2021::dataFinalDoBimestre(c.b, c.ano).toStdString(), c.dtf) << c.b << "/" << c.ano;
}

TEST(GeradorBimestral2021, ListasDeCodigosPorExercicioLidasNaPastaDeReferencia)
{
    // The run refuses when the revenue list of the exercise is missing, whichever other
    // list is there; the list of 2021 is the one of 2023.
    const struct
    {
        int ano;
        // The list the run must look for; its absence alone causes the refusal.
        const char *receita;
        // Only the resolved name is checked. This test never writes the expense list, and the
        // second run still succeeds without it.
        const char *despesa;
        // A list of another year, written beforehand to prove that the generator does not fall
        // back to it.
        const char *outra;
    } casos[] = {
        {2021, "MERAX_RECEITA_2023.XML", "MERAX_DESPESA_2021.XML", "MERAX_RECEITA_2021.XML"},
        {2022, "MERAX_RECEITA_2022.XML", "MERAX_DESPESA_2021.XML", "MERAX_RECEITA_2023.XML"},
        {2025, "MERAX_RECEITA_2025.XML", "MERAX_DESPESA_2024.XML", "MERAX_RECEITA_2023.XML"},
    };
    // Each case runs the same generator twice: first with only the other list present, then with
    // the right one added.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ano);
        Instalacao i(c.ano);
        i.escreveLista(QLatin1String(c.outra), {QStringLiteral("1")});
        Tela t;
        t.preenche(2, {}, i.arquivoSaida());
        TdmGeradorBimestral2021 g(i.ctx, t.verbos);
        t.liga(g);
        // Must be queued before GERA_ARQUIVO, because the warning box is raised and answered
        // inside that call.
        i.ui.answerMessage(Button::Ok);
        EXPECT_FALSE(g.GERA_ARQUIVO());
        ASSERT_EQ(i.ui.calls().size(), 1);
        EXPECT_EQ(i.ui.calls().at(0).text,
                  QStringLiteral("Arquivo de Parametro Não Encontrado!\r\nFaça uma Atualização do "
                                 "Módulo \"Arquivos Auxiliares (Praxel)\""));
        EXPECT_EQ(i.ui.calls().at(0).messageKind, MessageKind::Warning);
        // The file names are set in the state even though the run was refused, so the choice by
        // year can be checked here.
        EXPECT_EQ(g.estado().ARQUIVO_MERAX_RECEITA.toStdString(), c.receita);
        EXPECT_EQ(g.estado().ARQUIVO_MERAX_DESPESA.toStdString(), c.despesa);
        // The refusal comes before any output: not even an empty file may appear.
        EXPECT_FALSE(QFile::exists(i.arquivoSaida()));

        // Adding the missing list is the only change. The second call on the same generator shows
        // that a refusal leaves no state behind that blocks a later run.
        i.escreveLista(QLatin1String(c.receita), {QStringLiteral("1")});
        i.ui.answerMessage(Button::Ok);
        EXPECT_TRUE(g.GERA_ARQUIVO()) << texto(i.ui).toStdString();
        EXPECT_EQ(i.ui.calls().last().text, u"Arquivos Gerados Com Sucesso!"_s);
        // A run without rows still succeeds and creates the file; le gives an empty array, with no
        // stray line break.
        EXPECT_EQ(le(i.arquivoSaida()), QByteArray()); // no revenue rows: an empty file
    }
}

TEST(GeradorBimestral2021, ReceitaConsolidadaDe2023)
{
    // The two SQL scripts are run as one, so both entities live in the same database and can be
    // summed or filtered.
    Instalacao i(2023, QString::fromUtf8(receitas2023()) + QString::fromUtf8(receitasOutraEntidade2023()));
    i.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), codigosDaLista());
    // An earlier file is in place, so the comparison below also proves that it is replaced and not
    // appended to.
    grava(i.arquivoSaida(), kAntigo);
    Tela t;
    // An empty entity field selects the consolidated run over the entities.
    t.preenche(1, QStringLiteral(""), i.arquivoSaida());
    TdmGeradorBimestral2021 g(i.ctx, t.verbos);
    t.liga(g);
    // The first answer goes to the question about the misses, the second to the success box.
    // Swapping them would hand each box the other's button.
    i.ui.answerMessage(Button::No).answerMessage(Button::Ok);

    ASSERT_TRUE(g.GERA_ARQUIVO()) << texto(i.ui).toStdString();

    EXPECT_EQ(g.estado().DTI, u"01/01/2023"_s);
    EXPECT_EQ(g.estado().DTF, u"28/02/2023"_s);
    // The last month of the period: bimester 1 ends in month 2.
    EXPECT_EQ(g.estado().mes, 2);
    // Both entities summed per code, sorted by code, the code dotted, the description
    // trimmed and without its ';', Windows-1252, CR LF after every line; the ficha
    // without a code is not written, the extra-budget ficha and the deduction fichas
    // neither. The FPM's FUNDEB deductions: 300 (code 95) and 20 (code 97) deducing ficha
    // 4 and 80 deducing ficha 5, not the 9 of 2022 nor the 11 after the period, and none
    // for ficha 16 (of ficha 4's code and entity); the intra-budget revenue of codes 7 and
    // 8 is the fifth value only. The second entity's fichas 1 and 4 add to the fee and the
    // FPM, its deduction is an other one: each ficha number meets only its own entity's.
    EXPECT_EQ(
        le(i.arquivoSaida()),
        linhas({QStringLiteral("V;1;1;1.11.25.00.10.01;IPTU;1500,00;600,50;0,00;0,00;0,00"),
                QStringLiteral("V;1;1;1.11.30.31.10.01;TAXA DE FISCALIZAÇÃO;70,00;13,25;0,00;0,00;0,00"),
                QStringLiteral("V;1;1;1.71.15.10.10.01;COTA-PARTE FPM  ART. 159;2930,00;2222,00;400,00;56,00;0,00"),
                QStringLiteral("V;1;1;7.11.25.00.10.01;IPTU INTRA;50,00;0,00;0,00;0,00;40,00"),
                QStringLiteral("V;1;1;8.11.25.00.10.01;IPTU INTRA 8;20,00;0,00;0,00;0,00;15,00")}));
    // The output is the only file left in the folder, so no helper file with another name stays
    // behind after a successful run.
    EXPECT_EQ(QDir(i.saida.path()).entryList(QDir::Files), QStringList{u"MERAX.CSV"_s});

    ASSERT_EQ(i.ui.calls().size(), 2);
    EXPECT_EQ(i.ui.calls().at(0).text, mensagemFaltas());
    EXPECT_EQ(i.ui.calls().at(0).messageKind, MessageKind::Confirmation);
    // The default button is Yes although this test answers No, so the scripted answer is not
    // simply the default.
    EXPECT_EQ(i.ui.calls().at(0).defaultButton, Button::Yes);
    EXPECT_EQ(i.ui.calls().at(1).text, u"Arquivos Gerados Com Sucesso!"_s);
    EXPECT_EQ(i.ui.calls().at(1).messageKind, MessageKind::Information);

    // 8 query rows (entity, code, description); 5 lines written.
    EXPECT_EQ(t.status(), (QStringList{QStringLiteral("Balancete da Receita - Exercicio 2023|8|1"),
                                       QStringLiteral("Gerando o Arquivo CVS da Receita|5|1")}));
    // The progress display is reset at the end: the label is empty and the gauge is back at 0,
    // while its maximum keeps the 2 steps of this run.
    EXPECT_EQ(t.verbos.textoDoLabel(&t.lblGerando), u""_s);
    EXPECT_EQ(t.verbos.gauge(&t.Gtodos).maximo, 2);
    EXPECT_EQ(t.verbos.gauge(&t.Gtodos).posicao, 0);

    // The misses: the code the list lacks under its group, the ficha without a code.
    TClientDataSet faltas;
    // The misses are read back from the document store of the database, not from the output
    // folder.
    ASSERT_TRUE(i.dm->LOAD_XML_DB(faltas, QStringLiteral("REC_NAO_CSV_MERAX.XML")));
    // The index fixes the order of the rows for the comparison; the row with an empty code sorts
    // first.
    faltas.setIndexFieldNames(QStringLiteral("CODIGO"));
    QStringList f;
    for (faltas.first(); !faltas.eof(); faltas.next())
        f << faltas.value(u"CODIGO"_s).toString() + u"|"_s + faltas.value(u"GRUPO"_s).toString() + u"|"_s
                 + faltas.value(u"NOME_GRUPO"_s).toString() + u"|"_s + faltas.value(u"DESCRICAO"_s).toString() + u"|"_s
                 + QString::number(faltas.value(u"VALOR2"_s).toDouble());
    // A miss is not the same as a line left out. Code 11130311001 is reported here with 13.25 and
    // is also in the file as 1.11.30.31.10.01 with 13,25; only the ficha without a code, worth 10,
    // is missing from the file.
    EXPECT_EQ(f, (QStringList{QStringLiteral("|||RECEITA A CLASSIFICAR|10"),
                              QStringLiteral("11130311001|1|RECEITAS CORRENTES|TAXA DE FISCALIZAÇÃO|13.25")}));

    // Remembered for the next opening of the screen.
    const platform::IniFile ini(i.pastaDados() + u"MERAXZOLV.INI"_s);
    EXPECT_EQ(ini.readString(u"MERAX"_s, u"CAMINHO"_s), i.arquivoSaida());
    // The empty entity is stored as typed, so the consolidated choice is what comes back.
    EXPECT_EQ(ini.readString(u"MERAX"_s, u"EMPRESA"_s), u""_s);
}

// Amounts past the 53 bits of a double (100000000000000.01 is 100000000000000.015625 there)
// stay exact from the query through the entities' sum and the work document to the file.
TEST(GeradorBimestral2021, ReceitaDeValoresGrandesExataAteOArquivo)
{
    // Two fichas of different entities share one code. The forecast is 100000000000000.00 + 0.01,
    // and the receipts are 99999999999999.99 + 0.01 + 0.01, so both sums must give
    // 100000000000000.01. A sum held in a double on the way would lose the last cent or gain false
    // digits.
    const char *const sql
        = "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (1, 1, '1112500100', 'IPTU', 'A');\n"
          "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
          " VALUES (1, 1, 1, '1112500100', 1, 'N', '11125001001', 0, 100000000000000.00);\n"
          "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
          " VALUES (2, 1, 2, '1112500100', 2, 'N', '11125001001', 0, 0.01);\n"
          "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (1, 1, 1, NULL, '2023-01-10', 99999999999999.99);\n"
          "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (2, 1, 2, NULL, '2023-02-10', 0.01);\n"
          "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (3, 1, 2, NULL, '2023-02-11', 0.01);\n";
    Instalacao i(2023, QString::fromLatin1(sql));
    i.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), codigosDaLista());
    Tela t;
    t.preenche(1, QStringLiteral(""), i.arquivoSaida());
    TdmGeradorBimestral2021 g(i.ctx, t.verbos);
    t.liga(g);
    // One answer is enough: the only code is in the list, so the question about misses is not
    // asked.
    i.ui.answerMessage(Button::Ok);

    ASSERT_TRUE(g.GERA_ARQUIVO()) << texto(i.ui).toStdString();
    EXPECT_EQ(
        le(i.arquivoSaida()),
        linhas({QStringLiteral("V;1;1;1.11.25.00.10.01;IPTU;100000000000000,01;100000000000000,01;0,00;0,00;0,00")}));

    TClientDataSet documento;
    ASSERT_TRUE(i.dm->LOAD_XML_DB(documento, QStringLiteral("IMPORTAR_RECEITA_MERAX.XML")));
    ASSERT_EQ(documento.recordCount(), 1);
    documento.first();
    for (const char *campo : {"VALOR1", "VALOR2"}) {
        const QVariant v = documento.value(QLatin1String(campo));
        // The type is checked before the value, because QVariant can convert between number types
        // and a stored double could otherwise go unnoticed.
        ASSERT_EQ(v.userType(), qMetaTypeId<platform::Decimal>()) << campo;
        EXPECT_EQ(v.value<platform::Decimal>().toString(), u"100000000000000.01"_s) << campo;
    }
}

TEST(GeradorBimestral2021, ReceitaDeUmaEntidadeComRelatorioDasFaltas)
{
    Instalacao i(2023, QString::fromUtf8(receitas2023()) + QString::fromUtf8(receitasOutraEntidade2023()));
    i.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), codigosDaLista());
    Tela t;
    // The spaces around the entity number are deliberate input: the run must still filter by
    // entity 1, and the profile must receive the trimmed "1".
    t.preenche(1, QStringLiteral(" 1 "), i.arquivoSaida(QStringLiteral("entidade.csv")));
    QStringList impressos;
    // The third constructor argument takes over the printing of reports. It gets the title, the
    // data set and the captions of the value columns, and records them here in place of a preview.
    TdmGeradorBimestral2021 g(
        i.ctx, t.verbos, [&](const QString &titulo, platform::DataSet &dados, const QStringList &v) {
            impressos << titulo + u" ["_s + v.join(u","_s) + u"]"_s;
            for (dados.first(); !dados.eof(); dados.next())
                impressos << dados.value(u"CODIGO"_s).toString() + u"|"_s + dados.value(u"GRUPO"_s).toString();
        });
    t.liga(g);
    // Yes to the question about misses is what makes the generator call the report hook.
    i.ui.answerMessage(Button::Yes).answerMessage(Button::Ok);
    const bool ok = g.GERA_ARQUIVO();
    // Against the consolidated run, IPTU falls from 1500,00 and 600,50 to 1000,00 and 500,50, the
    // FPM's FUNDEB deductions fall from 400,00 to 320,00, and the line of code 8 disappears.
    ASSERT_TRUE(ok) << texto(i.ui).toStdString();

    // Entity 2's fichas add nothing, nor do its deductions; the second database entity's
    // entity 1 adds its own.
    EXPECT_EQ(
        le(i.arquivoSaida(QStringLiteral("entidade.csv"))),
        linhas({QStringLiteral("V;1;1;1.11.25.00.10.01;IPTU;1000,00;500,50;0,00;0,00;0,00"),
                QStringLiteral("V;1;1;1.11.30.31.10.01;TAXA DE FISCALIZAÇÃO;70,00;13,25;0,00;0,00;0,00"),
                QStringLiteral("V;1;1;1.71.15.10.10.01;COTA-PARTE FPM  ART. 159;2130,00;1522,00;320,00;56,00;0,00"),
                QStringLiteral("V;1;1;7.11.25.00.10.01;IPTU INTRA;50,00;0,00;0,00;0,00;40,00")}));
    // The first entry is the title with its captions, each carrying the year. The entry "|" is the
    // ficha without a code, which has no group either.
    EXPECT_EQ(
        impressos,
        (QStringList{QStringLiteral("Lista das Receitas que Não Foram Importadas para o MERAX [Previsão Atualizada "
                                    "2023,Receitas Realizadas 2023,Deduções do Fundeb 2023,Outras Deduções "
                                    "2023,Intra 2023]"),
                     QStringLiteral("|"), QStringLiteral("11130311001|1")}));
    // The filter already applies to the query: 5 rows are counted here, against 8 in the
    // consolidated run.
    EXPECT_EQ(t.status().first(), u"Balancete da Receita - Exercicio 2023|5|1"_s);
    const platform::IniFile ini(i.pastaDados() + u"MERAXZOLV.INI"_s);
    EXPECT_EQ(ini.readString(u"MERAX"_s, u"EMPRESA"_s), u"1"_s);
}

// Two contexts side by side in one process: each generator reads the entity, the
// database and the document store of its own context, whichever was made last.
TEST(GeradorBimestral2021, DoisContextosGeramCadaUmASuaEntidade)
{
    // Made first and run last, so anything the generators shared through the latest context would
    // show up in this one's results.
    Instalacao a(2023, QString::fromUtf8(receitas2023()));
    Instalacao b(2024,
                 QStringLiteral("INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (1, 1, '1112500100', "
                                "'IPTU', 'A');\n"
                                "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, "
                                "ORCADA_INICIAL, ORCADA_ATUAL) VALUES (1, 1, 1, '1112500100', 1, 'N', "
                                "'11125001001', 0, 700);\n"
                                "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (1, 1, 1, "
                                "NULL, '2024-01-15', 123.45);\n"),
                 "SP");
    // Without two separate data modules the rest of the test would prove nothing.
    ASSERT_NE(&a.ctx.dm(), &b.ctx.dm());
    // The code lists and the profile are read where the installation made last points
    // the program, as are the boxes answered.
    b.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), codigosDaLista());
    // Each generator has its own Tela, since the output path and the progress calls belong to one
    // screen.
    Tela ta, tb;
    ta.preenche(1, {}, a.arquivoSaida());
    tb.preenche(1, {}, b.arquivoSaida());
    // Both generators exist before either one runs, so the second construction could disturb the
    // first if they shared state.
    TdmGeradorBimestral2021 ga(a.ctx, ta.verbos);
    TdmGeradorBimestral2021 gb(b.ctx, tb.verbos);
    ta.liga(ga);
    tb.liga(gb);
    // The state is already filled from the context before any run.
    EXPECT_EQ(ga.estado().est, u"MG"_s);
    EXPECT_EQ(gb.estado().est, u"SP"_s);

    // One answer for b, whose single code is in the list; a needs two, because its data has
    // misses.
    b.ui.answerMessage(Button::Ok);
    ASSERT_TRUE(gb.GERA_ARQUIVO()) << texto(b.ui).toStdString();
    // Each context's boxes go to its own answerer.
    a.ui.answerMessage(Button::No).answerMessage(Button::Ok);
    ASSERT_TRUE(ga.GERA_ARQUIVO()) << texto(a.ui).toStdString();
    // Still one box after a has run, so none of a's two boxes landed in b's answerer.
    EXPECT_EQ(b.ui.calls().size(), 1);

    EXPECT_EQ(ga.estado().DTF, u"28/02/2023"_s);
    EXPECT_EQ(gb.estado().DTF, u"29/02/2024"_s);
    EXPECT_EQ(le(b.arquivoSaida()),
              linhas({QStringLiteral("V;1;1;1.11.25.00.10.01;IPTU;700,00;123,45;0,00;0,00;0,00")}));
    EXPECT_TRUE(le(a.arquivoSaida()).startsWith("V;1;1;1.11.25.00.10.01;IPTU;1500,00;600,50;0,00;0,00;0,00\r\n"));
    // Each run's work document went to its own database: A's five codes and its ficha
    // without one, B's one code.
    for (Instalacao *i : {&a, &b}) {
        // Declared inside the loop so that each database fills an empty data set.
        TClientDataSet documento;
        ASSERT_TRUE(i->dm->LOAD_XML_DB(documento, QStringLiteral("IMPORTAR_RECEITA_MERAX.XML")));
        EXPECT_EQ(documento.recordCount(), i == &a ? 6 : 1);
    }
}

TEST(GeradorBimestral2021, RecusasDeixamOArquivoAnteriorIntacto)
{
    const QString atual
        = QStringLiteral("Existem Registros sem Relacionamento na Receita Adm Direta do Exercicio Atual.");
    const struct Caso
    {
        // Labels the case in the trace; it takes no part in the run.
        const char *nome;
        int ano;
        // Period 6 is the year's last, and in the 2021 cases it also needs the database of the
        // following exercise.
        int periodo;
        // Turns on the expense export, which only the case about an expense without a code needs.
        bool despesas;
        // The text typed in the entity field. It must be a number and also a registered entity;
        // the last two cases break one rule each.
        const char *empresa;
        const char *sql;
        const char *sqlSeguinte; // nullptr: no next-exercise database
        QString mensagem;
    } casos[] = {
        {"exercicio depois de 2026", 2027, 1, false, "", "", nullptr,
         QStringLiteral("MERAX ainda não está Disponível para o Exercicio de 2027")},
        {"ficha de receita sem codigo", 2023, 1, false, "",
         "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE) VALUES (1, 1, '1112500100', 'IPTU');"
         "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA) VALUES (1, 1, 1, '1112500100', 1, 'N');",
         nullptr, atual},
        {"deducao sem codigo", 2023, 1, false, "",
         "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE) VALUES (1, 1, '9517115101', 'FUNDEB');"
         "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA) VALUES (1, 1, 1, '1711510100', 1, 'N');"
         "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, FICHA, CODRE, CODRE_REF) "
         "VALUES (1, 1, 1, '9517115101', '9517115101');",
         nullptr,
         QStringLiteral("Existem Registros sem Relacionamento na Receita de Dedução Adm Direta do Exercicio Atual.")},
        {"natureza de despesa da educacao sem codigo", 2023, 1, true, "",
         "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) "
         "VALUES (1, 1, '3190110100', 'VENCIMENTOS', '3', '1', '90', '11', '01');"
         "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, CATEGORIA, GRUPO, MODALIDADE,"
         " ELEMENTO, DESDOBRO, EXTRA, MERAX_ID) VALUES (1, 1, 1, 1, '12', '361', '3190110100', '3', '1', '90', '11',"
         " '01', 'N', 1);",
         nullptr, QStringLiteral("Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Atual.")},
        {"deducao sem codigo no exercicio seguinte", 2021, 6, false, "", "",
         "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE) VALUES (1, 1, '9517115101', 'FUNDEB');"
         "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA) VALUES (1, 1, 1, '1711510100', 1, 'N');"
         "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, FICHA, CODRE, CODRE_REF) "
         "VALUES (1, 1, 1, '9517115101', '9517115101');",
         QStringLiteral(
             "Existem Registros sem Relacionamento na Receita de Dedução Adm Direta do Exercicio Seguinte.")},
        {"exercicio seguinte ausente", 2021, 6, false, "", "", nullptr,
         QStringLiteral(
             "Não foi encontrado a Base de dados do Exercicio Seguinte (2022)\r\n\r\nPara gerar os Arquivos "
             "do MERAX Anual será necessário o acesso ao Exercicio Seguinte \r\nAfim de encontrar os valores "
             "do Orçamento!\r\n\r\nOperação Cancelada!")},
        {"codigo de entidade que nao e numero", 2023, 1, false, "1 OR 1=1", "", nullptr,
         QStringLiteral("Código da Entidade Inválido: \"1 OR 1=1\". Informe somente números ou deixe o campo vazio "
                        "para o Consolidado.")},
        {"codigo de entidade nao cadastrada", 2023, 1, false, "99", "", nullptr,
         QStringLiteral("Entidade 99 não cadastrada. Informe o código de uma entidade cadastrada ou deixe o campo "
                        "vazio para o Consolidado. O arquivo não foi gerado.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Instalacao i(c.ano, QString::fromUtf8(c.sql));
        // Declared outside the if so that the next exercise's database stays alive during the run.
        std::optional<TestDatabase> seguinte;
        // Null and empty differ here: null leaves the next exercise without a database, while an
        // empty string would create one holding just its entity row.
        if (c.sqlSeguinte) {
            seguinte = i.inst.exercicioSeguinte(c.ano + 1);
            // The entity row goes in first, followed by the rows of the case.
            seguinte->runSql(entidade(c.ano + 1) + QString::fromUtf8(c.sqlSeguinte));
        }
        // The list of the exercise is always present, so a refusal cannot come from the
        // missing-list check tested above.
        i.escreveLista(TListaMerax::arquivosDoExercicio(c.ano).receita, codigosDaLista());
        grava(i.arquivoSaida(), kAntigo);
        Tela t;
        t.preenche(c.periodo, QString::fromUtf8(c.empresa), i.arquivoSaida(), true, c.despesas);
        TdmGeradorBimestral2021 g(i.ctx, t.verbos);
        t.liga(g);
        i.ui.answerMessage(Button::Ok);
        EXPECT_FALSE(g.GERA_ARQUIVO());
        // Exactly one box: a refused run stops at the first problem and does not go on to ask
        // about misses or report success.
        ASSERT_EQ(i.ui.calls().size(), 1) << texto(i.ui).toStdString();
        EXPECT_EQ(i.ui.calls().at(0).text.toStdString(), c.mensagem.toStdString());
        EXPECT_EQ(i.ui.calls().at(0).messageKind, MessageKind::Warning);
        EXPECT_EQ(le(i.arquivoSaida()), kAntigo);
        EXPECT_EQ(QDir(i.saida.path()).entryList(QDir::Files), QStringList{u"MERAX.CSV"_s});
        // No progress step was reported, so the refusal comes before the gathering and writing
        // begin.
        EXPECT_TRUE(t.status().isEmpty());
        // Locals are destroyed in reverse order, so seguinte goes before the installation. Closing
        // the second connection here keeps it from being open on a database that is being removed.
        i.dm->ConexaoSeg.close();
    }
}

TEST(GeradorBimestral2021, FalhaNaGravacaoNaoDeixaArquivoParcial)
{
    const struct
    {
        const char *nome;
        // The number of the refused line, counted from 1; 0 refuses none, for the case where the
        // missing folder is the cause.
        int falhaNa;
        bool semPasta;
        const char *causa;
        const char *fim; // only a file that was there is said to be kept
    } casos[] = {
        {"segunda linha recusada", 2, false, "Não foi possível gravar no arquivo de importação",
         "Os Arquivos Não Foram Gerados! O arquivo anterior foi mantido."},
        {"pasta de destino inexistente", 0, true, "a pasta não existe", "Os Arquivos Não Foram Gerados!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Instalacao i(2023, QString::fromUtf8(receitas2023()));
        i.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), codigosDaLista());
        // The folder "sumiu" is never created. The earlier file stays in the normal folder in both
        // cases, so it can be checked the same way.
        const QString destino = c.semPasta ? i.saida.filePath(QStringLiteral("sumiu/MERAX.CSV")) : i.arquivoSaida();
        grava(i.arquivoSaida(), kAntigo);
        // The work documents of an earlier run stay as they were too.
        const QByteArray anterior = "<documento anterior/>";
        // Both stored documents are seeded with known bytes, because a run that fails must not
        // replace them with results that never reached the file.
        for (const char *d : {"IMPORTAR_RECEITA_MERAX.XML", "REC_NAO_CSV_MERAX.XML"})
            i.dm->documentos().save(anterior, QLatin1String(d));
        Tela t;
        t.preenche(1, {}, destino);
        GeradorQueFalha g(i.ctx, t.verbos, c.falhaNa);
        t.liga(g);
        i.ui.answerMessage(Button::Ok); // the failure comes before the misses question
        EXPECT_FALSE(g.GERA_ARQUIVO());
        ASSERT_EQ(i.ui.calls().size(), 1) << texto(i.ui).toStdString();
        const QString m = i.ui.calls().at(0).text;
        EXPECT_TRUE(
            m.startsWith(QStringLiteral("Não foi possivel inserir registro no arquivo de importação \"MERAX\".\r\n"
                                        "Se o aplicativo do \"MERAX\" estiver em execução feche-o e tente "
                                        "novamente!")))
            << m.toStdString();
        // The message has three parts: a fixed opening, the cause somewhere after it, and a
        // closing sentence set off by a blank line. They are checked separately, so the exact
        // wording around the cause stays free.
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.causa))) << m.toStdString();
        EXPECT_TRUE(m.endsWith(u"\r\n\r\n"_s + QString::fromUtf8(c.fim))) << m.toStdString();
        EXPECT_EQ(i.ui.calls().at(0).messageKind, MessageKind::Error);
        EXPECT_FALSE(m.contains(u"Sucesso"_s));
        EXPECT_EQ(le(i.arquivoSaida()), kAntigo);
        // A partial file under another name would show up in this listing.
        EXPECT_EQ(QDir(i.saida.path()).entryList(QDir::Files), QStringList{u"MERAX.CSV"_s});
        // The generator must let go of its file object after a failure too.
        EXPECT_EQ(g.estado().F, nullptr);
        // A document that was deleted also fails here: value_or turns it into an empty array,
        // which differs from the seeded bytes.
        for (const char *d : {"IMPORTAR_RECEITA_MERAX.XML", "REC_NAO_CSV_MERAX.XML"})
            EXPECT_EQ(i.dm->documentos().load(QLatin1String(d)).value_or(QByteArray()), anterior) << d;
    }
}

TEST(GeradorBimestral2021, ReceitaNivelNasDuasFormasDeChamada)
{
    // No generator or screen is involved; the queries run straight on an exercise database.
    auto db = TestDatabase::exercise();
    // Ficha 2 and its entries move to database number 2 to test the filter. Ficha 12 gets a null
    // forecast and no entries, to test that the amounts come back as zeros.
    db.runSql(QString::fromUtf8(receitas2023())
              + QStringLiteral("UPDATE RECDIS SET DB = 2 WHERE FICHA = 2;"
                               "UPDATE RECEIT SET DB = 2 WHERE FICHA = 2;"
                               "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, ORCADA_ATUAL)"
                               " VALUES (12, 1, 12, '1112500300', 1, 'N', NULL);"));
    // Gives the rows of one ficha as text, with columns parted by "|" and rows by a line break; no
    // rows give an empty string. For ficha 1 in March, MES 999.00 plus ANTERIOR 500.50 makes ATUAL
    // 1499.50.
    const auto linha = [&](const QString &chamada, int ficha) {
        const auto r
            = db.select(QStringLiteral("SELECT DB, ORCADA_INICIAL, ORCADA_ATUAL, MES, ATUAL, ANTERIOR, N1, N8, "
                                       "NOME7, NOME8, NOME11 FROM ")
                        + chamada + QStringLiteral(" WHERE FICHA = %1").arg(ficha));
        QStringList s;
        for (const QVariantList &l : r) {
            QStringList c;
            // A null is spelled out, so it cannot be mistaken for an empty name, and a Decimal is
            // printed by its own toString, which keeps the two decimal places.
            for (const QVariant &v : l)
                c << (v.isNull()                                         ? QStringLiteral("null")
                      : v.userType() == qMetaTypeId<platform::Decimal>() ? v.value<platform::Decimal>().toString()
                                                                         : v.toString());
            s << c.join(QLatin1Char('|'));
        }
        return s.join(QLatin1Char('\n'));
    };
    // The period of March alone: MES counts March, ATUAL January to March; the deduction
    // entries (FICHADEDUZ set) are not the ficha's own.
    EXPECT_EQ(linha(u"RECEITA_NIVEL('2023-03-01', '2023-03-31')"_s, 1),
              u"1|900.00|1000.00|999.00|1499.50|500.50|1|1112500100| IPTU | IPTU | IPTU "_s);
    // Ficha 7 has a deduction code: N1 is its first digit, 9, and N8 the whole code 9517115101.
    EXPECT_EQ(linha(u"RECEITA_NIVEL('2023-01-01', '2023-02-28')"_s, 7),
              u"1|0.00|0.00|0.00|0.00|0.00|9|9517115101|"
              "DEDUCAO FUNDEB FPM|DEDUCAO FUNDEB FPM|DEDUCAO FUNDEB FPM"_s);
    // Without entries nor forecast: zeros, never null.
    EXPECT_EQ(linha(u"RECEITA_NIVEL('2023-01-01', '2023-02-28')"_s, 12),
              u"1|0.00|0.00|0.00|0.00|0.00|1|1112500300|null|null|null"_s);
    // The database number keeps that entity's fichas; "S" is accepted.
    EXPECT_EQ(linha(u"RECEITA_NIVEL('2023-01-01', '2023-02-28', 2, 'S')"_s, 2), u"2|500.00|500.00|100.00|100.00|0.00|1|"
                                                                                "1112500100| IPTU | IPTU | IPTU "_s);
    // Ficha 1 stayed in database number 1, so asking for number 2 finds no row.
    EXPECT_EQ(linha(u"RECEITA_NIVEL('2023-01-01', '2023-02-28', 2, 'S')"_s, 1), u""_s);
    // The call with three arguments, without the last flag, works as well. No line break in the
    // result means that ficha 1 does not come back twice.
    EXPECT_EQ(linha(u"RECEITA_NIVEL('2023-01-01', '2023-02-28', 1)"_s, 1).count(QLatin1Char('\n')), 0);
}

TEST(GeradorBimestral2021, ImprimirRelatoriosDeValores)
{
    const struct
    {
        const char *nome;
        bool comDados;
        // What the print hook should have recorded, one string per report; without data it must
        // not be called at all.
        QStringList impressos;
        QString ultimaMensagem;
    } casos[] = {
        {"com receitas",
         true,
         {QStringLiteral("RECEITA [Previsão Atualizada,Receita Realizada,Deduções do FUNDEB,Outras Deduções,"
                         "IntraOrçamentaria]  11125001001 11130311001 17115101001 71125001001 "
                         "81125001001")},
         QStringLiteral("Arquivos Gerados Com Sucesso!")},
        {"sem dados", false, {}, QStringLiteral("Arquivos Gerados Com Sucesso!")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Instalacao i(2023, c.comDados ? QString::fromUtf8(receitas2023()) : QString());
        i.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), codigosDaLista());
        i.escreveLista(QStringLiteral("MERAX_DESPESA_2023.XML"), {}); // printing exports expense too
        Tela t;
        // The last three flags turn on revenue, expense and the printing of the reports.
        t.preenche(1, {}, i.arquivoSaida(), true, true, true);
        QStringList impressos;
        TdmGeradorBimestral2021 g(i.ctx, t.verbos,
                                  [&](const QString &titulo, platform::DataSet &dados, const QStringList &v) {
                                      QString s = titulo + u" ["_s + v.join(u","_s) + u"]"_s;
                                      // Each row adds a space and its code. The row without a code
                                      // adds only the space, which is why two spaces follow the
                                      // bracket in the expected text.
                                      for (dados.first(); !dados.eof(); dados.next())
                                          s += u" "_s + dados.value(u"CODIGO"_s).toString();
                                      impressos << s;
                                  });
        t.liga(g);
        // The first box differs by case: the question about misses when there is data, the
        // "nothing to print" warning when there is none. The success box comes last in both.
        if (c.comDados)
            i.ui.answerMessage(Button::No).answerMessage(Button::Ok);
        else
            i.ui.answerMessage(Button::Ok).answerMessage(Button::Ok);
        const bool ok = g.GERA_ARQUIVO();
        EXPECT_TRUE(ok) << texto(i.ui).toStdString();
        // The misses report is not printed on No; the revenue report holds every gathered
        // row, the one without a code first.
        EXPECT_EQ(impressos, c.impressos);
        // Having nothing to print is a warning and not a failure; the run goes on to its success
        // message.
        if (!c.comDados) {
            ASSERT_EQ(i.ui.calls().size(), 2);
            EXPECT_EQ(i.ui.calls().at(0).text, u"Não existem dados a serem impressos!"_s);
            EXPECT_EQ(i.ui.calls().at(0).messageKind, MessageKind::Warning);
        }
        EXPECT_EQ(i.ui.calls().last().text, c.ultimaMensagem);
    }
}

TEST(GeradorBimestral2021, RelatoriosSemGanchoAbremAVisualizacao)
{
    // Yes to the misses question previews the misses report; "Imprimir Relatórios" previews
    // the revenue report after the run (No to the misses question, nothing in expense).
    const struct
    {
        const char *nome;
        bool imprimir;
        // The answer to the question about misses, which is the first box in both cases.
        Button resposta;
        const char *titulo;
    } casos[] = {
        {"faltas", false, Button::Yes, "Lista das Receitas que Não Foram Importadas para o MERAX"},
        {"imprimir relatórios", true, Button::No, "RECEITA"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Instalacao i(2023, QString::fromUtf8(receitas2023()));
        i.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), codigosDaLista());
        i.escreveLista(QStringLiteral("MERAX_DESPESA_2023.XML"), {});
        Tela t;
        // Expense and printing are switched on together, as the expense list written above is
        // needed only in the second case.
        t.preenche(1, {}, i.arquivoSaida(), true, c.imprimir, c.imprimir);
        // No print hook is passed, so the reports go to the preview, which the installation
        // records in visualizacoes.
        TdmGeradorBimestral2021 g(i.ctx, t.verbos);
        t.liga(g);
        i.ui.answerMessage(c.resposta).answerMessage(Button::Ok);
        ASSERT_TRUE(g.GERA_ARQUIVO()) << texto(i.ui).toStdString();
        ASSERT_EQ(i.ui.calls().size(), 2);
        // One preview per case: Yes without printing shows only the misses, and No with printing
        // shows only the revenue report, as the expense side has no rows.
        ASSERT_EQ(i.visualizacoes.size(), 1);
        EXPECT_EQ(i.visualizacoes.at(0).titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(i.visualizacoes.at(0).nome, u"RelatorioValores"_s);
        // At least one page shows that the report was really laid out, without tying the test to a
        // page count.
        EXPECT_GE(i.visualizacoes.at(0).paginas, 1);
        EXPECT_EQ(i.ui.calls().at(1).text, u"Arquivos Gerados Com Sucesso!"_s);
    }
}
