// Government function and subfunction codes by state and exercise.
#include "VerificadorDeTeste.h"

#include "refdata/Listas.h"

#include "data/Exception.h"

#include <gtest/gtest.h>

// Fixes the size of the base list and of the numbered variants, so a code added or lost in any of
// them fails here even if no state's case uses it.
TEST(FuncoesGoverno, ContagensDasSubfuncoes)
{
    const std::pair<const char *, int> contagens[] = {
        {"SUB_B", 115},   {"SUB_L1", 111},  {"SUB_L2", 113},  {"SUB_L3", 117},  {"SUB_L4", 110},  {"SUB_L5", 112},
        {"SUB_L6", 113},  {"SUB_L7", 115},  {"SUB_L8", 113},  {"SUB_L9", 114},  {"SUB_L10", 116}, {"SUB_L11", 113},
        {"SUB_L12", 112}, {"SUB_L13", 110}, {"SUB_L14", 112}, {"SUB_L15", 113}, {"SUB_L16", 114}, {"SUB_L17", 112},
    };
    for (const auto &[nome, n] : contagens)
        EXPECT_EQ(refdata::lista(nome)->n, n) << nome;
    // Codes are stored as numbers, so the first one is 31 with no leading zero.
    EXPECT_EQ(refdata::lista("SUB_B")->primeiro(), 31);
    EXPECT_EQ(refdata::lista("SUB_B")->ultimo(), 999);
    EXPECT_EQ(refdata::lista("SUB_L13")->ultimo(), 999);
    EXPECT_FALSE(refdata::lista("SUB_L13")->contem(847));
}

// Codes are compared as numbers, so 012 and 0.12 both count as 12. For SP, 1, 28 and 99 pass while
// 0, 29 and 98 do not. MT also takes 77, and RR takes 0 and 77 in 2013 but refuses 0 from 2014.
TEST(FuncoesGoverno, Funcao)
{
    VerificadoresDeTeste vs;
    const CasoLista casos[] = {
        {"SP", "2024", "12", true},   {"SP", "2024", "012", true}, {"SP", "2024", "0.12", true},
        {"SP", "2024", "0", false},   {"SP", "2024", "29", false}, {"SP", "2024", "98", false},
        {"SP", "2024", "99", true},   {"SP", "2024", "1", true},   {"SP", "2024", "28", true},
        {"SP", "2024", "77", false},  {"MT", "2024", "77", true},  {"SP", "2024", "", false},
        {"SP", "2024", "abc", false}, {"RR", "2013", "0", true},   {"RR", "2013", "77", true},
        {"RR", "2014", "0", false},   {"RR", "2014", "12", true},
    };
    for (const CasoLista &c : casos)
        EXPECT_EQ(vs(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano))
                      .FuncoesGoverno()
                      .VALIDA_FUNCAO(QString::fromUtf8(c.valor)),
                  c.esperado)
            << c.uf << " " << c.ano << " [" << c.valor << "]";
    // The last argument, true, lifts the limits for RR: 0 and 98 pass in 2024, though 0 is refused
    // without it in 2014.
    TVerificacoesCadastro &padrao = vs(QStringLiteral("RR"), QStringLiteral("2024"), QString(), true);
    EXPECT_TRUE(padrao.FuncoesGoverno().VALIDA_FUNCAO(QStringLiteral("0")));
    EXPECT_TRUE(padrao.FuncoesGoverno().VALIDA_FUNCAO(QStringLiteral("98")));
    // Even without limits the text must hold a code, so an empty one is refused.
    EXPECT_FALSE(padrao.FuncoesGoverno().VALIDA_FUNCAO(QStringLiteral("")));
    // The combined check accepts a function that is no number together with an empty subfunction,
    // so a true result here says nothing about either code.
    EXPECT_TRUE(vs(QStringLiteral("SP"), QStringLiteral("2024"))
                    .FuncoesGoverno()
                    .VALIDA_FUNCAOSUBFUNCAO(QStringLiteral("x"), QString()));
}

// State and exercise together select the list a subfunction is looked up in. A state without rules
// of its own, such as XX, still gets a list, one that contains 847.
TEST(FuncoesGoverno, Subfuncao)
{
    VerificadoresDeTeste vs;
    // Pairs of years mark where a state changes list: SP drops 601 in 2023, then drops 604 and
    // gains 245 in 2025. MT swaps 779 for 608 in 2016, and PA gains 997 in 2018. Leading zeros are
    // ignored, as 0246 shows for CE.
    const CasoLista casos[] = {
        {"SP", "2022", "601", true},  {"SP", "2023", "601", false}, {"SP", "2023", "604", true},
        {"SP", "2025", "604", false}, {"SP", "2025", "245", true},  {"SP", "2024", "245", false},
        {"CE", "2010", "604", false}, {"CE", "2024", "604", false}, {"CE", "2030", "604", false},
        {"CE", "2025", "0246", true}, {"GO", "2024", "601", true},  {"GO", "2025", "245", true},
        {"MG", "2019", "368", true},  {"MG", "2020", "368", false}, {"MG", "2025", "368", false},
        {"MS", "2019", "602", true},  {"MS", "2019", "603", false}, {"MS", "2025", "602", true},
        {"MT", "2015", "779", true},  {"MT", "2015", "608", false}, {"MT", "2016", "368", false},
        {"MT", "2016", "608", true},  {"MT", "2025", "847", false}, {"SC", "2024", "779", false},
        {"PA", "2017", "997", false}, {"PA", "2018", "997", true},  {"PE", "2013", "608", false},
        {"PE", "2014", "847", false}, {"PE", "2025", "846", true},  {"PE", "2025", "847", false},
        {"PI", "2013", "601", true},  {"PI", "2013", "602", false}, {"RJ", "2014", "847", false},
        {"RJ", "2014", "601", true},  {"RJ", "2015", "601", false}, {"RR", "2013", "847", true},
        {"RR", "2014", "847", false}, {"AC", "2013", "601", true},  {"AC", "2014", "847", true},
        {"XX", "2030", "847", true},  {"SP", "2024", "", false},    {"SP", "2024", "31", true},
        {"SP", "2024", "999", true},  {"SP", "2024", "30", false},  {"SP", "2024", "312", false},
        {"SP", "2020", "312", false},
    };
    for (const CasoLista &c : casos)
        EXPECT_EQ(vs(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano))
                      .FuncoesGoverno()
                      .VALIDA_SUBFUNCAO(QString::fromUtf8(c.valor)),
                  c.esperado)
            << c.uf << " " << c.ano << " [" << c.valor << "]";
    // The exercise given wins over the entity's.
    TVerificacoesCadastro &sp2020 = vs(QStringLiteral("SP"), QStringLiteral("2020"));
    // 245 is missing from the list of the entity's own exercise, 2020. The next call passes just
    // because 2025 is given.
    EXPECT_FALSE(sp2020.FuncoesGoverno().VALIDA_SUBFUNCAO(QStringLiteral("245")));
    EXPECT_TRUE(sp2020.FuncoesGoverno().VALIDA_SUBFUNCAO(QStringLiteral("245"), QStringLiteral("2025")));
    // A given exercise that is no number raises the conversion error and does not fall back to the
    // entity's 2020.
    EXPECT_THROW(sp2020.FuncoesGoverno().VALIDA_SUBFUNCAO(QStringLiteral("245"), QStringLiteral("20x5")),
                 data::EConvertError);
    // RR with the standard chart: every code from 2014, the base list before.
    TVerificacoesCadastro &rr = vs(QStringLiteral("RR"), QStringLiteral("2024"), QString(), true);
    EXPECT_TRUE(rr.FuncoesGoverno().VALIDA_SUBFUNCAO(QStringLiteral("0")));
    EXPECT_TRUE(rr.FuncoesGoverno().VALIDA_SUBFUNCAO(QStringLiteral("779")));
    EXPECT_TRUE(rr.FuncoesGoverno().VALIDA_SUBFUNCAO(QStringLiteral("245")));
    // The exercise given, 2013, takes this 2024 checker back to the base list, which has 847 but
    // not 779.
    EXPECT_FALSE(rr.FuncoesGoverno().VALIDA_SUBFUNCAO(QStringLiteral("779"), QStringLiteral("2013")));
    EXPECT_TRUE(rr.FuncoesGoverno().VALIDA_SUBFUNCAO(QStringLiteral("847"), QStringLiteral("2013")));
}
