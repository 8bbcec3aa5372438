/*
 * Checks platform::Decimal, an integer count paired with a number of decimal places, so that
 * Decimal(12345, 2) stands for 123.45. Text, doubles and variants go in through the conversion
 * functions, pass through rescaling, arithmetic or division, and are mostly compared as text,
 * because toString also shows the trailing zeros that the scale keeps. Results that do not fit are
 * expected to throw rather than wrap. The tests share no state and can run in any order.
 */
#include "platform/Decimal.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

using platform::Decimal;

TEST(Decimal, ParsesAndFormats)
{
    struct Case
    {
        const char *in;
        bool ok;
        const char *out;
        int scale;
    };
    // The digits after the separator set the scale, and a comma counts as a separator. Refused
    // text yields zero at scale 0. 9223372036854775807 is the qint64 maximum, so the next integer
    // is refused. The last row's digits would fit in a qint64, but it has nineteen decimal places,
    // one more than the eighteen used elsewhere here.
    const Case cases[] = {
        {"123.45", true, "123.45", 2},
        {"-0.10", true, "-0.10", 2},
        {"+7", true, "7", 0},
        {" 1,5 ", true, "1.5", 1},
        {"0", true, "0", 0},
        {".5", true, "0.5", 1},
        {"-.05", true, "-0.05", 2},
        {"9223372036854775807", true, "9223372036854775807", 0},
        {"9223372036854775808", false, "0", 0},
        {"1.2.3", false, "0", 0},
        {"", false, "0", 0},
        {"-", false, "0", 0},
        {"12a", false, "0", 0},
        {"1e5", false, "0", 0},
        {"0.1234567890123456789", false, "0", 0},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected flag, so a fromString that never wrote to it
        // would fail the check.
        bool ok = !c.ok;
        const Decimal d = Decimal::fromString(QString::fromLatin1(c.in), &ok);
        EXPECT_EQ(ok, c.ok) << c.in;
        EXPECT_EQ(d.toString(), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(d.scale(), c.scale) << c.in;
    }
    // The qint64 minimum has no positive counterpart, so formatting that simply negated the count
    // first would overflow here.
    EXPECT_EQ(Decimal(std::numeric_limits<qint64>::min(), 2).toString(), u"-92233720368547758.08"_s);
    EXPECT_EQ(Decimal(-123456, 2).toString(u','), u"-1234,56"_s);
    // The count has fewer digits than the scale, so zeros must be filled in on both sides of the
    // point.
    EXPECT_EQ(Decimal(5, 3).toString(), u"0.005"_s);
}

TEST(Decimal, RescalesHalfAwayFromZero)
{
    struct Case
    {
        const char *in;
        int scale;
        const char *out;
    };
    // Ties move away from zero on both sides: 2.345 gives 2.35 and -2.345 gives -2.35. A larger
    // scale only appends zeros, as in 1.100, and a carry may add a digit, as when 999.995 becomes
    // 1000.00.
    const Case cases[] = {
        {"2.345", 2, "2.35"}, {"-2.345", 2, "-2.35"}, {"2.344", 2, "2.34"}, {"-2.344", 2, "-2.34"},    {"0.5", 0, "1"},
        {"-0.5", 0, "-1"},    {"0.49", 0, "0"},       {"1.1", 3, "1.100"},  {"999.995", 2, "1000.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Decimal::fromString(QString::fromLatin1(c.in)).rescaled(c.scale).toString(), QString::fromUtf8(c.out))
            << c.in;
    bool ok = false;
    // With a scale argument, parsing also rounds, and losing digits that way still counts as
    // success.
    EXPECT_EQ(Decimal::fromString(u"10.005", 2, &ok).toString(), u"10.01"_s);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2, 2).toString(), u"0.30"_s);
    EXPECT_EQ(Decimal::fromDouble(-1.005, 1).toString(), u"-1.0"_s);
    EXPECT_THROW(Decimal(1, 0).rescaled(19), std::invalid_argument);
    // One more decimal place multiplies the count by ten, which the maximum cannot hold.
    EXPECT_THROW(Decimal(std::numeric_limits<qint64>::max(), 0).rescaled(1), std::overflow_error);
}

TEST(Decimal, ArithmeticAndComparisonAreExact)
{
    const Decimal a = Decimal::fromString(u"0.1");
    const Decimal b = Decimal::fromString(u"0.20");
    EXPECT_EQ((a + b).toString(), u"0.30"_s);
    EXPECT_EQ((a - b).toString(), u"-0.10"_s);
    EXPECT_EQ((b * 3).toString(), u"0.60"_s);
    EXPECT_EQ((-a).toString(), u"-0.1"_s);
    // A default Decimal is zero and must not affect the scale of the sum. A thousand additions of
    // 0.1 give exactly 100.0, where a double would accumulate error.
    Decimal sum;
    for (int i = 0; i < 1000; ++i)
        sum += a;
    EXPECT_EQ(sum.toString(), u"100.0"_s);
    // Equality goes by value, not by stored count and scale: 15 tenths equal 150 hundredths.
    EXPECT_TRUE(Decimal(15, 1) == Decimal(150, 2));
    EXPECT_TRUE(Decimal(-1, 0) < Decimal(1, 18));
    // Bringing the maximum to scale 18 would overflow a qint64, so the comparison cannot simply
    // rescale both sides within that type.
    EXPECT_TRUE(Decimal(std::numeric_limits<qint64>::max(), 0) > Decimal(1, 18));
    // Conversion to an integer drops the fraction towards zero; rounding would give -13.
    EXPECT_EQ(Decimal::fromString(u"-12.99").toInt64(), -12);
    EXPECT_DOUBLE_EQ(Decimal(12345, 2).toDouble(), 123.45);
    EXPECT_THROW(Decimal(std::numeric_limits<qint64>::max(), 0) + Decimal(1, 0), std::overflow_error);
    // Half the maximum plus one is 2^62, and doubling it gives 2^63, exactly one past the largest
    // qint64.
    EXPECT_THROW(Decimal(std::numeric_limits<qint64>::max() / 2 + 1, 0) * 2, std::overflow_error);
}

TEST(Decimal, TravelsInQVariant)
{
    const QVariant v = QVariant::fromValue(Decimal(1050, 2));
    EXPECT_EQ(v.metaType().id(), qMetaTypeId<Decimal>());
    EXPECT_EQ(v.value<Decimal>(), Decimal(105, 1));
    // The variants hold different scales, 10.50 and 10.5, so equality here must reach Decimal's
    // own comparison by value.
    EXPECT_TRUE(v == QVariant::fromValue(Decimal(105, 1)));
    EXPECT_FALSE(v == QVariant::fromValue(Decimal(106, 1)));
    EXPECT_EQ(QVariant::compare(v, QVariant::fromValue(Decimal(2, 0))), QPartialOrdering::Greater);
    // QVariant converts a custom type only through registered converters; these lines depend on
    // the ones to text, double and int, and the last line of the test on the one from text.
    EXPECT_EQ(v.toString(), u"10.50"_s);
    EXPECT_DOUBLE_EQ(v.toDouble(), 10.5);
    EXPECT_EQ(QVariant::fromValue(Decimal(-1999, 2)).toInt(), -19);
    EXPECT_EQ(QVariant(QStringLiteral("3.25")).value<Decimal>(), Decimal(325, 2));
}

TEST(Decimal, DividesExactlyWithTheRoundingAsked)
{
    using platform::Rounding;
    // In the tie rows, 1.005 at two places is 100.5 hundredths: HalfUp gives 101, while HalfEven
    // keeps the even 100. For 1.015 the tie is 101.5, and the even neighbour is 102. A negative
    // quotient that rounds to zero prints without a sign.
    struct Caso
    {
        const char *dividendo, *divisor;
        int escala;
        Rounding modo;
        const char *quociente;
    } casos[] = {
        // exact quotients, whatever the scales of the operands
        {"10", "4", 2, Rounding::HalfUp, "2.50"},
        {"1.5", "0.25", 0, Rounding::HalfEven, "6"},
        {"0.000001", "0.001", 3, Rounding::HalfUp, "0.001"},
        {"7", "7", 4, Rounding::HalfEven, "1.0000"},
        // half-way: away from zero, or to the even neighbour
        {"1.005", "1", 2, Rounding::HalfUp, "1.01"},
        {"1.005", "1", 2, Rounding::HalfEven, "1.00"},
        {"1.015", "1", 2, Rounding::HalfEven, "1.02"},
        {"1", "8", 2, Rounding::HalfUp, "0.13"}, // 0.125
        {"1", "8", 2, Rounding::HalfEven, "0.12"},
        {"3", "8", 2, Rounding::HalfEven, "0.38"}, // 0.375
        {"5", "2", 0, Rounding::HalfEven, "2"},
        {"7", "2", 0, Rounding::HalfEven, "4"},
        // just off the half: both modes agree
        {"1.0049", "1", 2, Rounding::HalfUp, "1.00"},
        {"1.0051", "1", 2, Rounding::HalfEven, "1.01"},
        {"2", "3", 2, Rounding::HalfUp, "0.67"},
        {"1", "3", 4, Rounding::HalfEven, "0.3333"},
        // negative values: the same magnitude, the sign of the quotient
        {"-1.005", "1", 2, Rounding::HalfUp, "-1.01"},
        {"-1.005", "1", 2, Rounding::HalfEven, "-1.00"},
        {"1", "-8", 2, Rounding::HalfUp, "-0.13"},
        {"-3", "-8", 2, Rounding::HalfEven, "0.38"},
        {"-2", "3", 2, Rounding::HalfUp, "-0.67"},
        {"-0.001", "3", 2, Rounding::HalfUp, "0.00"},
        // large magnitudes, no detour through double
        {"92233720368547758.07", "1", 2, Rounding::HalfUp, "92233720368547758.07"},
        {"92233720368547758.07", "100", 2, Rounding::HalfUp, "922337203685477.58"},
        {"9007199254740993", "1", 2, Rounding::HalfEven, "9007199254740993.00"}, // 2^53 + 1
        {"0.000000000000000001", "0.000000000000000003", 18, Rounding::HalfUp, "0.333333333333333333"},
        {"123456789012.34", "0.000000000000000001", 0, Rounding::HalfUp, ""}, // does not fit
        {"9223372036854775807", "0.5", 0, Rounding::HalfUp, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.dividendo) + " / " + c.divisor + " @" + std::to_string(c.escala));
        const Decimal a = Decimal::fromString(QString::fromLatin1(c.dividendo));
        const Decimal b = Decimal::fromString(QString::fromLatin1(c.divisor));
        // An empty expected quotient marks a row that must overflow, such as the qint64 maximum
        // divided by 0.5, which doubles it.
        if (*c.quociente == '\0') {
            EXPECT_THROW(a.divided(b, c.escala, c.modo), std::overflow_error);
            continue;
        }
        const Decimal q = a.divided(b, c.escala, c.modo);
        EXPECT_EQ(q.toString(), QString::fromUtf8(c.quociente));
        EXPECT_EQ(q.scale(), c.escala);
    }
}

TEST(Decimal, DivisionByZeroIsAClearError)
{
    // Zero must be recognised at any of these scales, and with a minus sign in the text.
    for (const char *zero : {"0", "0.00", "-0.0"}) {
        try {
            Decimal(100, 2).divided(Decimal::fromString(QString::fromLatin1(zero)), 2, platform::Rounding::HalfUp);
            // Reached only when nothing was thrown. It records the failure and lets the loop try
            // the remaining zeros; an exception of another type is not caught here and fails the
            // test.
            ADD_FAILURE() << "no error dividing by " << zero;
        } catch (const platform::DecimalDivisionByZero &e) {
            // The message is compared byte for byte, so rewording it in the class means changing
            // it here too.
            EXPECT_STREQ(e.what(), "Divisão por zero em um valor decimal");
        }
    }
    // A zero dividend is ordinary, and the result still takes the requested scale.
    EXPECT_EQ(Decimal(0, 2).divided(Decimal(3, 0), 2, platform::Rounding::HalfEven).toString(), u"0.00"_s);
}

TEST(Decimal, FromVariantKeepsTheValueExact)
{
    // An invalid variant, a null string and unreadable text all become zero at the requested
    // scale, so the returned value alone does not tell them from a real zero. The nearest double
    // to 2.675 lies slightly below it, yet 2.68 is expected, so rounding its full binary expansion
    // would fail that row.
    const struct
    {
        QVariant valor;
        const char *esperado;
    } casos[] = {
        {QVariant(), "0.00"},
        {QVariant(QMetaType(QMetaType::QString)), "0.00"},
        {QVariant::fromValue(Decimal(12345, 3)), "12.35"},
        {QVariant::fromValue(Decimal(-12345, 3)), "-12.35"},
        {QVariant(qlonglong(9007199254740993LL)), "9007199254740993.00"}, // beyond a double's digits
        {QVariant(7), "7.00"},
        {QVariant(QStringLiteral(" 90071992547409.935 ")), "90071992547409.94"},
        {QVariant(QStringLiteral("1,005")), "1.01"},
        {QVariant(QStringLiteral("abc")), "0.00"},
        {QVariant(2.675), "2.68"}, // a double stays a double: rounded from its value
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        EXPECT_EQ(Decimal::fromVariant(c.valor, 2).toString(), QString::fromUtf8(c.esperado));
    }
}
