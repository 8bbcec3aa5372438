#pragma once
// The one place where SQL text is composed from values: quoting of literals and
// identifiers. Values from outside go into SQL as bound parameters; these are for the
// few places where a statement must be built as text.
#include <QString>
#include <QStringList>

namespace platform::db {

// 'text' with inner quotes doubled: O'Brien -> 'O''Brien'.
QString quoteLiteral(const QString &text);
// An identifier as Firebird stores it: plain upper-case names stay as they are,
// anything else is double-quoted with inner quotes doubled.
QString quoteIdentifier(const QString &name);

// A script split into its statements as Connection::executeScript runs them (SET TERM
// honoured, isql-only commands such as COMMIT dropped).
QStringList scriptStatements(const QString &script);

} // namespace platform::db
