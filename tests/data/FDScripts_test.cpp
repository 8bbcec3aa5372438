// The database-script runner: scripts on an embedded database; versions, attachments and
// the server's services on the server of 127.0.0.1; adding a user on a private server.
#include "data/FDScripts.h"

#include "FbServer.h"
#include "ServidorPrivado.h"
#include "TestDatabase.h"
#include "session/LogDB.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using platform::db::Connection;

namespace {

// The table name is pasted into the statement, so it must be a plain name such as the literal "T"
// used here. The connection must already be open.
int conta(Connection &c, const QString &tabela)
{
    return c.selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

// An embedded database with table T (A INTEGER NOT NULL).
struct Embutido
{
    // Members are destroyed in reverse order, so the runner goes first and the folder holding the
    // database file goes last.
    QTemporaryDir dir;
    platform::db::ConnectionParams p;
    TFDScripts s;
    // The database is created and the creating connection closed before the runner is configured,
    // so a test starts with table T empty and the runner not yet asked to do anything.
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
        // The fields filled above are split into server, port and database by this call, so it
        // comes after the assignments.
        s.setParamsConfig();
    }
    // Counts through a connection of its own, not the runner's, so the answer holds committed rows
    // and misses work the runner left pending.
    int linhas()
    {
        Connection c(p);
        c.open();
        return conta(c, QStringLiteral("T"));
    }
};

// Command 3 breaks the NOT NULL rule while command 4 is valid. The row count thus tells the two
// modes apart: 0 when the whole script is undone, 3 (values 1, 2 and 4) when the runner carries on
// after the failure.
const QString scriptComFalha = QStringLiteral("INSERT INTO T VALUES (1);\n"
                                              "INSERT INTO T VALUES (2);\n"
                                              "INSERT INTO T VALUES (NULL);\n"
                                              "INSERT INTO T VALUES (4);\n");

} // namespace

// Checks how one connection text is split. A drive letter's colon must not be taken for the one
// after a server: "C:\dados\base.fdb" is all path, while "srv:C:\dados\base.fdb" is server "srv"
// plus that path.
TEST(FDScripts, ParsesServerPortAndDatabase)
{
    struct Caso
    {
        const char *texto, *servidor, *porta, *banco;
    };
    const Caso casos[] = {
        {"srv/3051:/dados/base.fdb", "srv", "3051", "/dados/base.fdb"},
        {"C:\\dados\\base.fdb", "localhost", "3050", "C:\\dados\\base.fdb"},
        {"srv/3050:C:\\dados\\base.fdb", "srv", "3050", "C:\\dados\\base.fdb"},
        {"/dados/base.fdb", "localhost", "3050", "/dados/base.fdb"},
        // server:database without a port keeps the port it had
        {"srv:/dados/base.fdb", "srv", "3050", "/dados/base.fdb"},
        {"srv:C:\\dados\\base.fdb", "srv", "3050", "C:\\dados\\base.fdb"},
    };
    for (const Caso &c : casos) {
        // Each case needs a fresh runner. A text without a port keeps the earlier one, so with a
        // shared runner the 3051 of the first case could reach a later case that expects 3050.
        TFDScripts s;
        s._paramsConfig.Server_Port_Database = QString::fromLatin1(c.texto);
        s.setParamsConfig();
        EXPECT_EQ(s.pServer(), QString::fromLatin1(c.servidor)) << c.texto;
        EXPECT_EQ(s.pPort(), QString::fromLatin1(c.porta)) << c.texto;
        EXPECT_EQ(s.pDatabase(), QString::fromLatin1(c.banco)) << c.texto;
    }
}

// The argument selects how a failed connection is reported: false gives a plain false answer, true
// raises DbError. Both are tried on the same missing file.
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

// With the third argument true the script is one unit of work. The error text joins the script
// number passed in (7) with the position of the failing command counted from 1 (3), and quotes
// that command.
TEST(FDScripts, ScriptInTransactionRollsBackTogetherAndNamesTheFailure)
{
    Embutido e;
    EXPECT_FALSE(e.s.execScripts(scriptComFalha, 7, true));
    // Commands 1 and 2 had succeeded before the failure, so zero rows shows they were undone too.
    EXPECT_EQ(e.linhas(), 0);
    EXPECT_TRUE(e.s.pErrorScriptExec.startsWith(QStringLiteral("Erro script 7: comando 3")))
        << e.s.pErrorScriptExec.toStdString();
    EXPECT_TRUE(e.s.pErrorScriptExec.contains(QStringLiteral("INSERT INTO T VALUES (NULL)")));

    // The same runner is used again after a failure, with a script that has its own COMMIT. That
    // statement is accepted inside the transaction and both rows stay.
    EXPECT_TRUE(
        e.s.execScripts(QStringLiteral("INSERT INTO T VALUES (1); INSERT INTO T VALUES (2); COMMIT;"), 8, true));
    // A successful run clears the error left by script 7, so callers can read an empty text as
    // "the last run was fine".
    EXPECT_TRUE(e.s.pErrorScriptExec.isEmpty());
    EXPECT_EQ(e.linhas(), 2);
}

// With the third argument false a failing command does not stop the ones after it, yet the answer
// is still false and the error still names command 3.
TEST(FDScripts, ScriptWithoutTransactionRunsTheRestAndAnswersFalse)
{
    Embutido e;
    EXPECT_FALSE(e.s.execScripts(scriptComFalha, 3, false));
    // Rows 1, 2 and 4 are there; the refused NULL is the one missing.
    EXPECT_EQ(e.linhas(), 3);
    EXPECT_TRUE(e.s.pErrorScriptExec.startsWith(QStringLiteral("Erro script 3: comando 3")))
        << e.s.pErrorScriptExec.toStdString();
    // A script of blanks has no command to run and counts as success.
    EXPECT_TRUE(e.s.execScripts(QStringLiteral("   "), 4, false));
}

TEST(FDScripts, ExecDiretoReportsItsErrorAndMasksThePassword)
{
    Embutido e;
    EXPECT_TRUE(e.s.ExecDireto(QStringLiteral("INSERT INTO T VALUES (5)")));
    // The table does not exist, so the statement fails, and its text carries the password as a
    // value. An error that quoted it unmasked would show the password.
    EXPECT_FALSE(e.s.ExecDireto(QStringLiteral("INSERT INTO NAO_EXISTE VALUES ('masterkey')")));
    // Without this check an empty error would pass the next one for the wrong reason.
    EXPECT_FALSE(e.s.pErrorScriptExec.isEmpty());
    EXPECT_FALSE(e.s.pErrorScriptExec.contains(QStringLiteral("masterkey")));
    EXPECT_FALSE(e.s.execScripts(QStringLiteral("UPDATE NAO_EXISTE SET X = 'masterkey';"), 1, false));
    EXPECT_FALSE(e.s.pErrorScriptExec.contains(QStringLiteral("masterkey")));
    // The asterisks show that the command is still quoted with the password replaced, rather than
    // left out of the message.
    EXPECT_TRUE(e.s.pErrorScriptExec.contains(QStringLiteral("*****")));
}

// getVrsDB returns the description and also fills _getParams, so it must run before those fields
// are read. Here structure version 12.0 becomes "FireBird 3.0" and "FB30".
TEST(FDScripts, OdsVersionOfAnEmbeddedDatabase)
{
    Embutido e;
    EXPECT_EQ(e.s.getVrsDB(), QStringLiteral("FireBird 3.0"));
    EXPECT_EQ(e.s._getParams.GetODS, QStringLiteral("12.0"));
    EXPECT_EQ(e.s._getParams.GetSiglaODS, QStringLiteral("FB30"));
    EXPECT_EQ(e.s._getParams.GetDescPageSize, QStringLiteral("Pag. 8192"));
}

TEST(FDScripts, OdsDescriptionsByVersion)
{
    struct Caso
    {
        const char *ods, *desc, *sigla;
    };
    // The last row is a version with no name of its own: the number itself then serves as the
    // short form and is placed in the description, so 14.0 gives "FireBird OSD 14.0" and "14.0".
    const Caso casos[] = {
        {"10.0", "FireBird 1.0", "FB10"}, {"10.1", "FireBird 1.5", "FB15"}, {"11.0", "FireBird 2.0", "FB20"},
        {"11.1", "FireBird 2.1", "FB21"}, {"11.2", "FireBird 2.5", "FB25"}, {"12.0", "FireBird 3.0", "FB30"},
        {"13.0", "FireBird 4.0", "FB40"}, {"13.1", "FireBird 5.0", "FB50"}, {"14.0", "FireBird OSD 14.0", "14.0"},
    };
    for (const Caso &c : casos) {
        TGetParams g;
        TFDScripts::preencheODS(g, QString::fromLatin1(c.ods), QStringLiteral("16384"));
        EXPECT_EQ(g.GetDescODS, QString::fromLatin1(c.desc)) << c.ods;
        EXPECT_EQ(g.GetSiglaODS, QString::fromLatin1(c.sigla)) << c.ods;
        EXPECT_EQ(g.GetDescPageSize, QStringLiteral("Pag. 16384"));
    }
    // With no page size the description stays empty instead of becoming a bare "Pag. ".
    TGetParams semPagina;
    TFDScripts::preencheODS(semPagina, QStringLiteral("12.0"), QString());
    EXPECT_TRUE(semPagina.GetDescPageSize.isEmpty());
}

// The administrator and the executor's name are installation settings: the executor
// keeps its usual name unless told, the administrator's password has none built in.
TEST(FDScripts, AdministratorAndExecutorComeFromTheSettings)
{
    QTemporaryDir pasta;
    {
        // The folder has no settings file yet, so this runner shows the defaults. Its block ends
        // before the file is written.
        TFDScripts s(pasta.path() + QStringLiteral("/"));
        EXPECT_EQ(s.pExecutorScripts, QStringLiteral("ZOLV8.EXE"));
        EXPECT_EQ(s._paramsConfig.Default_User_Name, QStringLiteral("SYSDBA"));
        EXPECT_TRUE(s._paramsConfig.Default_Password.isEmpty());
    }
    QFile ini(pasta.filePath(QStringLiteral("merax-instalacao.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[INSTALACAO]\r\nExecutorScripts=EXECUTOR.EXE\r\nAdministradorBanco=ADMIN\r\n"
              "SenhaAdministrador=segredo\r\n");
    // Closing flushes the text to disk, so the next runner finds the complete file.
    ini.close();
    // The settings are picked up without a call to setParamsConfig, so the constructor's folder is
    // enough.
    TFDScripts s(pasta.path() + QStringLiteral("/"));
    EXPECT_EQ(s.pExecutorScripts, QStringLiteral("EXECUTOR.EXE"));
    EXPECT_EQ(s._paramsConfig.Default_User_Name, QStringLiteral("ADMIN"));
    EXPECT_EQ(s._paramsConfig.Default_Password, QStringLiteral("segredo"));
    // The administrator's password is masked as well, not just the password of the configured
    // user.
    EXPECT_EQ(s.mascara(QStringLiteral("senha segredo")), QStringLiteral("senha *****"));
}

// A script run under a system user starts an audit session on the runner's connection:
// the database's own audit of CADCLI then names that user; with logging off it writes
// nothing, and a failing session start never stops the script.
TEST(FDScripts, ScriptUnderASystemUserIsAuditedByTheDatabase)
{
    TestDatabase db = TestDatabase::exercise();
    // Ordering by the key puts the oldest record first, so index 0 belongs to the INSERT and index
    // 1 to the last UPDATE.
    const auto linhas
        = [&db] { return db.select(QStringLiteral("SELECT USUARIO, ACAO, TABELA FROM LOG_DB ORDER BY PK_LOG_DB")); };
    {
        // The second constructor argument is the function that starts the audit session; the
        // runner calls it with its own connection, because the database's audit looks at the
        // session of the connection that makes the change.
        TFDScripts s(QString(), iniciaSessaoAuditoria);
        s._paramsConfig.Server_Port_Database = db.path();
        s._paramsConfig.User_Name = QStringLiteral("SYSDBA");
        s.setParamsConfig();
        // The arguments after the script are its number, the transaction choice, the logging
        // choice and the system user. The blanks around the name are deliberate: the audit record
        // must hold "OPERADOR" without them.
        ASSERT_TRUE(s.execScripts(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST) VALUES (1, 1, 'MG');"), 5,
                                  true, true, QStringLiteral(" OPERADOR ")))
            << s.pErrorScriptExec.toStdString();
        s.closeCnx();
    }
    auto r = linhas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0).at(0).toString(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(r.at(0).at(1).toString(), QStringLiteral("INCLUIU"));
    EXPECT_EQ(r.at(0).at(2).toString(), QStringLiteral("CADCLI"));
    {
        TFDScripts s(QString(), iniciaSessaoAuditoria);
        s._paramsConfig.Server_Port_Database = db.path();
        s._paramsConfig.User_Name = QStringLiteral("SYSDBA");
        s.setParamsConfig();
        // Here logging is false, so this UPDATE must leave the log at one record even though a
        // user is given.
        ASSERT_TRUE(
            s.execScripts(QStringLiteral("UPDATE CADCLI SET EST = 'SP';"), 6, true, false, QStringLiteral("OPERADOR")));
        s.closeCnx();
    }
    EXPECT_EQ(linhas().size(), 1);
    {
        // This session starter always throws. The script must still succeed and the failure must
        // not appear in pErrorScriptExec.
        TFDScripts s(QString(), [](Connection &, const QString &, bool) {
            throw platform::db::DbError(QStringLiteral("sem auditoria"));
        });
        s._paramsConfig.Server_Port_Database = db.path();
        s._paramsConfig.User_Name = QStringLiteral("SYSDBA");
        s.setParamsConfig();
        EXPECT_TRUE(
            s.execScripts(QStringLiteral("UPDATE CADCLI SET EST = 'GO';"), 7, true, true, QStringLiteral("OPERADOR")));
        EXPECT_TRUE(s.pErrorScriptExec.isEmpty());
        s.closeCnx();
    }
    r = linhas();
    // Three scripts ran but two records exist: the INSERT and the UPDATE to 'GO'. The UPDATE to
    // 'SP' ran with logging off.
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r.at(1).at(0).isNull()); // no session user
    EXPECT_EQ(r.at(1).at(1).toString(), QStringLiteral("ALTEROU"));
}

namespace {

// A database on the server of 127.0.0.1 with table T holding `n` rows.
struct NoServidor
{
    // Declared before the runner so that it is destroyed after it, and the folder outlives the
    // runner using the database in it.
    QTemporaryDir dir;
    QString caminho;
    TFDScripts s;
    explicit NoServidor(int n = 25)
    {
        // The server process creates and writes the database file, not the test, so the folder is
        // opened to it before create().
        testsupport::openFolderToServer(dir);
        caminho = dir.filePath(QStringLiteral("srv.fdb"));
        Connection c(params(caminho));
        c.create();
        c.executeImmediate(QStringLiteral("CREATE TABLE T (A INTEGER NOT NULL)"));
        // The values run from 0 to n - 1. The restore test relies on this: with 25 rows, "A < 5"
        // matches exactly five.
        for (int i = 0; i < n; ++i)
            c.executeImmediate(QStringLiteral("INSERT INTO T VALUES (%1)").arg(i));
        c.close();
        configura(s, caminho);
    }
    // Builds the "server/port:file" form that setParamsConfig splits, so the runner and the direct
    // connections reach the same file by the same text.
    static QString texto(const QString &arquivo)
    {
        return testsupport::fbServerComPorta() + QLatin1Char(':') + arquivo;
    }
    static platform::db::ConnectionParams params(const QString &arquivo)
    {
        platform::db::ConnectionParams p;
        p.database = texto(arquivo);
        p.password = testsupport::fbPassword();
        return p;
    }
    // Static, so a test can aim another runner at a different file on the same server, including
    // one that does not exist yet. Default_Password is set besides Password because some server
    // operations sign in with it.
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
    // The check stands before NoServidor, whose constructor already needs the server.
    if (testsupport::fbServer().isEmpty())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    NoServidor n(0);
    // The server's version and the database's are separate questions: getVrsFD fills the FD fields
    // and getVrsDB the ODS ones, so each call precedes the checks on its fields.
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
    // The changed password is handed over again with this call before the connection is tried.
    n.s.setParamsConfig();
    try {
        // True is passed so that the failure arrives as an exception whose message can be
        // inspected.
        n.s.testCnx(true);
        FAIL() << "connected with a wrong password";
    } catch (const platform::db::DbError &e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("Senha-Errada-42")));
    }
    EXPECT_THROW(n.s.getVrsFD(), platform::db::DbError);
}

// Another program attached from this machine is listed; this program's own second
// attachment is not, nor one of the suite's script executor (named by the setting).
TEST(FDScriptsServidor, ListsASecondAttachment)
{
    if (testsupport::fbServer().isEmpty())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    NoServidor n(0);
    EXPECT_TRUE(n.s.getListaProcessosConectados().isEmpty());
    // This attachment comes from the test's own process, so the list must stay empty although the
    // runner did not open it.
    Connection outra(NoServidor::params(n.caminho));
    outra.open();
    EXPECT_TRUE(n.s.getListaProcessosConectados().isEmpty()) << n.s.getListaProcessosConectados().toStdString();

    const QString isql = qEnvironmentVariable("ISQL_FB", QStringLiteral("isql-fb"));
    QProcess programa;
    // No command is sent and the input stays open, so isql remains attached to the database while
    // the list is read.
    programa.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                          QStringLiteral("-password"), testsupport::fbPassword(), NoServidor::texto(n.caminho)});
    ASSERT_TRUE(programa.waitForStarted()) << isql.toStdString();
    QString lista;
    // A started process is not yet an attached one. The list is read about every 50 ms until it
    // has an entry, for up to 20 seconds.
    for (QDeadlineTimer prazo(20000); !prazo.hasExpired() && lista.isEmpty(); QThread::msleep(50))
        lista = n.s.getListaProcessosConectados();
    EXPECT_TRUE(lista.startsWith(QStringLiteral("127.0.0.1 "))) << lista.toStdString();
    EXPECT_TRUE(lista.contains(QFileInfo(isql).fileName())) << lista.toStdString();
    // Each entry ends in a carriage return, so a single one means exactly one program was listed.
    EXPECT_TRUE(lista.endsWith(u'\r'));
    EXPECT_EQ(lista.count(u'\r'), 1);

    // isql is still attached at this point; it leaves the list because its file name now matches
    // the executor's.
    n.s.pExecutorScripts = QFileInfo(isql).fileName();
    EXPECT_TRUE(n.s.getListaProcessosConectados().isEmpty());
    // Closing its input makes isql end, and the wait lets it detach before the database's folder
    // is removed.
    programa.closeWriteChannel();
    programa.waitForFinished();
}

TEST(FDScriptsServidor, InstallationFolderOfTheServer)
{
    if (testsupport::fbServer().isEmpty())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    NoServidor n(0);
    const QString pasta = n.s.getCaminhoFD();
    EXPECT_FALSE(pasta.trimmed().isEmpty());
    // The folder is looked up on the local disk, which works because the server runs on this same
    // machine.
    EXPECT_TRUE(QFileInfo(pasta).isDir()) << pasta.toStdString();
    // Password is still right, so the failure shows that this call signs in with Default_Password.
    // The new value counts at once, without setParamsConfig.
    n.s._paramsConfig.Default_Password = QStringLiteral("Errada-77");
    try {
        n.s.getCaminhoFD();
        ADD_FAILURE() << "read with a wrong password";
    } catch (const platform::db::DbError &e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("Errada-77")));
    }
}

TEST(FDScriptsServidor, ValidationAndSweep)
{
    if (testsupport::fbServer().isEmpty())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    NoServidor n;
    QStringList linhas;
    // Validation and sweep share pErrorValidateExec, which is empty after success. The output list
    // is optional: the failing sweep below passes a null pointer.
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
    // No temporary file may be left beside the finished copy.
    EXPECT_FALSE(QFileInfo::exists(fbk + QStringLiteral(".tmp")));
    // An empty list would make the loop below pass without checking a single line.
    EXPECT_FALSE(linhas.isEmpty());
    for (const QString &l : linhas)
        EXPECT_FALSE(l.contains(QStringLiteral("SYSDBA"))) << l.toStdString();
    // A file name made of blanks is refused.
    EXPECT_FALSE(n.s.execBackup(QStringLiteral("  "), false, nullptr));

    const QString novo = n.dir.filePath(QStringLiteral("restaurado.fdb"));
    TFDScripts r;
    // The runner's configured database is the target of a restore, so this one points at a file
    // that does not exist yet.
    NoServidor::configura(r, novo);
    r._paramsConfig.PageSize = QString();
    // configura had already applied the settings, so they are applied again after PageSize is
    // emptied. The restore must work with no page size given.
    r.setParamsConfig();
    ASSERT_TRUE(r.execRestore(fbk, false, nullptr)) << r.pErrorRestoreExec.toStdString();
    {
        Connection c(NoServidor::params(novo));
        c.open();
        EXPECT_EQ(conta(c, QStringLiteral("T")), 25);
        // Removes values 0 to 4, leaving 20 rows. From here the count tells whether a restore
        // touched the file: 20 means untouched, 25 means replaced.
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
    // The fourth argument allows replacing an existing database, and the five deleted rows come
    // back from the copy.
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
    // This file serves twice: as the older copy that a failed backup must not destroy, and as
    // invalid input for the restore.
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
    // The same bytes as before show that the failed backup did not overwrite or truncate the
    // existing file.
    EXPECT_EQ(f.readAll(), QByteArray("isto nao e uma copia de seguranca"));

    const QString alvo = n.dir.filePath(QStringLiteral("alvo.fdb"));
    TFDScripts r;
    NoServidor::configura(r, alvo);
    EXPECT_FALSE(r.execRestore(fbk, false, nullptr));
    EXPECT_FALSE(r.pErrorRestoreExec.isEmpty());
    // The target did not exist beforehand, so a half-made database must not remain after the
    // failure.
    EXPECT_FALSE(QFileInfo::exists(alvo));
}

TEST(FDScriptsServidor, AddsTheConfiguredUserOnAPrivateServer)
{
    if (testsupport::fbServer().isEmpty())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    // Adding a user changes the server's own user list, so this test has a server to itself.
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
    // This user does not exist on the new server yet. The administrator's password given below is
    // what allows it to be created.
    s._paramsConfig.User_Name = QStringLiteral("OPERADOR");
    s._paramsConfig.Password = QStringLiteral("op123");
    s._paramsConfig.Default_Password = srv.senha();
    s.setParamsConfig();
    // Failing first shows that the later success comes from the added user and not from one
    // already present.
    EXPECT_FALSE(s.testCnx(false));
    ASSERT_TRUE(s.verifFD_addUsrDB());
    // The same runner can now connect as the new user, with no further call to setParamsConfig.
    EXPECT_TRUE(s.testCnx(false));
    // Already there: nothing to add.
    EXPECT_TRUE(s.verifFD_addUsrDB());
}
