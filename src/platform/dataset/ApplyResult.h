#pragma once
// Outcome of writing a DataSet's change log to its table.
#include <QList>
#include <QString>
#include <QVariantMap>

namespace platform {

using RowId = qint64;

enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

struct RowError
{
    RowId row = 0; // bookmark of the record (still in the change log)
    UpdateStatus kind = UpdateStatus::Unmodified;
    QVariantMap key; // key fields (original values) or, for inserts, the new values
    QString message; // server's text, or our own when no server error exists
    int sqlCode = 0; // SQLCODE of the failure, 0 when not from the server
    QList<qint64> iscCodes; // ISC codes of the status vector
    QString statement; // SQL that failed (values are parameters, never in the text)
    bool changedByOther = false; // the stored row is no longer the one read (changed or gone)
    // Not found as read, while what is committed still is: changed (or removed) within this
    // same save, by a trigger an earlier row fired, not by another user.
    bool changedWithinSave = false;
};

struct ApplyResult
{
    int applied = 0; // rows written (kept only when the whole batch committed)
    int failed = 0; // rows refused
    QList<RowError> errors; // one entry per refused row, in the order written
    bool ok() const { return failed == 0; }
    QString summary() const; // Portuguese text naming the first refused rows, counting the rest
};

} // namespace platform
