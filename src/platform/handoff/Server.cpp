/*
 * Answers hand-off calls on a Unix-domain socket, one client at a time, on a single thread. The
 * constructor clears a leftover socket file, binds, listens and renames the socket into place
 * before it starts that thread, so a failure of these steps reaches the caller as HandoffError.
 * run() then waits on the listening socket and a wake pipe, and passes each accepted client to
 * serve(), which takes one request, calls the handler and sends its blocks. The destructor wakes
 * and joins the thread before it closes the descriptors the thread uses.
 */
#include "platform/handoff/Server.h"

#include "platform/handoff/Exchange.h"
#include "platform/handoff/HandoffError.h"
#include "platform/handoff/PeerCredentials.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform::handoff {

namespace {

// Time a connected client has to send its request.
constexpr int kRequestWaitMs = 5000;

sockaddr_un addressOf(const QByteArray &path)
{
    // Zeroed first: the path is copied without its terminator, and the size check leaves at least
    // one zero byte after it.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof addr.sun_path))
        throw HandoffError("Caminho longo demais para o soquete: " + path.toStdString());
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    return addr;
}

// A socket file nobody answers on is left over from an ended peer.
void removeStale(const QByteArray &path, const sockaddr_un &addr)
{
    struct stat info
    { };
    if (::lstat(path.constData(), &info) != 0)
        return;
    if (!S_ISSOCK(info.st_mode))
        throw HandoffError(path.toStdString() + " existe e não é um soquete");
    // Non-blocking: a live peer whose backlog is full answers EAGAIN at once.
    const int probe = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // A file whose listener has gone refuses the connection, which leaves this false and lets the
    // file be removed.
    const bool live
        = probe >= 0
          && (::connect(probe, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0 || errno == EAGAIN);
    if (probe >= 0)
        ::close(probe);
    if (live)
        throw HandoffError(path.toStdString() + " já está em uso por outro programa");
    ::unlink(path.constData());
}

// Each block carries this process's own credentials (the module checks who wrote the
// reply; the kernel would attach them anyway, as the module's socket asks for them).
bool sendWithCredentials(int fd, const QByteArray &block)
{
    iovec io{const_cast<char *>(block.constData()), size_t(block.size())};
    // The buffer is aligned because a cmsghdr is written into it. CMSG_SPACE counts the trailing
    // padding, CMSG_LEN below does not.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))]{};
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    cmsghdr *c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_CREDENTIALS;
    c->cmsg_len = CMSG_LEN(sizeof(ucred));
    const ucred self{::getpid(), ::geteuid(), ::getegid()};
    std::memcpy(CMSG_DATA(c), &self, sizeof self);
    for (;;) {
        // With MSG_NOSIGNAL a client that has hung up gives an EPIPE error; SIGPIPE would by
        // default end the whole process. A SOCK_SEQPACKET block goes out whole or not at all, so
        // no partial send needs resuming.
        const ssize_t n = ::sendmsg(fd, &m, MSG_NOSIGNAL);
        if (n >= 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

Server::Server(const QString &socketPath, Handler handler)
    : m_path(socketPath)
    , m_handler(std::move(handler))
{
    const QByteArray path = QFile::encodeName(socketPath);
    const sockaddr_un addr = addressOf(path);
    // Must come before the rename below, which would replace a live peer's socket file without any
    // error.
    removeStale(path, addr);

    m_listen = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (m_listen < 0)
        throw HandoffError(std::string("socket: ") + std::strerror(errno));
    // Bound and listening under a private name first, then renamed into place, so a
    // peer that sees the socket file never finds it refusing connections.
    const QByteArray staging = path + ".tmp" + QByteArray::number(::getpid());
    const sockaddr_un stagingAddr = addressOf(staging);
    ::unlink(staging.constData());
    // bind creates the socket file under the umask, so 077 leaves group and others no access to
    // it. The umask belongs to the whole process, hence it is put back right after the bind.
    const mode_t old = ::umask(077);
    const int bound = ::bind(m_listen, reinterpret_cast<const sockaddr *>(&stagingAddr), sizeof stagingAddr);
    const int bindErr = errno;
    ::umask(old);
    // The chain stops at the first failure, so m_wake may still hold -1 in the cleanup. The rename
    // comes last because it makes the socket visible to peers.
    if (bound != 0 || ::listen(m_listen, 8) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0
        || ::rename(staging.constData(), path.constData()) != 0) {
        // Taken before close and unlink, which may overwrite errno.
        const int err = bound != 0 ? bindErr : errno;
        ::close(m_listen);
        ::unlink(staging.constData());
        if (m_wake[0] >= 0) {
            ::close(m_wake[0]);
            ::close(m_wake[1]);
        }
        throw HandoffError(path.toStdString() + ": " + std::strerror(err));
    }
    // Started last, since run() reads m_listen and m_wake at once.
    m_thread = std::thread([this] { run(); });
}

Server::~Server()
{
    const char stop = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &stop, 1);
    // A call in progress is finished first, so this can wait up to kRequestWaitMs for a silent
    // client, plus the handler's own time.
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    ::unlink(QFile::encodeName(m_path).constData());
}

void Server::run()
{
    for (;;) {
        pollfd p[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the listening socket, so a stop wins over clients still queued.
        if (p[1].revents)
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        try {
            serve(client);
        } catch (const HandoffError &) {
            // A failed call ends that call only.
        }
        ::close(client);
    }
}

void Server::serve(int client)
{
    if (!peerTrusted(peerCredentials(client), ::geteuid()))
        return;
    pollfd p{client, POLLIN, 0};
    // 0 means the wait ran out and a negative value an error; either way the client is dropped
    // without an answer.
    if (::poll(&p, 1, kRequestWaitMs) <= 0)
        return;
    std::vector<char> buffer(kMaxBlock);
    // One recv takes one whole message, cut at kMaxBlock bytes. 0 means the client closed or sent
    // an empty block, so the handler never sees an empty request.
    const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
    if (n <= 0)
        return;
    const QList<QByteArray> replies = m_handler(QByteArray(buffer.data(), qsizetype(n)));
    // Counted once the handler has returned and before any reply is sent, so a call whose client
    // has already left counts too.
    ++m_served;
    for (const QByteArray &reply : replies)
        if (!sendWithCredentials(client, reply))
            return;
}

} // namespace platform::handoff
