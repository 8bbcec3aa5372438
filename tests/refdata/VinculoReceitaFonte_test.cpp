// MG and GO: the sources linked to revenue codes in the reference database.
#include "QtPrint.h"
#include "TestDatabase.h"
#include "VerificadorDeTeste.h"

#include "data/Exception.h"
#include "refdata/VerificacoesCadastro.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pairs an exercise database, which holds the entity, with a reference database, which holds the
// links from revenue codes to sources. Tests ask verificador() for a checker that reads both.
class ReceitaFonte : public ::testing::Test
{
protected:
    ReceitaFonte()
        : ex(TestDatabase::exercise())
        , ref(ex.referenceBeside(QStringLiteral("TCE_PCASP.FDB")))
    {
        ex.runSql(
            QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, 'MG', '2022', '');"));
        // Codes are stored with dots, while look-ups may come with or without them. The rows
        // marked as no link carry sources 19 and 18, so either number in a result would show that
        // a condition on FONTE_ORIGEM or EXERCICIO was lost.
        ref.runSql(QStringLiteral(
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('1.7.1.8.01.1.1.00.00', '2022', 'MG', 'N', '15', '01', '100');\n"
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('1.7.1.8.01.2.0.00.00', '2022', 'MG', 'N', '16', '02', '101');\n"
            // Not a link, another exercise, another state.
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('1.7.1.8.01.3.0.00.00', '2022', 'MG', 'S', '19', '03', '102');\n"
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('1.7.1.8.01.1.1.00.00', '2021', 'MG', 'N', '18', '01', '100');\n"
            // A code beginning with 9: looked up by ten digits.
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('9.5.1.2.34.5.6.00.00', '2022', 'MG', 'N', '20', '05', '200');\n"
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('9.5.1.2.34.9.9.00.00', '2022', 'MG', 'N', '21', '06', '201');\n"
            // GO: by seven digits, narrowed by FRG / FRC.
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('1.1.1.2.50.0.1.00.00', '2023', 'GO', 'N', '15', '00', '100');\n"
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('1.1.1.2.50.0.9.00.00', '2023', 'GO', 'N', '25', '00', '100');\n"));
    }

    // Rewrites the entity row and builds a new checker on it. The previous checker is destroyed,
    // so a reference from an earlier call must not be used afterwards.
    TVerificacoesCadastro &verificador(const char *uf, const char *ano)
    {
        // This has to come before the construction, because the checker takes its state and
        // exercise from this row when it is built.
        ex.runSql(QStringLiteral("UPDATE CADCLI SET EST = '%1', MEXER = '%2';")
                      .arg(QString::fromLatin1(uf), QString::fromLatin1(ano)));
        v = std::make_unique<TVerificacoesCadastro>(nullptr, QString(), ex.path(), ref.path(), false, -1);
        // Starts the tests from a closed connection, so that one found open later was left so by
        // the method under test.
        v->Conexao().close();
        return *v;
    }

    // The order of declaration matters: ref is built from ex, so ex comes first, and the checker
    // declared after them is destroyed before the databases it uses.
    TestDatabase ex, ref;
    std::unique_ptr<TVerificacoesCadastro> v;
};

} // namespace

// Both state and exercise decide: MG uses the links in 2022 but not in 2023, GO in 2023 but not in
// 2024.
TEST_F(ReceitaFonte, UtilizaPorEstadoEExercicio)
{
    EXPECT_TRUE(verificador("MG", "2022").VinculoReceitaFonte().UtilizaVinculoReceitaFonte());
    EXPECT_FALSE(verificador("MG", "2023").VinculoReceitaFonte().UtilizaVinculoReceitaFonte());
    EXPECT_TRUE(verificador("GO", "2023").VinculoReceitaFonte().UtilizaVinculoReceitaFonte());
    EXPECT_FALSE(verificador("GO", "2024").VinculoReceitaFonte().UtilizaVinculoReceitaFonte());
    EXPECT_FALSE(verificador("SP", "2020").VinculoReceitaFonte().UtilizaVinculoReceitaFonte());
}

TEST_F(ReceitaFonte, MGPorOitoOuDezDigitos)
{
    TVerificacoesCadastro &mg = verificador("MG", "2022");
    // Not beginning with 9: the first eight digits (17180111), so a shorter code reaches
    // both links.
    EXPECT_EQ(mg.VinculoReceitaFonte().RetornaFiltroVincReceita(u"1.7.1.8.01.1.1.00.00"_s, u"FRG"_s, u"FRG"_s),
              u"15"_s);
    // 1718 is the beginning of both 17180111 and 17180120, so both sources come back, joined by a
    // comma and a blank.
    EXPECT_EQ(mg.VinculoReceitaFonte().RetornaFiltroVincReceita(u"1718"_s, u"FRG"_s, u"FRG"_s), u"15, 16"_s);
    // Beginning with 95: ten digits tell the two apart.
    EXPECT_EQ(mg.VinculoReceitaFonte().RetornaFiltroVincReceita(u"9.5.1.2.34.5.6"_s, u"FRG"_s, u"FRG"_s), u"20"_s);
    // Without the digits that differ, 951234 is the beginning of both codes again.
    EXPECT_EQ(mg.VinculoReceitaFonte().RetornaFiltroVincReceita(u"9.5.1.2.34"_s, u"FRG"_s, u"FRG"_s), u"20, 21"_s);
    // The second argument lists the columns to select and the third names the one whose values are
    // returned.
    EXPECT_EQ(mg.VinculoReceitaFonte().RetornaFiltroVincReceita(u"1.7.1.8.01.1.1"_s, u"FRG, FRC"_s, u"FRC"_s), u"01"_s);
    EXPECT_FALSE(mg.Conexao().isOpen());
    EXPECT_FALSE(mg.ConexaoPCASP().isOpen());
}

TEST_F(ReceitaFonte, ValidaEMontaFiltro)
{
    TVerificacoesCadastro &mg = verificador("MG", "2022");
    // A linked source is compared as a beginning, not as a whole: "1500000" passes because it
    // starts with the linked 15, whereas 17 below starts with neither 15 nor 16.
    EXPECT_TRUE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte(u"1718"_s, u"1500000"_s, u"FRG"_s));
    EXPECT_TRUE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte(u"1718"_s, u"16"_s, u"FRG"_s));
    EXPECT_FALSE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte(u"1718"_s, u"17"_s, u"FRG"_s));
    // No link known, or nothing to test: accepted.
    EXPECT_TRUE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte(u"1.9.9.9.99"_s, u"17"_s, u"FRG"_s));
    EXPECT_TRUE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte(u""_s, u"17"_s, u"FRG"_s));
    EXPECT_TRUE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte(u"1718"_s, u" "_s, u"FRG"_s));
    // The condition repeats the same comparison in SQL, one LIKE for each source. The leading AND
    // and the outer brackets let it be appended to an existing WHERE without changing how the rest
    // is read.
    EXPECT_EQ(mg.VinculoReceitaFonte().MontaFiltroVinculoReceitaFonte(u"A.FONGRUPO"_s, u"1718"_s, u"FRG"_s),
              u" AND ((A.FONGRUPO LIKE '15%') OR (A.FONGRUPO LIKE '16%')) "_s);
    // With no link the text is empty, so the statement it is appended to stays unrestricted, in
    // line with ValidaVinculoReceitaFonte accepting such a code.
    EXPECT_EQ(mg.VinculoReceitaFonte().MontaFiltroVinculoReceitaFonte(u"A.FONGRUPO"_s, u"1.9.9.9"_s, u"FRG"_s), u""_s);
    // A column that is no plain name never reaches the SQL text.
    EXPECT_THROW(
        mg.VinculoReceitaFonte().MontaFiltroVinculoReceitaFonte(u"A.FONGRUPO; DROP TABLE X"_s, u"1718"_s, u"FRG"_s),
        data::Exception);
    // The column list goes into the statement as text too, so it is held to the same rule as the
    // filter's column.
    EXPECT_THROW(mg.VinculoReceitaFonte().RetornaFiltroVincReceita(u"1718"_s, u"FRG) from rdb$database --"_s, u"FRG"_s),
                 data::Exception);
    // After a look-up the entity's database is reached as before.
    mg.Qrx()->setCommandText(u"SELECT EST FROM CADCLI"_s);
    mg.Qrx()->open();
    EXPECT_EQ(mg.Qrx()->value(0).toString(), u"MG"_s);
    mg.Qrx()->close();
}

// A linked row without a source leaves an empty last part: it links no source, in the test
// as in the condition.
TEST_F(ReceitaFonte, LigacaoSemFonteNaoAceitaTodas)
{
    // Its code also begins with 1718, so the look-ups below meet it together with the links to 15
    // and 16.
    ref.runSql(QStringLiteral("INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) "
                              "VALUES ('1.7.1.8.01.9.0.00.00', '2022', 'MG', 'N', '', '09', '109');"));
    TVerificacoesCadastro &mg = verificador("MG", "2022");
    EXPECT_EQ(mg.VinculoReceitaFonte().RetornaFiltroVincReceita(u"1718"_s, u"FRG"_s, u"FRG"_s), u"15, 16, "_s);
    // Every text begins with the empty text, so an empty part taken as a source would let 17
    // through.
    EXPECT_FALSE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte(u"1718"_s, u"17"_s, u"FRG"_s));
    EXPECT_FALSE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte(u"1718"_s, u"9"_s, u"FRG"_s));
    EXPECT_TRUE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte(u"1718"_s, u"1600"_s, u"FRG"_s));
    // The empty part must not become LIKE '%', which would match any source that is not NULL.
    EXPECT_EQ(mg.VinculoReceitaFonte().MontaFiltroVinculoReceitaFonte(u"A.FONGRUPO"_s, u"1718"_s, u"FRG"_s),
              u" AND ((A.FONGRUPO LIKE '15%') OR (A.FONGRUPO LIKE '16%')) "_s);
}

TEST_F(ReceitaFonte, GOPorSeteDigitosEFiltros)
{
    TVerificacoesCadastro &go = verificador("GO", "2023");
    // The codes 1.1.1.2.50.0.1 and 1.1.1.2.50.0.9 share their first seven digits, 1112500, so the
    // last digit given here does not tell them apart.
    EXPECT_EQ(go.VinculoReceitaFonte().RetornaFiltroVincReceita(u"1.1.1.2.50.0.1"_s, u"FRG"_s, u"FRG"_s), u"15, 25"_s);
    // Extra conditions written as column=value. FRG=1 keeps 15 and drops 25, matching by
    // beginning; VINGRUPO=100 fits both rows; the blank FRC does not exclude a row whose FRC is
    // 00.
    const QStringList frg{u"FRG=1"_s, u"VINGRUPO=100"_s, u"FRC= "_s};
    EXPECT_EQ(go.VinculoReceitaFonte().RetornaFiltroVincReceita(u"1.1.1.2.50.0.1"_s, u"FRG"_s, u"FRG"_s, &frg),
              u"15"_s);
    // The quotes have to be taken as part of the value. No FRG begins with that text, so nothing
    // is found; read as SQL, the condition would hold for both rows.
    const QStringList aspas{u"FRG=1' OR '1'='1"_s};
    EXPECT_EQ(go.VinculoReceitaFonte().RetornaFiltroVincReceita(u"1.1.1.2.50.0.1"_s, u"FRG"_s, u"FRG"_s, &aspas),
              u""_s);
    // The application group is never looked up for GO.
    EXPECT_TRUE(go.VinculoReceitaFonte().ValidaVinculoReceitaFonte(u"1112500"_s, u"999"_s, u"vingrupo"_s));
    // The column name is recognised in any mix of case. The linked rows do hold group 100, so a
    // look-up would have produced a condition here and refused 999 above.
    EXPECT_EQ(go.VinculoReceitaFonte().MontaFiltroVinculoReceitaFonte(u"A.VINGRUPO"_s, u"1112500"_s, u"VinGrupo"_s),
              u""_s);
    EXPECT_FALSE(go.VinculoReceitaFonte().ValidaVinculoReceitaFonte(u"1112500"_s, u"35"_s, u"FRG"_s));
}

// The same arguments that give MG a list, a refusal and a condition give SP an empty text, an
// acceptance and no condition.
TEST_F(ReceitaFonte, OutrosEstadosSemConsulta)
{
    TVerificacoesCadastro &sp = verificador("SP", "2022");
    EXPECT_EQ(sp.VinculoReceitaFonte().RetornaFiltroVincReceita(u"1718"_s, u"FRG"_s, u"FRG"_s), u""_s);
    EXPECT_TRUE(sp.VinculoReceitaFonte().ValidaVinculoReceitaFonte(u"1718"_s, u"17"_s, u"FRG"_s));
    EXPECT_EQ(sp.VinculoReceitaFonte().MontaFiltroVinculoReceitaFonte(u"A.FONGRUPO"_s, u"1718"_s, u"FRG"_s), u""_s);
}

TEST(DerivacaoMG, UsoEGrupoPeloGrupoDeAplicacao)
{
    VerificadoresDeTeste vs;
    TVerificacoesCadastro &v = vs(u"MG"_s, u"2022"_s);
    struct Caso
    {
        const char *grupo, *iduso, *fongrupo;
    };
    // The group is read as a number, so "070" and "50" work with or without leading zeros. Values
    // outside the table, such as 94 and -1, and a blank group give empty texts instead of an
    // error.
    const Caso casos[] = {{"070", "0", "00"}, {"0", "0", "00"}, {"1", "2", "20"},  {"2", "1", "10"},
                          {"3", "4", "40"},   {"9", "", ""},    {"50", "1", "11"}, {"56", "3", "31"},
                          {"93", "4", "40"},  {"94", "", ""},   {"-1", "", ""},    {"  ", "", ""}};
    for (const Caso &c : casos) {
        EXPECT_EQ(v.VinculoReceitaFonte().RetornaFoniduso_SICOMMG(QString::fromLatin1(c.grupo)),
                  QString::fromLatin1(c.iduso))
            << c.grupo;
        EXPECT_EQ(v.VinculoReceitaFonte().RetornaFongrupo_SICOMMG(QString::fromLatin1(c.grupo)),
                  QString::fromLatin1(c.fongrupo))
            << c.grupo;
    }
    // Every group from 0 to 93 by the derivation's table, each range to its ends.
    struct Faixas
    {
        // First and last group of each range, both included; a single group is written as a range
        // of one, like {70, 70}.
        std::vector<std::pair<int, int>> grupos;
        const char *iduso, *fongrupo;
    };
    // Where there is a result, the first digit of fongrupo equals iduso, as in "2" and "25". The
    // row with two empty texts lists groups inside the span that have no derivation, so that they
    // are tested and not merely left out.
    const Faixas tabela[] = {
        {{{0, 0}, {70, 70}}, "0", "00"},
        {{{1, 1}}, "2", "20"},
        {{{2, 2}}, "1", "10"},
        {{{6, 6}}, "2", "23"},
        {{{7, 7}, {13, 13}, {20, 20}, {74, 75}, {89, 89}}, "2", "25"},
        {{{12, 12}, {79, 80}, {88, 88}}, "1", "14"},
        {{{18, 19}, {66, 67}}, "2", "21"},
        {{{21, 21}, {32, 32}, {48, 54}, {59, 59}}, "1", "11"},
        {{{22, 22}, {71, 73}}, "2", "24"},
        {{{23, 23}, {76, 78}}, "1", "13"},
        {{{29, 29}}, "3", "30"},
        {{{42, 42}}, "3", "32"},
        {{{43, 47}}, "2", "22"},
        {{{55, 55}}, "1", "12"},
        {{{56, 56}}, "3", "31"},
        {{{9, 11}, {14, 15}, {25, 28}, {37, 41}}, "", ""},
        {{{3, 5}, {8, 8}, {16, 17}, {24, 24}, {30, 31}, {33, 36}, {57, 58}, {60, 65}, {68, 69}, {81, 87}, {90, 93}},
         "4",
         "40"},
    };
    std::set<int> vistos;
    for (const Faixas &f : tabela)
        for (const auto &[de, ate] : f.grupos)
            for (int g = de; g <= ate; ++g) {
                // insert() reports false for a group already seen, which catches ranges that
                // overlap.
                EXPECT_TRUE(vistos.insert(g).second) << g << " twice in the table";
                // Pads the group to three digits, so 7 is passed as "007".
                const QString grupo = QStringLiteral("%1").arg(g, 3, 10, QLatin1Char('0'));
                EXPECT_EQ(v.VinculoReceitaFonte().RetornaFoniduso_SICOMMG(grupo), QString::fromLatin1(f.iduso)) << g;
                EXPECT_EQ(v.VinculoReceitaFonte().RetornaFongrupo_SICOMMG(grupo), QString::fromLatin1(f.fongrupo)) << g;
            }
    // The ranges stay within 0 to 93 and no group repeats, so 94 entries mean that there is no
    // gap.
    EXPECT_EQ(vistos.size(), 94u);
    EXPECT_EQ(vs(u"MG"_s, u"2023"_s).VinculoReceitaFonte().RetornaFoniduso_SICOMMG(u"070"_s), u""_s);
    // In 2023 even "abc" gives an empty text: the exercise rules the derivation out before the
    // group is converted.
    EXPECT_EQ(vs(u"MG"_s, u"2023"_s).VinculoReceitaFonte().RetornaFongrupo_SICOMMG(u"abc"_s), u""_s);
    // v is still the 2022 checker, kept alive by the cache. It goes on working with 2022 although
    // the entity row now says 2023, so the group is converted and "1a" raises the error.
    EXPECT_THROW(v.VinculoReceitaFonte().RetornaFoniduso_SICOMMG(u"1a"_s), data::EConvertError);
}
