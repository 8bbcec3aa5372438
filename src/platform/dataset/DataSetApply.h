#pragma once
// Internal to DataSet: writing the logged rows to their table inside a transaction.
#include "platform/dataset/ApplyResult.h"
#include "platform/dataset/DataSetRow.h"

#include <vector>

namespace platform {
class DataSet;
namespace db {
class Transaction;
}

namespace datasetimpl {

// Writes the changed rows, in the order of their changes, to the table the dataset names
// (givenTable as the caller wrote it, else the single table of its columns). Every row is
// tried; the result says which failed and why (applied is 0 when any did). Throws when
// the table or its key cannot be worked out.
ApplyResult writeChanges(const DataSet &dataSet, const QString &givenTable, const std::vector<Row *> &changed,
                         db::Transaction &transaction);

// The stored values of the columns each row changed (by the key of its base values), as
// (field index, value); an empty list for a row the table no longer holds.
std::vector<QList<QPair<int, QVariant>>> readStored(const DataSet &dataSet, const QString &givenTable,
                                                    const std::vector<const Row *> &rows, db::Transaction &transaction);

} // namespace datasetimpl
} // namespace platform
