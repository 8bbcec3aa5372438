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

// One process held by the kernel's handle on it (a pidfd): unlike its pid number, which
// the system gives to another process once it has ended, the handle names that very
// process for as long as it is held. Move-only; closes the handle.
class PeerProcess
{
public:
    PeerProcess() = default;
    PeerProcess(pid_t pid, int pidfd)
        : m_pid(pid)
        , m_fd(pidfd)
    { }
    ~PeerProcess();
    PeerProcess(PeerProcess &&other) noexcept;
    PeerProcess &operator=(PeerProcess &&other) noexcept;
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    pid_t pid() const { return m_pid; }
    bool held() const { return m_fd >= 0; }
    // Whether the process held is still running, so its pid still names it (not held: only
    // whether some process has that pid).
    bool alive() const;

private:
    pid_t m_pid = 0;
    int m_fd = -1;
};

// The peer process of a connected Unix-domain socket, held from its credentials: the
// kernel's own handle taken with them (SO_PEERPIDFD, Linux 6.5), or else one opened on the
// credentials' pid (pidfd_open, Linux 5.3); not held on a kernel that gives neither, or
// when that pid names no process any more.
PeerProcess peerProcess(int fd, const PeerCredentials &credentials);

// peerRunsProgram for the process held: its program read while the handle shows it alive,
// so what was read is that process's and not a later one's under the same pid.
bool peerRunsProgram(const PeerProcess &peer, const QString &executable, QString *why = nullptr);

} // namespace platform::handoff
