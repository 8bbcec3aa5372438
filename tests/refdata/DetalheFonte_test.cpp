// The detailed-source whitelist, through the checker of each state and exercise.
#include "VerificadorDeTeste.h"

#include "refdata/Listas.h"

#include <gtest/gtest.h>

// Checks the lists of detailed sources at two levels. The first test takes the lists by name from
// refdata::lista and checks their size, their ends and some values that tell one year from the
// next. The second goes through VALIDA_FONRO_FR on a checker for each state and exercise, which
// also covers the choice of list, the rules that read the source by character position and the
// years without restriction. A wrong value in a list tends to show in the first test, a wrong
// choice of list in the second.
TEST(DetalheFonte, ContagensDasListasCompostas)
{
    // The sizes catch a value lost or added when a list is edited, even one that no case below
    // asks for.
    const std::pair<const char *, int> contagens[] = {
        {"CE_2019", 62},  {"CE_2020", 120}, {"CE_2022", 179}, {"CE_2023", 204}, {"CE_2024", 208}, {"MA_2020", 74},
        {"PA_2019", 198}, {"PA_2020", 150}, {"PA_2021", 186}, {"PA_2022", 189}, {"PA_2023", 216}, {"PA_2024", 218},
        {"PA_2025", 274}, {"PE_2021", 73},  {"PE_2022", 222}, {"PE_2023", 285}, {"PE_2024", 291}, {"PE_2025", 300},
        {"SE_2020", 194}, {"SE_2022", 297}, {"SE_2023", 333},
    };
    for (const auto &[nome, n] : contagens) {
        const refdata::Conjunto *c = refdata::lista(nome);
        // Stops the test at an unknown name, before c is read on the next line.
        ASSERT_NE(c, nullptr) << nome;
        EXPECT_EQ(c->n, n) << nome;
    }
    // First and last values, and the boundaries of the 64-bit lists.
    const std::tuple<const char *, qint64, qint64> extremos[] = {
        {"CE_2019", 1001000000LL, 1990000003LL}, {"CE_2020", 1001000000LL, 2990000003LL},
        {"CE_2022", 1500000000LL, 2899000001LL}, {"CE_2024", 1500000000LL, 2899000002LL},
        {"MA_2020", 100000000LL, 293000000LL},   {"PA_2019", 10010000LL, 29900000LL},
        {"PA_2025", 15000000LL, 28995001LL},     {"PE_2021", 10010000LL, 19900000LL},
        {"PE_2025", 15000000LL, 98990000LL},     {"SE_2020", 10010000LL, 29903120LL},
        {"SE_2023", 15000000LL, 98981401LL},
    };
    for (const auto &[nome, primeiro, ultimo] : extremos) {
        // Dereferenced without a check because each name here is also in contagens, where a
        // missing list has already ended the test.
        const refdata::Conjunto &c = *refdata::lista(nome);
        EXPECT_EQ(c.primeiro(), primeiro) << nome;
        // Several CE limits, such as 2899000001, are above 2147483647, the largest signed 32-bit
        // number, so they would not survive in a narrower type.
        EXPECT_EQ(c.ultimo(), ultimo) << nome;
    }
    EXPECT_TRUE(refdata::lista("CE_2022")->contem(1899000002LL));
    // The 2022 list ends at 2899000001, one below this value, although the same source with a
    // leading 1 is listed.
    EXPECT_FALSE(refdata::lista("CE_2022")->contem(2899000002LL));
    EXPECT_TRUE(refdata::lista("CE_2024")->contem(2721000000LL));
    // Lists do not only grow: 1704000000 is in the 2023 list and gone from the 2024 one.
    EXPECT_FALSE(refdata::lista("CE_2024")->contem(1704000000LL));
    EXPECT_TRUE(refdata::lista("CE_2023")->contem(1704000000LL));
    EXPECT_TRUE(refdata::lista("MA_2020")->contem(135000099LL));
    EXPECT_TRUE(refdata::lista("MA_2020")->contem(212000000LL));
    // The leading digit counts: 212000000 is listed, 112000000 is not.
    EXPECT_FALSE(refdata::lista("MA_2020")->contem(112000000LL));
    EXPECT_TRUE(refdata::lista("PE_2025")->contem(97620000LL));
    EXPECT_FALSE(refdata::lista("PE_2024")->contem(97620000LL));
}

TEST(DetalheFonte, PorEstadoEExercicio)
{
    VerificadoresDeTeste vs;
    // An empty source shows where a restriction begins or ends: PA accepts it in 2017 and refuses
    // it in 2018, MA refuses it in 2022 and accepts it in 2023. Leading zeros do not matter to PA
    // in 2022, where 015000000 passes as 15000000. For CE, 6794967296 is 2500000000 plus 2 to the
    // power 32, so a value cut to 32 bits would wrongly match a listed source. For AL, 15001001
    // reads as 1, 500 and 1001; 35001001 fails on the first digit, 15041001 on the source and
    // 15003210 on the complement.
    const CasoLista casos[] = {
        {"SC", "2024", "", true},
        {"PB", "2024", "qualquer", true},
        {"PA", "2017", "", true},
        {"PA", "2018", "", false},
        // Rule A: first four characters; after a leading 2 the year in 5 to 8.
        {"PA", "2018", "1111", true},
        {"PA", "2018", "1111abcd", true},
        {"PA", "2018", "21112017", true},
        {"PA", "2018", "21112018", false},
        {"PA", "2018", "3111", false},
        {"PA", "2018", "29502000", true},
        {"PA", "2018", "1119", true},
        {"PA", "2018", "1121", false},
        {"PA", "2022", "15000000", true},
        {"PA", "2022", "25000000", false},
        {"PA", "2022", "015000000", true},
        {"PA", "2022", "15411070", true},
        {"PA", "2022", "25430000", true},
        {"PA", "2022", "", false},
        {"PA", "2023", "17003230", true},
        {"PA", "2023", "27003230", false},
        {"PA", "2023", "26040000", true},
        {"PA", "2030", "18995001", true},
        {"MA", "2017", "x", true},
        {"MA", "2018", "7", true},
        {"MA", "2018", "17", false},
        {"MA", "2019", "99", true},
        {"MA", "2020", "124000054", true},
        {"MA", "2020", "224000056", false},
        {"MA", "2021", "2990", true},
        {"MA", "2021", "1116", false},
        {"MA", "2022", "0", true},
        {"MA", "2022", "", false},
        {"MA", "2023", "", true},
        {"RO", "2015", "0", false},
        {"RO", "2016", "85", true},
        {"RO", "2016", "86", false},
        {"RO", "2019", "9999", true},
        {"RO", "2020", "104", true},
        {"RO", "2024", "7006", true},
        {"RO", "2024", "3220", true},
        {"RO", "2024", "1010", false},
        {"RO", "2026", "1072", true},
        // CE: ten digits; 64-bit from 2020, compared by the full value.
        {"CE", "2019", "1001000000", true},
        {"CE", "2019", "1410013101", true},
        {"CE", "2019", "", false},
        {"CE", "2020", "2990000003", true},
        {"CE", "2024", "2500000000", true},
        {"CE", "2024", "-2500000000", false},
        {"CE", "2024", "6794967296", false},
        {"CE", "2023", "1718100100", true},
        {"MT", "2016", "36000", true},
        {"MT", "2016", "35000", false},
        {"MT", "2016", "36", false},
        {"MT", "2017", "70000", true},
        {"MT", "2020", "112000", true},
        {"MT", "2021", "26000", false},
        {"MT", "2022", "3120800", true},
        {"MT", "2024", "1002750", true},
        {"MT", "2023", "1002750", false},
        {"MT", "2025", "5001000", true},
        {"PE", "2020", "15000000", false},
        {"PE", "2021", "19410000", true},
        {"PE", "2021", "29410000", false},
        {"PE", "2022", "97000000", true},
        {"PE", "2023", "37000000", false},
        {"PE", "2025", "97620000", true},
        {"SE", "2019", "x", true},
        {"SE", "2020", "10015173", true},
        {"SE", "2022", "97077072", true},
        {"SE", "2023", "98981401", true},
        {"SE", "2022", "98981401", false},
        // Rule B: first digit, source in 2 to 4, complement in 5 to 8; the rest unread.
        {"AL", "2021", "", true},
        {"AL", "2022", "", false},
        {"AL", "2023", "15001001", true},
        {"AL", "2023", "35001001", false},
        {"AL", "2023", "15041001", false},
        {"AL", "2023", "150010019", true},
        {"AL", "2023", "16040000", false},
        {"AL", "2023", "15003210", false},
        {"MG", "2022", "", true},
        {"MG", "2023", "7003", true},
        {"MG", "2024", "1072", false},
        {"MG", "2025", "1072", true},
        {"PI", "2022", "", true},
        {"PI", "2023", "9999", true},
        {"PI", "2023", "0", false},
        {"PI", "2025", "7005", true},
        {"PI", "2025", "1010", false},
        {"PI", "2026", "1010", true},
        {"BA", "2023", "2122", false},
        {"BA", "2023", "2121", true},
        {"RS", "2024", "0", true},
        {"RS", "2024", "000", true},
        {"RS", "2024", "1", false},
        {"RS", "2024", "12", false},
        {"RS", "2024", "1001", true},
        {"RS", "2024", "2122", false},
        {"RS", "2024", "", true},
        {"RS", "2024", "2211", false},
        {"RS", "2025", "2309", true},
        {"RS", "2023", "3220", true},
    };
    // The state, the exercise and the source go into the failure text because the rows share this
    // one expectation. A failed row does not stop the others.
    for (const CasoLista &c : casos)
        EXPECT_EQ(vs(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano)).VALIDA_FONRO_FR(QString::fromUtf8(c.valor)),
                  c.esperado)
            << c.uf << " " << c.ano << " [" << c.valor << "]";
}
