#pragma once
// Exact decimal for money and NUMERIC/DECIMAL columns: a 64-bit integer count of
// units of 10^-scale. Never summed in double; toDouble() is for display only.
#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <stdexcept>

class QVariant;

namespace platform {

// How a quotient is rounded to its scale when digits are left over: half away from zero
// (1.005 -> 1.01, -1.005 -> -1.01; the module's rule for money and shares), or half to
// the even neighbour (1.005 -> 1.00, 1.015 -> 1.02).
enum class Rounding { HalfUp, HalfEven };

// A division by zero: what() names it in Portuguese.
class DecimalDivisionByZero : public std::domain_error
{
public:
    DecimalDivisionByZero()
        : std::domain_error("Divisão por zero em um valor decimal")
    { }
};

class Decimal
{
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    // units * 10^-scale, e.g. Decimal(12345, 2) is 123.45. Scale 0..18.
    Decimal(qint64 units, int scale);
    static Decimal fromInt(qint64 value) { return Decimal(value, 0); }

    // "123.45", "-0.1", "+7", "1,5" (comma accepted as the separator), surrounding blanks
    // ignored. Scale is the number of digits written after the separator. Returns false
    // (ok) and zero on anything else or when the value does not fit.
    static Decimal fromString(QStringView text, bool *ok = nullptr);
    // Parses and rounds (half away from zero) to the given scale.
    static Decimal fromString(QStringView text, int scale, bool *ok);
    // Rounds a double (half away from zero) to the scale; for values coming from
    // floating-point sources only.
    static Decimal fromDouble(double value, int scale);
    // A field or parameter value at the scale: a Decimal rescaled, a whole number exactly,
    // a text parsed and rounded (half away from zero); only a value that is a double
    // already goes through fromDouble. Null, invalid or unreadable text: zero.
    static Decimal fromVariant(const QVariant &value, int scale);

    qint64 units() const { return m_units; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    // Always with exactly scale() digits after '.', no grouping: "-1234.50".
    QString toString() const;
    // Same with a chosen separator (e.g. ',' for pt-BR display and files).
    QString toString(QChar separator) const;
    double toDouble() const;
    // Integer part truncated toward zero.
    qint64 toInt64() const;

    // New scale; dropping digits rounds half away from zero. Throws std::overflow_error.
    Decimal rescaled(int scale) const;

    // Results take the larger scale of the two. Throw std::overflow_error on overflow.
    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator-() const;
    Decimal operator*(qint64 factor) const;
    // The exact quotient rounded to the scale by the mode. Throws DecimalDivisionByZero for a
    // zero divisor and std::overflow_error when the quotient does not fit.
    Decimal divided(const Decimal &divisor, int scale, Rounding rounding) const;
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }
    Decimal &operator*=(qint64 factor) { return *this = *this * factor; }

    // By value: 1.5 == 1.50.
    bool operator==(const Decimal &other) const { return compare(other) == 0; }
    bool operator!=(const Decimal &other) const { return compare(other) != 0; }
    bool operator<(const Decimal &other) const { return compare(other) < 0; }
    bool operator<=(const Decimal &other) const { return compare(other) <= 0; }
    bool operator>(const Decimal &other) const { return compare(other) > 0; }
    bool operator>=(const Decimal &other) const { return compare(other) >= 0; }
    int compare(const Decimal &other) const;

private:
    qint64 m_units = 0;
    int m_scale = 0;
};

inline Decimal operator*(qint64 factor, const Decimal &d) { return d * factor; }

} // namespace platform

// In a QVariant: equality and ordering by value between Decimals; toString(), toDouble(),
// toInt()/toLongLong() (truncating) convert, and value<Decimal>() parses a QString.
Q_DECLARE_METATYPE(platform::Decimal)
