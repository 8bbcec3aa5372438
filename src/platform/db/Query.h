#pragma once
// A statement with :NAME parameters (one name may appear several times; ':x' inside
// string literals, quoted identifiers and comments is not a parameter) and, for
// statements that return rows, a forward cursor.
//
//   Query q(conn, "SELECT NOME FROM CADCLI WHERE DB = :DB");
//   q.setParam("DB", 3);
//   q.exec();
//   while (q.next()) use(q.value("NOME").toString());
//
// With no transaction set, each exec() runs in its own transaction that commits when
// the statement completes (for a cursor: when next() reaches the end or close()).
// Field values follow the contract of Column.h / FieldType; NULL is a null QVariant.
// CHAR values lose their trailing blanks (the padding Firebird adds); VARCHAR is kept.
#include "platform/Decimal.h"
#include "platform/db/Column.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <memory>

namespace platform::db {

class Connection;
class Transaction;
struct QueryState;

class Query
{
public:
    enum class Kind { Unknown, Select, SelectForUpdate, Insert, Update, Delete, ExecProcedure, Ddl, Other };

    explicit Query(Connection &connection, const QString &sql = {});
    explicit Query(Transaction &transaction, const QString &sql = {});
    ~Query();
    Query(Query &&other) noexcept;
    Query &operator=(Query &&other) noexcept;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    // Changing the SQL closes the cursor and drops the parameters; setting the same text
    // again only closes the cursor.
    void setSql(const QString &sql);
    const QString &sql() const;
    // nullptr: auto-commit. The transaction must outlive its use by this query.
    void setTransaction(Transaction *transaction);
    Transaction *transaction() const;
    Connection &connection() const;

    // Optional: exec() prepares when needed. Re-executing never prepares again.
    void prepare();
    bool isPrepared() const;
    Kind kind() const; // prepares

    // Distinct parameter names, upper case, in order of first appearance.
    QStringList paramNames() const;
    bool hasParam(const QString &name) const;
    // Case-insensitive name; throws DbError for a name the SQL does not have. The value
    // is converted to each occurrence's declared type when executing: int, qlonglong,
    // double, bool, QString, QDate, QTime, QDateTime, QByteArray, Decimal, null.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams(); // all null

    // Runs the statement. SELECT opens a cursor before the first row; EXECUTE PROCEDURE
    // and ... RETURNING give one row, read with next() like a cursor.
    void exec();
    // Moves to the next row; false at the end (the cursor is then closed). Over a server
    // a SELECT's failure (a bad conversion, a lock) may only show here: it throws DbError.
    bool next();
    // Closes an open cursor; with auto-commit its transaction commits. Never throws.
    void close();
    bool isActive() const; // a cursor (or a returned row) is pending
    bool hasRow() const; // positioned on a row
    // Rows changed by the last INSERT/UPDATE/DELETE (-1 when unknown).
    qint64 rowsAffected() const;

    // Result description (prepares).
    int columnCount() const;
    const Column &column(int index) const;
    const QList<Column> &columns() const;
    // Case-insensitive alias; -1 when absent.
    int indexOf(const QString &name) const;
    // Same, throwing DbError when absent.
    int fieldIndex(const QString &name) const;

    // Current row.
    bool isNull(int index) const;
    bool isNull(const QString &name) const { return isNull(fieldIndex(name)); }
    QVariant value(int index) const;
    QVariant value(const QString &name) const { return value(fieldIndex(name)); }
    // Typed reads without QVariant; NULL gives 0 / empty. Numbers convert between
    // each other (a Decimal read as int truncates); text fields are parsed for numbers.
    int asInt(int index) const;
    qint64 asInt64(int index) const;
    double asDouble(int index) const;
    Decimal asDecimal(int index) const;
    QString asString(int index) const;
    QByteArray asBytes(int index) const;
    QDate asDate(int index) const;
    QTime asTime(int index) const;
    QDateTime asDateTime(int index) const;
    bool asBool(int index) const;

private:
    std::unique_ptr<QueryState> d;
};

} // namespace platform::db
