/*
 * Gives a test its own copy of a template database in a temporary folder, with connections to it
 * through the embedded engine or a configured server. exercise() and reference() start a new
 * folder, while the "Beside" variants share the folder of an existing object, which lasts until
 * its last owner is gone. The constructor checks the path, makes the folders and copies the
 * template. After holdOpen(), embedded calls to runSql(), select() and scalar() reuse the held
 * connection; otherwise they open one for the call. Setup problems are thrown as
 * std::runtime_error through fail().
 */
#include "TestDatabase.h"

#include "AmbienteTeste.h"

#include "platform/db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Folders need the execute bits as well, since without them another user cannot reach what is
// inside.
constexpr auto kOpenToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                            | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                            | QFile::ExeOther;
constexpr auto kFileOpenToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                | QFile::ReadOther | QFile::WriteOther;

[[noreturn]] void fail(const QString &message) { throw std::runtime_error(message.toStdString()); }

// MERAX_DB_REDUZIDAS=1: a whole test run on the reduced templates (tests/base-reduzida).
bool reduzidas = qEnvironmentVariable("MERAX_DB_REDUZIDAS") == QLatin1String("1");

// The flag is read at each call, so it affects databases created from then on, not existing
// copies. With it set, Kind::Exercise gives exercise-reduzida.fdb. The existence check comes
// before the copy so that the error can name the target to build.
QString templateFile(TestDatabase::Kind kind)
{
    const QString name
        = (kind == TestDatabase::Kind::Exercise ? QStringLiteral("exercise") : QStringLiteral("reference"))
          + (reduzidas ? QStringLiteral("-reduzida.fdb") : QStringLiteral(".fdb"));
    const QString file = TestDatabase::templateFolder() + QLatin1Char('/') + name;
    if (!QFileInfo::exists(file))
        fail(QStringLiteral("database template %1 is missing: build the target merax_db_templates").arg(file));
    return file;
}

// Every folder from the temporary folder down to the file is opened to the
// server's own user, so the same copy serves embedded and server tests.
void makePath(const QString &root, const QString &relativeDir)
{
    // Folders are made one level at a time so that each gets its permissions: ZOLV_8/ARQ2024 opens
    // ZOLV_8 first and then ZOLV_8/ARQ2024. An existing folder is accepted, and an empty path
    // makes none.
    QString dir = root;
    for (const QString &part : relativeDir.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        dir += QLatin1Char('/') + part;
        if (!QDir().mkpath(dir))
            fail(QStringLiteral("cannot create folder %1").arg(dir));
        QFile::setPermissions(dir, kOpenToAll);
    }
}

} // namespace

TestDatabase::TestDatabase(std::shared_ptr<QTemporaryDir> dir, Kind kind, const QString &relativePath)
    : m_dir(std::move(dir))
    , m_kind(kind)
{
    if (!m_dir->isValid())
        fail(QStringLiteral("cannot create a temporary folder"));
    // Cleaning first exposes paths that climb out indirectly: "a/../../b.fdb" becomes "../b.fdb"
    // and is refused below.
    QString relative = QDir::cleanPath(relativePath);
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1String("..")))
        fail(QStringLiteral("database path must stay inside the temporary folder: %1").arg(relativePath));
    m_path = m_dir->path() + QLatin1Char('/') + relative;
    // QFileInfo gives "." as the folder of a bare file name, which means there is nothing to
    // create under the root.
    makePath(m_dir->path(), QFileInfo(relative).path() == QLatin1String(".") ? QString() : QFileInfo(relative).path());
    // QFile::copy() does not overwrite, so an earlier file at the same path goes first. In a
    // shared folder, this replaces a sibling database created with the same relative path.
    QFile::remove(m_path);
    if (!QFile::copy(templateFile(kind), m_path))
        fail(QStringLiteral("cannot copy the database template to %1").arg(m_path));
    // The copy takes over the template's permissions, which need not let the server's user write.
    QFile::setPermissions(m_path, kFileOpenToAll);
}

static std::shared_ptr<QTemporaryDir> newFolder()
{
    auto dir = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/merax-db-XXXXXX"));
    // QTemporaryDir makes the folder private to its owner, which would shut out a server running
    // as another user. An invalid folder is returned as it is, for the constructor to reject.
    if (dir->isValid())
        QFile::setPermissions(dir->path(), kOpenToAll);
    return dir;
}

TestDatabase TestDatabase::exercise(const QString &relativePath)
{
    return TestDatabase(newFolder(), Kind::Exercise, relativePath);
}

TestDatabase TestDatabase::reference(const QString &relativePath)
{
    return TestDatabase(newFolder(), Kind::Reference, relativePath);
}

TestDatabase TestDatabase::exerciseBeside(const QString &relativePath) const
{
    return TestDatabase(m_dir, Kind::Exercise, relativePath);
}

TestDatabase TestDatabase::referenceBeside(const QString &relativePath) const
{
    return TestDatabase(m_dir, Kind::Reference, relativePath);
}

// The single argument fills both places: 2024 gives ZOLV_8/ARQ2024/ZOLV2024.FDB.
QString TestDatabase::exercisePath(int year) { return QStringLiteral("ZOLV_8/ARQ%1/ZOLV%1.FDB").arg(year); }

QString TestDatabase::referencePath() { return QStringLiteral("ZOLV_8/PRAXEL/TCE_PCASP.FDB"); }

QString TestDatabase::folder() const { return m_dir->path(); }

// Ends in a slash, unlike folder().
QString TestDatabase::installRoot() const { return m_dir->path() + QStringLiteral("/ZOLV_8/"); }

// The embedded engine takes the bare file path, the server "host:path". Asking for the server when
// none is configured throws instead of falling back to embedded.
QString TestDatabase::connectionString(Engine engine) const
{
    if (engine == Engine::Embedded)
        return m_path;
    if (!serverConfigured())
        fail(QStringLiteral("MERAX_FB_SERVER is not set"));
    return serverHost() + QLatin1Char(':') + m_path;
}

platform::db::ConnectionParams TestDatabase::params(Engine engine, const QString &user) const
{
    platform::db::ConnectionParams p;
    p.database = connectionString(engine);
    p.user = user;
    if (engine == Engine::Server)
        p.password = serverPassword();
    return p;
}

std::unique_ptr<platform::db::Connection> TestDatabase::connect(Engine engine, const QString &user) const
{
    return connectTo(connectionString(engine), engine, user);
}

// The common way in for connect() and holdOpen(); it takes a ready connection string, so it needs
// no TestDatabase object. The password is filled in for the server alone, as the embedded engine
// does not check one.
std::unique_ptr<platform::db::Connection> TestDatabase::connectTo(const QString &connection, Engine engine,
                                                                  const QString &user)
{
    platform::db::ConnectionParams p;
    p.database = connection;
    p.user = user;
    if (engine == Engine::Server)
        p.password = serverPassword();
    auto conn = std::make_unique<platform::db::Connection>(p);
    conn->open();
    return conn;
}

void TestDatabase::holdOpen()
{
    // A repeated call keeps the connection already held.
    if (!m_hold)
        m_hold = connectTo(m_path, Engine::Embedded);
}

void TestDatabase::releaseHold() { m_hold.reset(); }

void TestDatabase::setForcedWrites(bool on) const
{
    QProcess gfix;
    // Sync makes Firebird force each write to disk, while async leaves it to the system's cache.
    // gfix opens the file by its path, without the configured server.
    gfix.start(QStringLiteral(MERAX_GFIX), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-write"),
                                            on ? QStringLiteral("sync") : QStringLiteral("async"), m_path});
    if (!gfix.waitForFinished(60000) || gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        fail(QStringLiteral("gfix -write %1 %2 failed: %3")
                 .arg(on ? QStringLiteral("sync") : QStringLiteral("async"), m_path,
                      QString::fromLocal8Bit(gfix.readAllStandardError() + gfix.readAllStandardOutput())));
}

void TestDatabase::runSql(const QString &script, Engine engine) const
{
    if (m_hold && engine == Engine::Embedded) {
        m_hold->executeScript(script);
        // Needed on the held connection alone, because it outlives the script; the one opened
        // below is discarded after it.
        m_hold->clearStatementCache(); // the script may have changed what they were prepared on
        return;
    }
    connect(engine)->executeScript(script);
}

QList<QVariantList> TestDatabase::select(const QString &sql, Engine engine) const
{
    // Stays empty when the held connection serves the call. It is declared before the query, so
    // the query is destroyed before the connection it uses.
    std::unique_ptr<platform::db::Connection> own;
    if (!m_hold || engine != Engine::Embedded)
        own = connect(engine);
    platform::db::Connection *conn = own ? own.get() : m_hold.get();
    platform::db::Query query(*conn, sql);
    query.exec();
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.columnCount(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

QVariant TestDatabase::scalar(const QString &sql, Engine engine) const
{
    if (m_hold && engine == Engine::Embedded)
        return m_hold->selectValue(sql);
    return connect(engine)->selectValue(sql);
}

// A variable that is set but empty counts as no server.
bool TestDatabase::serverConfigured() { return !qEnvironmentVariableIsEmpty("MERAX_FB_SERVER"); }

QString TestDatabase::serverHost() { return qEnvironmentVariable("MERAX_FB_SERVER"); }

QString TestDatabase::serverPassword()
{
    // The default applies when the variable is unset; one set to an empty text gives an empty
    // password.
    return qEnvironmentVariable("MERAX_FB_PASSWORD", QStringLiteral("masterkey"));
}

QString TestDatabase::templateFolder()
{
    const QString env = qEnvironmentVariable("MERAX_DB_TEMPLATES");
    // An empty variable is treated like a missing one and leads to the default folder.
    return env.isEmpty() ? testsupport::pasta("db-modelos") : env;
}

QString TestDatabase::scriptFolder() { return testsupport::pasta("db-fonte"); }

TestDatabase::Reduzidas::Reduzidas()
    : m_anterior(reduzidas)
{
    reduzidas = true;
}

TestDatabase::Reduzidas::~Reduzidas() { reduzidas = m_anterior; }

bool TestDatabase::usaReduzidas() { return reduzidas; }
