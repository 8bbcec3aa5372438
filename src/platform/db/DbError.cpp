/*
 * Turns a Firebird status vector into an exception that callers can sort by cause. makeError()
 * collects the codes and the server's text, and the tests then look for known codes in that list.
 * An error built from a message alone has no codes, so only the text match in isConnectionLost()
 * can apply to it.
 */
#include "platform/db/DbError.h"

#include "platform/Win1252.h"
#include "platform/db/ConnectionState.h"

#include <ibase.h>

#include <utility>

namespace platform::db {

DbError::DbError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{ }

DbError::DbError(const QString &message, QList<qint64> codes, int sqlCode, QStringList serverLines)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_codes(std::move(codes))
    , m_sqlCode(sqlCode)
    , m_lines(std::move(serverLines))
{ }

bool DbError::isLockConflict() const
{
    return hasCode(isc::lock_conflict) || hasCode(isc::deadlock) || hasCode(isc::update_conflict)
           || hasCode(isc::lock_timeout);
}

bool DbError::isUniqueViolation() const { return hasCode(isc::unique_key_violation) || hasCode(isc::no_dup); }

bool DbError::isForeignKeyViolation() const { return hasCode(isc::foreign_key); }

bool DbError::isConnectionLost() const
{
    // The text is searched too, ignoring case, so an error with none of these codes still counts
    // when its message has this phrase.
    return hasCode(isc::network_error) || hasCode(isc::conn_lost) || hasCode(isc::net_read_err)
           || hasCode(isc::net_write_err) || hasCode(isc::shutdown) || hasCode(isc::att_shutdown)
           || m_message.contains(QLatin1String("UNABLE TO COMPLETE"), Qt::CaseInsensitive);
}

namespace detail {

DbError makeError(const intptr_t *vector, const QString &sql)
{
    QList<qint64> codes;
    for (const intptr_t *p = vector; p && *p != isc_arg_end;) {
        const intptr_t kind = *p;
        // Codes from the first warning onwards are left out.
        if (kind == isc_arg_warning)
            break;
        if (kind == isc_arg_gds) {
            codes.append(qint64(p[1]));
            p += 2;
        } else if (kind == isc_arg_cstring) {
            // A counted string takes three slots (kind, length, pointer); stepping by two would
            // read its pointer as the next kind.
            p += 3;
        } else {
            p += 2;
        }
    }
    const int sqlCode = int(isc_sqlcode(reinterpret_cast<const ISC_STATUS *>(vector)));
    QStringList lines;
    const ISC_STATUS *walk = reinterpret_cast<const ISC_STATUS *>(vector);
    char buf[1024];
    // Each call moves walk on by one message and returns 0 at the end.
    while (fb_interpret(buf, sizeof buf, &walk) > 0) {
        lines.append(fromWin1252(buf, qsizetype(qstrlen(buf))));
    }
    QString message = lines.join(QLatin1Char('\n'));
    if (message.isEmpty())
        message = QStringLiteral("Erro de banco de dados");
    DbError error(message, codes, sqlCode, lines);
    error.setSql(sql);
    return error;
}

} // namespace detail
} // namespace platform::db
