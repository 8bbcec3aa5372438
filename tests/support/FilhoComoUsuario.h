#pragma once
// What a user who is not root meets: `acao` runs in a child process that has taken the user
// id `uid` (its group too, no supplementary groups), so the rights of folders and the rules
// the kernel keeps for shared folders hold for it as for any user, even when the tests run as
// root. The child sends back the text `acao` answers; the kernel kills it should the test die
// first. The test must run as root to take another id (CI does): otherwise the answer says so,
// and the test that compares it fails.
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <csignal>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A user id no account of the machine needs (the system's "nobody").
constexpr uid_t kUsuarioComum = 65534;

inline QString respostaDoFilhoComo(uid_t uid, const std::function<QString()> &acao)
{
    if (::geteuid() != 0)
        return QStringLiteral("<os testes precisam rodar como root para tomar outro usuário>");
    int canal[2];
    if (::pipe2(canal, O_CLOEXEC) != 0)
        return QStringLiteral("<sem canal>");
    const pid_t pai = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(canal[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != pai || ::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(100);
        const QByteArray resposta = acao().toUtf8();
        for (qsizetype feito = 0; feito < resposta.size();) {
            const ssize_t n = ::write(canal[1], resposta.constData() + feito, size_t(resposta.size() - feito));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ::_exit(101);
            feito += n;
        }
        ::_exit(0);
    }
    ::close(canal[1]);
    if (pid < 0) {
        ::close(canal[0]);
        return QStringLiteral("<fork falhou>");
    }
    QByteArray lido;
    char bloco[4096];
    for (ssize_t n; (n = ::read(canal[0], bloco, sizeof bloco)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        lido.append(bloco, qsizetype(n));
    }
    ::close(canal[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<o filho terminou com %1>").arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return QString::fromUtf8(lido);
}
