/*
 * Does exact decimal arithmetic on a 64-bit count of units and a scale. Values come in from text,
 * variants or doubles and are brought to a scale by one rounding routine. Sums first move both
 * operands to the larger scale, while division and comparison widen to 128 bits. Arithmetic that
 * doesn't fit throws std::overflow_error, but the text parsers answer with zero and a false flag
 * instead.
 */
#include "platform/Decimal.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform {
namespace {

// Indexed by exponent. 10^18 is the largest power of ten a qint64 holds, so an index must stay
// within 0..18.
constexpr qint64 kPow10[19] = {1LL,
                               10LL,
                               100LL,
                               1000LL,
                               10000LL,
                               100000LL,
                               1000000LL,
                               10000000LL,
                               100000000LL,
                               1000000000LL,
                               10000000000LL,
                               100000000000LL,
                               1000000000000LL,
                               10000000000000LL,
                               100000000000000LL,
                               1000000000000000LL,
                               10000000000000000LL,
                               100000000000000000LL,
                               1000000000000000000LL};

[[noreturn]] void overflow() { throw std::overflow_error("Valor decimal fora da faixa suportada"); }

qint64 mulChecked(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_mul_overflow(a, b, &r))
        overflow();
    return r;
}

qint64 addChecked(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_add_overflow(a, b, &r))
        overflow();
    return r;
}

// units at scale `from` moved to scale `to`, rounding half away from zero.
qint64 rescaleUnits(qint64 units, int from, int to)
{
    if (to == from)
        return units;
    // Adding digits is exact, so the only way this can fail is by overflow.
    if (to > from)
        return mulChecked(units, kPow10[to - from]);
    const int drop = from - to;
    if (drop > 18)
        return 0;
    const qint64 div = kPow10[drop];
    // Taking 1.005 to scale 2: 1005 / 10 gives q 100 and r 5; since 5 >= 10 - 5, q becomes 101,
    // which is 1.01.
    qint64 q = units / div;
    const qint64 r = units % div; // same sign as units
    // |r| * 2 >= div, without overflow
    const qint64 absR = r < 0 ? -r : r;
    // The direction comes from units, not q, because q may be 0: -0.5 at scale 0 has q 0 and r -5,
    // and must become -1.
    if (absR >= div - absR)
        q += units < 0 ? -1 : 1;
    return q;
}

// Keeps the kPow10 look-ups inside the table, so it has to run before a scale is used as an index.
void checkScale(int scale)
{
    if (scale < 0 || scale > Decimal::kMaxScale)
        throw std::invalid_argument("Escala decimal inválida");
}

// Converters so QVariant::toString()/toDouble() work on a Decimal.
const bool kRegistered = [] {
    QMetaType::registerConverter<Decimal, QString>([](const Decimal &d) { return d.toString(); });
    QMetaType::registerConverter<Decimal, double>([](const Decimal &d) { return d.toDouble(); });
    // Integer reads truncate toward zero, as reading a whole number from a NUMERIC does.
    QMetaType::registerConverter<Decimal, qlonglong>([](const Decimal &d) { return qlonglong(d.toInt64()); });
    QMetaType::registerConverter<Decimal, int>([](const Decimal &d) { return int(d.toInt64()); });
    QMetaType::registerConverter<QString, Decimal>([](const QString &s) { return Decimal::fromString(s); });
    return true;
}();

} // namespace

Decimal::Decimal(qint64 units, int scale)
    : m_units(units)
    , m_scale(scale)
{
    checkScale(scale);
    (void)kRegistered;
}

Decimal Decimal::fromString(QStringView text, bool *ok)
{
    if (ok)
        *ok = false;
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 units = 0;
    int scale = 0;
    bool seenSep = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Either sign is the decimal separator and only one may appear, so a grouped number such
        // as "1.234,56" is refused, not misread.
        if (c == u'.' || c == u',') {
            if (seenSep)
                return {};
            seenSep = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return {};
        if (seenSep) {
            // A 19th digit after the separator is refused even when it is a zero; nothing is
            // rounded here.
            if (scale == kMaxScale)
                return {};
            ++scale;
        }
        qint64 next;
        if (__builtin_mul_overflow(units, qint64(10), &next)
            || __builtin_add_overflow(next, qint64(c.unicode() - u'0'), &next))
            return {};
        units = next;
        ++digits;
    }
    // Catches empty text, a lone sign and a lone separator. "5." and ".5" do have a digit and
    // pass.
    if (digits == 0)
        return {};
    if (ok)
        *ok = true;
    return Decimal(negative ? -units : units, scale);
}

Decimal Decimal::fromString(QStringView text, int scale, bool *ok)
{
    checkScale(scale);
    bool good = false;
    Decimal d = fromString(text, &good);
    if (ok)
        *ok = false;
    if (!good)
        return Decimal(0, scale);
    // Text that parses may still not fit the scale: "10" at scale 18 needs 10^19 units. That
    // counts as a failed parse here, so the exception stays inside.
    try {
        d = d.rescaled(scale);
    } catch (const std::overflow_error &) {
        return Decimal(0, scale);
    }
    if (ok)
        *ok = true;
    return d;
}

Decimal Decimal::fromVariant(const QVariant &value, int scale)
{
    checkScale(scale);
    if (!value.isValid() || value.isNull())
        return Decimal(0, scale);
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().rescaled(scale);
    switch (value.userType()) {
    case QMetaType::Double:
    case QMetaType::Float: return fromDouble(value.toDouble(), scale);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    // Goes in at scale 0 and is moved up in integers, so no digit passes through a double. A
    // number too large for the scale throws.
    case QMetaType::LongLong: return Decimal(value.toLongLong(), 0).rescaled(scale);
    default: break;
    }
    bool ok = false;
    // Other types, unsigned 64-bit integers among them, are read through their text. Here a value
    // that doesn't fit becomes zero instead of throwing.
    const Decimal d = fromString(value.toString().trimmed(), scale, &ok);
    return ok ? d : Decimal(0, scale);
}

Decimal Decimal::fromDouble(double value, int scale)
{
    checkScale(scale);
    const double scaled = std::round(value * double(kPow10[scale]));
    // The limit lies just under 2^63 (about 9.22e18), so the cast below is defined; NaN and
    // infinity are stopped too.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        overflow();
    return Decimal(static_cast<qint64>(scaled), scale);
}

QString Decimal::toString() const { return toString(u'.'); }

QString Decimal::toString(QChar separator) const
{
    // Via unsigned so the most negative value prints too.
    quint64 mag = m_units < 0 ? quint64(0) - quint64(m_units) : quint64(m_units);
    char buf[48];
    int pos = sizeof(buf);
    int written = 0;
    // Digits are written from the right until at least one stands before the separator. Decimal(5,
    // 2) writes 5, 0, the point and 0, giving "0.05".
    do {
        buf[--pos] = char('0' + mag % 10);
        mag /= 10;
        ++written;
        if (written == m_scale && m_scale > 0)
            buf[--pos] = '.';
    } while (mag != 0 || written < m_scale + 1);
    if (m_scale > 0 && buf[pos] == '.')
        buf[--pos] = '0';
    if (m_units < 0)
        buf[--pos] = '-';
    QString s = QString::fromLatin1(buf + pos, int(sizeof(buf)) - pos);
    // The separator sits m_scale digits from the end: in "-1234.50" that is index 8 - 2 - 1 = 5.
    if (separator != u'.' && m_scale > 0)
        s[s.size() - m_scale - 1] = separator;
    return s;
}

double Decimal::toDouble() const { return double(m_units) / double(kPow10[m_scale]); }

qint64 Decimal::toInt64() const { return m_units / kPow10[m_scale]; }

Decimal Decimal::rescaled(int scale) const
{
    checkScale(scale);
    return Decimal(rescaleUnits(m_units, m_scale, scale), scale);
}

Decimal Decimal::operator+(const Decimal &other) const
{
    const int s = std::max(m_scale, other.m_scale);
    // 1.5 + 0.25 becomes 150 + 25 at scale 2, or 1.75. Moving an operand up can overflow by
    // itself: 10 plus a zero of scale 18 throws.
    return Decimal(addChecked(rescaleUnits(m_units, m_scale, s), rescaleUnits(other.m_units, other.m_scale, s)), s);
}

Decimal Decimal::operator-(const Decimal &other) const { return *this + (-other); }

Decimal Decimal::operator-() const
{
    // The lowest qint64 has no positive counterpart. Subtraction negates its right operand, so it
    // throws for that value as well.
    if (m_units == std::numeric_limits<qint64>::min())
        overflow();
    return Decimal(-m_units, m_scale);
}

Decimal Decimal::operator*(qint64 factor) const { return Decimal(mulChecked(m_units, factor), m_scale); }

Decimal Decimal::divided(const Decimal &divisor, int scale, Rounding rounding) const
{
    checkScale(scale);
    if (divisor.m_units == 0)
        throw DecimalDivisionByZero();
    // units(result) = units * 10^(scale - m_scale + divisor.m_scale) / divisor.units, in 128
    // bits. A numerator that would not fit 128 bits gives a quotient beyond 64 bits anyway
    // (the divisor has at most 63), so that is an overflow too.
    const int e = scale - m_scale + divisor.m_scale;
    __int128 n = m_units;
    __int128 d = divisor.m_units;
    if (e >= 0) {
        // The exponent can reach 36 (scale 18 and a divisor of scale 18), but the table ends at
        // 18, so the power is applied in steps.
        for (int k = e; k > 0;) {
            const int passo = std::min(k, 18);
            if (__builtin_mul_overflow(n, __int128(kPow10[passo]), &n))
                overflow();
            k -= passo;
        }
    } else {
        d *= kPow10[-e]; // |e| <= 18: at most 63 + 60 bits
    }
    __int128 q = n / d;
    const __int128 r = n % d; // the sign of n
    const __int128 absR = r < 0 ? -r : r;
    const __int128 absD = d < 0 ? -d : d;
    // Taken from the operands, because a quotient truncated to 0 has lost its sign.
    const bool negativo = (n < 0) != (d < 0);
    if (absR != 0) {
        const __int128 resto = absD - absR; // compares 2|r| with |d| without overflow
        // On a tie, 0.05 / 2 at scale 2 has q 2 and remainder 1 of 2: HalfUp gives 0.03, HalfEven
        // keeps the even 0.02. With 0.07 / 2, q is the odd 3 and both give 0.04.
        const bool afasta = absR > resto || (absR == resto && (rounding == Rounding::HalfUp || (q % 2) != 0));
        if (afasta)
            q += negativo ? -1 : 1;
    }
    // Tested after rounding, since that last unit can itself push the quotient past 64 bits.
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        overflow();
    return Decimal(static_cast<qint64>(q), scale);
}

int Decimal::compare(const Decimal &other) const
{
    if (m_scale == other.m_scale)
        return m_units < other.m_units ? -1 : (m_units > other.m_units ? 1 : 0);
    // Compare in 128 bits so a large value at a small scale cannot overflow.
    const int s = std::max(m_scale, other.m_scale);
    // A 64-bit value times at most 10^18 stays below 10^37, well inside 128 bits.
    const __int128 a = __int128(m_units) * kPow10[s - m_scale];
    const __int128 b = __int128(other.m_units) * kPow10[s - other.m_scale];
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace platform
