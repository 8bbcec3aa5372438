/*
 * Reads and writes one field by forwarding its index to the dataset, so the handle holds no value
 * and follows the current record as it moves. The typed getters fetch the value once, then convert
 * by its stored type, treating Decimal and text apart from what QVariant converts by itself.
 * Unlike coerce, they do not refuse text they cannot read but fall back to a default.
 */
#include "platform/dataset/Field.h"

#include "platform/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/FieldValues.h"

namespace platform {

// Reads through a const dataset, so a non-const overload of fieldDef is not the one picked.
const FieldDef &Field::def() const { return std::as_const(*m_dataSet).fieldDef(m_index); }

QVariant Field::value() const { return m_dataSet->value(m_index); }

void Field::setValue(const QVariant &value) { m_dataSet->setValue(m_index, value); }

QVariant Field::oldValue() const { return m_dataSet->oldValue(m_index); }

QString Field::asString() const { return fieldvalues::toText(value()); }

namespace {
bool isDecimal(const QVariant &v) { return v.metaType() == QMetaType::fromType<Decimal>(); }
} // namespace

int Field::asInt() const { return int(asLongLong()); }

qlonglong Field::asLongLong() const
{
    const QVariant v = value();
    if (isDecimal(v))
        return v.value<Decimal>().toInt64();
    // Text that is not a whole number gives 0.
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed().toLongLong();
    return v.toLongLong();
}

double Field::asDouble() const
{
    const QVariant v = value();
    if (isDecimal(v))
        return v.value<Decimal>().toDouble();
    // A decimal comma is accepted: "12,5" reads as 12.5.
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return v.toDouble();
}

bool Field::asBool() const
{
    const QVariant v = value();
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        // Any other text, "N" or blank included, is false.
        return s == QLatin1String("S") || s == QLatin1String("TRUE") || s == QLatin1String("1");
    }
    if (isDecimal(v))
        return !v.value<Decimal>().isZero();
    return v.toBool();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    // A plain date becomes midnight of that day.
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    // Text is given as UTF-8, the same encoding coerce uses for blob fields.
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

} // namespace platform
