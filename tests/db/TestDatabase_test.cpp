// The throw-away databases the other tests stand on.
#include "TestDatabase.h"

#include "platform/db/DbError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

// Exercises the temporary database copies by running SQL on them and reading the result back, or
// by looking at their files on disk. A copy is a handle on a file in a temporary folder; copies
// made beside it share that folder, which goes away once no handle is left. Tests therefore take
// their own copy and nest scopes where a handle's end matters. The server test runs only where a
// server is configured; the last two tests cover forced writes and holding a copy open.
TEST(TestDatabase, EachCopyIsFreshAndGoneAfterwards)
{
    // Declared outside the block so that the path can still be checked after both handles are
    // destroyed.
    QString folder;
    {
        const auto first = TestDatabase::exercise();
        folder = first.folder();
        EXPECT_TRUE(QFileInfo(first.path()).isFile());
        first.runSql(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (22182);"));
        EXPECT_EQ(first.scalar(QStringLiteral("SELECT NROSCRIPT FROM VERSAO")).toInt(), 22182);

        // Made while the first copy still exists and holds a row: the zero count shows the insert
        // reached neither this file nor the template it came from.
        const auto second = TestDatabase::exercise();
        EXPECT_NE(second.folder(), folder);
        EXPECT_EQ(second.scalar(QStringLiteral("SELECT COUNT(*) FROM VERSAO")).toInt(), 0);
    }
    EXPECT_FALSE(QDir(folder).exists());
}

TEST(TestDatabase, LaysOutTheSuitesFolders)
{
    const auto current = TestDatabase::exercise(TestDatabase::exercisePath(2024));
    const auto next = current.exerciseBeside(TestDatabase::exercisePath(2025));
    const auto reference = current.referenceBeside(TestDatabase::referencePath());

    EXPECT_EQ(current.path(), current.installRoot() + QStringLiteral("ARQ2024/ZOLV2024.FDB"));
    EXPECT_EQ(next.path(), current.installRoot() + QStringLiteral("ARQ2025/ZOLV2025.FDB"));
    EXPECT_EQ(reference.path(), current.installRoot() + QStringLiteral("PRAXEL/TCE_PCASP.FDB"));
    EXPECT_EQ(reference.kind(), TestDatabase::Kind::Reference);
    for (const auto *db : {&current, &next, &reference})
        EXPECT_TRUE(QFileInfo(db->path()).isFile()) << db->path().toStdString();
    // The count also proves that the reference template has this table, since the query would
    // raise without it.
    EXPECT_EQ(reference.scalar(QStringLiteral("SELECT COUNT(*) FROM ESTADOS_PCASP")).toInt(), 0);

    // The folder lives as long as any copy in it.
    const QString folder = current.folder();
    {
        // Destroying a duplicate handle must not remove the folder while the other handles still
        // use it.
        const auto keep = reference;
        (void)keep;
    }
    EXPECT_TRUE(QDir(folder).exists());

    // A relative path that climbs out of the temporary folder must be refused.
    EXPECT_THROW(TestDatabase::exercise(QStringLiteral("../fora.fdb")), std::runtime_error);
}

TEST(TestDatabase, AccentedTextRoundTripsInWin1252)
{
    const auto db = TestDatabase::exercise();
    // The en dash exists in WIN1252 but not in Latin-1, so this text tells the two apart. In UTF-8
    // the accented letters would take two bytes and the dash three, making the octet count below
    // exceed the name's size.
    const QString name = QStringLiteral("Prefeitura Municipal de São João d'Aliança – Educação Básica");
    QString quoted = name;
    // The name goes inside an SQL literal, so its apostrophe is doubled: d'Aliança is sent as
    // d''Aliança and must read back with one.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    db.runSql(QStringLiteral("INSERT INTO CADCLI (CLNT1) VALUES ('%1');").arg(quoted));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CLNT1 FROM CADCLI")).toString(), name);
    // Stored as one byte per character: the column's character set is WIN1252.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT OCTET_LENGTH(CLNT1) FROM CADCLI")).toInt(), name.size());
}

TEST(TestDatabase, AFailingScriptRaisesWithTheServersText)
{
    const auto db = TestDatabase::exercise();
    try {
        db.runSql(QStringLiteral("INSERT INTO TABELA_QUE_NAO_EXISTE (A) VALUES (1);"));
        // Reached only when the script raises nothing.
        FAIL() << "no error";
    } catch (const platform::db::DbError &e) {
        EXPECT_NE(std::string(e.what()).find("TABELA_QUE_NAO_EXISTE"), std::string::npos) << e.what();
    }
}

TEST(TestDatabase, ServesTheSameCopyOverTheServer)
{
    if (!TestDatabase::serverConfigured())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    const auto db = TestDatabase::exercise(TestDatabase::exercisePath(2024));
    EXPECT_EQ(db.connectionString(TestDatabase::Engine::Server),
              QString(TestDatabase::serverHost() + QStringLiteral(":") + db.path()));
    db.runSql(QStringLiteral("INSERT INTO TABDB (PK_TABDB, DB) VALUES (-1, 2);"
                             "EXECUTE PROCEDURE SET_CONTEXTO('_DB', '2');"),
              TestDatabase::Engine::Server);
    // The row went in with key -1 and is expected back with key 1, so the stored key is not the
    // one the insert gave.
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT PK_TABDB FROM TABDB WHERE DB = 2"), TestDatabase::Engine::Server).toInt(), 1);
    // Looks only at the connection running the query. An embedded attachment has no remote
    // protocol, so this value proves the statement travelled over the network; a host reached by
    // IPv6 would not match.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TRIM(MON$REMOTE_PROTOCOL) FROM MON$ATTACHMENTS "
                                       "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
                        TestDatabase::Engine::Server)
                  .toString(),
              QStringLiteral("TCPv4"));
}

// The templates have forced writes off; a test about crashes turns them on for its copy only.
TEST(TestDatabase, CopiesWriteWithoutForcedWritesUnlessTurnedOn)
{
    const auto db = TestDatabase::exercise();
    const QString sql = QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE");
    EXPECT_EQ(db.scalar(sql).toInt(), 0);
    db.setForcedWrites(true);
    EXPECT_EQ(db.scalar(sql).toInt(), 1);
    // A new copy still reads 0 while the first has forced writes on, so the switch changed that
    // one file and not the template.
    EXPECT_EQ(TestDatabase::exercise().scalar(sql).toInt(), 0);
    db.setForcedWrites(false);
    EXPECT_EQ(db.scalar(sql).toInt(), 0);
}

// Held open, the copy's own statements go through the one attachment and other connections
// of the process see what they committed; released, the file is free for another process.
TEST(TestDatabase, HeldOpenServesItsStatementsThroughOneAttachment)
{
    auto db = TestDatabase::exercise();
    db.holdOpen();
    // The flag filter leaves out the engine's own system attachments.
    const QString ligacoes = QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0");
    // The one attachment counted is the held one, which also runs this query.
    EXPECT_EQ(db.scalar(ligacoes).toInt(), 1);
    db.runSql(QStringLiteral("INSERT INTO TABDB (PK_TABDB, DB) VALUES (-1, 7);"));
    {
        // A separate attachment sees only committed rows, so finding the 7 shows that the insert
        // was committed although the copy stays open. While it lives the count is 2; leaving the
        // block closes it.
        auto outra = db.connect();
        EXPECT_EQ(outra->selectValue(QStringLiteral("SELECT COUNT(*) FROM TABDB WHERE DB = 7")).toInt(), 1);
        EXPECT_EQ(db.scalar(ligacoes).toInt(), 2);
    }
    EXPECT_EQ(db.select(QStringLiteral("SELECT DB FROM TABDB WHERE DB = 7")), (QList<QVariantList>{{7}}));
    // Another process can only open the file once it is let go.
    EXPECT_THROW(db.setForcedWrites(true), std::runtime_error);
    // Must come before the next call, which is the same one that has just thrown.
    db.releaseHold();
    db.setForcedWrites(true);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1);
}
