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

} // namespace datasetimpl
} // namespace platform
