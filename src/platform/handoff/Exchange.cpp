#include "platform/handoff/Exchange.h"

#include "platform/handoff/HandoffError.h"
#include "platform/handoff/PeerCredentials.h"

#include <QElapsedTimer>
#include <QFile>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

[[noreturn]] void fail(const char *what)
{
    throw HandoffError(std::string(what) + ": " + std::strerror(errno));
}

} // namespace

ExchangeResult exchange(const QString &socketPath, const QByteArray &request, int timeoutMs,
                        const ExpectedPeer &expected)
{
    ExchangeResult result;
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof addr.sun_path))
        throw HandoffError("Caminho longo demais para o soquete: " + path.toStdString());
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));

    Fd s;
    s.fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (s.fd < 0)
        fail("socket");
    if (::connect(s.fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) {
        if (errno == ENOENT || errno == ECONNREFUSED || errno == ENOTDIR)
            return result; // NoPeer
        fail("connect");
    }
    const PeerCredentials peer = peerCredentials(s.fd);
    if (!peerTrusted(peer, ::geteuid())) {
        result.status = ExchangeStatus::UntrustedPeer;
        result.why = QStringLiteral("o Módulo Principal roda como outro usuário (uid %1)").arg(peer.uid);
        return result;
    }
    // Any process of our own user can listen at the path; only the configured program
    // is the main application.
    if (!expected.executable.isEmpty() && !peerRunsProgram(peer.pid, expected.executable, &result.why)) {
        result.status = ExchangeStatus::UntrustedPeer;
        return result;
    }

    if (::send(s.fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size())
        fail("send");

    result.status = ExchangeStatus::NoReply;
    std::vector<char> buffer(kMaxBlock);
    qint64 bytes = 0;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (result.refused >= kMaxBlocks || bytes >= kMaxBytes) {
            result.capped = true;
            break;
        }
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            result.timedOut = true;
            break;
        }
        pollfd p {s.fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            fail("poll");
        }
        if (ready == 0) {
            result.timedOut = true;
            break;
        }
        const ssize_t n = ::recv(s.fd, buffer.data(), buffer.size(), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == ECONNRESET)
                break;
            fail("recv");
        }
        if (n == 0)
            break; // the peer has finished the call
        bytes += n;
        if (n < expected.replySize) {
            ++result.refused;
            continue;
        }
        // The first complete reply decides; closing the socket refuses whatever follows.
        result.reply = QByteArray(buffer.data(), qsizetype(n));
        result.status = ExchangeStatus::Replied;
        break;
    }
    return result;
}

} // namespace platform::handoff
