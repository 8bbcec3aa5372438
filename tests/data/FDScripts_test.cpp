// The database-script runner: scripts on an embedded database; versions, attachments and
// the server's services on the server of 127.0.0.1; adding a user on a private server.
#include "data/FDScripts.h"

#include "FbServer.h"
#include "ServidorPrivado.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::db::Connection;

namespace {

int conta(Connection &c, const QString &tabela)
{
    return c.selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

// An embedded database with table T (A INTEGER NOT NULL).
struct Embutido
{
    QTemporaryDir dir;
    platform::db::ConnectionParams p;
    TFDScripts s;
    Embutido()
    {
        p = testsupport::databaseIn(dir, QStringLiteral("s.fdb"), false);
        Connection c(p);
        c.create();
        c.executeImmediate(QStringLiteral("CREATE TABLE T (A INTEGER NOT NULL)"));
        c.close();
        s._paramsConfig.Server_Port_Database = p.database;
        s._paramsConfig.User_Name = p.user;
        s._paramsConfig.Password = p.password;
        s.setParamsConfig();
    }
    int linhas()
    {
        Connection c(p);
        c.open();
        return conta(c, QStringLiteral("T"));
    }
};

const QString scriptComFalha = QStringLiteral("INSERT INTO T VALUES (1);\n"
                                              "INSERT INTO T VALUES (2);\n"
                                              "INSERT INTO T VALUES (NULL);\n"
                                              "INSERT INTO T VALUES (4);\n");

} // namespace

TEST(FDScripts, ParsesServerPortAndDatabase)
{
    struct Caso { const char *texto, *servidor, *porta, *banco; };
    const Caso casos[] = {
        {"srv/3051:/dados/base.fdb", "srv", "3051", "/dados/base.fdb"},
        {"C:\\dados\\base.fdb", "localhost", "3050", "C:\\dados\\base.fdb"},
        {"srv/3050:C:\\dados\\base.fdb", "srv", "3050", "C:\\dados\\base.fdb"},
        {"/dados/base.fdb", "localhost", "3050", "/dados/base.fdb"},
    };
    for (const Caso &c : casos) {
        TFDScripts s;
        s._paramsConfig.Server_Port_Database = QString::fromLatin1(c.texto);
        s.setParamsConfig();
        EXPECT_EQ(s.pServer(), QString::fromLatin1(c.servidor)) << c.texto;
        EXPECT_EQ(s.pPort(), QString::fromLatin1(c.porta)) << c.texto;
        EXPECT_EQ(s.pDatabase(), QString::fromLatin1(c.banco)) << c.texto;
    }
}

TEST(FDScripts, TestCnxAnswersOrRaises)
{
    Embutido e;
    EXPECT_TRUE(e.s.testCnx(false));
    e.s.closeCnx();
    TFDScripts s;
    s._paramsConfig.Server_Port_Database = e.dir.filePath(QStringLiteral("nao-existe.fdb"));
    s._paramsConfig.User_Name = QStringLiteral("SYSDBA");
    s._paramsConfig.Password = QStringLiteral("masterkey");
    s.setParamsConfig();
    EXPECT_FALSE(s.testCnx(false));
    EXPECT_THROW(s.testCnx(true), platform::db::DbError);
}

TEST(FDScripts, ScriptInTransactionRollsBackTogetherAndNamesTheFailure)
{
    Embutido e;
    EXPECT_FALSE(e.s.execScripts(scriptComFalha, 7, true));
    EXPECT_EQ(e.linhas(), 0);
    EXPECT_TRUE(e.s.pErrorScriptExec.startsWith(QStringLiteral("Erro script 7: comando 3")))
        << e.s.pErrorScriptExec.toStdString();
    EXPECT_TRUE(e.s.pErrorScriptExec.contains(QStringLiteral("INSERT INTO T VALUES (NULL)")));

    EXPECT_TRUE(e.s.execScripts(QStringLiteral("INSERT INTO T VALUES (1); INSERT INTO T VALUES (2); COMMIT;"), 8, true));
    EXPECT_TRUE(e.s.pErrorScriptExec.isEmpty());
    EXPECT_EQ(e.linhas(), 2);
}

TEST(FDScripts, ScriptWithoutTransactionRunsTheRestAndAnswersFalse)
{
    Embutido e;
    EXPECT_FALSE(e.s.execScripts(scriptComFalha, 3, false));
    EXPECT_EQ(e.linhas(), 3);
    EXPECT_TRUE(e.s.pErrorScriptExec.startsWith(QStringLiteral("Erro script 3: comando 3")))
        << e.s.pErrorScriptExec.toStdString();
    EXPECT_TRUE(e.s.execScripts(QStringLiteral("   "), 4, false));
}

TEST(FDScripts, ExecDiretoReportsItsErrorAndMasksThePassword)
{
    Embutido e;
    EXPECT_TRUE(e.s.ExecDireto(QStringLiteral("INSERT INTO T VALUES (5)")));
    EXPECT_FALSE(e.s.ExecDireto(QStringLiteral("INSERT INTO NAO_EXISTE VALUES ('masterkey')")));
    EXPECT_FALSE(e.s.pErrorScriptExec.isEmpty());
    EXPECT_FALSE(e.s.pErrorScriptExec.contains(QStringLiteral("masterkey")));
    EXPECT_FALSE(e.s.execScripts(QStringLiteral("UPDATE NAO_EXISTE SET X = 'masterkey';"), 1, false));
    EXPECT_FALSE(e.s.pErrorScriptExec.contains(QStringLiteral("masterkey")));
    EXPECT_TRUE(e.s.pErrorScriptExec.contains(QStringLiteral("*****")));
}

TEST(FDScripts, OdsVersionOfAnEmbeddedDatabase)
{
    Embutido e;
    EXPECT_EQ(e.s.getVrsDB(), QStringLiteral("FireBird 3.0"));
    EXPECT_EQ(e.s._getParams.GetODS, QStringLiteral("12.0"));
    EXPECT_EQ(e.s._getParams.GetSiglaODS, QStringLiteral("FB30"));
    EXPECT_EQ(e.s._getParams.GetDescPageSize, QStringLiteral("Pag. 8192"));
}

namespace {

// A database on the server of 127.0.0.1 with table T holding `n` rows.
struct NoServidor
{
    QTemporaryDir dir;
    QString caminho;
    TFDScripts s;
    explicit NoServidor(int n = 25)
    {
        testsupport::openFolderToServer(dir);
        caminho = dir.filePath(QStringLiteral("srv.fdb"));
        Connection c(params(caminho));
        c.create();
        c.executeImmediate(QStringLiteral("CREATE TABLE T (A INTEGER NOT NULL)"));
        for (int i = 0; i < n; ++i)
            c.executeImmediate(QStringLiteral("INSERT INTO T VALUES (%1)").arg(i));
        c.close();
        configura(s, caminho);
    }
    static QString texto(const QString &arquivo)
    {
        return testsupport::fbServer() + QStringLiteral("/3050:") + arquivo;
    }
    static platform::db::ConnectionParams params(const QString &arquivo)
    {
        platform::db::ConnectionParams p;
        p.database = texto(arquivo);
        p.password = testsupport::fbPassword();
        return p;
    }
    static void configura(TFDScripts &t, const QString &arquivo)
    {
        t._paramsConfig.Server_Port_Database = texto(arquivo);
        t._paramsConfig.User_Name = QStringLiteral("SYSDBA");
        t._paramsConfig.Password = testsupport::fbPassword();
        t._paramsConfig.Default_Password = testsupport::fbPassword();
        t.setParamsConfig();
    }
};

} // namespace

TEST(FDScriptsServidor, VersionsOfServerAndDatabase)
{
    if (testsupport::fbServer().isEmpty())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    NoServidor n(0);
    const QString v = n.s.getVrsFD();
    EXPECT_TRUE(v.contains(QStringLiteral("Firebird 3.0"))) << v.toStdString();
    EXPECT_EQ(n.s._getParams.GetDescFD, QStringLiteral("FireBird 3.0"));
    EXPECT_EQ(n.s._getParams.GetSiglaFD, QStringLiteral("FB30"));
    EXPECT_EQ(n.s.getVrsDB(), QStringLiteral("FireBird 3.0"));
    EXPECT_EQ(n.s._getParams.GetODS, QStringLiteral("12.0"));
}

TEST(FDScriptsServidor, WrongPasswordIsNotInTheError)
{
    if (testsupport::fbServer().isEmpty())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    NoServidor n(0);
    n.s._paramsConfig.Password = QStringLiteral("Senha-Errada-42");
    n.s.setParamsConfig();
    try {
        n.s.testCnx(true);
        FAIL() << "connected with a wrong password";
    } catch (const platform::db::DbError &e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("Senha-Errada-42")));
    }
    EXPECT_THROW(n.s.getVrsFD(), platform::db::DbError);
}

TEST(FDScriptsServidor, ListsASecondAttachment)
{
    if (testsupport::fbServer().isEmpty())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    NoServidor n(0);
    EXPECT_TRUE(n.s.getListaProcessosConectados().isEmpty());
    Connection outra(NoServidor::params(n.caminho));
    outra.open();
    const QString lista = n.s.getListaProcessosConectados();
    EXPECT_TRUE(lista.startsWith(QStringLiteral("127.0.0.1 "))) << lista.toStdString();
    EXPECT_TRUE(lista.endsWith(u'\r'));
    EXPECT_EQ(lista.count(u'\r'), 1);
}

TEST(FDScriptsServidor, ValidationAndSweep)
{
    if (testsupport::fbServer().isEmpty())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    NoServidor n;
    QStringList linhas;
    EXPECT_TRUE(n.s.execAnalyze(false, &linhas)) << n.s.pErrorValidateExec.toStdString();
    EXPECT_TRUE(n.s.pErrorValidateExec.isEmpty());
    EXPECT_TRUE(n.s.execSweep(false, &linhas)) << n.s.pErrorValidateExec.toStdString();

    TFDScripts ruim;
    NoServidor::configura(ruim, n.dir.filePath(QStringLiteral("nao-existe.fdb")));
    EXPECT_FALSE(ruim.execSweep(false, nullptr));
    EXPECT_FALSE(ruim.pErrorValidateExec.isEmpty());
}

TEST(FDScriptsServidor, BackupThenRestoreToANewFileReadsBack)
{
    if (testsupport::fbServer().isEmpty())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    NoServidor n(25);
    const QString fbk = n.dir.filePath(QStringLiteral("copia.fbk"));
    QStringList linhas;
    ASSERT_TRUE(n.s.execBackup(fbk, false, &linhas)) << n.s.pErrorBackupExec.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fbk));
    EXPECT_FALSE(QFileInfo::exists(fbk + QStringLiteral(".tmp")));
    EXPECT_FALSE(linhas.isEmpty());
    for (const QString &l : linhas)
        EXPECT_FALSE(l.contains(QStringLiteral("SYSDBA"))) << l.toStdString();
    EXPECT_FALSE(n.s.execBackup(QStringLiteral("  "), false, nullptr));

    const QString novo = n.dir.filePath(QStringLiteral("restaurado.fdb"));
    TFDScripts r;
    NoServidor::configura(r, novo);
    r._paramsConfig.PageSize = QString();
    r.setParamsConfig();
    ASSERT_TRUE(r.execRestore(fbk, false, nullptr)) << r.pErrorRestoreExec.toStdString();
    {
        Connection c(NoServidor::params(novo));
        c.open();
        EXPECT_EQ(conta(c, QStringLiteral("T")), 25);
        c.executeImmediate(QStringLiteral("DELETE FROM T WHERE A < 5"));
    }

    // Over an existing database only when replace was asked.
    EXPECT_FALSE(r.execRestore(fbk, false, nullptr));
    EXPECT_FALSE(r.pErrorRestoreExec.isEmpty());
    {
        Connection c(NoServidor::params(novo));
        c.open();
        EXPECT_EQ(conta(c, QStringLiteral("T")), 20);
    }
    ASSERT_TRUE(r.execRestore(fbk, false, nullptr, true)) << r.pErrorRestoreExec.toStdString();
    Connection c(NoServidor::params(novo));
    c.open();
    EXPECT_EQ(conta(c, QStringLiteral("T")), 25);
}

TEST(FDScriptsServidor, FailedBackupKeepsTheOldCopyAndFailedRestoreLeavesNoTarget)
{
    if (testsupport::fbServer().isEmpty())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    NoServidor n(3);
    const QString fbk = n.dir.filePath(QStringLiteral("velha.fbk"));
    {
        QFile f(fbk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto nao e uma copia de seguranca");
    }
    TFDScripts semBanco;
    NoServidor::configura(semBanco, n.dir.filePath(QStringLiteral("nao-existe.fdb")));
    EXPECT_FALSE(semBanco.execBackup(fbk, false, nullptr));
    EXPECT_FALSE(semBanco.pErrorBackupExec.isEmpty());
    QFile f(fbk);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("isto nao e uma copia de seguranca"));

    const QString alvo = n.dir.filePath(QStringLiteral("alvo.fdb"));
    TFDScripts r;
    NoServidor::configura(r, alvo);
    EXPECT_FALSE(r.execRestore(fbk, false, nullptr));
    EXPECT_FALSE(r.pErrorRestoreExec.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(alvo));
}

TEST(FDScriptsServidor, AddsTheConfiguredUserOnAPrivateServer)
{
    if (testsupport::fbServer().isEmpty())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    testsupport::ServidorPrivado srv;
    ASSERT_TRUE(srv.pronto()) << srv.erro().toStdString();
    QTemporaryDir dir;
    testsupport::openFolderToServer(dir);
    const QString caminho = dir.filePath(QStringLiteral("u.fdb"));
    {
        platform::db::ConnectionParams p = srv.parametros(caminho);
        Connection c(p);
        c.create();
    }
    TFDScripts s;
    s._paramsConfig.Server_Port_Database = srv.conexao(caminho);
    s._paramsConfig.User_Name = QStringLiteral("OPERADOR");
    s._paramsConfig.Password = QStringLiteral("op123");
    s._paramsConfig.Default_Password = srv.senha();
    s.setParamsConfig();
    EXPECT_FALSE(s.testCnx(false));
    ASSERT_TRUE(s.verifFD_addUsrDB());
    EXPECT_TRUE(s.testCnx(false));
    // Already there: nothing to add.
    EXPECT_TRUE(s.verifFD_addUsrDB());
}
