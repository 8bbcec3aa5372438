#pragma once
// The folder that holds the hand-off sockets: one only its user can enter, so no other
// account can put a socket there in place of the suite's main application.
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform::handoff {

// A folder (not a link to one) owned by `uid` that no group or other user may enter,
// read or write.
bool folderIsPrivate(const struct stat &info, uid_t uid);

// Checks `path` with lstat; the reason of a refusal in *why.
bool checkPrivateFolder(const QString &path, uid_t uid, QString *why = nullptr);

// The user's runtime folder: XDG_RUNTIME_DIR when it passes the check, else a
// per-user folder in the temporary folder, created with mode 0700 when missing.
// Throws HandoffError when neither is private.
QString runtimeFolder();

// The socket of a peer named after its window class ("TFrmPrincipalZOLV8") in the
// runtime folder. Throws HandoffError when the path is too long for a socket.
QString socketPath(const QString &windowClass);

} // namespace platform::handoff
