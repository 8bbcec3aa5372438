#pragma once
// The plan the server picks for a statement on a connection, as it reports it
// ("PLAN SORT (JOIN (D INDEX (IDX_...), A INDEX (IDX_...)))"; one PLAN per subquery first,
// the main one last). The statement is prepared in a read-only transaction of its own and
// freed; :NAME parameters are allowed. Throws DbError when it does not prepare.
#include <QString>

namespace platform::db {

class Connection;

QString planoDaConsulta(Connection &connection, const QString &sql);

} // namespace platform::db
