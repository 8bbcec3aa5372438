// The built module (merax-teste) ended by SIGTERM or SIGINT as a real process: at rest, in
// the middle of work, and while the start-up waits on a main application that never takes
// the hand-off's call.
#include "AmbienteTeste.h"
#include "ModuloTeste.h"

#include "app/Programa.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

QString caixa(const QString &texto)
{
    QString t = texto;
    return QStringLiteral("Atenção | ") + t.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}

// The standard error of a run ended by `sinal`: the notice when it came, then (last) the end.
void confereSaida(const QString &erros, int sinal)
{
    const QString nome = sinal == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT");
    EXPECT_TRUE(erros.contains(QStringLiteral("merax: %1 recebido: encerrando como em \"Sair\" (transações abertas "
                                              "desfeitas, alterações não gravadas descartadas, arquivos temporários "
                                              "removidos)\n")
                                   .arg(nome)))
        << erros.toStdString();
    EXPECT_TRUE(erros.endsWith(QStringLiteral("\nmerax: encerrado pelo sinal %1\n").arg(nome))) << erros.toStdString();
    EXPECT_FALSE(erros.contains(QStringLiteral("fim forçado"))) << erros.toStdString();
}

// The targets of the descriptors process `pid` holds.
QList<QByteArray> descritores(qint64 pid)
{
    QList<QByteArray> r;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &n : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char alvo[4096] = {};
        const ssize_t len = ::readlink(QFile::encodeName(fds.filePath(n)).constData(), alvo, sizeof alvo - 1);
        if (len > 0)
            r << QByteArray(alvo, len);
    }
    return r;
}

// Whether process `pid` has a file of folder `pasta` open (the return file's temporary
// may have no name there until it is committed).
bool abertoNaPasta(qint64 pid, const QString &pasta)
{
    for (const QByteArray &a : descritores(pid))
        if (a.startsWith(QByteArray(QFile::encodeName(pasta) + '/')))
            return true;
    return false;
}

// Whether process `pid` holds a Unix SEQPACKET socket bound to an automatic name: the
// hand-off's socket once it has tried to connect (it asks for the sender's credentials,
// which binds it).
bool tentouConectar(qint64 pid)
{
    QSet<QByteArray> inodes;
    for (const QByteArray &a : descritores(pid))
        if (a.startsWith("socket:["))
            inodes.insert(a.mid(8, a.size() - 9));
    QFile unix(QStringLiteral("/proc/%1/net/unix").arg(pid));
    if (!unix.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &linha : unix.readAll().split('\n')) {
        const QList<QByteArray> c = linha.simplified().split(' ');
        // Num RefCount Protocol Flags Type St Inode Path
        if (c.size() >= 8 && c[4] == "0005" && inodes.contains(c[6]) && c[7].startsWith('@'))
            return true;
    }
    return false;
}

// A main application that listens but never takes a call: its backlog holds one call,
// already taken by a socket of its own.
class PrincipalQueNaoAtende
{
public:
    explicit PrincipalQueNaoAtende(const QString &caminho)
    {
        const QByteArray p = QFile::encodeName(caminho);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        m_escuta = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(m_escuta, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(m_escuta, 0), 0);
        m_fila = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::connect(m_fila, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    }
    ~PrincipalQueNaoAtende()
    {
        ::close(m_fila);
        ::close(m_escuta);
    }

private:
    int m_escuta = -1;
    int m_fila = -1;
};

// The running module takes SIGTERM and SIGINT as "Sair": at rest, and in the middle of a
// work whose transaction holds a new row and whose return file is a temporary being
// written. It ends by itself (before the forced end), says so on the standard error, and
// leaves neither the row nor the temporary.
TEST(ModuloSinais, SigtermESigintEncerramComoSairDesfazendoOTrabalho)
{
    const struct Caso
    {
        int sinal;
        bool trabalho;
    } casos[] = {{SIGTERM, true}, {SIGINT, true}, {SIGINT, false}};
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade2024));
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "sinal " << c.sinal << (c.trabalho ? " com trabalho" : " em repouso"));
        ModuloTeste m;
        m.inicia({QStringLiteral("--login"), QStringLiteral("maria"), QStringLiteral("--db"), QStringLiteral("1")});
        QTemporaryDir saida;
        const QString arquivo = saida.path() + QStringLiteral("/MERAX_2024_6.csv");
        QProcessEnvironment env = m.ambienteModulo(inst);
        env.remove(QStringLiteral("MERAX_TESTE_ENCERRA"));
        if (c.trabalho)
            env.insert(QStringLiteral("MERAX_TESTE_TRABALHO"), arquivo);
        ProcessoFilho p; // ended when a check fails before it ends
        p.setProcessEnvironment(env);
        p.start(testsupport::pasta("merax-teste"), {QStringLiteral("ok")});
        ASSERT_TRUE(p.waitForStarted(10000));
        const QString pronto
            = c.trabalho ? QStringLiteral("trabalho | em andamento") : QStringLiteral("grupos | RzGroup4");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m.caixas().contains(pronto) || p.state() == QProcess::NotRunning; }, 60000))
            << m.caixas().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(m.caixas().contains(pronto)) << p.readAllStandardError().toStdString();
        if (c.trabalho) {
            EXPECT_TRUE(abertoNaPasta(p.processId(), saida.path()))
                << "the return file's temporary is open while the work runs";
        }

        QElapsedTimer relogio;
        relogio.start();
        ASSERT_EQ(::kill(pid_t(p.processId()), c.sinal), 0);
        ASSERT_TRUE(p.waitForFinished(20000)) << "the module did not end";
        EXPECT_LT(relogio.elapsed(), TPrograma::kEsperaFimSinalS * 1000) << "it ended only when forced";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 128 + c.sinal);
        confereSaida(QString::fromUtf8(p.readAllStandardError()), c.sinal);

        if (c.trabalho) {
            EXPECT_EQ(
                m.caixas().filter(QStringLiteral("trabalho | ")),
                (QStringList{QStringLiteral("trabalho | em andamento"), QStringLiteral("trabalho | interrompido")}));
            EXPECT_TRUE(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
                << QDir(saida.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(
                inst.exercicio.select(QStringLiteral("SELECT 1 FROM MERAX_TIPO WHERE MERAX_ID = 99999")).isEmpty())
                << "the work's transaction was rolled back";
        }
    }
}

// A main application that listens but never takes the call: the start-up waits no longer
// than the hand-off's wait and says so in a box; SIGTERM during that wait ends it at once,
// with no box.
TEST(ModuloSinais, InicioComPrincipalQueNaoAtendeTemLimiteETerminaComSigterm)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade2024));
    ModuloTeste m;
    PrincipalQueNaoAtende principal(m.runtime.path() + QStringLiteral("/TFrmPrincipalZOLV8"));
    for (const bool sinal : {false, true}) {
        SCOPED_TRACE(sinal ? "SIGTERM durante a espera" : "espera esgotada");
        QFile::remove(m.log());
        QProcessEnvironment env = m.ambienteModulo(inst);
        env.insert(QStringLiteral("MERAX_HANDOFF_TIMEOUT_MS"), sinal ? QStringLiteral("60000") : QStringLiteral("400"));
        ProcessoFilho p; // ended when a check fails before it ends
        p.setProcessEnvironment(env);
        QElapsedTimer relogio;
        relogio.start();
        p.start(testsupport::pasta("merax-teste"), {QStringLiteral("ok")});
        ASSERT_TRUE(p.waitForStarted(10000));
        if (sinal) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return tentouConectar(p.processId()) || p.state() == QProcess::NotRunning; }, 60000));
            relogio.restart();
            ASSERT_EQ(::kill(pid_t(p.processId()), SIGTERM), 0);
        }
        ASSERT_TRUE(p.waitForFinished(30000)) << "the start-up is still waiting";
        EXPECT_LT(relogio.elapsed(), 20000);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        if (sinal) {
            EXPECT_EQ(p.exitCode(), 128 + SIGTERM);
            EXPECT_TRUE(m.caixas().isEmpty()) << m.caixas().join(QLatin1Char('\n')).toStdString();
            confereSaida(QString::fromUtf8(p.readAllStandardError()), SIGTERM);
        } else {
            EXPECT_EQ(p.exitCode(), 1);
            EXPECT_EQ(
                m.caixas(),
                (QStringList{caixa(QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\r"
                                                  "Operação Cancelada!!!\r\rCausa: o Módulo Principal não atendeu "
                                                  "a chamada em 400 ms")),
                             caixa(QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!"))}));
        }
    }
}

} // namespace
