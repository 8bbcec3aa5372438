/*
 * Holds the value rules of the dataset: coerce brings a value to the storage type of its field or
 * throws, compare orders two values for indexes, equals matches a value against a sought one, and
 * toText gives the Brazilian display form. Types are recognised by the QVariant's stored type,
 * with Decimal tested apart since it is not a built-in one. Text is the common ground: compare and
 * equals fall back on toText when types differ, and refusals use it to quote the value.
 */
#include "platform/dataset/FieldValues.h"

#include "platform/Decimal.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <stdexcept>

namespace platform::fieldvalues {

namespace {

// Ends each failed conversion with a message naming the value, the field and its type. Since it
// does not return, callers need no value after it.
[[noreturn]] void refuse(const FieldDef &def, const QVariant &value)
{
    throw std::runtime_error(QStringLiteral("'%1' não é um valor válido para o campo %2 (%3).")
                                 .arg(toText(value), def.name, fieldTypeName(def.type))
                                 .toStdString());
}

bool isDecimal(const QVariant &v) { return v.metaType() == QMetaType::fromType<Decimal>(); }

// Bool and the character types count as integers, so true stored in an Integer field becomes 1.
bool isIntegral(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

bool isFloating(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool isNumber(const QVariant &v) { return isDecimal(v) || isIntegral(v) || isFloating(v); }

bool isText(const QVariant &v) { return v.metaType().id() == QMetaType::QString; }

// Brings a number or text to the field's scale, so that the stored values of one column share the
// same number of decimals. Text that does not parse is refused.
Decimal toDecimal(const FieldDef &def, const QVariant &v)
{
    if (isDecimal(v))
        return v.value<Decimal>().rescaled(def.scale);
    if (isIntegral(v))
        return Decimal::fromInt(v.toLongLong()).rescaled(def.scale);
    if (isFloating(v)) {
        // NaN and infinity have no decimal form.
        if (!std::isfinite(v.toDouble()))
            refuse(def, v);
        return Decimal::fromDouble(v.toDouble(), def.scale);
    }
    bool ok = false;
    const Decimal d = Decimal::fromString(v.toString().trimmed(), def.scale, &ok);
    if (!ok)
        refuse(def, v);
    return d;
}

// Gives a whole number within lo..hi or refuses the value; nothing is rounded or cut to fit.
qlonglong toInteger(const FieldDef &def, const QVariant &v, qlonglong lo, qlonglong hi)
{
    qlonglong n = 0;
    if (isDecimal(v)) {
        const Decimal d = v.value<Decimal>();
        // A fraction is refused, not rounded: 12.50 taken to scale 0 no longer equals the value it
        // came from.
        if (d.rescaled(0) != d)
            refuse(def, v);
        n = d.toInt64();
    } else if (isFloating(v)) {
        const double x = v.toDouble();
        // 2.5 is refused because its floor is 2; NaN and infinity are caught first by isfinite.
        if (!std::isfinite(x) || x != std::floor(x) || x < double(lo) || x > double(hi))
            refuse(def, v);
        n = qlonglong(x);
    } else if (isIntegral(v)) {
        n = v.toLongLong();
    } else {
        bool ok = false;
        n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            refuse(def, v);
    }
    // The common range check for every source type: 40000 is a fine integer but is refused for a
    // SmallInt, which ends at 32767.
    if (n < lo || n > hi)
        refuse(def, v);
    return n;
}

const QCollator &collator(bool caseInsensitive)
{
    // Each collator is built once, on first use, because creating one per comparison would weigh
    // on every sort. The locale is fixed to Brazilian Portuguese, so the order does not change
    // with the machine's settings.
    static const QCollator sensitive = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    static const QCollator insensitive = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return caseInsensitive ? insensitive : sensitive;
}

// Needs only operator< of the type, and gives -1, 0 or 1.
template <typename T> int cmp(const T &a, const T &b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

// Turns any incoming value into the type its field stores, so that later comparisons within a
// column meet one type. Null becomes an invalid QVariant whatever the field; a value that cannot
// be represented throws through refuse.
QVariant coerce(const FieldDef &def, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    const bool textType
        = def.type == FieldType::String || def.type == FieldType::FixedChar || def.type == FieldType::Memo;
    // Blank text means null for numbers, dates and booleans, as from an input left empty. Text and
    // blob fields keep it, since there blanks are real content.
    if (!textType && def.type != FieldType::Blob && isText(value) && value.toString().trimmed().isEmpty())
        return {};

    switch (def.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo:
        if (isText(value))
            return value;
        if (value.metaType().id() == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        return toText(value);
    case FieldType::SmallInt: return int(toInteger(def, value, -32768, 32767));
    case FieldType::Integer:
        return int(toInteger(def, value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    case FieldType::BigInt:
        return toInteger(def, value, std::numeric_limits<qlonglong>::min(), std::numeric_limits<qlonglong>::max());
    case FieldType::Decimal: try { return QVariant::fromValue(toDecimal(def, value));
        } catch (const std::overflow_error &) {
            // An overflow is reported as an ordinary refusal, with the field named. Refusals
            // raised inside toDecimal are plain runtime_error, so this handler does not catch
            // them.
            refuse(def, value);
        }
    case FieldType::Double: {
        if (isDecimal(value))
            return value.value<Decimal>().toDouble();
        if (isNumber(value))
            return value.toDouble();
        bool ok = false;
        // Both "3,75" and "3.75" read as 3.75.
        const double x = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            refuse(def, value);
        return x;
    }
    case FieldType::Date: {
        if (value.metaType().id() == QMetaType::QDate)
            return value;
        // The time of day is dropped.
        if (value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime().date();
        const QString s = value.toString().trimmed();
        // ISO is tried first, then the Brazilian form: "2024-03-05" and "05/03/2024" give the same
        // day.
        QDate d = QDate::fromString(s, Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            refuse(def, value);
        return d;
    }
    case FieldType::Time: {
        if (value.metaType().id() == QMetaType::QTime)
            return value;
        if (value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime().time();
        // Seconds may carry milliseconds, as in "10:20:30.250".
        const QTime t = QTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
        if (!t.isValid())
            refuse(def, value);
        return t;
    }
    case FieldType::DateTime: {
        if (value.metaType().id() == QMetaType::QDateTime)
            return value;
        // A date alone starts at midnight.
        if (value.metaType().id() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        const QString s = value.toString().trimmed();
        QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        // Last attempt: a Brazilian date without a time, taken as midnight. It comes after the
        // fuller form, which would not match such text.
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
        if (!dt.isValid())
            refuse(def, value);
        return dt;
    }
    case FieldType::Boolean: {
        if (isNumber(value) || value.metaType().id() == QMetaType::Bool)
            return value.toBool();
        // Only these spellings are accepted, in any letter case; other text is refused, where
        // Field::asBool would read it as false.
        const QString s = value.toString().trimmed().toUpper();
        if (s == QLatin1String("TRUE") || s == QLatin1String("S") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("FALSE") || s == QLatin1String("N") || s == QLatin1String("0"))
            return false;
        refuse(def, value);
    }
    case FieldType::Blob:
        // Text goes into a blob as its UTF-8 bytes.
        if (isText(value))
            return value.toString().toUtf8();
        return value.toByteArray();
    }
    return value;
}

// Orders two values: negative when a comes first, 0 when equal, positive when after. Numbers
// compare by value across types, dates, times and bytes against their own type, and everything
// else as collated text.
int compare(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool an = a.isNull(), bn = b.isNull();
    // Null stands before every value and equals another null, so null keys gather at the top of an
    // ascending index.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        if (isDecimal(a) || isDecimal(b)) {
            // Once a floating value takes part, both sides compare as double; a Decimal against an
            // integer stays exact.
            if (isFloating(a) || isFloating(b))
                return cmp(isDecimal(a) ? a.value<Decimal>().toDouble() : a.toDouble(),
                           isDecimal(b) ? b.value<Decimal>().toDouble() : b.toDouble());
            const Decimal x = isDecimal(a) ? a.value<Decimal>() : Decimal::fromInt(a.toLongLong());
            const Decimal y = isDecimal(b) ? b.value<Decimal>() : Decimal::fromInt(b.toLongLong());
            return x.compare(y);
        }
        if (isFloating(a) || isFloating(b))
            return cmp(a.toDouble(), b.toDouble());
        return cmp(a.toLongLong(), b.toLongLong());
    }
    // Dates are not left to the text comparison, where "01/12/2024" would come before
    // "31/01/2024". When the two types differ, the break leads to it.
    switch (a.metaType().id()) {
    case QMetaType::QDate:
        if (b.metaType().id() == QMetaType::QDate)
            return cmp(a.toDate(), b.toDate());
        break;
    case QMetaType::QTime:
        if (b.metaType().id() == QMetaType::QTime)
            return cmp(a.toTime(), b.toTime());
        break;
    case QMetaType::QDateTime:
        if (b.metaType().id() == QMetaType::QDateTime)
            return cmp(a.toDateTime(), b.toDateTime());
        break;
    case QMetaType::QByteArray:
        if (b.metaType().id() == QMetaType::QByteArray)
            return cmp(a.toByteArray(), b.toByteArray());
        break;
    default: break;
    }
    const int c = collator(caseInsensitive).compare(toText(a), toText(b));
    // Ignoring case, "ANA" and "ana" must stay equal: they share one index key, and the row's
    // place tag settles their order.
    if (c != 0 || caseInsensitive)
        return c;
    // The collation may call distinct texts equal; keep a total order for indexes.
    return cmp(toText(a), toText(b));
}

// Tells whether a record's value matches a sought one; partial asks only that the text begin with
// it.
bool equals(const QVariant &recordValue, const QVariant &sought, bool caseInsensitive, bool partial)
{
    // Null matches only null, even in a partial search.
    if (recordValue.isNull() || sought.isNull())
        return recordValue.isNull() && sought.isNull();
    // One text side is enough to compare both as text, so the number 10 matches "10", and
    // partially "1". The match is by characters, not by collation, so accented letters stay
    // distinct from plain ones.
    if (isText(recordValue) || isText(sought)) {
        const QString r = toText(recordValue), s = toText(sought);
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return partial ? r.startsWith(s, cs) : r.compare(s, cs) == 0;
    }
    // Without text on either side, partial has no effect.
    return compare(recordValue, sought) == 0;
}

// Null gives an empty text. The date forms are ones coerce reads back, though milliseconds are not
// written.
QString toText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (isDecimal(value))
        return value.value<Decimal>().toString();
    switch (value.metaType().id()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

} // namespace platform::fieldvalues
