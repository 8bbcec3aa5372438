/*
 * Wraps a platform connection with hooks, one transaction of its own and the time of last
 * activity. open runs the before hook, connects and then runs the after hooks; close runs its hook
 * while still connected, commits an active transaction and then disconnects. query hands the
 * active transaction to each statement, and execSQL is built on it.
 */
#include "data/FDConnection.h"

#include "platform/db/DbError.h"

TFDConnection::TFDConnection() { updateActivity(); }

TFDConnection::TFDConnection(const platform::db::ConnectionParams &params)
    : m_connection(params)
{
    updateActivity();
}

TFDConnection::~TFDConnection()
{
    // The hook belongs to an owner that is going away too.
    m_beforeDisconnect = nullptr;
    // Still commits an active transaction, so destroying the object does not discard its work; a
    // caller that wants that must call rollback first.
    close();
}

void TFDConnection::setParams(const platform::db::ConnectionParams &params) { m_connection.setParams(params); }

const platform::db::ConnectionParams &TFDConnection::params() const { return m_connection.params(); }

void TFDConnection::setBeforeConnect(Hook hook) { m_beforeConnect = std::move(hook); }

int TFDConnection::addAfterConnect(Hook hook)
{
    // Numbers only go up, so removing a hook does not free its id for a later one.
    const int id = m_nextHookId++;
    m_afterConnect.emplace(id, std::move(hook));
    return id;
}

void TFDConnection::removeAfterConnect(int id) { m_afterConnect.erase(id); }

void TFDConnection::open()
{
    // A repeated call does nothing, and the hooks do not run a second time.
    if (connected())
        return;
    // Runs before the connection opens, so the hook can still change the parameters through
    // setParams.
    if (m_beforeConnect)
        m_beforeConnect(*this);
    m_connection.open();
    updateActivity();
    // A copy: a hook may add or remove hooks.
    const auto hooks = m_afterConnect;
    for (const auto &[id, hook] : hooks)
        hook(*this);
}

void TFDConnection::setBeforeDisconnect(Hook hook) { m_beforeDisconnect = std::move(hook); }

void TFDConnection::close()
{
    // The flag stops the hook from being entered again when it calls close itself; that inner call
    // goes straight on to commit and disconnect.
    if (m_beforeDisconnect && connected() && !m_disconnecting) {
        m_disconnecting = true;
        // When the hook throws, the flag is cleared and the exception leaves close with the
        // connection still open and the transaction untouched.
        try {
            m_beforeDisconnect(*this);
        } catch (...) {
            m_disconnecting = false;
            throw;
        }
        m_disconnecting = false;
    }
    if (m_transaction) {
        // The connection ends its work by committing, as the screens expect.
        try {
            // A DbError from this commit does not stop the closing: the transaction is dropped and
            // the connection closed all the same.
            if (m_transaction->isActive())
                m_transaction->commit();
        } catch (const platform::db::DbError &) { }
        m_transaction.reset();
    }
    m_connection.close();
}

bool TFDConnection::connected() const { return m_connection.isOpen(); }

bool TFDConnection::inTransaction() const { return m_transaction && m_transaction->isActive(); }

void TFDConnection::startTransaction()
{
    ensureConnected();
    // Transactions do not nest: a second start throws and leaves the running one as it is.
    if (inTransaction())
        throw platform::db::DbError(QStringLiteral("Já existe uma transação ativa nesta conexão."));
    m_transaction = std::make_unique<platform::db::Transaction>(m_connection);
    updateActivity();
}

void TFDConnection::commit()
{
    // Without an active transaction this does nothing, so callers need not ask first. The object
    // is released only after a commit that did not throw.
    if (!inTransaction())
        return;
    m_transaction->commit();
    m_transaction.reset();
}

void TFDConnection::rollback()
{
    if (!inTransaction())
        return;
    m_transaction->rollback();
    m_transaction.reset();
}

platform::db::Transaction *TFDConnection::activeTransaction() const
{
    // The connection keeps ownership; the pointer must not be used after commit, rollback or
    // close, which destroy the object.
    return inTransaction() ? m_transaction.get() : nullptr;
}

void TFDConnection::updateActivity()
{
    std::lock_guard lock(m_activityLock);
    m_lastActivity = QDateTime::currentDateTime();
}

QDateTime TFDConnection::lastActivity() const
{
    // The time is copied while the lock is held, so a reader on another thread does not meet a
    // half-written value.
    std::lock_guard lock(m_activityLock);
    return m_lastActivity;
}

platform::db::Query TFDConnection::query(const QString &sql)
{
    ensureConnected();
    updateActivity();
    platform::db::Query q(m_connection, sql);
    // The transaction is chosen when the query is made, so a query should be finished before that
    // transaction ends.
    q.setTransaction(activeTransaction());
    return q;
}

qint64 TFDConnection::execSQL(const QString &sql, const QVariantMap &params)
{
    platform::db::Query q = query(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    const qint64 rows = q.rowsAffected();
    q.close();
    return rows;
}

const TInterceptFlags &TFDConnection::interceptFlags() const
{
    // One shared empty set, static so that the returned reference stays valid when no flags have
    // been assigned.
    static const TInterceptFlags semChaves;
    return m_interceptFlags ? *m_interceptFlags : semChaves;
}
