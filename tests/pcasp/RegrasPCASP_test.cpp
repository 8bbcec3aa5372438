/*
 * Checks the rules that work without a database: which state's charts apply, how many levels and
 * which mask a code has, and how nature codes are cut up and written back. DecideUFs takes the
 * state's flags as arguments, so the tables of cases stand in for stored rows. The level count
 * depends on the revenue state, and together with the structure flag it selects the revenue mask.
 * TCatec and TCodre take a dotted code once, and their ToString then shapes it for a state and
 * exercise.
 */
#include "pcasp/Catec.h"
#include "pcasp/Codre.h"
#include "pcasp/ErroPCASP.h"
#include "pcasp/RegrasPCASP.h"
#include "pcasp/UFPCASP.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace RegrasPCASP;

namespace {
// One call of DecideUFs: its five inputs, then the four results expected from it.
struct CasoUFs
{
    const char *estado;
    const char *exercicio;
    bool rec, desp, plano; // the state's ESTADOS_PCASP row
    const char *ufReceita, *ufDespesa, *ufPlano;
    // True in the rows whose plan state is SP and false in the others.
    bool planoPadrao;
};

// A true flag normally sends that part to SP: GO with true, true, false takes SP for revenue and
// expense and keeps GO for the plan. The pairs of MA, RJ and PE sit on the two sides of the
// exercise where their rule changes. PB and PI reach SP in 2013 with all flags false, whereas RR
// keeps its own charts with the same flags in 2014.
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
        // Names the row in a failure message, since all rows fail at the same source lines.
        SCOPED_TRACE(std::string(c.estado) + " " + c.exercicio);
        const UFs u
            = DecideUFs(QString::fromLatin1(c.estado), QString::fromLatin1(c.exercicio), c.rec, c.desp, c.plano);
        EXPECT_EQ(u.receita, QString::fromLatin1(c.ufReceita));
        EXPECT_EQ(u.despesa, QString::fromLatin1(c.ufDespesa));
        EXPECT_EQ(u.plano, QString::fromLatin1(c.ufPlano));
        EXPECT_EQ(u.planoPadrao, c.planoPadrao);
    }
}

TEST(RegrasPCASP, ExerciseIsConvertedOnlyByTheMatchingStateRule)
{
    // MA and PB have rules that compare the year, so a malformed exercise throws there. GO has
    // none and accepts 'abc', which means DecideUFs cannot be relied on to validate the exercise.
    EXPECT_THROW(DecideUFs(u"MA"_s, u"20x0"_s, false, false, false), ErroPCASP);
    EXPECT_THROW(DecideUFs(u"PB"_s, u"abc"_s, false, false, false), ErroPCASP);
    EXPECT_NO_THROW(DecideUFs(u"GO"_s, u"abc"_s, false, false, false));
    try {
        MascaraFonte(u"abc"_s);
        FAIL();
    } catch (const ErroPCASP &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("'abc' não é um valor inteiro válido"));
    }
}

TEST(RegrasPCASP, LevelsAndMasks)
{
    // The state and the revenue state are separate inputs: MS in 2020 has 9 levels on the SP chart
    // and 8 on its own. In the masks each digit of the first group is one level and each later
    // group one more, so 0000.00.0.0.00.00 makes 4 + 5 = 9.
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
        const int n = QuantidadeNiveis(QString::fromLatin1(c.estado), QString::fromLatin1(c.exercicio),
                                       QString::fromLatin1(c.ufReceita));
        EXPECT_EQ(n, c.niveis);
        // The level count alone does not settle the mask: TO has 11 levels in both 2018 and 2019,
        // and the structure flag decides whether the third and fourth groups have two digits or
        // one.
        EXPECT_EQ(
            MascaraReceita(n, UtilizaNovaEstrutura(QString::fromLatin1(c.estado), QString::fromLatin1(c.exercicio))),
            QString::fromLatin1(c.mascara));
    }
    // TO changes structure a year after GO: still the old one in 2018, when GO already has the new
    // one.
    EXPECT_FALSE(UtilizaNovaEstrutura(u"TO"_s, u"2018"_s));
    EXPECT_TRUE(UtilizaNovaEstrutura(u"GO"_s, u"2018"_s));
    EXPECT_FALSE(UtilizaNovaEstrutura(u"GO"_s, u"2017"_s));
}

TEST(RegrasPCASP, SourceMaskByExercise)
{
    // The longer mask is checked at both ends of its period, 2019 and 2021, with the short one
    // just outside in 2018 and 2022.
    EXPECT_EQ(MascaraFonte(u"2018"_s), u"9.999;1;"_s);
    EXPECT_EQ(MascaraFonte(u"2019"_s), u"9.999.9999;1;"_s);
    EXPECT_EQ(MascaraFonte(u"2021"_s), u"9.999.9999;1;"_s);
    EXPECT_EQ(MascaraFonte(u"2022"_s), u"9.999;1;"_s);
}

TEST(CodigosPCASP, StateIndexAndDigits)
{
    // The index runs from 0 to 26 and ignores case; an unknown state gives -1, which is no usable
    // table position.
    EXPECT_EQ(IndiceUF(u"sp"_s), 25);
    EXPECT_EQ(IndiceUF(u"AC"_s), 0);
    EXPECT_EQ(IndiceUF(u"TO"_s), 26);
    EXPECT_EQ(IndiceUF(u"XX"_s), -1);
    EXPECT_EQ(SomenteDigitos(u"1.234-5 a"_s), u"12345"_s);
    // Every state has its row: a sub-detail and four lengths.
    for (int i = 0; i < 27; ++i) {
        EXPECT_FALSE(SubdesdobroPadrao(i).isEmpty()) << i;
        EXPECT_GE(TamanhoReceita(i, 2010), 8) << i;
    }
    // One past the last state: the look-up answers with an empty text instead of reading beyond
    // its table.
    EXPECT_TRUE(SubdesdobroPadrao(27).isEmpty());
    EXPECT_EQ(SubdesdobroPadrao(UfRO).size(), 6);
}

TEST(CodigosPCASP, ExpenseNatureParts)
{
    const TCatec c(u"3.3.90.30.01.02.03"_s);
    EXPECT_EQ(c.Categoria, u"3"_s);
    EXPECT_EQ(c.Grupo, u"3"_s);
    EXPECT_EQ(c.Modalidade, u"90"_s);
    EXPECT_EQ(c.Elemento, u"30"_s);
    EXPECT_EQ(c.Desdobro, u"01"_s);
    // Everything after the detail is gathered without dots: 02 and 03 become 0203, and ToString()
    // does not put the inner dot back.
    EXPECT_EQ(c.Subdesdobro, u"0203"_s);
    EXPECT_EQ(c.ToString(), u"3.3.90.30.01.0203"_s);
    EXPECT_EQ(TCatec(u"3.3.90.30.01.02"_s).ToString(), u"3.3.90.30.01.02"_s);
    // Missing parts are filled with zeros to the state's length: 339030 gets four for MT, 33903001
    // gets six for RS and so has 14 digits. A sub-detail that is present, as 99 for SP, is kept.
    EXPECT_EQ(TCatec(u"3.3.90.30"_s).ToString(UfMT, u"2024"_s), u"3390300000"_s);
    EXPECT_EQ(TCatec(u"3.3.90.30.01"_s).ToString(UfRS, u"2024"_s), u"33903001000000"_s);
    EXPECT_EQ(TCatec(u"3.3.90.30.01.99"_s).ToString(UfSP, u"2024"_s), u"3390300199"_s);
    EXPECT_TRUE(TCatec(u""_s).Categoria.isEmpty());
}

TEST(CodigosPCASP, RevenueNatureLengthPerStateAndExercise)
{
    const TCodre r(u"1.1.1.2.50.0.1.00.00"_s);
    // The code has 12 digits, 111250010000, and is cut from the right: to 10 for SP in 2019 and to
    // 8 in 2018. A state whose length exceeds the code, or index -1, gets it whole.
    EXPECT_EQ(r.ToString(UfMS, u"2021"_s), u"111250010000"_s);
    EXPECT_EQ(r.ToString(UfMS, u"2020"_s), u"11125001"_s);
    EXPECT_EQ(r.ToString(UfSP, u"2019"_s), u"1112500100"_s);
    EXPECT_EQ(r.ToString(UfSP, u"2018"_s), u"11125001"_s);
    EXPECT_EQ(r.ToString(UfBA, u"2018"_s), u"111250010000"_s);
    EXPECT_EQ(r.ToString(UfTO, u"2017"_s), u"111250010000"_s); // shorter than 16: whole
    EXPECT_EQ(r.ToString(-1, u"2024"_s), u"111250010000"_s);
    EXPECT_THROW(r.ToString(UfSP, u"20X1"_s), ErroPCASP);
}
