#pragma once
// One attachment to a Firebird database: dialect 3, character set WIN1252 (text is
// QString on our side), user/password/role from the caller. Keeps a small cache of
// prepared statements so the same SQL is prepared once per connection.
#include "platform/db/ConnectionParams.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace Firebird {
class IAttachment;
}

namespace platform::db {

class Transaction;
struct ConnectionState;

class Connection
{
public:
    Connection();
    explicit Connection(const ConnectionParams &params);
    ~Connection(); // closes
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void setParams(const ConnectionParams &params);
    const ConnectionParams &params() const;

    // Attaches to params().database. Throws DbError.
    void open();
    void open(const ConnectionParams &params);
    // Creates the database (dialect 3, default character set WIN1252) and stays attached.
    void create();
    void create(const ConnectionParams &params);
    // Rolls back open transactions, frees statements and detaches. Never throws.
    void close();
    // Drops the attached database; the connection is closed afterwards.
    void drop();
    bool isOpen() const;

    // Bounded lock wait for transactions started from now on (see ConnectionParams).
    void setLockTimeout(int seconds);
    int lockTimeout() const;

    // Runs one statement without parameters or result (DDL included). With no
    // transaction it commits on its own.
    void executeImmediate(const QString &sql, Transaction *transaction = nullptr);
    // Runs a script: statements separated by ';' (or the terminator SET TERM sets),
    // each committed on its own; comments and string literals are skipped when
    // splitting. Stops at the first failure (DbError with the statement in sql()).
    void executeScript(const QString &script);

    // The table's column names, upper case, in position order; empty when there is no
    // such table. For start-up checks that add missing columns.
    QStringList tableColumns(const QString &table);
    bool tableExists(const QString &table);
    // GEN_ID(generator, increment), auto-committed; increment 0 reads the current value.
    qint64 generatorValue(const QString &generator, qint64 increment = 1);

    // Runs a query with the given :NAME parameters and returns the first field of the
    // first row (null QVariant when there is no row).
    QVariant selectValue(const QString &sql, const QVariantMap &params = {}, Transaction *transaction = nullptr);

    // Prepared statements: the same SQL text reuses one statement while it is idle.
    void clearStatementCache();
    // How many statements this connection has prepared since it opened (for checks of reuse).
    int prepareCount() const;

    Firebird::IAttachment *handle() const;
    const std::shared_ptr<ConnectionState> &state() const { return m_state; }

private:
    void attach(bool create);

    std::shared_ptr<ConnectionState> m_state;
};

} // namespace platform::db
