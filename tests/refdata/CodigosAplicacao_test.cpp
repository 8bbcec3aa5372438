// Application groups and codes by state and exercise.
#include "VerificadorDeTeste.h"

#include "refdata/Listas.h"

#include <gtest/gtest.h>

// Checks the lists on their own, before the tests below use the rules: the number of rows, and the
// codes at either end of the SP ones.
TEST(Aplicacao, ListasDeSPPorFaixa)
{
    // A row added to or dropped from one of these lists changes its n, so a deliberate change to a
    // list must also change its number here.
    const std::pair<const char *, int> contagens[] = {{"SP_GV_2014", 50}, {"SP_GV_2015", 52}, {"SP_GV_2017", 72},
                                                      {"SP_GV_2018", 84}, {"GV_2014", 27},    {"RN_GV_2019", 54}};
    for (const auto &[nome, n] : contagens)
        EXPECT_EQ(refdata::lista(nome)->n, n) << nome;
    // The lower ends agree with the verdicts in the next test: SP accepts group 0 in 2014 and
    // refuses it in 2018, where the list starts at 100.
    EXPECT_EQ(refdata::lista("SP_GV_2014")->primeiro(), 0);
    EXPECT_EQ(refdata::lista("SP_GV_2018")->primeiro(), 100);
    EXPECT_EQ(refdata::lista("SP_GV_2026")->ultimo(), 903);
}

// Runs one table of state, exercise and group through VERIFICA_GRUPO_VINCULO, then shows that
// VALIDA_VINGRUPO is stricter about blanks.
TEST(Aplicacao, GrupoDoVinculo)
{
    VerificadoresDeTeste vs;
    // Many rows come in pairs around the year a rule changes: PI refuses 231 in 2025 and accepts
    // it in 2026, SP accepts 276 in 2021 and refuses it in 2022. A blank group depends on state
    // and year too: MG refuses it in 2019 and accepts it in 2023. GO in 2019 accepts 987654 but
    // refuses 96, so there an unusual number is not refused for being unusual.
    const CasoLista casos[] = {
        {"SC", "2024", "", true},
        {"CE", "2024", "x", true},
        {"PI", "2013", "", true},
        {"PI", "2014", "250", true},
        {"PI", "2016", "250", false},
        {"PI", "2017", "250", true},
        {"PI", "2018", "135", true},
        {"PI", "2019", "410", false},
        {"PI", "2019", "129", true},
        {"PI", "2025", "999", true},
        {"PI", "2025", "231", false},
        {"PI", "2026", "231", true},
        {"PI", "2024", "", true},
        {"RR", "2021", "0", true},
        {"RR", "2022", "0", false},
        {"RR", "2022", "118", true},
        {"RN", "2018", "x", true},
        {"RN", "2019", "", false},
        {"RN", "2019", "117", true},
        {"RN", "2019", "961", false},
        {"RN", "2020", "961", true},
        {"RN", "2021", "", true},
        {"ES", "2024", "708", true},
        {"ES", "2024", "710", false},
        {"ES", "2024", "", false},
        {"MS", "2013", "", true},
        {"MS", "2014", "515", true},
        {"MS", "2019", "38", true},
        {"MS", "2018", "38", false},
        {"MS", "2020", "339", true},
        {"MS", "2021", "341", true},
        {"MS", "2023", "", true},
        // SP: each band the one before with its changes.
        {"SP", "2014", "0", true},
        {"SP", "2014", "140", false},
        {"SP", "2015", "141", true},
        {"SP", "2016", "213", true},
        {"SP", "2017", "274", true},
        {"SP", "2017", "0", true},
        {"SP", "2018", "0", false},
        {"SP", "2018", "306", true},
        {"SP", "2019", "306", false},
        {"SP", "2019", "700", true},
        {"SP", "2020", "900", true},
        {"SP", "2020", "190", false},
        {"SP", "2021", "190", true},
        {"SP", "2021", "276", true},
        {"SP", "2022", "276", false},
        {"SP", "2022", "313", true},
        {"SP", "2023", "612", false},
        {"SP", "2022", "612", true},
        {"SP", "2024", "690", true},
        {"SP", "2025", "803", true},
        {"SP", "2025", "804", false},
        {"SP", "2026", "903", true},
        {"SP", "2026", "", true},
        {"GO", "2019", "500", true},
        {"GO", "2019", "987654", true},
        {"GO", "2019", "96", false},
        {"GO", "2019", "81", false},
        {"GO", "2020", "81", true},
        {"GO", "2022", "95", true},
        {"GO", "2023", "97", true},
        {"GO", "2023", "96", false},
        {"GO", "2023", "", false},
        {"RS", "2024", "9", true},
        {"RS", "2024", "10", false},
        {"MG", "2019", "", false},
        {"MG", "2019", "60", true},
        {"MG", "2019", "61", false},
        {"MG", "2020", "62", true},
        {"MG", "2020", "63", false},
        {"MG", "2021", "68", true},
        {"MG", "2022", "93", true},
        {"MG", "2023", "", true},
    };
    // The brackets in the message keep a blank group visible, as []. An empty valor arrives here
    // as an empty but non-null text; the checks after the loop cover the null one.
    for (const CasoLista &c : casos)
        EXPECT_EQ(vs(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano))
                      .CodigosAplicacao()
                      .VERIFICA_GRUPO_VINCULO(QString::fromUtf8(c.valor)),
                  c.esperado)
            << c.uf << " " << c.ano << " [" << c.valor << "]";
    // PI in 2024 accepts a blank group in the table above, yet VALIDA_VINGRUPO refuses it: the two
    // methods are not interchangeable.
    EXPECT_FALSE(vs(QStringLiteral("PI"), QStringLiteral("2024")).CodigosAplicacao().VALIDA_VINGRUPO(QString()));
    // Spaces alone count as blank.
    EXPECT_FALSE(
        vs(QStringLiteral("SP"), QStringLiteral("2024")).CodigosAplicacao().VALIDA_VINGRUPO(QStringLiteral("  ")));
    // A filled group passes in the same state and year, so the refusal above comes from the blank.
    EXPECT_TRUE(
        vs(QStringLiteral("SP"), QStringLiteral("2024")).CodigosAplicacao().VALIDA_VINGRUPO(QStringLiteral("100")));
}

// The exception to the MG rule in the table above, where a blank group is refused in 2019. It is
// exercised for 2017 only.
TEST(Aplicacao, EntidadeEspecialDeMGAceitaGrupoEmBrancoAte2019)
{
    // The same number goes to vs below as its third argument; change the two together, or the
    // entity is no longer the special one.
    qputenv("MERAX_CNPJ_ESPECIAL_MG", "11222333000144");
    VerificadoresDeTeste vs;
    TVerificacoesCadastro &v = vs(QStringLiteral("MG"), QStringLiteral("2017"), QStringLiteral("11222333000144"));
    EXPECT_TRUE(v.CodigosAplicacao().VERIFICA_GRUPO_VINCULO(QString()));
    EXPECT_TRUE(v.CodigosAplicacao().VERIFICA_GRUPO_VINCULO(QStringLiteral("99")));
    // The environment belongs to the whole process, so a value left behind would reach tests that
    // run later. The expectations above do not stop the test when they fail, so this line is still
    // reached.
    qunsetenv("MERAX_CNPJ_ESPECIAL_MG");
}

// Checks group and code as a pair through VALIDA_APLICACAO: the codes a group takes depend on the
// state, the exercise and the group itself.
TEST(Aplicacao, GrupoECodigo)
{
    VerificadoresDeTeste vs;
    struct Caso
    {
        const char *uf, *ano, *grupo, *codigo;
        // invalidaZero is passed on as the third argument. It turns a zero code into a refusal
        // only for some groups and years: SP 800/000 fails with it in 2026 but passes in 2025, and
        // 100/000 passes with it in 2026.
        bool invalidaZero, esperado;
    };
    // In SP 2025 the upper limit differs by group: 261 takes 004 but not 005, 271 takes 003 but
    // not 004. The width of a zero code matters as well: 110 takes 0000 but neither 0 nor 00.
    // Where the rule is loose, both parts must still be filled: RN 2021 accepts x/y but not a
    // blank group, RR 2023 accepts 0/9 but not a blank code. MG 2024 accepts both blank.
    const Caso casos[] = {
        {"MG", "2024", "", "", false, true},        {"SC", "2024", "x", "y", false, true},
        {"SP", "2026", "800", "000", true, false},  {"SP", "2026", "800", "001", true, true},
        {"SP", "2026", "100", "000", true, true},   {"SP", "2026", "800", "000", false, true},
        {"SP", "2026", "903", "0000", true, false}, {"SP", "2025", "800", "000", true, true},
        {"SP", "2025", "261", "004", false, true},  {"SP", "2025", "261", "005", false, false},
        {"SP", "2025", "271", "004", false, false}, {"SP", "2025", "271", "003", false, true},
        {"SP", "2025", "110", "001", false, false}, {"SP", "2025", "110", "0000", false, true},
        {"SP", "2025", "110", "0", false, false},   {"SP", "2025", "110", "00", false, false},
        {"SP", "2025", "", "000", false, false},    {"SP", "2025", "110", " ", false, false},
        {"SP", "2024", "261", "003", false, true},  {"SP", "2022", "261", "003", false, false},
        {"SP", "2020", "261", "001", false, false}, {"SP", "2017", "0", "000", false, false},
        {"SP", "2014", "274", "000", false, true},  {"SP", "2014", "100", "123", false, true},
        {"SP", "2023", "600", "1", false, false},   {"SP", "2022", "600", "1", false, true},
        {"SP", "2021", "286", "7", false, true},    {"SP", "2025", "999", "000", false, false},
        {"ES", "2024", "151", "000", false, false}, {"ES", "2024", "151", "030", false, true},
        {"ES", "2024", "151", "31", false, false},  {"ES", "2024", "111", "000", false, true},
        {"ES", "2024", "111", "123", false, true},  {"ES", "2024", "214", "210", false, true},
        {"ES", "2024", "390", "90", false, true},   {"ES", "2024", "920", "30", false, false},
        {"ES", "2024", "116", "0", false, false},   {"ES", "2024", "", "0", false, false},
        {"RN", "2019", "111", "000", false, true},  {"RN", "2019", "111", "116", false, true},
        {"RN", "2019", "111", "040", false, false}, {"RN", "2020", "111", "040", false, true},
        {"RN", "2020", "560", "0", false, true},    {"RN", "2019", "560", "000", false, false},
        {"RN", "2021", "x", "y", false, true},      {"RN", "2021", "", "y", false, false},
        {"RR", "2022", "118", "9", false, true},    {"RR", "2022", "0", "9", false, false},
        {"RR", "2023", "0", "9", false, true},      {"RR", "2023", "0", "", false, false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(vs(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano))
                      .CodigosAplicacao()
                      .VALIDA_APLICACAO(QString::fromLatin1(c.grupo), QString::fromLatin1(c.codigo), c.invalidaZero),
                  c.esperado)
            << c.uf << " " << c.ano << " " << c.grupo << "/" << c.codigo << " " << c.invalidaZero;
}
