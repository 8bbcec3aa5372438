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

    // The name as Firebird stores it: a plain name is upper-cased, a "quoted" one is kept exact.
    static QString storedName(const QString &name);
    static QString quoted(const QString &storedName);

private:
    static QString where(const Values &keys, Statement &st);
};

} // namespace platform
