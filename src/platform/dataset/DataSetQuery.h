#pragma once
// Internal to DataSet: what a dataset reads from the command it runs.
#include "platform/dataset/FieldDef.h"

#include <QStringList>

namespace platform {
namespace db {
struct Column;
}

namespace datasetimpl {

// :NAME parameters of a statement, upper case, in first-use order; literals, quoted
// identifiers and comments are skipped.
QStringList scanParams(const QString &sql);

// The field a query column gives, before the dataset's rules for key columns.
FieldDef fieldFromColumn(const db::Column &column);

// Columns named PK_... and DB.
bool isKeyColumnName(const QString &name);

} // namespace datasetimpl
} // namespace platform
