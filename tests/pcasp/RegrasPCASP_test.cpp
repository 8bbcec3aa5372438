#include "pcasp/Catec.h"
#include "pcasp/Codre.h"
#include "pcasp/ErroPCASP.h"
#include "pcasp/RegrasPCASP.h"
#include "pcasp/UFPCASP.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace RegrasPCASP;

namespace {
struct CasoUFs
{
    const char *estado;
    const char *exercicio;
    bool rec, desp, plano; // the state's ESTADOS_PCASP row
    const char *ufReceita, *ufDespesa, *ufPlano;
    bool planoPadrao;
};

const CasoUFs casosUFs[] = {
    // MA and RJ ignore their row.
    {"MA", "2019", false, false, false, "SP", "SP", "SP", true},
    {"MA", "2020", true, true, true, "MA", "MA", "MA", false},
    {"RJ", "2024", false, false, false, "SP", "SP", "SP", true},
    {"RJ", "2025", true, true, true, "RJ", "RJ", "RJ", false},
    // Before 2014 PE keeps its row for revenue and expense but the standard plan.
    {"PE", "2013", true, false, false, "SP", "PE", "SP", true},
    {"PE", "2014", true, false, false, "SP", "PE", "PE", false},
    {"PB", "2013", false, false, false, "SP", "SP", "SP", true},
    {"PI", "2013", false, false, false, "SP", "SP", "SP", true},
    {"RR", "2014", false, false, false, "RR", "RR", "RR", false},
    {"SP", "2024", true, true, true, "SP", "SP", "SP", true},
    {"GO", "2024", true, true, false, "SP", "SP", "GO", false},
    // No row: own charts.
    {"XX", "2024", false, false, false, "XX", "XX", "XX", false},
};
} // namespace

TEST(RegrasPCASP, ChartDecisionPerStateAndExercise)
{
    for (const CasoUFs &c : casosUFs) {
        SCOPED_TRACE(std::string(c.estado) + " " + c.exercicio);
        const UFs u = DecideUFs(c.estado, c.exercicio, c.rec, c.desp, c.plano);
        EXPECT_EQ(u.receita, c.ufReceita);
        EXPECT_EQ(u.despesa, c.ufDespesa);
        EXPECT_EQ(u.plano, c.ufPlano);
        EXPECT_EQ(u.planoPadrao, c.planoPadrao);
    }
}

TEST(RegrasPCASP, ExerciseIsConvertedOnlyByTheMatchingStateRule)
{
    EXPECT_THROW(DecideUFs("MA", "20x0", false, false, false), ErroPCASP);
    EXPECT_THROW(DecideUFs("PB", "abc", false, false, false), ErroPCASP);
    EXPECT_NO_THROW(DecideUFs("GO", "abc", false, false, false));
    try {
        MascaraFonte("abc");
        FAIL();
    } catch (const ErroPCASP &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("'abc' não é um valor inteiro válido"));
    }
}

TEST(RegrasPCASP, LevelsAndMasks)
{
    struct Caso
    {
        const char *estado, *exercicio, *ufReceita;
        int niveis;
        const char *mascara;
    } casos[] = {
        {"MS", "2020", "SP", 9, "0000\\.00\\.0\\.0\\.00\\.00;1;_"},
        {"MS", "2020", "MS", 8, "0000\\.00\\.0\\.0\\.00;1;_"},
        {"MS", "2021", "MS", 10, "0000\\.00\\.0\\.0\\.00\\.00\\.00;1;_"},
        {"TO", "2018", "TO", 11, "0000\\.00\\.00\\.00\\.00\\.00\\.00\\.00;1;_"},
        {"TO", "2019", "TO", 11, "0000\\.00\\.0\\.0\\.00\\.00\\.00\\.00;1;_"},
        {"BA", "2018", "BA", 10, "0000\\.00\\.0\\.0\\.00\\.00\\.00;1;_"},
        {"CE", "2018", "CE", 9, "0000\\.00\\.0\\.0\\.00\\.00;1;_"},
        {"SP", "2018", "SP", 8, "0000\\.00\\.0\\.0\\.00;1;_"},
        {"SP", "2019", "SP", 9, "0000\\.00\\.0\\.0\\.00\\.00;1;_"},
        {"GO", "2024", "GO", 8, "0000\\.00\\.0\\.0\\.00;1;_"},
        // Before 2018, the old structure.
        {"AL", "2017", "AL", 11, "0000\\.00\\.00\\.00\\.00\\.00\\.00\\.00;1;_"},
        {"RS", "2017", "RS", 10, "0000\\.00\\.00\\.00\\.00\\.00\\.00;1;_"},
        {"PR", "2017", "PR", 9, "0000\\.00\\.00\\.00\\.00\\.00;1;_"},
        {"PA", "2017", "PA", 8, "0000\\.00\\.00\\.00\\.00;1;_"},
        {"SP", "2017", "SP", 7, "0000\\.00\\.00\\.00;1;_"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.estado) + " " + c.exercicio + " " + c.ufReceita);
        const int n = QuantidadeNiveis(c.estado, c.exercicio, c.ufReceita);
        EXPECT_EQ(n, c.niveis);
        EXPECT_EQ(MascaraReceita(n, UtilizaNovaEstrutura(c.estado, c.exercicio)), c.mascara);
    }
    EXPECT_FALSE(UtilizaNovaEstrutura("TO", "2018"));
    EXPECT_TRUE(UtilizaNovaEstrutura("GO", "2018"));
    EXPECT_FALSE(UtilizaNovaEstrutura("GO", "2017"));
}

TEST(RegrasPCASP, SourceMaskByExercise)
{
    EXPECT_EQ(MascaraFonte("2018"), "9.999;1;");
    EXPECT_EQ(MascaraFonte("2019"), "9.999.9999;1;");
    EXPECT_EQ(MascaraFonte("2021"), "9.999.9999;1;");
    EXPECT_EQ(MascaraFonte("2022"), "9.999;1;");
}

TEST(CodigosPCASP, StateIndexAndDigits)
{
    EXPECT_EQ(IndiceUF("sp"), 25);
    EXPECT_EQ(IndiceUF("AC"), 0);
    EXPECT_EQ(IndiceUF("TO"), 26);
    EXPECT_EQ(IndiceUF("XX"), -1);
    EXPECT_EQ(SomenteDigitos("1.234-5 a"), "12345");
    // Every state has its row: a sub-detail and four lengths.
    for (int i = 0; i < 27; ++i) {
        EXPECT_FALSE(SubdesdobroPadrao(i).isEmpty()) << i;
        EXPECT_GE(TamanhoReceita(i, 2010), 8) << i;
    }
    EXPECT_TRUE(SubdesdobroPadrao(27).isEmpty());
    EXPECT_EQ(SubdesdobroPadrao(UfRO).size(), 6);
}

TEST(CodigosPCASP, ExpenseNatureParts)
{
    const TCatec c("3.3.90.30.01.02.03");
    EXPECT_EQ(c.Categoria, "3");
    EXPECT_EQ(c.Grupo, "3");
    EXPECT_EQ(c.Modalidade, "90");
    EXPECT_EQ(c.Elemento, "30");
    EXPECT_EQ(c.Desdobro, "01");
    EXPECT_EQ(c.Subdesdobro, "0203");
    EXPECT_EQ(c.ToString(), "3.3.90.30.01.0203");
    EXPECT_EQ(TCatec("3.3.90.30.01.02").ToString(), "3.3.90.30.01.02");
    EXPECT_EQ(TCatec("3.3.90.30").ToString(UfMT, "2024"), "3390300000");
    EXPECT_EQ(TCatec("3.3.90.30.01").ToString(UfRS, "2024"), "33903001000000");
    EXPECT_EQ(TCatec("3.3.90.30.01.99").ToString(UfSP, "2024"), "3390300199");
    EXPECT_TRUE(TCatec("").Categoria.isEmpty());
}

TEST(CodigosPCASP, RevenueNatureLengthPerStateAndExercise)
{
    const TCodre r("1.1.1.2.50.0.1.00.00");
    EXPECT_EQ(r.ToString(UfMS, "2021"), "111250010000");
    EXPECT_EQ(r.ToString(UfMS, "2020"), "11125001");
    EXPECT_EQ(r.ToString(UfSP, "2019"), "1112500100");
    EXPECT_EQ(r.ToString(UfSP, "2018"), "11125001");
    EXPECT_EQ(r.ToString(UfBA, "2018"), "111250010000");
    EXPECT_EQ(r.ToString(UfTO, "2017"), "111250010000"); // shorter than 16: whole
    EXPECT_EQ(r.ToString(-1, "2024"), "111250010000");
    EXPECT_THROW(r.ToString(UfSP, "20X1"), ErroPCASP);
}
