#include "platform/Decimal.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <limits>

using platform::Decimal;

TEST(Decimal, ParsesAndFormats)
{
    struct Case { const char *in; bool ok; const char *out; int scale; };
    const Case cases[] = {
        {"123.45", true, "123.45", 2},   {"-0.10", true, "-0.10", 2},  {"+7", true, "7", 0},
        {" 1,5 ", true, "1.5", 1},       {"0", true, "0", 0},          {".5", true, "0.5", 1},
        {"-.05", true, "-0.05", 2},      {"9223372036854775807", true, "9223372036854775807", 0},
        {"9223372036854775808", false, "0", 0}, {"1.2.3", false, "0", 0}, {"", false, "0", 0},
        {"-", false, "0", 0},            {"12a", false, "0", 0},       {"1e5", false, "0", 0},
        {"0.1234567890123456789", false, "0", 0},
    };
    for (const Case &c : cases) {
        bool ok = !c.ok;
        const Decimal d = Decimal::fromString(QString::fromLatin1(c.in), &ok);
        EXPECT_EQ(ok, c.ok) << c.in;
        EXPECT_EQ(d.toString(), c.out) << c.in;
        EXPECT_EQ(d.scale(), c.scale) << c.in;
    }
    EXPECT_EQ(Decimal(std::numeric_limits<qint64>::min(), 2).toString(), "-92233720368547758.08");
    EXPECT_EQ(Decimal(-123456, 2).toString(u','), "-1234,56");
    EXPECT_EQ(Decimal(5, 3).toString(), "0.005");
}

TEST(Decimal, RescalesHalfAwayFromZero)
{
    struct Case { const char *in; int scale; const char *out; };
    const Case cases[] = {
        {"2.345", 2, "2.35"}, {"-2.345", 2, "-2.35"}, {"2.344", 2, "2.34"}, {"-2.344", 2, "-2.34"},
        {"0.5", 0, "1"},      {"-0.5", 0, "-1"},      {"0.49", 0, "0"},     {"1.1", 3, "1.100"},
        {"999.995", 2, "1000.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Decimal::fromString(QString::fromLatin1(c.in)).rescaled(c.scale).toString(), c.out) << c.in;
    bool ok = false;
    EXPECT_EQ(Decimal::fromString(u"10.005", 2, &ok).toString(), "10.01");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2, 2).toString(), "0.30");
    EXPECT_EQ(Decimal::fromDouble(-1.005, 1).toString(), "-1.0");
    EXPECT_THROW(Decimal(1, 0).rescaled(19), std::invalid_argument);
    EXPECT_THROW(Decimal(std::numeric_limits<qint64>::max(), 0).rescaled(1), std::overflow_error);
}

TEST(Decimal, ArithmeticAndComparisonAreExact)
{
    const Decimal a = Decimal::fromString(u"0.1");
    const Decimal b = Decimal::fromString(u"0.20");
    EXPECT_EQ((a + b).toString(), "0.30");
    EXPECT_EQ((a - b).toString(), "-0.10");
    EXPECT_EQ((b * 3).toString(), "0.60");
    EXPECT_EQ((-a).toString(), "-0.1");
    Decimal sum;
    for (int i = 0; i < 1000; ++i)
        sum += a;
    EXPECT_EQ(sum.toString(), "100.0");
    EXPECT_TRUE(Decimal(15, 1) == Decimal(150, 2));
    EXPECT_TRUE(Decimal(-1, 0) < Decimal(1, 18));
    EXPECT_TRUE(Decimal(std::numeric_limits<qint64>::max(), 0) > Decimal(1, 18));
    EXPECT_EQ(Decimal::fromString(u"-12.99").toInt64(), -12);
    EXPECT_DOUBLE_EQ(Decimal(12345, 2).toDouble(), 123.45);
    EXPECT_THROW(Decimal(std::numeric_limits<qint64>::max(), 0) + Decimal(1, 0), std::overflow_error);
    EXPECT_THROW(Decimal(std::numeric_limits<qint64>::max() / 2 + 1, 0) * 2, std::overflow_error);
}

TEST(Decimal, TravelsInQVariant)
{
    const QVariant v = QVariant::fromValue(Decimal(1050, 2));
    EXPECT_EQ(v.metaType().id(), qMetaTypeId<Decimal>());
    EXPECT_EQ(v.value<Decimal>(), Decimal(105, 1));
    EXPECT_TRUE(v == QVariant::fromValue(Decimal(105, 1)));
    EXPECT_FALSE(v == QVariant::fromValue(Decimal(106, 1)));
    EXPECT_EQ(QVariant::compare(v, QVariant::fromValue(Decimal(2, 0))), QPartialOrdering::Greater);
    EXPECT_EQ(v.toString(), "10.50");
    EXPECT_DOUBLE_EQ(v.toDouble(), 10.5);
    EXPECT_EQ(QVariant::fromValue(Decimal(-1999, 2)).toInt(), -19);
    EXPECT_EQ(QVariant(QStringLiteral("3.25")).value<Decimal>(), Decimal(325, 2));
}
