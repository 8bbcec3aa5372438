/*
 * Builds a private Firebird installation in a temporary folder, runs the server on it, and lets a
 * test kill and restart that server. The constructor runs prepara() and, when that succeeds,
 * inicia(); prepara() leaves the program, environment and port settled, so a later inicia() brings
 * the server back on the same files. mata() just sends the signal, while colhe() waits for the
 * process and clears m_pid. Failures to prepare or start end up in m_erro, which pronto() reads,
 * whereas conecta() lets DbError through. The watcher at the end polls the server from its own
 * thread and calls mata() when the awaited statement is running.
 */
#include "ServidorPrivado.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

// The installed server's root folder (firebird.conf, intl/, plugins/ ...).
QString raizInstalada()
{
    // On multiarch systems the folder carries the architecture, for instance
    // /usr/lib/x86_64-linux-gnu/firebird/3.0. The message file serves as the sign that an
    // installation is really there.
    const QStringList candidatas = QDir(QStringLiteral("/usr/lib"))
                                       .entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &c : candidatas) {
        const QString r = QStringLiteral("/usr/lib/%1/firebird/3.0").arg(c);
        if (QFile::exists(r + QStringLiteral("/firebird.msg")))
            return r;
    }
    // The path without an architecture is the last resort; the null string makes prepara() give
    // up.
    return QFile::exists(QStringLiteral("/usr/lib/firebird/3.0/firebird.msg")) ? QStringLiteral("/usr/lib/firebird/3.0")
                                                                               : QString();
}

QString programaServidor()
{
    for (const char *p : {"/usr/sbin/firebird", "/usr/lib/firebird/3.0/bin/firebird"})
        if (QFileInfo(QString::fromLatin1(p)).isExecutable())
            return QString::fromLatin1(p);
    return QString();
}

// A port of 127.0.0.1 that nothing listens on now.
int portaLivre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel to pick a free port, and getsockname() then reads back which one it
    // gave. A failure in socket(), bind() or getsockname() yields 0.
    a.sin_port = 0;
    socklen_t n = sizeof a;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    ::close(s);
    return porta;
}

} // namespace

ServidorPrivado::ServidorPrivado()
{
    // A letter and eleven digits, zero-padded: a remainder of 42 gives p00000000042. With no quote
    // among the characters, prepara() can place it in the SQL text without escaping.
    m_senha = QStringLiteral("p%1").arg(QRandomGenerator::global()->generate64() % 100000000000ULL, 11, 10,
                                        QLatin1Char('0'));
    if (prepara())
        inicia();
}

ServidorPrivado::~ServidorPrivado()
{
    // The server is killed and waited for here, before the members are destroyed and the temporary
    // folder is removed with them.
    mata();
    colhe();
}

// Shared by isql-fb and the server, so both find the same configuration, lock folder and temporary
// folder. ISC_USER and ISC_PASSWORD are dropped because the Firebird client takes them as default
// credentials, and the developer's own would leak into the test.
static QProcessEnvironment ambienteDe(const QString &base, const QString &raiz)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), raiz);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), base + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), base + QStringLiteral("/tmp"));
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    return env;
}

// Returning false leaves m_processo without a program, which is how inicia() knows there is
// nothing to start. The port is chosen once here and written into the configuration, so restarts
// keep it.
bool ServidorPrivado::prepara()
{
    const QString instalada = raizInstalada();
    const QString servidor = programaServidor();
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (instalada.isEmpty() || servidor.isEmpty() || isql.isEmpty() || !m_base.isValid()) {
        m_erro = QStringLiteral("the Firebird server (firebird3.0-server) or isql-fb is not installed");
        return false;
    }
    m_porta = portaLivre();
    const QString base = m_base.path();
    m_raiz = base + QStringLiteral("/raiz");
    QDir().mkpath(m_raiz + QStringLiteral("/intl"));
    QDir().mkpath(base + QStringLiteral("/lock"));
    QDir().mkpath(base + QStringLiteral("/tmp"));
    // The installation as it is, but for the configuration. The character sets' module is
    // copied: reached through a link, the engine does not find the sets it defines.
    for (const QFileInfo &e : QDir(instalada).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        // These two are made separately below. A link to firebird.conf would send the later write
        // through to the installed file.
        if (e.fileName() == QLatin1String("firebird.conf") || e.fileName() == QLatin1String("intl"))
            continue;
        QFile::link(e.absoluteFilePath(), m_raiz + QLatin1Char('/') + e.fileName());
    }
    for (const QFileInfo &e : QDir(instalada + QStringLiteral("/intl")).entryInfoList(QDir::Files))
        QFile::copy(e.canonicalFilePath(), m_raiz + QStringLiteral("/intl/") + e.fileName());

    const QString seguranca = base + QStringLiteral("/security3.fdb");
    QFile origem(instalada + QStringLiteral("/firebird.conf"));
    if (!origem.open(QIODevice::ReadOnly)) {
        m_erro = QStringLiteral("cannot read %1").arg(origem.fileName());
        return false;
    }
    QByteArray conf;
    // Settings given private values below are removed first, so the copy does not hold two values
    // for one key; RemoteAuxPort is removed without a replacement. A line such as
    // "#RemoteServicePort = 3050" starts with the comment sign, so it is kept.
    for (const QByteArray &linha : origem.readAll().split('\n')) {
        const QByteArray t = linha.trimmed();
        if (t.startsWith("RemoteBindAddress") || t.startsWith("RemoteServicePort") || t.startsWith("SecurityDatabase")
            || t.startsWith("RemoteAuxPort"))
            continue;
        conf += linha + '\n';
    }
    conf += "RemoteBindAddress = 127.0.0.1\nRemoteServicePort = " + QByteArray::number(m_porta)
            + "\nSecurityDatabase = " + seguranca.toLocal8Bit() + "\n";
    QFile destino(m_raiz + QStringLiteral("/firebird.conf"));
    if (!destino.open(QIODevice::WriteOnly) || destino.write(conf) != conf.size()) {
        m_erro = QStringLiteral("cannot write %1").arg(destino.fileName());
        return false;
    }
    // Closing flushes the buffered text, which isql-fb reads in the very next step.
    destino.close();

    // The security database, made with the embedded engine under the private configuration.
    const auto roda = [&](const QStringList &args, const QByteArray &script) {
        QProcess p;
        p.setProcessEnvironment(ambienteDe(base, m_raiz));
        p.setWorkingDirectory(base);
        // With the channels merged, the error message below carries both what isql-fb printed and
        // what it complained of.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(isql, args);
        p.write(script);
        // The end of input lets isql-fb finish even if the script stops before its exit command.
        p.closeWriteChannel();
        // False here covers a program that could not start as well as one still running after 60
        // seconds.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            m_erro = QStringLiteral("isql-fb %1: %2")
                         .arg(args.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAll()));
            return false;
        }
        return true;
    };
    // No database is named on this run because the script creates it. The embedded engine does not
    // check a password, so the user name is enough.
    if (!roda({QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")},
              "create database '" + seguranca.toLocal8Bit() + "';\ncommit;\nexit;\n"))
        return false;
    // A second run, on the file just created: the user is stored in the security database, so that
    // must exist first.
    if (!roda({QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), seguranca},
              "create user SYSDBA password '" + m_senha.toLatin1() + "';\ncommit;\nexit;\n"))
        return false;
    m_processo.setProgram(servidor);
    m_processo.setProcessEnvironment(ambienteDe(base, m_raiz));
    m_processo.setWorkingDirectory(base);
    // Appending keeps the output of earlier runs when the test restarts the server.
    m_processo.setStandardOutputFile(base + QStringLiteral("/servidor.txt"), QIODevice::Append);
    m_processo.setStandardErrorFile(base + QStringLiteral("/servidor.txt"), QIODevice::Append);
    return true;
}

bool ServidorPrivado::inicia()
{
    if (m_processo.program().isEmpty())
        return false;
    // QProcess does not start again while it still counts the old process as running, so one ended
    // by mata() must be reaped first. A server still alive is killed here too, which makes this
    // call a restart.
    colhe();
    m_processo.start();
    if (!m_processo.waitForStarted(30000)) {
        m_erro = QStringLiteral("the Firebird server did not start: %1").arg(m_processo.errorString());
        return false;
    }
    // Kept apart so that mata() can signal by number without going through the QProcess.
    m_pid = m_processo.processId();
    // Ready when a login on its own security database succeeds.
    const QString seguranca = m_base.path() + QStringLiteral("/security3.fdb");
    // A started process is not yet a listening one: logins are tried about every 20 ms for up to
    // 60 seconds, and the last refusal is kept for the error message.
    QDeadlineTimer prazo(60000);
    QString ultimo;
    while (!prazo.hasExpired()) {
        try {
            conecta(seguranca)->close();
            // Clears what an earlier failed start left, so pronto() is true again.
            m_erro.clear();
            return true;
        } catch (const platform::db::DbError &e) {
            ultimo = e.message();
        }
        if (m_processo.state() == QProcess::NotRunning)
            break;
        QThread::msleep(20);
    }
    m_erro = QStringLiteral("the Firebird server on port %1 does not answer: %2").arg(m_porta).arg(ultimo);
    return false;
}

void ServidorPrivado::mata()
{
    const qint64 pid = m_pid;
    // Zero must not reach kill(), where it means the caller's whole process group.
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

// Does nothing but clear m_pid when no process is running, so it can be called before the first
// start. The signal is sent again for callers that did not go through mata() first.
void ServidorPrivado::colhe()
{
    if (m_processo.state() != QProcess::NotRunning) {
        if (m_pid > 0)
            ::kill(pid_t(m_pid), SIGKILL);
        m_processo.waitForFinished(30000);
    }
    m_pid = 0;
}

QString ServidorPrivado::host() const { return QStringLiteral("127.0.0.1/%1").arg(m_porta); }

QString ServidorPrivado::conexao(const QString &caminho) const { return host() + QLatin1Char(':') + caminho; }

platform::db::ConnectionParams ServidorPrivado::parametros(const QString &caminho) const
{
    platform::db::ConnectionParams p;
    p.database = conexao(caminho);
    p.user = QStringLiteral("SYSDBA");
    p.password = m_senha;
    return p;
}

// The connection comes back already open. A refused login leaves as DbError, which inicia() relies
// on to go on trying.
std::unique_ptr<platform::db::Connection> ServidorPrivado::conecta(const QString &caminho) const
{
    auto c = std::make_unique<platform::db::Connection>(parametros(caminho));
    c->open();
    return c;
}

MataDuranteComando::MataDuranteComando(ServidorPrivado &servidor, const QString &caminho, const QString &trecho)
{
    // The watcher's own connection is open before the statement it waits for can start.
    std::shared_ptr<platform::db::Connection> conexao(servidor.conecta(caminho));
    // The thread keeps its own share of the connection but just a reference to the server, so the
    // server must outlive this object.
    m_thread = std::thread([this, &servidor, conexao, trecho] {
        QDeadlineTimer prazo(120000);
        while (!prazo.hasExpired() && !m_desiste) {
            bool executando = false;
            try {
                // A new transaction on each pass is needed: monitoring tables show one fixed
                // snapshot per transaction, so a longer one would repeat its first answer.
                platform::db::Transaction t(*conexao);
                // State 1 is a statement being executed. The watcher's own attachment is left out
                // because this query is itself running at that moment. CONTAINING ignores case.
                platform::db::Query q(t,
                                      QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS"
                                                     " WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                                                     " AND MON$SQL_TEXT CONTAINING :T"));
                q.setParam(QStringLiteral("T"), trecho);
                q.exec();
                executando = q.next() && q.value(0).toInt() > 0;
                t.commit();
            } catch (const platform::db::DbError &) {
                // A database error ends the watch without a kill, and matou() then answers false.
                return;
            }
            if (executando) {
                // Its connection goes with the server; closing it first keeps the client quiet.
                try {
                    conexao->close();
                } catch (const platform::db::DbError &) { }
                servidor.mata();
                m_matou = true;
                return;
            }
            QThread::msleep(5);
        }
    });
}

MataDuranteComando::~MataDuranteComando()
{
    // Set before the join, so the thread leaves at its next pass instead of using up the two
    // minutes.
    m_desiste = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool MataDuranteComando::matou()
{
    // Unlike the destructor, this does not ask the thread to give up. Once joined, the answer is
    // final, and a second call returns it at once.
    if (m_thread.joinable())
        m_thread.join();
    return m_matou;
}

} // namespace testsupport
