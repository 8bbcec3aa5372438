// The main window's source for the SQL probe's own check: a filter composed in pieces is
// found on the line of its first piece; the menu's caption is not SQL.
#include <QString>

QString menu() { return QStringLiteral("Relacionar Contas"); }

QString filtro(const QString &empresa) { return QStringLiteral(" WHERE DB = ") + empresa; }
