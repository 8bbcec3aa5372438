#pragma once
// Statements that write one logged row back to its table. Identifiers are quoted, values
// are always bound parameters (:P1, :P2 ...), never part of the text.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace platform {

class UpdateSql
{
public:
    using Values = QList<QPair<QString, QVariant>>; // column name as stored -> value

    struct Statement
    {
        QString sql;
        QList<QPair<QString, QVariant>> params; // parameter name -> value
    };

    static Statement insert(const QString &table, const Values &values);
    static Statement update(const QString &table, const Values &sets, const Values &keys);
    // The same, written only while each checked column still holds the value given (NULL
    // matching NULL): a row another user changed meanwhile is left alone (no row affected).
    static Statement update(const QString &table, const Values &sets, const Values &keys, const Values &checks);
    static Statement remove(const QString &table, const Values &keys);
    // An update or delete that returns the record key of its row: Firebird refuses it, and
    // undoes all it wrote, when it reached more than one row ("multiple rows in singleton
    // select"); no row gives NULL.
    static void returningRecordKey(Statement &st);
    // The number of rows keys and checks reach, as update and remove match them (COUNT).
    static Statement count(const QString &table, const Values &keys, const Values &checks);

    // The name as Firebird stores it: a plain name is upper-cased, a "quoted" one is kept exact.
    static QString storedName(const QString &name);
    static QString quoted(const QString &storedName);

private:
    static QString where(const Values &keys, Statement &st);
    static QString conditions(const Values &keys, const Values &checks, Statement &st, const QString &qualifier);
};

} // namespace platform
