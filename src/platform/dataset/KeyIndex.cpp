#include "platform/dataset/KeyIndex.h"

#include "platform/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/FieldValues.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace platform {

namespace {

// The value as one text that two values equal by value share: a Decimal without its
// trailing zeros, a date in ISO form.
QString valorCanonico(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        QString s = v.value<Decimal>().toString();
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    switch (v.metaType().id()) {
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: return v.toTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toHex());
    default: return fieldvalues::toText(v);
    }
}

// A text field's value as text; another field's converted to its type first. NULL (also
// a value the type makes NULL, as an empty text on a number field) is a lone mark.
QString canonico(const FieldDef &def, const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return QStringLiteral("#");
    if (datasetimpl::isText(def.type))
        return QStringLiteral("t") + fieldvalues::toText(valor);
    QVariant v;
    try {
        v = fieldvalues::coerce(def, valor);
    } catch (const std::exception &) {
        return QStringLiteral("?") + fieldvalues::toText(valor); // equal to no converted value
    }
    if (v.isNull())
        return QStringLiteral("#");
    return QStringLiteral("v") + valorCanonico(v);
}

} // namespace

KeyIndex::KeyIndex(const DataSet &dataSet, const QString &fields)
{
    const QList<int> cols = datasetimpl::fieldList(dataSet, fields);
    for (int c : cols)
        m_defs << dataSet.fieldDef(c);
    if (!dataSet.isActive())
        return;
    m_rows.reserve(dataSet.recordCount());
    for (int i = 0; i < dataSet.recordCount(); ++i) {
        const Record r = dataSet.recordAt(i);
        QVariantList valores;
        for (int c : cols)
            valores << r.value(c);
        m_rows[key(valores)].append(dataSet.bookmarkAt(i));
    }
}

QString KeyIndex::key(const QVariant &values) const
{
    QVariantList lista;
    if (m_defs.size() == 1)
        lista << (values.metaType().id() == QMetaType::QVariantList && values.toList().size() == 1
                      ? values.toList().first()
                      : values);
    else
        lista = values.toList();
    if (lista.size() != m_defs.size())
        datasetimpl::fail(QStringLiteral("Número de valores (%1) diferente do número de campos (%2).")
                              .arg(lista.size())
                              .arg(m_defs.size()));
    // Each value as its length and text: no two keys run together.
    QString k;
    for (int i = 0; i < lista.size(); ++i) {
        const QString t = canonico(m_defs.at(i), lista.at(i));
        k += QString::number(t.size()) + QLatin1Char(':') + t;
    }
    return k;
}

RowId KeyIndex::first(const QVariant &values) const
{
    const auto it = m_rows.constFind(key(values));
    return it == m_rows.constEnd() || it->isEmpty() ? 0 : it->first();
}

QList<RowId> KeyIndex::all(const QVariant &values) const { return m_rows.value(key(values)); }

void KeyIndex::add(RowId row, const QVariant &values) { m_rows[key(values)].append(row); }

} // namespace platform
