#include "platform/handoff/PeerCredentials.h"

#include "platform/handoff/HandoffError.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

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

} // namespace platform::handoff
