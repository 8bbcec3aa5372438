#pragma once
// Internal to platform/db: the shared state behind a Connection, the Firebird entry
// points and the status-vector handling. Not for use outside this folder.
#include "platform/db/Column.h"
#include "platform/db/ConnectionParams.h"
#include "platform/db/DbError.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform::db {

class Transaction;
struct QueryState;

namespace detail {

Firebird::IMaster *master();
Firebird::IUtil *util();

// Builds the exception from a status vector.
DbError makeError(const intptr_t *vector, const QString &sql = {});

// A status object owned for the life of its holder (getStatus allocates).
class Status
{
public:
    Status()
        : m_wrapper(master()->getStatus())
    { }
    ~Status() { m_wrapper.dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::CheckStatusWrapper *operator&() { return &m_wrapper; }
    bool failed() const { return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    void check(const QString &sql = {})
    {
        if (failed())
            raise(sql);
    }
    [[noreturn]] void raise(const QString &sql = {});
    void clear() { m_wrapper.init(); }

private:
    Firebird::CheckStatusWrapper m_wrapper;
};

// SQL split into Firebird text and parameter names.
struct ParsedSql
{
    QByteArray text; // WIN1252, ':NAME' replaced by '?'
    QStringList positions; // upper-case name of each '?', in order
    QStringList names; // distinct names in order of first appearance
};
ParsedSql parseSql(const QString &sql);
// The statement's text in the connection's WIN1252; a character the code page cannot hold
// (in a literal a routine composed) is refused with DbError instead of reaching the server
// as '?'.
QByteArray sqlWin1252(const QString &sql);
// The length of a statement's text as the client library takes it; a text beyond what it
// can take is refused with DbError instead of reaching the server cut short.
unsigned tamanhoSql(const QByteArray &texto);
// Script split into statements (SET TERM honoured, isql-only commands dropped).
QStringList splitScript(const QString &script);

// One prepared statement, kept by the connection's cache while idle.
struct Prepared
{
    QString sql;
    ParsedSql parsed;
    Firebird::IStatement *statement = nullptr;
    Firebird::IMessageMetadata *inMeta = nullptr;
    Firebird::IMessageMetadata *outMeta = nullptr;
    unsigned type = 0; // isc_info_sql_stmt_*
    QList<Column> columns;
    unsigned outLength = 0;
    bool busy = false;
    quint64 lastUse = 0;

    void free(); // releases the Firebird objects; never throws
    ~Prepared() { free(); }
};

} // namespace detail

struct ConnectionState
{
    ConnectionParams params;
    Firebird::IAttachment *attachment = nullptr;
    int prepareCount = 0;
    quint64 useCounter = 0;
    QHash<QString, std::vector<std::shared_ptr<detail::Prepared>>> cache;
    std::vector<Transaction *> transactions;
    std::vector<QueryState *> queries;

    void requireOpen() const;
    Firebird::ITransaction *startTransaction(bool readOnly);
    // Prepared statement for the SQL, from the cache when an idle one exists.
    std::shared_ptr<detail::Prepared> acquire(const QString &sql, Firebird::ITransaction *tra);
    void release(const std::shared_ptr<detail::Prepared> &prepared);
    void clearIdle();
    void trimCache();
    // Called when a transaction ends: cursors opened in it are gone.
    void transactionEnded(Transaction *transaction);
    void closeAll();
};

} // namespace platform::db
