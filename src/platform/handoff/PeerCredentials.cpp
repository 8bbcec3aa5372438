#include "platform/handoff/PeerCredentials.h"

#include "platform/handoff/HandoffError.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#ifndef SO_PEERPIDFD
#define SO_PEERPIDFD 77
#endif

namespace platform::handoff {

PeerCredentials peerCredentials(int fd)
{
    struct ucred cred
    { };
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        throw HandoffError(std::string("SO_PEERCRED: ") + std::strerror(errno));
    return PeerCredentials{cred.pid, cred.uid, cred.gid};
}

bool peerTrusted(const PeerCredentials &peer, uid_t self) { return peer.uid == self; }

bool peerRunsProgram(pid_t pid, const QString &executable, QString *why)
{
    auto recusa = [why](const QString &motivo) {
        if (why)
            *why = motivo;
        return false;
    };
    if (executable.isEmpty())
        return recusa(QStringLiteral("o programa do Módulo Principal não está configurado"));
    struct stat esperado
    { };
    if (::stat(QFile::encodeName(executable).constData(), &esperado) != 0)
        return recusa(QStringLiteral("o programa do Módulo Principal configurado (%1) não foi encontrado: %2")
                          .arg(executable, QString::fromLocal8Bit(std::strerror(errno))));
    // Following /proc/<pid>/exe reaches the very file the process runs, also when its
    // path has since been replaced or removed.
    const QByteArray proc = "/proc/" + QByteArray::number(pid) + "/exe";
    struct stat real
    { };
    if (::stat(proc.constData(), &real) != 0)
        return recusa(QStringLiteral("o programa do processo %1 não pôde ser lido: %2")
                          .arg(pid)
                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
    if (real.st_dev != esperado.st_dev || real.st_ino != esperado.st_ino) {
        const QString nome = QFile::symLinkTarget(QString::fromLatin1(proc));
        return recusa(QStringLiteral("o processo %1 (%2) não é o programa do Módulo Principal configurado (%3)")
                          .arg(pid)
                          .arg(nome.isEmpty() ? QStringLiteral("?") : nome, executable));
    }
    return true;
}

PeerProcess::~PeerProcess()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

PeerProcess::PeerProcess(PeerProcess &&other) noexcept
    : m_pid(other.m_pid)
    , m_fd(std::exchange(other.m_fd, -1))
{ }

PeerProcess &PeerProcess::operator=(PeerProcess &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_pid = other.m_pid;
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool PeerProcess::alive() const
{
    // Signal 0 checks without sending; a process that has ended answers ESRCH. Without a
    // handle (a kernel that gives none) only the pid can be asked, which a later process
    // may have taken.
    if (m_fd >= 0)
        return ::syscall(SYS_pidfd_send_signal, m_fd, 0, nullptr, 0) == 0;
    return m_pid > 0 && ::kill(m_pid, 0) == 0;
}

PeerProcess peerProcess(int fd, const PeerCredentials &credentials)
{
    int pidfd = -1;
    socklen_t len = sizeof pidfd;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERPIDFD, &pidfd, &len) == 0 && len == sizeof pidfd && pidfd >= 0)
        return PeerProcess(credentials.pid, pidfd);
    // An older kernel: the handle of the credentials' pid, taken at once (a pid that names
    // no process any more gives none, and the checks then refuse it); older still, none.
    pidfd = int(::syscall(SYS_pidfd_open, credentials.pid, 0));
    return PeerProcess(credentials.pid, pidfd >= 0 ? pidfd : -1);
}

bool peerRunsProgram(const PeerProcess &peer, const QString &executable, QString *why)
{
    if (!peerRunsProgram(peer.pid(), executable, why))
        return false;
    if (!peer.alive()) {
        if (why)
            *why = QStringLiteral("o processo %1 terminou durante a conferência do seu programa").arg(peer.pid());
        return false;
    }
    return true;
}

} // namespace platform::handoff
