// Numbers and dates of the checker's report lines (decimal comma, thousands point).
#include "QtPrint.h"

#include "refdata/FormatoRelatorio.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Whatever separators the pattern uses, the result has a decimal comma and a thousands point.
TEST(FormatoRelatorio, PadroesDeNumero)
{
    struct Caso
    {
        const char *padrao, *valor, *esperado;
    };
    // The pattern #.0,00 gives three decimals and drops a lone zero before the comma. Zeros in
    // 000000 pad but never cut: 1234567 stays whole. Halves round away from zero, 1500.505 to
    // 1.500,51, and -0.001 loses its sign once it rounds to zero.
    const Caso casos[] = {
        {"#.0,00", "-1234.5", "-1.234,500"},
        {"#.0,00", "0.5", ",500"},
        {"#.0,00", "1234567.8912", "1.234.567,891"},
        {"#,##0.00", "-20", "-20,00"},
        {"#,##0.00", "0", "0,00"},
        {"#,##0.00", "1500.505", "1.500,51"},
        {"#,0.00", "1500.5", "1.500,50"},
        {"0.00", "12.5", "12,50"},
        {"0.00", "1234.5", "1234,50"},
        {"000000", "5", "000005"},
        {"000000", "1234567", "1234567"},
        {"0.00", "-0.001", "0,00"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(refdata::formataNumero(QString::fromLatin1(c.padrao),
                                         platform::Decimal::fromString(QString::fromLatin1(c.valor))),
                  QString::fromLatin1(c.esperado))
            << c.padrao << " " << c.valor;
    // A column's value of any numeric kind, null as zero.
    EXPECT_EQ(refdata::formataNumero(QStringLiteral("000000"), QVariant(42)), u"000042"_s);
    EXPECT_EQ(refdata::formataNumero(QStringLiteral("#,##0.00"), QVariant()), u"0,00"_s);
    // As a double, 2.675 lies just below that value, yet it must round up like the decimal.
    EXPECT_EQ(refdata::formataNumero(QStringLiteral("0.00"), QVariant(2.675)), u"2,68"_s);
}

TEST(FormatoRelatorio, TextoDoCampo)
{
    EXPECT_EQ(refdata::textoCampo(QVariant(QDate(2023, 12, 31))), u"31/12/2023"_s);
    // The second argument is the scale: -229000000 with 7 decimals is -22.9, and trailing zeros
    // are dropped.
    EXPECT_EQ(refdata::textoCampo(QVariant::fromValue(platform::Decimal(-229000000, 7))), u"-22,9"_s);
    EXPECT_EQ(refdata::textoCampo(QVariant::fromValue(platform::Decimal(140000, 4))), u"14"_s);
    // Text is not treated as a number, so its leading zeros stay.
    EXPECT_EQ(refdata::textoCampo(QVariant(QStringLiteral("0001"))), u"0001"_s);
    EXPECT_EQ(refdata::textoCampo(QVariant()), u""_s);
}
