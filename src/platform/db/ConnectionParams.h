#pragma once
// Where and as whom to connect. Values come from the caller's settings.
#include <QString>

namespace platform::db {

struct ConnectionParams
{
    // A bare path ("/dados/ZOLV2024.FDB") opens the file with the embedded engine;
    // "host:path" or "host/port:path" goes to a server over TCP.
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role;
    // Bounded wait for a row another transaction holds, in seconds: after it the
    // statement fails with a lock conflict. 0 = fail at once, negative = wait forever.
    int lockTimeoutSeconds = 10;
    // Used by Connection::create only.
    int pageSize = 8192;
};

// True when the database string names a server ("host:path", "host/port:path").
bool isRemoteDatabase(const QString &database);

} // namespace platform::db
