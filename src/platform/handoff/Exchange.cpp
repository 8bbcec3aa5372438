#include "platform/handoff/Exchange.h"

#include "platform/handoff/HandoffError.h"
#include "platform/handoff/PeerCredentials.h"

#include <QElapsedTimer>
#include <QFile>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::handoff {

namespace {

struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

[[noreturn]] void fail(const char *what) { throw HandoffError(std::string(what) + ": " + std::strerror(errno)); }

// How long a connect refused for a full backlog waits before it tries again.
constexpr int kConnectRetryMs = 20;

enum class Wait { Ready, TimedOut, Cancelled };

// Waits up to `ms` for `events` on `fd` (none when fd < 0: a plain pause), or for
// `cancelFd` to become readable.
Wait waitFor(int fd, short events, int ms, int cancelFd)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        pollfd p[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
        const int left = int(std::max<qint64>(0, ms - clock.elapsed())); // never above ms
        const int ready = ::poll(p, 2, left);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            fail("poll");
        }
        if (cancelFd >= 0 && p[1].revents)
            return Wait::Cancelled;
        if (ready == 0)
            return Wait::TimedOut;
        if (fd >= 0 && p[0].revents)
            return Wait::Ready;
    }
}

// One block and the kernel's credentials of the process that sent it (SO_PASSCRED is set
// on the socket, so every message carries them).
struct Block
{
    ssize_t size = 0;
    std::optional<PeerCredentials> sender;
};

Block receive(int fd, std::vector<char> &buffer)
{
    Block b;
    iovec io{buffer.data(), buffer.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    b.size = ::recvmsg(fd, &m, MSG_CMSG_CLOEXEC);
    if (b.size < 0)
        return b;
    for (cmsghdr *c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS && c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
            ucred u{};
            std::memcpy(&u, CMSG_DATA(c), sizeof u);
            b.sender = PeerCredentials{u.pid, u.uid, u.gid};
        }
    return b;
}

// Whether a message is already queued on the connected socket `fd` (not consumed). A
// message of no bytes counts too: it carries the sender's credentials, which the end of
// the peer's side (also read as 0 bytes) does not.
bool waiting(int fd)
{
    char byte = 0;
    iovec io{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    for (;;) {
        msghdr m{};
        m.msg_iov = &io;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd, &m, MSG_PEEK | MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n > 0)
            return true;
        if (n == 0)
            return m.msg_controllen > 0;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNRESET)
            return false; // nothing yet; a peer that has gone is found when the request is sent
        fail("recv");
    }
}

} // namespace

ExchangeResult exchange(const QString &socketPath, const QByteArray &request, int timeoutMs,
                        const ExpectedPeer &expected, int cancelFd)
{
    ExchangeResult result;
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof addr.sun_path))
        throw HandoffError("Caminho longo demais para o soquete: " + path.toStdString());
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));

    // One wait for the whole call: taking the call, the request and the reply.
    QElapsedTimer clock;
    clock.start();
    auto left = [&] { return int(std::max<qint64>(0, timeoutMs - clock.elapsed())); };

    Fd s;
    s.fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s.fd < 0)
        fail("socket");
    // The kernel then names the sending process of every message received.
    const int on = 1;
    if (::setsockopt(s.fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0)
        fail("SO_PASSCRED");

    // A peer whose backlog is full (it listens but never accepts) refuses a non-blocking
    // connect at once: tried again until the wait runs out, never blocking start-up.
    for (;;) {
        if (::connect(s.fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0)
            break;
        int err = errno;
        if (err == EINPROGRESS) {
            const Wait w = waitFor(s.fd, POLLOUT, left(), cancelFd);
            if (w == Wait::Cancelled) {
                result.status = ExchangeStatus::Cancelled;
                return result;
            }
            if (w == Wait::TimedOut)
                err = EAGAIN;
            else {
                socklen_t len = sizeof err;
                if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
                    fail("SO_ERROR");
                if (err == 0)
                    break;
            }
        }
        if (err == EINTR)
            continue;
        if (err == ENOENT || err == ECONNREFUSED || err == ENOTDIR)
            return result; // NoPeer
        if (err != EAGAIN) {
            errno = err;
            fail("connect");
        }
        if (left() <= 0) {
            result.status = ExchangeStatus::NotAccepted;
            result.timedOut = true;
            result.why = QStringLiteral("o Módulo Principal não atendeu a chamada em %1 ms").arg(timeoutMs);
            return result;
        }
        if (waitFor(-1, 0, std::min(left(), kConnectRetryMs), cancelFd) == Wait::Cancelled) {
            result.status = ExchangeStatus::Cancelled;
            return result;
        }
    }

    const PeerCredentials peer = peerCredentials(s.fd);
    if (!peerTrusted(peer, ::geteuid())) {
        result.status = ExchangeStatus::UntrustedPeer;
        result.why = QStringLiteral("o Módulo Principal roda como outro usuário (uid %1)").arg(peer.uid);
        return result;
    }
    // Any process of our own user can listen at the path; only the configured program
    // is the main application. The process checked is held by its handle, so the reply
    // can be required to come from that very process (below): a program's file read when
    // the reply arrives would also pass a writer that replaced itself by the program right
    // after writing.
    PeerProcess atendeu;
    if (!expected.executable.isEmpty()) {
        atendeu = peerProcess(s.fd, peer);
        if (!peerRunsProgram(atendeu, expected.executable, &result.why)) {
            result.status = ExchangeStatus::UntrustedPeer;
            return result;
        }
    }

    // The peer can only answer a request it has received: a message already waiting was
    // written before the check above, by whatever the process then ran. A process that
    // writes and then execs the program would pass the check, and its message, sent by the
    // pid held, every check of the reply; its write came before the exec, so it is on the
    // socket by the time the program shows in /proc. Only messages that arrive after the
    // check count.
    if (waiting(s.fd)) {
        result.status = ExchangeStatus::UntrustedPeer;
        result.why = QStringLiteral("a resposta não foi enviada pelo Módulo Principal: ela já esperava no soquete "
                                    "antes do pedido, escrita antes da conferência do processo");
        return result;
    }

    for (;;) {
        const ssize_t sent = ::send(s.fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
        if (sent == request.size())
            break;
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno == EAGAIN) {
            const Wait w = waitFor(s.fd, POLLOUT, left(), cancelFd);
            if (w == Wait::Cancelled) {
                result.status = ExchangeStatus::Cancelled;
                return result;
            }
            if (w == Wait::TimedOut) {
                result.status = ExchangeStatus::NoReply;
                result.timedOut = true;
                return result;
            }
            continue;
        }
        fail("send");
    }

    result.status = ExchangeStatus::NoReply;
    std::vector<char> buffer(kMaxBlock);
    qint64 bytes = 0;
    for (;;) {
        if (result.refused >= kMaxBlocks || bytes >= kMaxBytes) {
            result.capped = true;
            break;
        }
        if (left() <= 0) {
            result.timedOut = true;
            break;
        }
        const Wait w = waitFor(s.fd, POLLIN, left(), cancelFd);
        if (w == Wait::Cancelled) {
            result.status = ExchangeStatus::Cancelled;
            break;
        }
        if (w == Wait::TimedOut) {
            result.timedOut = true;
            break;
        }
        const Block b = receive(s.fd, buffer);
        if (b.size < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            if (errno == ECONNRESET)
                break;
            fail("recv");
        }
        if (b.size == 0)
            break; // the peer has finished the call
        bytes += b.size;
        if (b.size < expected.replySize) {
            ++result.refused;
            continue;
        }
        // The first complete reply decides; closing the socket refuses whatever follows.
        // It counts only when the process that wrote it is of our user and runs the
        // configured program: the listening process may have handed the socket on.
        if (!b.sender) {
            result.status = ExchangeStatus::UntrustedPeer;
            result.why = QStringLiteral("a resposta veio sem as credenciais do remetente");
            break;
        }
        if (!peerTrusted(*b.sender, ::geteuid())) {
            result.status = ExchangeStatus::UntrustedPeer;
            result.why = QStringLiteral("a resposta foi enviada por outro usuário (uid %1)").arg(b.sender->uid);
            break;
        }
        QString why;
        if (!expected.executable.isEmpty() && !peerRunsProgram(b.sender->pid, expected.executable, &why)) {
            result.status = ExchangeStatus::UntrustedPeer;
            result.why = QStringLiteral("a resposta não foi enviada pelo Módulo Principal: ") + why;
            break;
        }
        // The writer must be the process checked when it took the call, still running (so
        // its pid was not given to another): another process, or one that has since ended,
        // proves nothing about the program that wrote.
        if (!expected.executable.isEmpty() && (b.sender->pid != atendeu.pid() || !atendeu.alive())) {
            result.status = ExchangeStatus::UntrustedPeer;
            result.why = QStringLiteral("a resposta não foi enviada pelo Módulo Principal: o processo %1 que a "
                                        "escreveu não é o processo que atendeu a chamada")
                             .arg(b.sender->pid);
            break;
        }
        result.reply = QByteArray(buffer.data(), qsizetype(b.size));
        result.status = ExchangeStatus::Replied;
        break;
    }
    return result;
}

} // namespace platform::handoff
