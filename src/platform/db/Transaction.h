#pragma once
// Read-committed (record version) transaction with the connection's bounded lock wait.
// RAII: started by the constructor, rolled back on scope exit unless committed.
#include <memory>

namespace Firebird {
class ITransaction;
}

namespace platform::db {

class Connection;
struct ConnectionState;

class Transaction
{
public:
    enum class Access { ReadWrite, ReadOnly };

    explicit Transaction(Connection &connection, Access access = Access::ReadWrite);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    // Commits and keeps the transaction (and its cursors) open.
    void commitRetaining();
    // Starts again after commit() or rollback().
    void start();
    bool isActive() const;

    Connection &connection() const { return *m_connection; }
    Firebird::ITransaction *handle() const;

private:
    void finish(bool commit);

    Connection *m_connection;
    std::shared_ptr<ConnectionState> m_state;
    Access m_access;
    Firebird::ITransaction *m_handle = nullptr;
};

} // namespace platform::db
