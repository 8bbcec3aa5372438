// The MA source compositions (TComposicoesFonte).
#include "QtPrint.h"
#include "VerificadorDeTeste.h"

#include "data/Exception.h"
#include "refdata/ComposicoesFonte.h"

#include <gtest/gtest.h>

TEST(ComposicoesMA, ListasPorExercicio)
{
    VerificadoresDeTeste vs;
    EXPECT_FALSE(vs("SP", "2020").ComposicoesFonte().Composicoes("SP"));
    EXPECT_FALSE(vs("MA", "2017").ComposicoesFonte().Composicoes("MA"));
    // The state asked, not the entity's.
    EXPECT_FALSE(vs("MA", "2020").ComposicoesFonte().Composicoes("SP"));
    const auto l2018 = vs("MA", "2018").ComposicoesFonte().Composicoes("MA");
    ASSERT_TRUE(l2018);
    EXPECT_EQ(l2018->size(), 56);
    EXPECT_EQ(l2018->first(), "0.1.00.000000");
    EXPECT_EQ(l2018->last(), "0.2.93.000000");
    const auto l2019 = vs("MA", "2019").ComposicoesFonte().Composicoes("MA");
    ASSERT_TRUE(l2019);
    EXPECT_EQ(l2019->size(), 57);
    EXPECT_EQ(l2019->mid(l2019->indexOf("0.1.31.000000"), 6),
              QStringList({"0.1.31.000000", "0.1.32.000000", "0.1.35.000000", "0.1.35.000001", "0.1.35.000099",
                           "0.1.40.000000"}));
    EXPECT_EQ(l2019->mid(l2019->indexOf("0.2.00.000000"), 3),
              QStringList({"0.2.00.000000", "0.2.03.000000", "0.2.04.000000"}));
    const auto l2025 = vs("MA", "2025").ComposicoesFonte().Composicoes("MA");
    ASSERT_TRUE(l2025);
    EXPECT_EQ(l2025->size(), 73);
    EXPECT_EQ(l2025->first(), "0.1.00.100000000");
    EXPECT_EQ(l2025->last(), "0.2.93.293000000");
    EXPECT_TRUE(l2025->contains("0.1.15.115000049"));
    EXPECT_THROW(vs("MA", "20X0").ComposicoesFonte().Composicoes("MA"), data::EConvertError);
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
        QString i = c.iduso, g = c.grupo, k = c.codigo, f = c.fonro;
        EXPECT_EQ(vs("MA", c.ano).ComposicoesFonte().Composicao_valida(i, g, k, f), c.esperado)
            << c.ano << " " << c.fonro;
        EXPECT_EQ(f, c.fonroDepois) << c.ano;
    }
    QString i = "0", g = "1", k = "14", f = "1";
    EXPECT_TRUE(vs("SP", "2019").ComposicoesFonte().Composicao_valida(i, g, k, f));
    EXPECT_EQ(f, "1");
    QString t = "123";
    TComposicoesFonte::CompletaZeros(t, 2);
    EXPECT_EQ(t, "123");
}

TEST(ComposicoesMA, TextoCincoPorLinha)
{
    VerificadoresDeTeste vs;
    EXPECT_EQ(vs("MA", "2018").ComposicoesFonte().Composicao_valida_string("000054"),
              "\r0.1.22.000054  0.1.23.000054  \r0.1.24.000054  0.1.25.000054  ");
    const QString todas = vs("MA", "2018").ComposicoesFonte().Composicao_valida_string(QString());
    EXPECT_TRUE(todas.startsWith("0.1.00.000000  0.1.01.000000  0.1.02.000000  0.1.05.000015  0.1.05.000016  \r"
                                 "0.1.14.000008  "));
    EXPECT_EQ(todas.count('\r'), 11);
    EXPECT_EQ(vs("SP", "2018").ComposicoesFonte().Composicao_valida_string(QString()), "");
    EXPECT_EQ(vs("MA", "2017").ComposicoesFonte().Composicao_valida_string(QString()), "");
}
