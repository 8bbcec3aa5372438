/*
 * Holds one server transaction at a time and ties it to the object's scope. The object is listed
 * in the shared connection state for its whole life, even between a commit and the next start(). A
 * null handle means no transaction is active, and both ways of ending one pass through finish().
 */
#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionState.h"

#include <algorithm>

namespace platform::db {

Transaction::Transaction(Connection &connection, Access access)
    : m_connection(&connection)
    , m_state(connection.state())
    , m_access(access)
{
    m_state->transactions.push_back(this);
    // The destructor does not run when a constructor throws, so the entry is removed here or the
    // list would keep a dangling pointer.
    try {
        start();
    } catch (...) {
        auto &list = m_state->transactions;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        throw;
    }
}

Transaction::~Transaction()
{
    // Rolls back while the object is still listed.
    rollback();
    auto &list = m_state->transactions;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Transaction::start()
{
    if (m_handle)
        return;
    m_handle = m_state->startTransaction(m_access == Access::ReadOnly);
}

bool Transaction::isActive() const { return m_handle != nullptr; }

Firebird::ITransaction *Transaction::handle() const { return m_handle; }

void Transaction::commit()
{
    if (!m_handle)
        throw DbError(QStringLiteral("A transação não está ativa"));
    finish(true);
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    try {
        finish(false);
    } catch (const DbError &) {
        // A lost connection cannot roll back; the server does it.
    }
}

// Bypasses finish(), so the handle stays valid and the connection state is not told of an end.
void Transaction::commitRetaining()
{
    if (!m_handle)
        throw DbError(QStringLiteral("A transação não está ativa"));
    detail::Status st;
    m_handle->commitRetaining(&st);
    st.check();
}

void Transaction::finish(bool commit)
{
    m_state->transactionEnded(this);
    detail::Status st;
    if (commit) {
        m_handle->commit(&st);
        // On failure the transaction stays open: the caller may still roll it back.
        st.check();
    } else {
        m_handle->rollback(&st);
        if (st.failed()) {
            // A failed rollback leaves the reference with us, unlike a successful commit or
            // rollback, which gives it up.
            m_handle->release();
            m_handle = nullptr;
            st.raise();
        }
    }
    m_handle = nullptr;
}

} // namespace platform::db
