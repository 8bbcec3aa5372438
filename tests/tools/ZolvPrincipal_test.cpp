#include "AmbienteTeste.h"
#include "data/Contexto.h"
#include "session/LiberacaoModulo.h"
#include "platform/handoff/RuntimeFolder.h"

#include "ScriptedUi.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The stand-in and this process share a private runtime folder and the hand-off settings.
class ZolvPrincipal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        // A QProcess child inherits this process's environment, so setting the variables here,
        // before any start, gives both sides the same folder, key and token.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        qputenv("MERAX_HANDOFF_KEY", "k#9!");
        qputenv("MERAX_HANDOFF_TOKEN", "QWERTYUIOP87654321");
        qputenv("MERAX_HANDOFF_TIMEOUT_MS", "3000");
        qputenv("MERAX_PROGRAMA_PRINCIPAL", testsupport::pasta("zolv-principal").toLocal8Bit());
    }
    // qputenv acts on the whole process, so a variable added to SetUp must be listed here too or
    // it leaks into later tests.
    void TearDown() override
    {
        for (const char *v : {"XDG_RUNTIME_DIR", "MERAX_HANDOFF_KEY", "MERAX_HANDOFF_TOKEN", "MERAX_HANDOFF_TIMEOUT_MS",
                              "MERAX_PROGRAMA_PRINCIPAL"})
            qunsetenv(v);
    }

    // Starts the stand-in and waits until it listens.
    void inicia(QProcess &proc, const QStringList &args)
    {
        // A stand-in ended by a signal leaves its socket behind; waiting for the file
        // would then return before the new one listens.
        const QString sock = dir.path() + QStringLiteral("/TFrmPrincipalZOLV8");
        QFile::remove(sock);
        // Passes the child's error output through to the test's own, where a failed start can be
        // read.
        proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc.start(testsupport::pasta("zolv-principal"), args);
        ASSERT_TRUE(proc.waitForStarted(5000));
        // qWaitFor keeps processing events, which lets proc.state() notice an early exit. The wait
        // ends on either outcome, so the next check tells them apart.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(sock) || proc.state() == QProcess::NotRunning; }, 5000));
        ASSERT_TRUE(QFile::exists(sock)) << "stand-in ended early";
    }

    // Googletest builds a new fixture for each test, so each one gets its own folder and an
    // untouched session.
    QTemporaryDir dir;
    TContexto ctx; // the session the hand-off fills, and the interaction of its boxes
};

TEST_F(ZolvPrincipal, AnswersTheUserOfItsFileAndOptions)
{
    const QString arquivo = dir.path() + QStringLiteral("/usuario.txt");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# usuário de teste\nlogin=maria\nnome=Maria Conceição\ncodigo=0007\n"
            "logado=T\npermissao=T\ndb=2\npk_senha=31\n");
    // Closing flushes the text before the child process reads the file.
    f.close();
    QProcess proc;
    inicia(proc, {QStringLiteral("--usuario"), arquivo, QStringLiteral("--db"), QStringLiteral("5"),
                  QStringLiteral("--sem-modulo")});
    ScriptedUi ui(ctx);
    TLiberacaoModulo frm(ctx);
    EXPECT_TRUE(frm.MODULO_LIBERADO());
    EXPECT_EQ(ctx.sessao().vZOLV_Login, QStringLiteral("maria"));
    EXPECT_EQ(ctx.sessao().vZOLV_Usuario, QStringLiteral("Maria Conceição"));
    // The code is compared as text, so its leading zeros must survive the hand-off.
    EXPECT_EQ(ctx.sessao().vZOLV_CodUsuario, QStringLiteral("0007"));
    EXPECT_EQ(ctx.sessao().vZOLV_DB, QStringLiteral("5")); // the command line wins over the file
    EXPECT_EQ(ctx.sessao().vZOLV_Pk_Senha, QStringLiteral("31"));
    proc.terminate();
    EXPECT_TRUE(proc.waitForFinished(5000));
}

TEST_F(ZolvPrincipal, EachFailureModeGivesItsMessages)
{
    const QString principal
        = QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!");
    const QString login = QStringLiteral("Entre com o Usuário e Senha no Módulo Principal!!!\rOperação Cancelada!!!");
    const QString permissao = QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!");
    // Each mode is paired with the exact boxes expected, in order. The permission text closes
    // every list; "curta", for example, shows the principal text first, while "demora" shows the
    // permission text alone.
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("sem-resposta"), {permissao}},     {QStringLiteral("demora"), {permissao}},
        {QStringLiteral("curta"), {principal, permissao}}, {QStringLiteral("tamanho"), {principal, permissao}},
        {QStringLiteral("eco"), {principal, permissao}},   {QStringLiteral("nao-logado"), {login, permissao}},
        {QStringLiteral("sem-permissao"), {permissao}},
    };
    for (const auto &[modo, mensagens] : cases) {
        SCOPED_TRACE(modo.toStdString());
        QProcess proc;
        inicia(proc, {QStringLiteral("--falha"), modo, QStringLiteral("--sem-modulo")});
        ScriptedUi ui(ctx);
        // Queues one Ok per expected box: two for "eco", one for "sem-permissao".
        for (int i = 0; i < mensagens.size(); ++i)
            ui.answerMessage(platform::ui::Button::Ok);
        TLiberacaoModulo frm(ctx);
        EXPECT_FALSE(frm.MODULO_LIBERADO());
        QStringList vistas;
        for (const auto &c : ui.calls())
            vistas << c.text;
        EXPECT_EQ(vistas, mensagens);
        proc.terminate();
        EXPECT_TRUE(proc.waitForFinished(5000));
    }
}

TEST_F(ZolvPrincipal, StartsTheModuleWithOkAndEndsWithItsStatus)
{
    // A module that records its arguments and ends with status 7 once told to; the
    // hand-off itself runs from this test while the stand-in waits for it.
    const QString args = dir.path() + QStringLiteral("/args.txt");
    const QString fim = dir.path() + QStringLiteral("/fim");
    const QString script = dir.path() + QStringLiteral("/modulo.sh");
    QFile s(script);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // The script polls every 0.05 s until the second path exists, which keeps the module running
    // while the hand-off is checked.
    s.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\nwhile [ ! -e '%2' ]; do sleep 0.05; done\nexit 7\n")
                .arg(args, fim)
                .toUtf8());
    s.close();
    s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess proc;
    inicia(proc, {QStringLiteral("--login"), QStringLiteral("ana"), QStringLiteral("--modulo"), script,
                  QStringLiteral("--"), QStringLiteral("design")});
    ScriptedUi ui(ctx);
    TLiberacaoModulo frm(ctx);
    EXPECT_TRUE(frm.MODULO_LIBERADO());
    EXPECT_EQ(ctx.sessao().vZOLV_Login, QStringLiteral("ana"));
    // Creating this empty file releases the script from its loop.
    QFile(fim).open(QIODevice::WriteOnly);
    ASSERT_TRUE(proc.waitForFinished(10000));
    EXPECT_EQ(proc.exitCode(), 7);
    QFile a(args);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    // The "ok" comes ahead of the argument given after "--"; trimming drops the newline added by
    // echo.
    EXPECT_EQ(a.readAll().trimmed(), QByteArray("ok design"));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/TFrmPrincipalZOLV8")));
}

TEST_F(ZolvPrincipal, RefusesToRunWithoutTheSharedSettings)
{
    qunsetenv("MERAX_HANDOFF_TOKEN");
    QProcess proc;
    // Started without inicia, because no socket is expected and the error output must stay
    // readable here instead of being forwarded.
    proc.start(testsupport::pasta("zolv-principal"), {QStringLiteral("--sem-modulo")});
    ASSERT_TRUE(proc.waitForFinished(5000));
    EXPECT_EQ(proc.exitCode(), 2);
    EXPECT_TRUE(QString::fromLocal8Bit(proc.readAllStandardError()).contains(QStringLiteral("MERAX_HANDOFF_TOKEN")));
}

} // namespace
