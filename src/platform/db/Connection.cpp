/*
 * Attaches to a Firebird database, local or remote, and runs SQL on it, either directly or through
 * Query. The parameters, the attachment and the idle statements live in one shared
 * ConnectionState, and a null attachment there means closed. The opening and creating calls all
 * end in attach(), which needs the parameters set first. Work done without a caller's transaction
 * in executeImmediate() gets its own and is committed before the call returns.
 */
#include "platform/db/Connection.h"

#include "platform/Win1252.h"
#include "platform/db/ConnectionState.h"
#include "platform/db/Observer.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>

namespace platform::db {

namespace {
// A local static is built on first use, so an observer can be set even while other globals are
// still being constructed. There is one for the whole process, shared by all connections.
Observer &observadorAtual()
{
    static Observer o;
    return o;
}
} // namespace

void setObserver(Observer observer) { observadorAtual() = std::move(observer); }

const Observer &detail::observer() { return observadorAtual(); }

// Decides by the form of the text alone: "srv:/dados/a.fdb" has its colon at 3 and is remote,
// "/dados/a.fdb" is local, and a colon in first place names no host, so it counts as local.
bool isRemoteDatabase(const QString &database)
{
    const QString s = database.trimmed();
    if (s.startsWith(u'/') || s.startsWith(u'.'))
        return false;
    if (s.startsWith(QLatin1String("inet"), Qt::CaseInsensitive) && s.contains(QLatin1String("://")))
        return true;
    const qsizetype colon = s.indexOf(u':');
    if (colon < 0)
        return false;
    // "C:\..." or "C:/..." is a drive letter, not a host.
    if (colon == 1 && s.size() > 2 && (s[2] == u'\\' || s[2] == u'/'))
        return false;
    return colon > 0;
}

Connection::Connection()
    : m_state(std::make_shared<ConnectionState>())
{ }

Connection::Connection(const ConnectionParams &params)
    : Connection()
{
    m_state->params = params;
}

Connection::~Connection() { close(); }

void Connection::setParams(const ConnectionParams &params) { m_state->params = params; }

const ConnectionParams &Connection::params() const { return m_state->params; }

void Connection::open() { attach(false); }

void Connection::open(const ConnectionParams &params)
{
    // Without closing first, attach() would return at once and the old database would stay open
    // under the new parameters.
    close();
    m_state->params = params;
    attach(false);
}

void Connection::create() { attach(true); }

void Connection::create(const ConnectionParams &params)
{
    close();
    m_state->params = params;
    attach(true);
}

// Does nothing when already attached, for create as well. On failure it throws and leaves the
// connection closed with its parameters kept, so open() can be tried again.
void Connection::attach(bool create)
{
    if (m_state->attachment)
        return;
    const ConnectionParams &p = m_state->params;
    if (p.database.trimmed().isEmpty())
        throw DbError(QStringLiteral("Caminho do banco de dados não informado"));
    detail::Status st;
    Firebird::IXpbBuilder *dpb = detail::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    st.check();
    const QByteArray user = toWin1252(p.user);
    const QByteArray password = toWin1252(p.password);
    const QByteArray role = toWin1252(p.role);
    if (!user.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, user.constData());
    if (!password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, password.constData());
    if (!role.isEmpty())
        dpb->insertString(&st, isc_dpb_sql_role_name, role.constData());
    // Text crosses the connection in WIN1252, which is why executeImmediate() converts its SQL to
    // that charset before sending it.
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    const bool remote = isRemoteDatabase(p.database);
    // A bare path is the embedded engine only: never fall back to a local server.
    dpb->insertString(&st, isc_dpb_config, remote ? "Providers=Remote" : "Providers=Engine12");
    if (create) {
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
        dpb->insertInt(&st, isc_dpb_page_size, p.pageSize);
    }
    // One check covers all the insert calls above. The builder has to be disposed by hand before
    // the error leaves this method.
    if (st.failed()) {
        dpb->dispose();
        st.raise();
    }
    const QByteArray path = p.database.trimmed().toLocal8Bit();
    Firebird::IProvider *provider = detail::master()->getDispatcher();
    Firebird::IAttachment *att = nullptr;
    if (create)
        att = provider->createDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    else
        att = provider->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    // Both are given back before check(), which may throw; the attachment is stored only after it
    // passes.
    dpb->dispose();
    provider->release();
    st.check();
    m_state->attachment = att;
    m_state->prepareCount = 0;
    if (const Observer &o = detail::observer(); o.attached)
        o.attached(p);
}

void Connection::close()
{
    if (!m_state->attachment)
        return;
    m_state->closeAll();
    detail::Status st;
    m_state->attachment->detach(&st);
    // A successful detach also gives up the interface; after a failed one the reference is still
    // held and must be released. The failure itself is not thrown, as the destructor comes through
    // here too.
    if (st.failed())
        m_state->attachment->release();
    m_state->attachment = nullptr;
}

void Connection::drop()
{
    m_state->requireOpen();
    m_state->closeAll();
    detail::Status st;
    m_state->attachment->dropDatabase(&st);
    // When the drop fails the attachment is kept, so isOpen() stays true and close() can still
    // detach.
    if (st.failed()) {
        DbError e = detail::makeError(st.operator&()->getErrors());
        throw e;
    }
    m_state->attachment = nullptr;
}

bool Connection::isOpen() const { return m_state->attachment != nullptr; }

// Stored among the parameters, so a later setParams() or open(params) replaces it.
void Connection::setLockTimeout(int seconds) { m_state->params.lockTimeoutSeconds = seconds; }

int Connection::lockTimeout() const { return m_state->params.lockTimeoutSeconds; }

// With a transaction given, the statement runs inside it and the caller commits or rolls back.
// Without one, it runs in a transaction started here.
void Connection::executeImmediate(const QString &sql, Transaction *transaction)
{
    m_state->requireOpen();
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|RECREATE|DROP|DECLARE|COMMENT)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    // A prepared statement holds its tables: let DDL change them.
    if (ddl.match(sql).hasMatch())
        m_state->clearIdle();
    const QByteArray text = detail::sqlWin1252(sql);
    // Told before the statement runs, so the observer also hears of statements that then fail.
    if (const Observer &o = detail::observer(); o.executed)
        o.executed(m_state->params, sql);
    detail::Status st;
    if (transaction) {
        if (!transaction->isActive())
            throw DbError(QStringLiteral("A transação não está ativa"));
        m_state->attachment->execute(&st, transaction->handle(), detail::tamanhoSql(text), text.constData(), 3, nullptr,
                                     nullptr, nullptr, nullptr);
        st.check(sql);
        return;
    }
    Firebird::ITransaction *tra = m_state->startTransaction(false);
    m_state->attachment->execute(&st, tra, detail::tamanhoSql(text), text.constData(), 3, nullptr, nullptr, nullptr,
                                 nullptr);
    if (st.failed()) {
        // The error is copied first and the rollback reports to its own status, so the caller gets
        // the original cause. If the rollback fails too, the transaction is still held and is
        // released.
        DbError e = detail::makeError(st.operator&()->getErrors(), sql);
        detail::Status rb;
        tra->rollback(&rb);
        if (rb.failed())
            tra->release();
        throw e;
    }
    tra->commit(&st);
    // Firebird does much of the work of DDL at commit, so a statement that executed well can still
    // fail here; the transaction then remains open and needs the rollback.
    if (st.failed()) {
        DbError e = detail::makeError(st.operator&()->getErrors(), sql);
        detail::Status rb;
        tra->rollback(&rb);
        if (rb.failed())
            tra->release();
        throw e;
    }
}

// Each statement is committed by itself, so later ones can use tables created earlier. If the
// third fails, the first two stay and the rest are not run.
void Connection::executeScript(const QString &script)
{
    for (const QString &stmt : detail::splitScript(script))
        executeImmediate(stmt);
}

QStringList Connection::tableColumns(const QString &table)
{
    // System table names are blank-padded, hence the TRIM. The table name is upper-cased, so a
    // table stored with lower-case letters gives an empty list.
    Query q(*this, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                  "WHERE RDB$RELATION_NAME = :T ORDER BY RDB$FIELD_POSITION"));
    q.setParam(QStringLiteral("T"), table.toUpper());
    q.exec();
    QStringList out;
    while (q.next())
        out.append(q.asString(0));
    return out;
}

// No row leaves selectValue() with an invalid QVariant, which is what tells absence from the
// constant 1.
bool Connection::tableExists(const QString &table)
{
    return selectValue(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T"),
                       {{QStringLiteral("T"), table.toUpper()}})
        .isValid();
}

// With the generator at 10, an increment of 1 moves it to 11 and returns 11, while 0 reads 10 and
// changes nothing. Generators stand outside transactions: a rollback does not bring the number
// back.
qint64 Connection::generatorValue(const QString &generator, qint64 increment)
{
    // The name cannot be a parameter; it is quoted as an identifier.
    const QString sql = QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE")
                            .arg(quoteIdentifier(generator.toUpper()))
                            .arg(increment);
    return selectValue(sql).toLongLong();
}

// Returns the first column of the first row and ignores the rest; no row gives an invalid
// QVariant.
QVariant Connection::selectValue(const QString &sql, const QVariantMap &params, Transaction *transaction)
{
    Query q(*this, sql);
    q.setTransaction(transaction);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    QVariant v;
    if (q.next() && q.columnCount() > 0)
        v = q.value(0);
    q.close();
    return v;
}

void Connection::clearStatementCache() { m_state->clearIdle(); }

int Connection::prepareCount() const { return m_state->prepareCount; }

Firebird::IAttachment *Connection::handle() const { return m_state->attachment; }

} // namespace platform::db
