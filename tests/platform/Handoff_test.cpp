#include "platform/handoff/Exchange.h"
#include "platform/handoff/HandoffError.h"
#include "platform/handoff/PeerCredentials.h"
#include "platform/handoff/RuntimeFolder.h"
#include "platform/handoff/Server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

using namespace platform::handoff;

namespace {

// A socket listening at `p`, made with system calls only (the listeners of a forked child
// call it); -1 when any step fails.
int escutaEm(const QByteArray &p)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int escuta = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    if (escuta < 0 || ::bind(escuta, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(escuta, 4) != 0)
        return -1;
    return escuta;
}

// Environment variables restored when the test ends.
class EnvGuard
{
public:
    EnvGuard(const char *name, const QByteArray &value)
        : m_name(name)
    {
        m_had = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had = false;
    QByteArray m_old;
};

QString privateDir(const QTemporaryDir &dir, const QString &name, mode_t mode = 0700)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    EXPECT_EQ(::mkdir(QFile::encodeName(path).constData(), mode), 0);
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

TEST(HandoffFolder, PrivateOnlyWhenOwnedDirectoryClosedToOthers)
{
    const uid_t me = ::geteuid();
    struct Case
    {
        mode_t mode;
        uid_t uid;
        bool privado;
    } cases[] = {
        {S_IFDIR | 0700, me, true},  {S_IFDIR | 0500, me, true},  {S_IFDIR | 0750, me, false},
        {S_IFDIR | 0701, me, false}, {S_IFDIR | 0777, me, false}, {S_IFDIR | 0700, me + 1, false},
        {S_IFLNK | 0700, me, false}, {S_IFREG | 0600, me, false},
    };
    for (const Case &c : cases) {
        struct stat info
        { };
        info.st_mode = c.mode;
        info.st_uid = c.uid;
        EXPECT_EQ(folderIsPrivate(info, me), c.privado) << std::oct << c.mode << " uid " << c.uid;
    }
}

TEST(HandoffFolder, RealFoldersAreCheckedWithoutFollowingLinks)
{
    QTemporaryDir dir;
    const uid_t me = ::geteuid();
    EXPECT_TRUE(checkPrivateFolder(privateDir(dir, QStringLiteral("ok")), me));
    QString why;
    EXPECT_FALSE(checkPrivateFolder(privateDir(dir, QStringLiteral("aberta"), 0755), me, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("755"))) << why.toStdString();
    const QString link = dir.path() + QStringLiteral("/link");
    ASSERT_EQ(::symlink(QFile::encodeName(dir.path() + QStringLiteral("/ok")).constData(),
                        QFile::encodeName(link).constData()),
              0);
    EXPECT_FALSE(checkPrivateFolder(link, me));
    EXPECT_FALSE(checkPrivateFolder(dir.path() + QStringLiteral("/falta"), me));
}

TEST(HandoffFolder, RuntimeFolderFallsBackToAPrivateFolderOfItsOwn)
{
    QTemporaryDir dir;
    const QString open = privateDir(dir, QStringLiteral("xdg"), 0755);
    const QString tmp = privateDir(dir, QStringLiteral("tmp"), 0777);
    EnvGuard tmpdir("TMPDIR", QFile::encodeName(tmp));

    {
        EnvGuard xdg("XDG_RUNTIME_DIR", QFile::encodeName(privateDir(dir, QStringLiteral("run"))));
        EXPECT_EQ(runtimeFolder(), dir.path() + QStringLiteral("/run"));
        EXPECT_EQ(socketPath(QStringLiteral("TFrmPrincipalZOLV8")),
                  dir.path() + QStringLiteral("/run/TFrmPrincipalZOLV8"));
    }
    {
        // An XDG folder open to others is not used; the own folder is made 0700.
        EnvGuard xdg("XDG_RUNTIME_DIR", QFile::encodeName(open));
        const QString own = runtimeFolder();
        EXPECT_EQ(own, tmp + QStringLiteral("/merax-%1").arg(::geteuid()));
        struct stat info
        { };
        ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // Someone opened it up: refused, not repaired behind the user's back.
        ::chmod(QFile::encodeName(own).constData(), 0755);
        EXPECT_THROW(runtimeFolder(), HandoffError);
    }
}

TEST(HandoffPeer, OnlyThePeerOfTheSameUserIsTrusted)
{
    EXPECT_TRUE(peerTrusted(PeerCredentials{1234, 1000, 1000}, 1000));
    EXPECT_FALSE(peerTrusted(PeerCredentials{1234, 1001, 1000}, 1000));
    EXPECT_FALSE(peerTrusted(PeerCredentials{1234, 0, 0}, 1000));
    // A real pair reports our own process and user.
    int sv[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv), 0);
    const PeerCredentials p = peerCredentials(sv[0]);
    EXPECT_EQ(p.uid, ::geteuid());
    EXPECT_EQ(p.pid, ::getpid());
    EXPECT_TRUE(peerTrusted(p, ::geteuid()));
    ::close(sv[0]);
    ::close(sv[1]);
}

// The peer of a socket held by its handle: named, running its program, for as long as it
// runs; once it has ended (and been reaped, its pid free for another) it is so no more.
TEST(HandoffPeer, TheProcessHeldIsTheOneThatTookTheCallUntilItEnds)
{
    QTemporaryDir dir;
    const QByteArray caminho = QFile::encodeName(dir.path() + QStringLiteral("/s"));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, caminho.constData(), size_t(caminho.size()));
    int pronto[2];
    ASSERT_EQ(::pipe2(pronto, O_CLOEXEC), 0);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // Only async-signal-safe calls from here: the test process has threads.
        const int escuta = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        if (escuta < 0 || ::bind(escuta, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
            || ::listen(escuta, 4) != 0)
            ::_exit(126);
        (void)!::write(pronto[1], "x", 1);
        ::pause(); // until killed
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(pronto[0], &c, 1), 1);
    ::close(pronto[0]);
    ::close(pronto[1]);
    const int s = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(s, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
    const PeerCredentials cred = peerCredentials(s);
    EXPECT_EQ(cred.pid, filho);
    const PeerProcess peer = peerProcess(s, cred);
    EXPECT_TRUE(peer.held()) << "this kernel gives a handle";
    EXPECT_EQ(peer.pid(), filho);
    EXPECT_TRUE(peer.alive());
    const QString estePrograma = QCoreApplication::applicationFilePath();
    QString why;
    EXPECT_TRUE(peerRunsProgram(peer, estePrograma, &why)) << why.toStdString();
    ::kill(filho, SIGKILL);
    ::waitpid(filho, nullptr, 0);
    EXPECT_FALSE(peer.alive());
    EXPECT_FALSE(peerRunsProgram(peer, estePrograma, &why));
    ::close(s);
}

class HandoffExchange : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/TFrmPrincipalZOLV8");
};

TEST_F(HandoffExchange, RoundTripKeepsEveryByteAndBlockBoundaries)
{
    QByteArray seen;
    QByteArray big(1003, '\xff');
    big[0] = '\0';
    Server server(path, [&](const QByteArray &req) {
        seen = req;
        return QList<QByteArray>{QByteArray("primeira"), big};
    });
    QByteArray request(303, '\0');
    for (int i = 0; i < request.size(); ++i)
        request[i] = char(i);
    // The short block is no complete reply: refused, and the next one is taken whole.
    const ExchangeResult r = exchange(path, request, 5000, {QString(), 1003});
    EXPECT_EQ(r.status, ExchangeStatus::Replied);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(seen, request);
    EXPECT_EQ(r.refused, 1);
    ASSERT_EQ(r.reply.size(), 1003);
    EXPECT_EQ(r.reply[0], '\0');
    EXPECT_EQ(r.reply, big);
    EXPECT_EQ(server.requestsServed(), 1);

    // The socket is closed to other users.
    struct stat info
    { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST_F(HandoffExchange, NoPeerNoReplyAndABoundedWait)
{
    EXPECT_EQ(exchange(path, "x", 1000).status, ExchangeStatus::NoPeer);
    {
        Server silent(path, [](const QByteArray &) { return QList<QByteArray>{}; });
        const auto r = exchange(path, "x", 5000);
        EXPECT_EQ(r.status, ExchangeStatus::NoReply);
        EXPECT_FALSE(r.timedOut);
    }
    EXPECT_FALSE(QFile::exists(path)) << "the server removes its socket";
    {
        // The peer answers only once the caller has given up waiting.
        std::promise<void> desistiu;
        std::shared_future<void> depois = desistiu.get_future().share();
        Server slow(path, [depois](const QByteArray &) {
            depois.wait_for(std::chrono::seconds(30));
            return QList<QByteArray>{QByteArray("tarde")};
        });
        const auto r = exchange(path, "x", 200);
        desistiu.set_value();
        EXPECT_EQ(r.status, ExchangeStatus::NoReply);
        EXPECT_TRUE(r.timedOut);
    }
}

TEST_F(HandoffExchange, StaleSocketIsReplacedALiveOneOrAFileIsNot)
{
    // A socket file left by an ended peer.
    {
        const int s = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ::close(s);
    }
    Server server(path, [](const QByteArray &) { return QList<QByteArray>{QByteArray("ok")}; });
    EXPECT_EQ(exchange(path, "x", 2000).reply, QByteArray("ok"));
    EXPECT_THROW(Server(path, [](const QByteArray &) { return QList<QByteArray>{}; }), HandoffError);

    const QString file = dir.path() + QStringLiteral("/arquivo");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_THROW(Server(file, [](const QByteArray &) { return QList<QByteArray>{}; }), HandoffError);
    EXPECT_TRUE(QFile::exists(file));
}

// A peer of our own user that answers the request with a flood: `curtos` blocks too short
// to be a reply, then full-size blocks until the caller closes the socket. Runs on a
// thread; counts what it managed to send.
class PeerQueInunda
{
public:
    PeerQueInunda(const QString &path, int curtos)
        : m_curtos(curtos)
    {
        m_listen = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        EXPECT_EQ(::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(m_listen, 4), 0);
        m_thread = std::thread([this] { run(); });
    }
    ~PeerQueInunda()
    {
        m_thread.join();
        ::close(m_listen);
    }
    int enviados() const { return m_enviados; }

private:
    void run()
    {
        const int c = ::accept(m_listen, nullptr, nullptr);
        if (c < 0)
            return;
        char pedido[512];
        if (::recv(c, pedido, sizeof pedido, 0) <= 0) {
            ::close(c);
            return;
        }
        const QByteArray curto(10, 'c');
        QByteArray completo(1003, 'r');
        // Ends when the caller has closed its side (or after a very long flood).
        for (int i = 0; i < 10000000; ++i) {
            const QByteArray &b = i < m_curtos ? curto : completo;
            if (i == m_curtos)
                completo[0] = '1'; // the first complete block is told apart from the rest
            else if (i > m_curtos)
                completo[0] = 'r';
            if (::send(c, b.constData(), size_t(b.size()), MSG_NOSIGNAL) < 0)
                break;
            ++m_enviados;
        }
        ::close(c);
    }

    int m_listen = -1;
    int m_curtos;
    std::atomic<int> m_enviados{0};
    std::thread m_thread;
};

// A flooding peer gets one complete reply taken and every later block refused by closing
// the call; a flood of short blocks is cut at the caps, long before the wait runs out.
TEST_F(HandoffExchange, AFloodingPeerGivesOneReplyAndIsCutOff)
{
    {
        PeerQueInunda peer(path, 3);
        const ExchangeResult r = exchange(path, "pedido", 20000, {QString(), 1003});
        EXPECT_EQ(r.status, ExchangeStatus::Replied);
        EXPECT_EQ(r.refused, 3);
        ASSERT_EQ(r.reply.size(), 1003);
        EXPECT_EQ(r.reply[0], '1');
        EXPECT_FALSE(r.timedOut);
    }
    QFile::remove(path);
    {
        PeerQueInunda peer(path, 10000000);
        QElapsedTimer relogio;
        relogio.start();
        const ExchangeResult r = exchange(path, "pedido", 20000, {QString(), 1003});
        EXPECT_EQ(r.status, ExchangeStatus::NoReply);
        EXPECT_TRUE(r.capped);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.refused, kMaxBlocks);
        EXPECT_LT(relogio.elapsed(), 10000);
    }
}

// The peer must run the configured program: the kernel's credentials of the socket name
// its process, and /proc names its program.
TEST_F(HandoffExchange, OnlyThePeerRunningTheConfiguredProgramIsAnswered)
{
    Server server(path, [](const QByteArray &) { return QList<QByteArray>{QByteArray("ok")}; });
    const QString estePrograma = QCoreApplication::applicationFilePath();
    const auto aceito = exchange(path, "x", 2000, {estePrograma, 1});
    EXPECT_EQ(aceito.status, ExchangeStatus::Replied);
    EXPECT_EQ(aceito.reply, QByteArray("ok"));

    const auto outro = exchange(path, "x", 2000, {QStringLiteral("/bin/sh"), 1});
    EXPECT_EQ(outro.status, ExchangeStatus::UntrustedPeer);
    EXPECT_TRUE(outro.reply.isEmpty());
    EXPECT_TRUE(outro.why.contains(QStringLiteral("não é o programa do Módulo Principal configurado (/bin/sh)")))
        << outro.why.toStdString();
    EXPECT_TRUE(outro.why.contains(estePrograma)) << outro.why.toStdString();

    const auto ausente = exchange(path, "x", 2000, {dir.path() + QStringLiteral("/nao-existe"), 1});
    EXPECT_EQ(ausente.status, ExchangeStatus::UntrustedPeer);
    EXPECT_TRUE(ausente.why.contains(QStringLiteral("não foi encontrado"))) << ausente.why.toStdString();
    EXPECT_EQ(server.requestsServed(), 1) << "nothing is sent to a peer that is not the program";

    // Another process: a program of its own, named through its pid.
    QProcess sono;
    sono.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(sono.waitForStarted(5000));
    QString why;
    EXPECT_TRUE(peerRunsProgram(pid_t(sono.processId()), QStringLiteral("/usr/bin/sleep"), &why)) << why.toStdString();
    EXPECT_FALSE(peerRunsProgram(pid_t(sono.processId()), estePrograma, &why));
    EXPECT_FALSE(peerRunsProgram(pid_t(sono.processId()), QString(), &why));
    EXPECT_EQ(why, QStringLiteral("o programa do Módulo Principal não está configurado"));
    sono.kill();
    sono.waitForFinished(5000);
}

// A peer that listens but never accepts, with its backlog full: the connect cannot block
// start-up past the call's wait, and the cancel descriptor ends it sooner.
TEST_F(HandoffExchange, APeerThatNeverAcceptsIsBoundedByTheWaitAndCanBeCancelled)
{
    const QByteArray p = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int escuta = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(escuta, 0), 0);
    // The one call the backlog holds, never taken.
    const int fila = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(fila, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);

    QElapsedTimer relogio;
    relogio.start();
    const auto r = exchange(path, "pedido", 400, {QString(), 1003});
    EXPECT_EQ(r.status, ExchangeStatus::NotAccepted);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.why, QStringLiteral("o Módulo Principal não atendeu a chamada em 400 ms"));
    EXPECT_GE(relogio.elapsed(), 350);
    EXPECT_LT(relogio.elapsed(), 3000);

    int cancela[2];
    ASSERT_EQ(::pipe2(cancela, O_CLOEXEC), 0);
    std::thread sinal([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        (void)!::write(cancela[1], "x", 1);
    });
    relogio.restart();
    const auto c = exchange(path, "pedido", 20000, {QString(), 1003}, cancela[0]);
    sinal.join();
    EXPECT_EQ(c.status, ExchangeStatus::Cancelled);
    EXPECT_LT(relogio.elapsed(), 5000);
    ::close(cancela[0]);
    ::close(cancela[1]);
    ::close(fila);
    ::close(escuta);
}

// A process that listens at `path` and execs `programa` after forking a child of its own,
// which takes the call and writes a complete reply (1003 bytes); the child then waits for
// the caller to close or, with escritorViraPrograma, execs `programa` itself right after
// writing. One exchange with it once the listener runs the program; the listener and its
// child (a process group of their own) are ended before it answers. *ouvinte: its pid.
ExchangeResult trocaComOuvinteQueEntregaAChamada(const QString &path, bool escritorViraPrograma, pid_t *ouvinte)
{
    const QByteArray p = QFile::encodeName(path);
    static const char programa[] = "/usr/bin/sleep";
    QFile::remove(path);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork";
        return {};
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here: the test process has threads.
        ::setpgid(0, 0);
        const int escuta = escutaEm(p);
        if (escuta < 0)
            ::_exit(126);
        char *const argv[] = {const_cast<char *>(programa), const_cast<char *>("30"), nullptr};
        if (::fork() == 0) {
            const int c = ::accept(escuta, nullptr, nullptr);
            char pedido[512];
            if (c < 0 || ::recv(c, pedido, sizeof pedido, 0) <= 0)
                ::_exit(1);
            char resposta[1003];
            std::memset(resposta, 'r', sizeof resposta);
            (void)!::send(c, resposta, sizeof resposta, MSG_NOSIGNAL);
            if (escritorViraPrograma)
                ::execv(programa, argv);
            else
                (void)!::recv(c, pedido, sizeof pedido, 0); // until the caller closes
            ::_exit(0);
        }
        ::execv(programa, argv);
        ::_exit(127);
    }
    *ouvinte = pid;
    const QString exe = QStringLiteral("/proc/%1/exe").arg(pid);
    const bool pronto = [&] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            if (QFile::exists(path) && QFile::symLinkTarget(exe) == QLatin1String(programa))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }();
    ExchangeResult r;
    if (pronto)
        r = exchange(path, "pedido", 5000, {QString::fromLatin1(programa), 1003});
    ::setpgid(pid, pid); // in case the listener had not got that far
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_TRUE(pronto) << "the listening process never ran " << programa;
    return r;
}

// A process listens and execs the configured program after handing the socket to a child
// of its own, which takes the call and writes a complete reply: the socket's credentials
// name the program, the reply's name the child, and the reply is refused.
TEST_F(HandoffExchange, AReplyWrittenByAnotherProcessThanTheProgramIsRefused)
{
    pid_t ouvinte = 0;
    const ExchangeResult r = trocaComOuvinteQueEntregaAChamada(path, false, &ouvinte);
    EXPECT_EQ(r.status, ExchangeStatus::UntrustedPeer);
    EXPECT_TRUE(r.reply.isEmpty());
    EXPECT_TRUE(r.why.startsWith(QStringLiteral("a resposta não foi enviada pelo Módulo Principal: o processo ")))
        << r.why.toStdString();
    EXPECT_TRUE(r.why.contains(QStringLiteral("não é o programa do Módulo Principal configurado (/usr/bin/sleep)")))
        << r.why.toStdString();
    EXPECT_FALSE(r.why.contains(QStringLiteral("o processo %1 ").arg(ouvinte))) << r.why.toStdString();
}

// The same with a writer that replaces itself by the configured program the moment it has
// written: read when the reply arrives, its program would already be the configured one.
// The reply must come from the process that took the call, checked then and held by its
// handle: every try is refused.
TEST_F(HandoffExchange, AWriterThatBecomesTheProgramRightAfterWritingIsRefused)
{
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        SCOPED_TRACE(tentativa);
        pid_t ouvinte = 0;
        const ExchangeResult r = trocaComOuvinteQueEntregaAChamada(path, true, &ouvinte);
        EXPECT_EQ(r.status, ExchangeStatus::UntrustedPeer) << r.why.toStdString();
        EXPECT_TRUE(r.reply.isEmpty());
        EXPECT_TRUE(r.why.startsWith(QStringLiteral("a resposta não foi enviada pelo Módulo Principal: o processo ")))
            << r.why.toStdString();
    }
}

// A process that listens at `path`, takes the call, writes a complete reply (1003 bytes)
// at once, before any request, and then execs `programa` itself: the socket's credentials
// and the reply's both name that process, and once it runs the program every check of its
// pid passes. The caller runs on a thread of the lowest priority (SCHED_IDLE), so that on a
// busy machine the listener's accept, write and exec often all run between the caller's
// connect and its check of the peer: the order of the race the check must not lose.
ExchangeResult trocaComOuvinteQueRespondeAntesDoPedido(const QString &path, const char *programa)
{
    const QByteArray p = QFile::encodeName(path);
    QFile::remove(path);
    ExchangeResult r;
    std::thread chamador([&] {
        int pronto[2];
        ASSERT_EQ(::pipe2(pronto, O_CLOEXEC), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Only async-signal-safe calls from here: the test process has threads.
            ::setpgid(0, 0);
            const int escuta = escutaEm(p);
            if (escuta < 0)
                ::_exit(126);
            (void)!::write(pronto[1], "x", 1);
            const int c = ::accept(escuta, nullptr, nullptr);
            if (c < 0)
                ::_exit(1);
            char resposta[1003];
            std::memset(resposta, 'r', sizeof resposta);
            (void)!::send(c, resposta, sizeof resposta, MSG_NOSIGNAL);
            char *const argv[] = {const_cast<char *>(programa), const_cast<char *>("30"), nullptr};
            ::execv(programa, argv);
            ::_exit(127);
        }
        ::close(pronto[1]);
        char c = 0;
        const bool ouvindo = ::read(pronto[0], &c, 1) == 1;
        ::close(pronto[0]);
        const sched_param nenhuma{};
        EXPECT_EQ(::sched_setscheduler(0, SCHED_IDLE, &nenhuma), 0); // this thread only
        if (ouvindo)
            r = exchange(path, "pedido", 5000, {QString::fromLatin1(programa), 1003});
        ::setpgid(pid, pid); // in case the listener had not got that far
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        EXPECT_TRUE(ouvindo) << "the listener never listened";
    });
    chamador.join();
    return r;
}

// Only what the process checked writes after the check counts: a reply already waiting on
// the socket when the peer passed was written before, by whatever the process then ran,
// and is refused, however the race between its exec and the check went.
TEST_F(HandoffExchange, AReplyWaitingBeforeTheRequestIsRefusedEvenFromTheProgram)
{
    static const char programa[] = "/usr/bin/sleep";
    int antesDoPedido = 0;
    // Forty tries at least, and on until one exec won the race (an idle machine wins it less
    // often): every try refused.
    for (int tentativa = 0; tentativa < 400 && (tentativa < 40 || antesDoPedido == 0); ++tentativa) {
        SCOPED_TRACE(tentativa);
        const ExchangeResult r = trocaComOuvinteQueRespondeAntesDoPedido(path, programa);
        EXPECT_EQ(r.status, ExchangeStatus::UntrustedPeer) << r.why.toStdString();
        EXPECT_TRUE(r.reply.isEmpty());
        if (r.why
            == QStringLiteral("a resposta não foi enviada pelo Módulo Principal: ela já esperava no "
                              "soquete antes do pedido, escrita antes da conferência do processo"))
            ++antesDoPedido;
        else
            EXPECT_TRUE(r.why.contains(QStringLiteral("não é o programa do Módulo Principal configurado")))
                << r.why.toStdString();
    }
    // Without one exec that won the race, the check of an early reply never ran.
    EXPECT_GT(antesDoPedido, 0) << "the listener never became the program before the check";
}

} // namespace
