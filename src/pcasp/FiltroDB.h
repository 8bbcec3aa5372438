#pragma once
// The entity filter appended to queries on entity-owned tables: empty for a negative entity
// number, else " [ CONECTOR ][ALIAS.]DB = n ".
#include <QString>

QString FiltroEntidade(int db, const QString &alias, const QString &conector);
