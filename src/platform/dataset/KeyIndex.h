#pragma once
// The records of a dataset by the values of some of their fields, for loops that look
// many keys up: made once over the records shown, each look-up then costs the same
// whatever the dataset's size. A key matches as locate() without options matches:
// texts exactly, other fields by value once converted to the field's type.
#include "platform/dataset/ApplyResult.h"
#include "platform/dataset/FieldDef.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace platform {

class DataSet;

class KeyIndex
{
public:
    // fields "A;B" of the dataset; throws for an unknown one.
    KeyIndex(const DataSet &dataSet, const QString &fields);

    // values: one QVariant or, for several fields, a QVariantList. 0 when none.
    RowId first(const QVariant &values) const;
    // Every record of the key, in the order they were shown in (then added).
    QList<RowId> all(const QVariant &values) const;
    // A record shown after the index was made.
    void add(RowId row, const QVariant &values);

private:
    QString key(const QVariant &values) const;

    QList<FieldDef> m_defs;
    QHash<QString, QList<RowId>> m_rows;
};

} // namespace platform
