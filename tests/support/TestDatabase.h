#pragma once
// Throw-away copies of the suite's databases for tests.
//
// The templates are built once by the build (target merax_db_templates) from the
// scripts in db/; a test gets a plain file copy, in a temporary folder that is
// removed when the last TestDatabase sharing it goes away. The embedded engine
// locks a file to one process, so every test takes its own copy.
//
//   auto db = TestDatabase::exercise();                    // <tmp>/ZOLV.FDB
//   auto ex = TestDatabase::exercise(TestDatabase::exercisePath(2024));
//   auto ref = ex.referenceBeside(TestDatabase::referencePath());
//   // ex.installRoot() + "ARQ2024/ZOLV2024.FDB", ex.installRoot() + "PRAXEL/TCE_PCASP.FDB"
//   ex.runSql("INSERT INTO VERSAO (NROSCRIPT) VALUES (22182);");
//   auto conn = ex.connect();                               // platform::db::Connection
#include "platform/db/Connection.h"
#include "platform/db/ConnectionParams.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QTemporaryDir;

class TestDatabase
{
public:
    enum class Kind { Exercise, Reference };
    enum class Engine { Embedded, Server };

    // A fresh copy of a template at relativePath inside a new temporary folder
    // (parent folders are created).
    static TestDatabase exercise(const QString &relativePath = QStringLiteral("ZOLV.FDB"));
    static TestDatabase reference(const QString &relativePath = QStringLiteral("TCE_PCASP.FDB"));

    // A further fresh copy in the same temporary folder, e.g. the reference
    // database beside an exercise one, or the next exercise.
    TestDatabase exerciseBeside(const QString &relativePath) const;
    TestDatabase referenceBeside(const QString &relativePath) const;

    // The suite's local layout inside the temporary folder:
    // "ZOLV_8/ARQ<year>/ZOLV<year>.FDB" and "ZOLV_8/PRAXEL/TCE_PCASP.FDB".
    static QString exercisePath(int year);
    static QString referencePath();

    QString path() const { return m_path; }
    QString folder() const; // the temporary folder, without a trailing "/"
    QString installRoot() const; // folder() + "/ZOLV_8/", the Caminho_Base_Dados of the layout
    Kind kind() const { return m_kind; }

    // Connection string for the engine: the bare path (embedded) or
    // "<MERAX_FB_SERVER>:<path>" (server). The folder and file are open to the
    // server's own user.
    QString connectionString(Engine engine = Engine::Embedded) const;

    // Connection settings for this copy, as user `user` (the owner SYSDBA unless told;
    // the server's password for Engine::Server).
    platform::db::ConnectionParams params(Engine engine = Engine::Embedded,
                                          const QString &user = QStringLiteral("SYSDBA")) const;
    // An open connection to this copy; close it before the copy goes away.
    std::unique_ptr<platform::db::Connection> connect(Engine engine = Engine::Embedded,
                                                      const QString &user = QStringLiteral("SYSDBA")) const;
    // The same for any database file or connection string (e.g. a built demo).
    static std::unique_ptr<platform::db::Connection> connectTo(const QString &connection,
                                                               Engine engine = Engine::Embedded,
                                                               const QString &user = QStringLiteral("SYSDBA"));

    // Keeps one embedded attachment open for as long as this copy (or a copy of this
    // object) lives, so the engine keeps the database and its metadata open between the
    // test's own short connections instead of opening and closing the file for each one.
    // runSql, select and scalar then go through that attachment (each statement still in
    // a transaction of its own). In-process only: while held, no other process (the server,
    // a program the test starts) can open the file; releaseHold() lets go.
    void holdOpen();
    void releaseHold();

    // Forced writes (every commit waits for the disk) are off in the templates; a test
    // about what survives a crash turns them on for its copy. Only while nothing is attached.
    void setForcedWrites(bool on) const;

    // Runs a script on its own connection: statements separated by ';' (SET TERM
    // changes the terminator), each committed. Throws platform::db::DbError.
    void runSql(const QString &script, Engine engine = Engine::Embedded) const;
    // The rows of a SELECT, and the first field of its first row (null when no row).
    QList<QVariantList> select(const QString &sql, Engine engine = Engine::Embedded) const;
    QVariant scalar(const QString &sql, Engine engine = Engine::Embedded) const;

    // Whether the server tests may run (MERAX_FB_SERVER set), its host and password.
    static bool serverConfigured();
    static QString serverHost();
    static QString serverPassword();

    // Folder holding exercise.fdb and reference.fdb (MERAX_DB_TEMPLATES, else the build's).
    static QString templateFolder();

    // While one lives, every copy comes from the reduced templates (exercise-reduzida.fdb,
    // reference-reduzida.fdb: without the objects db/objetos-proprios marks "substituto"),
    // so the fixtures of any test make the databases the suite itself would hold.
    class Reduzidas
    {
    public:
        Reduzidas();
        ~Reduzidas();
        Reduzidas(const Reduzidas &) = delete;
        Reduzidas &operator=(const Reduzidas &) = delete;

    private:
        bool m_anterior;
    };
    static bool usaReduzidas();
    // Folder of the DDL scripts and the demo builder (the source tree's db/).
    static QString scriptFolder();

private:
    TestDatabase(std::shared_ptr<QTemporaryDir> dir, Kind kind, const QString &relativePath);

    std::shared_ptr<QTemporaryDir> m_dir;
    Kind m_kind;
    QString m_path;
    std::shared_ptr<platform::db::Connection> m_hold;
};
