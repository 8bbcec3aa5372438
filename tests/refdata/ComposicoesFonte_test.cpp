// The MA source compositions (TComposicoesFonte).
#include "QtPrint.h"
#include "VerificadorDeTeste.h"

#include "data/Exception.h"
#include "refdata/ComposicoesFonte.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Checks the source compositions kept for MA by exercise, through the checker that
// VerificadoresDeTeste gives for a state and a year. The first test reads the lists, the second
// asks whether four separate parts form a listed composition and watches the source being padded
// in place, and the third checks the list written out as text. Where there is no list, the look-up
// comes back false, the parts are accepted and the text is empty.
TEST(ComposicoesMA, ListasPorExercicio)
{
    VerificadoresDeTeste vs;
    EXPECT_FALSE(vs(u"SP"_s, u"2020"_s).ComposicoesFonte().Composicoes(u"SP"_s));
    EXPECT_FALSE(vs(u"MA"_s, u"2017"_s).ComposicoesFonte().Composicoes(u"MA"_s));
    // The state asked, not the entity's.
    EXPECT_FALSE(vs(u"MA"_s, u"2020"_s).ComposicoesFonte().Composicoes(u"SP"_s));
    const auto l2018 = vs(u"MA"_s, u"2018"_s).ComposicoesFonte().Composicoes(u"MA"_s);
    ASSERT_TRUE(l2018);
    EXPECT_EQ(l2018->size(), 56);
    EXPECT_EQ(l2018->first(), u"0.1.00.000000"_s);
    EXPECT_EQ(l2018->last(), u"0.2.93.000000"_s);
    const auto l2019 = vs(u"MA"_s, u"2019"_s).ComposicoesFonte().Composicoes(u"MA"_s);
    ASSERT_TRUE(l2019);
    EXPECT_EQ(l2019->size(), 57);
    // Slicing from a value found by indexOf pins the neighbours and their order, not the position:
    // 0.1.35.000000 must come straight after 0.1.32.000000.
    EXPECT_EQ(l2019->mid(l2019->indexOf(u"0.1.31.000000"_s), 6),
              QStringList({u"0.1.31.000000"_s, u"0.1.32.000000"_s, u"0.1.35.000000"_s, u"0.1.35.000001"_s,
                           u"0.1.35.000099"_s, u"0.1.40.000000"_s}));
    EXPECT_EQ(l2019->mid(l2019->indexOf(u"0.2.00.000000"_s), 3),
              QStringList({u"0.2.00.000000"_s, u"0.2.03.000000"_s, u"0.2.04.000000"_s}));
    const auto l2025 = vs(u"MA"_s, u"2025"_s).ComposicoesFonte().Composicoes(u"MA"_s);
    ASSERT_TRUE(l2025);
    EXPECT_EQ(l2025->size(), 73);
    // The source part now has nine digits, against six in 2018 and 2019.
    EXPECT_EQ(l2025->first(), u"0.1.00.100000000"_s);
    EXPECT_EQ(l2025->last(), u"0.2.93.293000000"_s);
    EXPECT_TRUE(l2025->contains(u"0.1.15.115000049"_s));
    EXPECT_THROW(vs(u"MA"_s, u"20X0"_s).ComposicoesFonte().Composicoes(u"MA"_s), data::EConvertError);
}

TEST(ComposicoesMA, ValidaEPreencheComZeros)
{
    VerificadoresDeTeste vs;
    struct Caso
    {
        const char *ano, *iduso, *grupo, *codigo, *fonro;
        bool esperado;
        const char *fonroDepois;
    };
    const Caso casos[] = {
        {"2019", "0", "1", "14", "1", true, "000001"},
        {"2018", "0", "1", "14", "1", false, "000001"},
        {"2018", "", "1", "5", "15", true, "000015"},
        {"2020", "0", "1", "14", "114000001", true, "114000001"},
        {"2020", "0", "1", "14", "000001", false, "000000001"},
        // From 2021 every composition, untouched.
        {"2021", "0", "1", "14", "1", true, "1"},
        {"2030", "9", "9", "99", "9", true, "9"},
    };
    for (const Caso &c : casos) {
        // The parts are named variables because the call writes the padded source back into f,
        // which is read after it.
        QString i = QString::fromLatin1(c.iduso), g = QString::fromLatin1(c.grupo), k = QString::fromLatin1(c.codigo),
                f = QString::fromLatin1(c.fonro);
        EXPECT_EQ(vs(u"MA"_s, QString::fromLatin1(c.ano)).ComposicoesFonte().Composicao_valida(i, g, k, f), c.esperado)
            << c.ano << " " << c.fonro;
        // The padding stays even when the answer is false: in 2018 the source 1 is refused, yet
        // comes back as 000001.
        EXPECT_EQ(f, QString::fromLatin1(c.fonroDepois)) << c.ano;
    }
    QString i = u"0"_s, g = u"1"_s, k = u"14"_s, f = u"1"_s;
    EXPECT_TRUE(vs(u"SP"_s, u"2019"_s).ComposicoesFonte().Composicao_valida(i, g, k, f));
    EXPECT_EQ(f, u"1"_s);
    QString t = u"123"_s;
    // A width below the length cuts nothing off.
    TComposicoesFonte::CompletaZeros(t, 2);
    EXPECT_EQ(t, u"123"_s);
}

TEST(ComposicoesMA, TextoCincoPorLinha)
{
    VerificadoresDeTeste vs;
    // With a filter the breaks do not count the matches: one comes before the first match and
    // another after only two.
    EXPECT_EQ(vs(u"MA"_s, u"2018"_s).ComposicoesFonte().Composicao_valida_string(u"000054"_s),
              u"\r0.1.22.000054  0.1.23.000054  \r0.1.24.000054  0.1.25.000054  "_s);
    const QString todas = vs(u"MA"_s, u"2018"_s).ComposicoesFonte().Composicao_valida_string(QString());
    EXPECT_TRUE(todas.startsWith(u"0.1.00.000000  0.1.01.000000  0.1.02.000000  0.1.05.000015  0.1.05.000016  \r"
                                 "0.1.14.000008  "_s));
    // 56 compositions at five a line fill eleven lines and leave one over, so eleven breaks and
    // none at the end.
    EXPECT_EQ(todas.count(QLatin1Char('\r')), 11);
    EXPECT_EQ(vs(u"SP"_s, u"2018"_s).ComposicoesFonte().Composicao_valida_string(QString()), u""_s);
    EXPECT_EQ(vs(u"MA"_s, u"2017"_s).ComposicoesFonte().Composicao_valida_string(QString()), u""_s);
}
