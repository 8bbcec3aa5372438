#pragma once
// A failure of the database layer. Server failures keep the whole status vector:
// every ISC code in order, the SQLCODE and the server's text (one line per message),
// so the error translator can map them.
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace platform::db {

namespace isc {
// Codes the translator and the callers look for.
constexpr qint64 unique_key_violation = 335544665; // violation of PRIMARY or UNIQUE KEY
constexpr qint64 no_dup = 335544349; // unique index violated
constexpr qint64 foreign_key = 335544466; // violation of FOREIGN KEY
constexpr qint64 lock_conflict = 335544345; // lock conflict on no wait transaction
constexpr qint64 deadlock = 335544336; // deadlock
constexpr qint64 update_conflict = 335544451; // update conflicts with concurrent update
constexpr qint64 lock_timeout = 335544510; // lock time-out on wait transaction
constexpr qint64 network_error = 335544721; // unable to complete network request
constexpr qint64 conn_lost = 335544741; // connection lost to database
constexpr qint64 net_read_err = 335544726; // error reading data from the connection
constexpr qint64 net_write_err = 335544727; // error writing data to the connection
constexpr qint64 shutdown = 335544528; // database shutdown
constexpr qint64 att_shutdown = 335544856; // connection shutdown
constexpr qint64 io_error = 335544344; // I/O error
constexpr qint64 io_open_err = 335544734; // error while trying to open file
constexpr qint64 bad_db_format = 335544323; // file is not a valid database
constexpr qint64 already_opened = 335545107; // database already opened with another engine instance
constexpr qint64 login = 335544472; // user name and password not defined
constexpr qint64 dsql_error = 335544569; // dynamic SQL error
constexpr qint64 table_unknown = 335544580; // table unknown
constexpr qint64 column_unknown = 335544578; // column unknown
constexpr qint64 not_null = 335544347; // validation error (NOT NULL)
constexpr qint64 check_constraint = 335544558; // CHECK constraint
constexpr qint64 user_exception = 335544517; // PSQL exception raised
} // namespace isc

class DbError : public std::runtime_error
{
public:
    // A failure found by this layer itself (no status vector).
    explicit DbError(const QString &message);
    DbError(const QString &message, QList<qint64> codes, int sqlCode, QStringList serverLines);

    // The full text: the server's lines joined by '\n' (or this layer's message).
    const QString &message() const { return m_message; }
    // ISC codes of the status vector, in order (isc_arg_gds entries). Empty for errors of
    // this layer.
    const QList<qint64> &codes() const { return m_codes; }
    // The first code, 0 when none.
    qint64 code() const { return m_codes.isEmpty() ? 0 : m_codes.first(); }
    bool hasCode(qint64 code) const { return m_codes.contains(code); }
    int sqlCode() const { return m_sqlCode; }
    // Each line of the server's text (fb_interpret), decoded from WIN1252.
    const QStringList &serverLines() const { return m_lines; }
    // The statement that failed, when known.
    const QString &sql() const { return m_sql; }
    void setSql(const QString &sql) { m_sql = sql; }

    // A row held by another transaction: Firebird 3 reports it (after the lock time-out,
    // or at once with no wait) as deadlock + update conflict; lock conflict and lock
    // time-out count too.
    bool isLockConflict() const;
    bool isUniqueViolation() const;
    bool isForeignKeyViolation() const;
    bool isConnectionLost() const; // network error, connection lost, shutdown

private:
    QString m_message;
    QList<qint64> m_codes;
    int m_sqlCode = 0;
    QStringList m_lines;
    QString m_sql;
};

} // namespace platform::db
