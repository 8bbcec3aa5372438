// The built module (merax-teste) meeting an exception that reaches the event loop while no
// run's context exists, before its start-up and after its end: the exception handler shows
// it in a box, reconnects nothing (no parameter box follows), and the program goes on to
// its normal end.
#include "AmbienteTeste.h"
#include "ModuloTeste.h"
#include "ProcessoFilho.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the handler shows for the lost connection the program aid raises, as the box log
// writes it (a carriage return as a backslash and "r").
const QString kCaixaConexao
    = QStringLiteral("Atenção | FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host "
                     "\"servidor\".");
const QString kContinua = QStringLiteral("laço | continua");

class Variavel
{
public:
    Variavel(const char *nome, const QByteArray &valor)
        : m_nome(nome)
    {
        qputenv(nome, valor);
    }
    ~Variavel() { qunsetenv(m_nome); }
    Variavel(const Variavel &) = delete;
    Variavel &operator=(const Variavel &) = delete;

private:
    const char *m_nome;
};

TEST(ModuloExcecao, AntesDoInicioACaixaDoTratadorEOProgramaSegue)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString caixas = dir.filePath(QStringLiteral("caixas.log"));
    ProcessoFilho p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MERAX_TESTE_EXCECAO"), QStringLiteral("antes"));
    env.insert(QStringLiteral("MERAX_TESTE_CAIXAS"), caixas);
    env.insert(QStringLiteral("MERAX_PROGRAM_DIR"), dir.path());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(testsupport::pasta("merax-teste"), {QStringLiteral("ok")});
    ASSERT_TRUE(p.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    QFile f(caixas);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no box was shown";
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(linhas.join(QLatin1Char('\n')).toStdString(),
              QString(kCaixaConexao + QLatin1Char('\n') + kContinua).toStdString());
}

// A whole run ended by "Sair", then the exception: the run's boxes, the handler's box for
// the exception, and the run's own status.
TEST(ModuloExcecao, DepoisDoFimACaixaDoTratadorEOProgramaSegue)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade2024));
    ModuloTeste m;
    const Variavel depois("MERAX_TESTE_EXCECAO", "depois");
    EXPECT_EQ(m.executa(inst, {QStringLiteral("--login"), QStringLiteral("maria"), QStringLiteral("--db"),
                               QStringLiteral("1")}),
              0);
    const QStringList linhas = m.caixas();
    ASSERT_GE(linhas.size(), 3) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.at(linhas.size() - 3).startsWith(QStringLiteral("grupos | ")))
        << "the run came to its window: " << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas.mid(linhas.size() - 2).join(QLatin1Char('\n')).toStdString(),
              QString(kCaixaConexao + QLatin1Char('\n') + kContinua).toStdString());
}

} // namespace
