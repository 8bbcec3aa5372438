/*
 * Builds connection parameters for a test database in a temporary folder, reached through the
 * Firebird server the environment names or opened embedded.
 */
#include "FbServer.h"

#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

QString fbServer() { return qEnvironmentVariable("MERAX_FB_SERVER"); }

QString fbServerComPorta()
{
    const QString servidor = fbServer();
    // A slash means the port is already there: "host/3051" stays, "host" becomes "host/3050", and
    // an unset server gives just "/3050".
    return servidor.contains(QLatin1Char('/')) ? servidor : servidor + QStringLiteral("/3050");
}

QString fbPassword() { return qEnvironmentVariable("MERAX_FB_PASSWORD", QStringLiteral("masterkey")); }

void openFolderToServer(const QTemporaryDir &dir)
{
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

platform::db::ConnectionParams databaseIn(const QTemporaryDir &dir, const QString &name, bool server)
{
    platform::db::ConnectionParams p;
    const QString path = dir.filePath(name);
    p.user = QStringLiteral("SYSDBA");
    if (server) {
        // QTemporaryDir gives rights to its owner alone, so a server running as another user could
        // not create the file.
        openFolderToServer(dir);
        // The server opens this path itself, so it must see the same file system.
        p.database = fbServer() + QLatin1Char(':') + path;
        p.password = fbPassword();
    } else {
        p.database = path;
        p.password = QStringLiteral("masterkey");
    }
    return p;
}

} // namespace testsupport
