#pragma once
// Handle on one field of a DataSet's current record (the dataset must outlive it).
#include "platform/dataset/FieldDef.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace platform {

class DataSet;
class Decimal;

class Field
{
public:
    Field(DataSet &dataSet, int index)
        : m_dataSet(&dataSet)
        , m_index(index)
    { }

    int index() const { return m_index; }
    const FieldDef &def() const;
    QString name() const { return def().name; }

    QVariant value() const;
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }
    bool isNull() const { return value().isNull(); }
    QVariant oldValue() const; // value before the logged changes of the record

    // Conversions in the manner of the old datasets: NULL gives an empty text, 0 or an invalid date.
    QString asString() const;
    int asInt() const;
    qlonglong asLongLong() const;
    double asDouble() const;
    bool asBool() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    Field &operator=(const QVariant &v)
    {
        setValue(v);
        return *this;
    }

private:
    DataSet *m_dataSet;
    int m_index;
};

} // namespace platform
