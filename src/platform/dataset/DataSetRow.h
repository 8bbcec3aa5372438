#pragma once
// Internal to DataSet: one stored row and the small rules its parts share.
#include "platform/dataset/ApplyResult.h"
#include "platform/dataset/FieldDef.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {
class DataSet;
}

namespace platform::datasetimpl {

struct Row
{
    RowId id = 0;
    QVector<QVariant> values;
    QVector<QVariant> original; // base values while Modified or Deleted
    UpdateStatus status = UpdateStatus::Unmodified;
    quint64 seq = 0; // order of the first logged change
    // Kept by DataSetCursor: the place among rows of an equal index key (the later, the
    // further down), whether the row is shown, whether it still waits for its place in the
    // index order, and the position it was last seen at.
    quint64 order = 0;
    bool shown = false;
    bool pending = false;
    int viewPos = -1;
};

// Every refusal of the dataset is a std::runtime_error with a Portuguese message.
[[noreturn]] void fail(const QString &message);

// "A;B" -> {"A", "B"}, blanks trimmed and empty parts left out.
QStringList splitNames(const QString &names);

// Indexes of the fields "A;B" of the dataset; throws for an unknown name or none at all.
QList<int> fieldList(const DataSet &dataSet, const QString &fields);

inline bool isText(FieldType t) { return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::Memo; }

} // namespace platform::datasetimpl
