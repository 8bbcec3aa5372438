#pragma once
// The project's connection: one attachment that connects on first use and reconnects
// after it was closed, with hooks around each connect (the owner sets the database
// path before, the entity context sets the session's entity after, so every new
// attachment serves the same entity), the connection's own read-committed transaction
// in the manner the screens use it, and the time of the last database activity.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "data/InterceptFlags.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

class TCadCli;

class TFDConnection
{
public:
    using Hook = std::function<void(TFDConnection &)>;

    TFDConnection();
    explicit TFDConnection(const platform::db::ConnectionParams &params);
    ~TFDConnection();
    TFDConnection(const TFDConnection &) = delete;
    TFDConnection &operator=(const TFDConnection &) = delete;

    void setParams(const platform::db::ConnectionParams &params);
    const platform::db::ConnectionParams &params() const;

    // Runs before every attach; it may change the parameters, or throw to cancel. It may
    // also attach the connection itself (its checks are then the attach): open() then
    // attaches no further.
    void setBeforeConnect(Hook hook);
    // Runs after every attach, in the order added. Answers an id for removeAfterConnect.
    int addAfterConnect(Hook hook);
    void removeAfterConnect(int id);

    // Runs when close() finds the connection attached, before it detaches.
    void setBeforeDisconnect(Hook hook);

    // Attaches when not attached (before-connect, attach, after-connect hooks).
    void open();
    // Commits the connection's transaction when one is active, then detaches (the
    // before-disconnect hook first, once even when it closes this connection itself).
    void close();
    bool connected() const;
    // What every query does before it runs: connect on first use.
    void ensureConnected()
    {
        if (!connected())
            open();
    }

    // The connection's own transaction: the one that queries join while it is active.
    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();
    // The active transaction, or nullptr (statements then commit on their own).
    platform::db::Transaction *activeTransaction() const;

    platform::db::Connection &connection() { return m_connection; }

    // A statement on this connection, connected first, in the connection's transaction
    // while one is active (else each run commits on its own).
    platform::db::Query query(const QString &sql);
    // Runs one statement with :NAME parameters; answers the rows affected.
    qint64 execSQL(const QString &sql, const QVariantMap &params = {});

    void updateActivity();
    QDateTime lastActivity() const;

    // The entity context whose number the client datasets on this connection use (the
    // one that watches it); nullptr when none does.
    void setEntityContext(TCadCli *cadCli) { m_entityContext = cadCli; }
    TCadCli *entityContext() const { return m_entityContext; }

    // The developer switches of the context that owns the connection, which the datasets
    // on it follow (the owner's data module sets them); both off while none is set.
    void setInterceptFlags(const TInterceptFlags *flags) { m_interceptFlags = flags; }
    const TInterceptFlags &interceptFlags() const;

private:
    platform::db::Connection m_connection;
    std::unique_ptr<platform::db::Transaction> m_transaction;
    Hook m_beforeConnect;
    Hook m_beforeDisconnect;
    bool m_disconnecting = false;
    std::map<int, Hook> m_afterConnect;
    int m_nextHookId = 1;
    mutable std::mutex m_activityLock; // the activity stamp may be read from another thread
    QDateTime m_lastActivity;
    TCadCli *m_entityContext = nullptr;
    const TInterceptFlags *m_interceptFlags = nullptr;
};
