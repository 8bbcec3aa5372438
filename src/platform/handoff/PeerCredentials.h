#pragma once
// Who is on the other end of a local socket, as the kernel reports it (SO_PEERCRED).
#include <QString>

#include <sys/types.h>

namespace platform::handoff {

struct PeerCredentials
{
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

// The kernel's credentials of the peer of a connected Unix-domain socket.
// Throws HandoffError when they cannot be read.
PeerCredentials peerCredentials(int fd);

// Only a peer running as our own user is trusted: another account could otherwise
// answer in the main application's place and name any user.
bool peerTrusted(const PeerCredentials &peer, uid_t self);

// Whether process `pid` runs the program file `executable` (the same file, by device and
// inode, as its /proc/<pid>/exe). The reason of a refusal in *why.
bool peerRunsProgram(pid_t pid, const QString &executable, QString *why = nullptr);

} // namespace platform::handoff
