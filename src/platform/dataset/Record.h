#pragma once
// Read-only view of one row of a DataSet, handed to filters and look-ups.
#include <QString>
#include <QVariant>
#include <QVector>

namespace platform {

class DataSet;

class Record
{
public:
    Record(const DataSet &dataSet, const QVector<QVariant> &values)
        : m_dataSet(&dataSet)
        , m_values(&values)
    { }

    // Value of a field found by name (case-insensitive); an unknown name throws.
    QVariant value(const QString &fieldName) const;
    QVariant value(int fieldIndex) const { return m_values->value(fieldIndex); }
    bool isNull(const QString &fieldName) const { return value(fieldName).isNull(); }
    QString text(const QString &fieldName) const; // value as text, empty for NULL

    const DataSet &dataSet() const { return *m_dataSet; }
    const QVector<QVariant> &values() const { return *m_values; }

private:
    const DataSet *m_dataSet;
    const QVector<QVariant> *m_values;
};

} // namespace platform
