/*
 * Prepares a statement without running it, asks Firebird for its plan and returns the text
 * trimmed.
 */
#include "platform/db/Plano.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionState.h"
#include "platform/db/Transaction.h"

namespace platform::db {

QString planoDaConsulta(Connection &connection, const QString &sql)
{
    Transaction tra(connection, Transaction::Access::ReadOnly);
    const detail::ParsedSql parsed = detail::parseSql(sql);
    detail::Status status;
    Firebird::IStatement *stmt = connection.handle()->prepare(&status, tra.handle(), 0, parsed.text.constData(), 3, 0);
    status.check(sql);
    const char *texto = stmt->getPlan(&status, false);
    // The text belongs to the statement, so it is copied before free().
    const QString plano = !status.failed() && texto ? QString::fromUtf8(texto).trimmed() : QString();
    const bool falhou = status.failed();
    // A second status keeps a getPlan() failure intact until it is raised, once the statement is
    // gone.
    detail::Status st;
    stmt->free(&st);
    if (st.failed())
        stmt->release();
    if (falhou)
        status.raise(sql);
    tra.commit();
    return plano;
}

} // namespace platform::db
