#pragma once
// Tests against the Firebird server on 127.0.0.1: the server and SYSDBA password come
// from MERAX_FB_SERVER / MERAX_FB_PASSWORD (set by .ci/run; tests skip when unset).
#include "platform/db/ConnectionParams.h"

#include <QString>

class QTemporaryDir;

namespace testsupport {

// The server host, empty when server tests are not wanted: "host", or "host/port" for a
// server off the default port.
QString fbServer();
// The server in the "host/port" form, with the port it was configured with (the client's
// default port, 3050, when only the host was given).
QString fbServerComPorta();
QString fbPassword();

// Makes the folder usable by the server's own user (files it creates there are its own).
void openFolderToServer(const QTemporaryDir &dir);

// Parameters for the database file `name` in `dir`: embedded when server is false,
// otherwise "host:path" on fbServer() with SYSDBA and fbPassword().
platform::db::ConnectionParams databaseIn(const QTemporaryDir &dir, const QString &name, bool server);

} // namespace testsupport
