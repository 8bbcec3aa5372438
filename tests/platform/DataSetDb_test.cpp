// DataSet over real embedded Firebird databases: open from a query, edit, cached updates
// written in one transaction, all or nothing.
#include "platform/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "FbServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace platform;

namespace {

// The trigger replaces an empty or negative PK_ITEM with the next generator value, which lets a
// dataset post temporary keys. SET TERM is needed because the trigger's body contains semicolons,
// which would otherwise end the statement early. ITEM gives the tests a unique code and NOT NULL
// columns to violate, GRUPO a text key without a DB column, and SEMCHAVE has no primary key at
// all.
const char *kSchema = R"SQL(
CREATE TABLE ITEM (
  PK_ITEM INTEGER NOT NULL PRIMARY KEY,
  DB INTEGER NOT NULL,
  NOME VARCHAR(40) NOT NULL,
  CODIGO VARCHAR(10),
  VALOR NUMERIC(18,2),
  DATA DATE,
  CONSTRAINT UQ_ITEM_CODIGO UNIQUE (CODIGO));
CREATE GENERATOR G_ITEM;
SET TERM ^ ;
CREATE TRIGGER ITEM_BI FOR ITEM BEFORE INSERT AS
BEGIN
  IF (NEW.PK_ITEM IS NULL OR NEW.PK_ITEM < 0) THEN NEW.PK_ITEM = GEN_ID(G_ITEM, 1);
END^
SET TERM ; ^
CREATE TABLE GRUPO (CODGRUPO VARCHAR(5) NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(30));
CREATE TABLE SEMCHAVE (NOME VARCHAR(20), N INTEGER);
INSERT INTO GRUPO VALUES ('G1', 'Papelaria');
INSERT INTO GRUPO VALUES ('G2', 'Esportes');
)SQL";

// Kept apart from the schema so that a test can empty ITEM and load it again. The generator is set
// here too, so after each load the first key it gives is 101, clear of the fixed keys. Item 4
// belongs to another entity: openItems leaves it out by default, and snapshots show whether a save
// touched it.
const char *kItems = R"SQL(
SET GENERATOR G_ITEM TO 100;
INSERT INTO ITEM VALUES (1, 7, 'Água mineral', 'A1', 1.10, '2024-01-05');
INSERT INTO ITEM VALUES (2, 7, 'Bola', 'B1', 20.00, '2024-02-10');
INSERT INTO ITEM VALUES (3, 7, 'caderno', 'C1', 5.50, NULL);
INSERT INTO ITEM VALUES (4, 8, 'Outra entidade', 'X1', 9.99, NULL);
)SQL";

// Each test gets its own fixture object, and with it a new folder and database, so committed
// changes don't reach the next test. Cases looped inside one test do share the database and must
// leave it as they found it.
class DataSetDb : public ::testing::Test
{
protected:
    // Chooses the engine for the whole fixture. SetUp can rely on the override because it runs
    // after construction is complete, when the virtual call reaches the derived class.
    virtual bool server() const { return false; }

    void SetUp() override
    {
        // Comes before anything is created: a skip in SetUp returns at once and the test body
        // doesn't run, so a machine without a server reports skipped tests and not failures.
        if (server() && testsupport::fbServer().isEmpty())
            GTEST_SKIP() << "MERAX_FB_SERVER not set";
        ASSERT_TRUE(dir.isValid());
        if (server())
            testsupport::openFolderToServer(dir);
        conn.create(testsupport::databaseIn(dir, QStringLiteral("dataset.fdb"), server()));
        try {
            conn.executeScript(QString::fromUtf8(kSchema));
            conn.executeScript(QString::fromUtf8(kItems));
        } catch (const db::DbError &e) {
            // Adds the statement that failed to the report, since a script holds many and the
            // message alone may not tell which one it was.
            FAIL() << e.message().toStdString() << " in " << e.sql().toStdString();
        }
    }

    // Whole table as text, ordered by its first column: to see that nothing changed.
    QStringList snapshot(const QString &table)
    {
        // A transaction of its own sees what is committed and nothing that another transaction
        // still holds open, so comparing two snapshots tells whether a save really reached the
        // database.
        db::Transaction tx(conn, db::Transaction::Access::ReadOnly);
        // A table name can't be a parameter, so it goes into the text as given: a name that needs
        // quotes must arrive with them. The fixed order makes two snapshots comparable as lists.
        db::Query q(tx, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        q.exec();
        QStringList rows;
        while (q.next()) {
            QStringList cols;
            // NULL gets a mark of its own, otherwise a column emptied to NULL would look the same
            // as one holding an empty text.
            for (int i = 0; i < q.columnCount(); ++i)
                cols << (q.isNull(i) ? QStringLiteral("<null>") : q.asString(i));
            rows << cols.join(QLatin1Char('|'));
        }
        return rows;
    }

    QString scalar(const QString &sql)
    {
        db::Transaction tx(conn, db::Transaction::Access::ReadOnly);
        db::Query q(tx, sql);
        q.exec();
        return q.next() ? q.asString(0) : QString();
    }

    // The text names the parameter :db and the value is given to DB, so each use also relies on
    // parameter names ignoring case. The dataset keeps a pointer to the fixture's connection,
    // which therefore has to outlive it.
    void openItems(DataSet &ds, int entity = 7)
    {
        ds.setConnection(&conn);
        ds.setCommandText(QStringLiteral("select * from ITEM where DB = :db order by PK_ITEM"));
        ds.setParam(QStringLiteral("DB"), entity);
        ds.open();
    }

    // Declared before the connection on purpose: members are destroyed in reverse order, so the
    // connection goes first and the folder isn't removed while the database in it is still in use.
    QTemporaryDir dir;
    db::Connection conn;
};

TEST_F(DataSetDb, OpensQueryWithFieldsFromColumnsAndNavigates)
{
    DataSet ds;
    openItems(ds);
    ASSERT_EQ(ds.recordCount(), 3);
    // Field order is column order, which appendRecord relies on when it takes values by position.
    EXPECT_EQ(ds.fieldNames(), QStringList({u"PK_ITEM"_s, u"DB"_s, u"NOME"_s, u"CODIGO"_s, u"VALOR"_s, u"DATA"_s}));
    EXPECT_EQ(ds.fieldDef(u"nome"_s).type, FieldType::String);
    EXPECT_EQ(ds.fieldDef(u"nome"_s).size, 40);
    // Required follows the column's NOT NULL, as the dataset has not been told that key columns
    // are optional.
    EXPECT_TRUE(ds.fieldDef(u"NOME"_s).required);
    EXPECT_FALSE(ds.fieldDef(u"CODIGO"_s).required);
    EXPECT_EQ(ds.fieldDef(u"VALOR"_s).type, FieldType::Decimal);
    EXPECT_EQ(ds.fieldDef(u"VALOR"_s).scale, 2);
    EXPECT_EQ(ds.fieldDef(u"DATA"_s).type, FieldType::Date);
    EXPECT_EQ(ds.fieldDef(u"PK_ITEM"_s).relation, QStringLiteral("ITEM"));
    // With all columns coming from one table, the table to write is found from the query. The join
    // test below shows it staying empty when there are two.
    EXPECT_EQ(ds.updateTableName(), QStringLiteral("ITEM"));

    QStringList names;
    for (ds.first(); !ds.eof(); ds.next())
        names << ds.field(u"NOME"_s).asString();
    EXPECT_EQ(names, QStringList({u"Água mineral"_s, u"Bola"_s, u"caderno"_s}));
    ds.first();
    // Decimal takes the unscaled digits and the scale: 110 with scale 2 is 1.10.
    EXPECT_EQ(ds.value(u"VALOR"_s).value<Decimal>(), Decimal(110, 2));
    EXPECT_EQ(ds.value(u"DATA"_s).toDate(), QDate(2024, 1, 5));
    EXPECT_TRUE(ds.value(QStringLiteral("data")).isValid());

    // The entity parameter keeps its value on refresh.
    conn.executeImmediate(QStringLiteral("INSERT INTO ITEM VALUES (5, 7, 'Estojo', 'E1', 3, NULL)"));
    // Item 5 is of entity 7, so the query run again must give 4 rows. If the parameter had been
    // lost, the count would not go from 3 to 4.
    ds.refresh();
    EXPECT_EQ(ds.recordCount(), 4);

    // The second member asks for descending order, so the first row is the dearest, Bola at 20.00.
    ds.setIndex({{QStringLiteral("VALOR"), true, false}});
    ds.first();
    EXPECT_EQ(ds.field(u"NOME"_s).asString(), QStringLiteral("Bola"));
    // Both options are on, ignore case and match the beginning: CAD finds caderno, which an exact
    // search would miss.
    EXPECT_TRUE(ds.locate(QStringLiteral("nome"), QStringLiteral("CAD"), {true, true}));
    EXPECT_EQ(ds.field(u"PK_ITEM"_s).asInt(), 3);
    // Decimal(500, 2) is 5.00. Of 1.10, 20.00, 5.50 and 3.00, the first and the last pass, so the
    // count is 2.
    ds.setFilter([](const Record &r) { return r.value(u"VALOR"_s).value<Decimal>() < Decimal(500, 2); });
    EXPECT_EQ(ds.recordCount(), 2);
}

// The write path also over the server on 127.0.0.1.
class DataSetDbEngines : public DataSetDb, public ::testing::WithParamInterface<bool>
{
protected:
    bool server() const override { return GetParam(); }
};

// One change of each kind goes into the log, and a single applyUpdates writes them all. Called
// without a transaction it opens and commits its own, then empties the log; given one, it leaves
// both to the caller, as later tests show.
TEST_P(DataSetDbEngines, AppliesEditAppendAndDeleteInOneTransaction)
{
    DataSet ds;
    openItems(ds);
    ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), QStringLiteral("B1")));
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Bola de futebol ção"));
    // Text with a decimal comma is converted to the field's type on assignment and reaches the
    // table as 21.35.
    ds.setValue(QStringLiteral("VALOR"), QStringLiteral("21,35"));
    ds.post();
    ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), QStringLiteral("C1")));
    ds.deleteRecord();
    ds.append();
    ds.setValue(QStringLiteral("PK_ITEM"), -5); // temporary key: the trigger gives the real one
    ds.setValue(QStringLiteral("DB"), 7);
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Lápis"));
    ds.setValue(QStringLiteral("DATA"), QDate(2024, 3, 1));
    ds.post();
    EXPECT_EQ(ds.changeCount(), 3);

    const ApplyResult r = ds.applyUpdates();
    ASSERT_TRUE(r.ok()) << r.summary().toStdString();
    EXPECT_EQ(r.applied, 3);
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_FALSE(ds.updatesPending());
    // The posted key -5 never shows up: it is negative, so the trigger took the next generator
    // value after 100. Item 3 is gone and item 4, which the query didn't read, is unchanged.
    EXPECT_EQ(snapshot(QStringLiteral("ITEM")),
              QStringList({u"1|7|Água mineral|A1|1.10|2024-01-05"_s, u"2|7|Bola de futebol ção|B1|21.35|2024-02-10"_s,
                           u"4|8|Outra entidade|X1|9.99|<null>"_s, u"101|7|Lápis|<null>|<null>|2024-03-01"_s}));

    // Nothing left to write: a second apply touches nothing.
    EXPECT_EQ(ds.applyUpdates().applied, 0);
}

// A way to make one row unacceptable to the database: spoil edits and posts that row, which the
// dataset itself must accept, and iscCode is the Firebird error expected when the save reaches it.
struct BadRowCase
{
    const char *name;
    std::function<void(DataSet &)> spoil;
    qint64 iscCode;
};

// Four changes are queued, of which the third is bad. The save must report just that row, undo the
// two already sent, and keep the whole log so that correcting the row and applying again is
// enough.
TEST_P(DataSetDbEngines, OneBadRowLeavesTableAsItWasAndKeepsTheChangeLog)
{
    const BadRowCase cases[] = {
        {"duplicate unique code",
         [](DataSet &ds) {
             ds.locate(QStringLiteral("CODIGO"), QStringLiteral("C1"));
             ds.edit();
             ds.setValue(QStringLiteral("CODIGO"), QStringLiteral("A1"));
             ds.post();
         },
         db::isc::unique_key_violation},
        {"entity left empty (NOT NULL)",
         [](DataSet &ds) {
             ds.locate(QStringLiteral("CODIGO"), QStringLiteral("C1"));
             ds.edit();
             ds.field(u"DB"_s).clear(); // DB is optional for the dataset, not for the table
             ds.post();
         },
         db::isc::not_null},
    };
    for (const BadRowCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = snapshot(QStringLiteral("ITEM"));
        DataSet ds;
        // Set before the query is opened, because the fields get their required flags on opening.
        // It lets the new row below be posted without PK_ITEM, which the trigger fills in.
        ds.setKeyColumnsOptional(true);
        openItems(ds);
        EXPECT_FALSE(ds.fieldDef(u"DB"_s).required);
        EXPECT_FALSE(ds.fieldDef(u"PK_ITEM"_s).required);
        ds.first();
        ds.edit();
        ds.setValue(QStringLiteral("NOME"), QStringLiteral("alterado antes"));
        ds.post();
        ds.append();
        ds.setValue(QStringLiteral("DB"), 7);
        ds.setValue(QStringLiteral("NOME"), QStringLiteral("novo"));
        ds.post();
        c.spoil(ds);
        ds.locate(QStringLiteral("CODIGO"), QStringLiteral("B1"));
        ds.deleteRecord();
        ASSERT_EQ(ds.changeCount(), 4);

        const ApplyResult r = ds.applyUpdates();
        EXPECT_FALSE(r.ok());
        ASSERT_EQ(r.failed, 1);
        ASSERT_EQ(r.errors.size(), 1);
        // applied counts what stayed written, not what was sent: the edit and the insert before
        // the bad row went through and were undone with it.
        EXPECT_EQ(r.applied, 0);
        const RowError &e = r.errors.first();
        EXPECT_EQ(e.kind, UpdateStatus::Modified);
        // Item 3 is caderno, the row with code C1 that both cases spoil. The key in the error is
        // what lets a message name the row to the user.
        EXPECT_EQ(e.key.value(QStringLiteral("PK_ITEM")).toInt(), 3); // names the row
        EXPECT_TRUE(e.iscCodes.contains(c.iscCode)) << e.message.toStdString();
        EXPECT_FALSE(e.message.isEmpty());
        EXPECT_TRUE(r.summary().contains(QStringLiteral("PK_ITEM=3")));
        EXPECT_EQ(snapshot(QStringLiteral("ITEM")), before);
        EXPECT_EQ(ds.changeCount(), 4);

        // The row is still there to fix; the retry writes everything.
        ASSERT_TRUE(ds.gotoBookmark(e.row));
        // Both fields are set, though each case spoiled just one, so that the same repair serves
        // the duplicate code and the missing entity. Editing a row already in the log adds no
        // entry: the retry writes 4 changes, not 5.
        ds.edit();
        ds.setValue(QStringLiteral("CODIGO"), QStringLiteral("C9"));
        ds.setValue(QStringLiteral("DB"), 7);
        ds.post();
        const ApplyResult retry = ds.applyUpdates();
        ASSERT_TRUE(retry.ok()) << retry.summary().toStdString();
        EXPECT_EQ(retry.applied, 4);
        const QStringList after = snapshot(QStringLiteral("ITEM"));
        EXPECT_TRUE(after.contains(QStringLiteral("3|7|caderno|C9|5.50|<null>")));
        EXPECT_TRUE(after.first().startsWith(QStringLiteral("1|7|alterado antes|")));
        EXPECT_FALSE(after.join(QLatin1Char('\n')).contains(QStringLiteral("|B1|")));

        // Back to the fixture for the next case.
        conn.executeImmediate(QStringLiteral("DELETE FROM ITEM"));
        conn.executeScript(QString::fromUtf8(kItems));
        ASSERT_EQ(snapshot(QStringLiteral("ITEM")), before);
    }
}

// The same tests run twice, false for the embedded engine and true for the server. The last
// argument turns the value into a readable test name; the server runs are skipped when no server
// is set up.
INSTANTIATE_TEST_SUITE_P(Firebird, DataSetDbEngines, ::testing::Values(false, true),
                         [](const auto &caso) { return caso.param ? "Server" : "Embedded"; });

// The update of item 1 finds no row with its key. That alone is enough to detect the other user's
// delete, without comparing original values, and it also holds back the delete of item 2, which
// was valid by itself.
TEST_F(DataSetDb, RowChangedByAnotherUserIsReportedAndNothingWritten)
{
    DataSet ds;
    openItems(ds);
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("minha alteração"));
    ds.post();
    ds.next();
    ds.deleteRecord();
    conn.executeImmediate(QStringLiteral("DELETE FROM ITEM WHERE PK_ITEM = 1"));
    // Taken after the outside delete, so item 1 is already missing from it. The comparison then
    // shows that the save neither brought that row back nor removed item 2.
    const QStringList before = snapshot(QStringLiteral("ITEM"));

    const ApplyResult r = ds.applyUpdates();
    ASSERT_EQ(r.failed, 1);
    EXPECT_TRUE(r.errors.first().message.contains(QStringLiteral("outro usuário")));
    EXPECT_EQ(snapshot(QStringLiteral("ITEM")), before);
    EXPECT_EQ(ds.changeCount(), 2);
}

// A trigger that, within the same save, changes or removes a row the save also changes: the
// row is not as read when its turn comes, yet no other user touched it (what is committed is
// still what the dataset read). Refused as such, never as another user's change (whose reload
// would meet the same trigger again), and nothing of the save stays written.
TEST_F(DataSetDb, ARowATriggerChangedWithinTheSaveIsNotTakenForAnotherUsersChange)
{
    const struct
    {
        const char *nome;
        const char *gatilho; // fired by the update of item 1
        bool excluiDois; // the save removes item 2 instead of changing it
        const char *mensagem;
    } casos[] = {
        {"alterado pelo gatilho", "UPDATE ITEM SET NOME = NOME || ' (revisto)' WHERE PK_ITEM = 2;", false,
         "O registro foi alterado na tabela ITEM nesta mesma gravação, ao gravar outro registro (por um gatilho da "
         "base de dados), e não por outro usuário."},
        {"excluído pelo gatilho, alterado na gravação", "DELETE FROM ITEM WHERE PK_ITEM = 2;", false,
         "O registro foi excluído na tabela ITEM nesta mesma gravação, ao gravar outro registro (por um gatilho da "
         "base de dados), e não por outro usuário."},
        {"excluído pelo gatilho e na gravação", "DELETE FROM ITEM WHERE PK_ITEM = 2;", true,
         "O registro foi excluído na tabela ITEM nesta mesma gravação, ao gravar outro registro (por um gatilho da "
         "base de dados), e não por outro usuário."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The condition on item 1 also stops the trigger from going round: its own UPDATE of item
        // 2 fires it again, this time with key 2, and nothing more happens.
        conn.executeScript(QStringLiteral("SET TERM ^ ;\n"
                                          "CREATE OR ALTER TRIGGER ITEM_AU FOR ITEM AFTER UPDATE AS\n"
                                          "BEGIN IF (NEW.PK_ITEM = 1) THEN %1 END^\n"
                                          "SET TERM ; ^\n")
                               .arg(QLatin1String(c.gatilho)));
        const QStringList before = snapshot(QStringLiteral("ITEM"));
        DataSet ds;
        openItems(ds);
        // Needed for the first case, where item 2 still exists and its key still matches: the
        // changed NOME shows up only when the row is compared with the values read.
        ds.setCheckOriginals(true);
        ds.first();
        ds.edit();
        ds.setValue(QStringLiteral("NOME"), QStringLiteral("Água com gás"));
        ds.post();
        ds.next();
        // Taken while the row is still there. After deleteRecord the cursor can't be put back on
        // it, yet the error must still name it by this id.
        const RowId dois = ds.bookmark();
        if (c.excluiDois) {
            ds.deleteRecord();
        } else {
            ds.edit();
            ds.setValue(QStringLiteral("NOME"), QStringLiteral("Bola de couro"));
            ds.post();
        }
        const ApplyResult r = ds.applyUpdates();
        // Item 1 is accepted and its trigger does the damage, so the one failure belongs to item
        // 2. applied is still 0, because the accepted update is undone with the rest.
        ASSERT_EQ(r.failed, 1) << r.summary().toStdString();
        EXPECT_EQ(r.applied, 0);
        const RowError &e = r.errors.first();
        EXPECT_EQ(e.row, dois);
        // Compared as standard strings, so that a mismatch prints readable text.
        EXPECT_EQ(e.message.toStdString(), c.mensagem);
        EXPECT_FALSE(e.changedByOther);
        EXPECT_TRUE(e.changedWithinSave);
        EXPECT_EQ(snapshot(QStringLiteral("ITEM")), before) << "nothing of the save written";
        EXPECT_EQ(ds.changeCount(), 2);
        conn.executeScript(QStringLiteral("DROP TRIGGER ITEM_AU;"));
    }
}

// A trigger whose own singleton select meets several rows ("multiple rows in singleton
// select") on an update that reaches one row: the trigger's error, the row refused and
// nothing written; never taken for the key's refusal, nor for a row written.
TEST_F(DataSetDb, ATriggersOwnSingletonErrorRefusesItsRowAndNothingIsWritten)
{
    // Entity 7 has three items, so the SELECT into one variable fails, but just when item 1 is
    // updated. The update itself still names a single row by its key.
    conn.executeScript(QStringLiteral("SET TERM ^ ;\n"
                                      "CREATE TRIGGER ITEM_BU FOR ITEM BEFORE UPDATE AS\n"
                                      "DECLARE N INTEGER;\n"
                                      "BEGIN IF (NEW.PK_ITEM = 1) THEN SELECT PK_ITEM FROM ITEM WHERE DB = 7 INTO :N; "
                                      "END^\n"
                                      "SET TERM ; ^\n"));
    const QStringList before = snapshot(QStringLiteral("ITEM"));
    DataSet ds;
    openItems(ds);
    ds.setCheckOriginals(true);
    // A precondition of the test: the dataset is also watching for keys that name several rows,
    // which is the refusal this trigger's error could be mistaken for.
    ASSERT_TRUE(ds.refusesAmbiguousKeys());
    ds.first();
    const RowId um = ds.bookmark();
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Água com gás"));
    ds.post();
    // Item 3 is changed without any fault of its own, to show that a good row after the refused
    // one isn't left written either.
    ds.last();
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Caderno pautado"));
    ds.post();
    const ApplyResult r = ds.applyUpdates();
    ASSERT_EQ(r.failed, 1) << "the row the trigger refused was counted as written";
    EXPECT_EQ(r.applied, 0);
    const RowError &e = r.errors.first();
    EXPECT_EQ(e.row, um);
    EXPECT_TRUE(e.message.contains(u"multiple rows in singleton select"_s)) << e.message.toStdString();
    EXPECT_TRUE(e.message.contains(u"ITEM_BU"_s)) << e.message.toStdString();
    EXPECT_TRUE(e.iscCodes.contains(335544652));
    EXPECT_FALSE(e.changedByOther);
    EXPECT_FALSE(e.changedWithinSave);
    EXPECT_EQ(snapshot(QStringLiteral("ITEM")), before);
    EXPECT_EQ(ds.changeCount(), 2);
}

// A key that names several rows is refused, update and delete alike, and nothing of its
// statement stays written: the later rows find the table as it was read, so none is taken
// for a row another user changed, and those the key tells apart are written. Two rows of
// one key (the common case), three, and a key that is NULL in both rows it names.
TEST_P(DataSetDbEngines, AKeyOfSeveralRowsIsRefusedAndTheLaterRowsAreNotTakenForAnotherUsersChange)
{
    struct Caso
    {
        const char *nome;
        int linhas;
        QVariant ficha;
    };
    const Caso casos[] = {
        {"dois registros", 2, 10},
        {"tres registros", 3, 10},
        {"chave nula em dois registros", 2, QVariant()},
    };
    // No primary key or unique constraint, so that FICHA can repeat or be NULL. CODIGO tells the
    // rows apart for the test but isn't part of the key given to the dataset.
    conn.executeScript(QStringLiteral("CREATE TABLE RELACAO (FICHA INTEGER, CODIGO VARCHAR(10), CONTA VARCHAR(10));"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        conn.executeImmediate(QStringLiteral("DELETE FROM RELACAO"));
        const QString ficha = c.ficha.isNull() ? QStringLiteral("NULL") : c.ficha.toString();
        QString carga;
        for (int i = 0; i < c.linhas; ++i)
            carga += QStringLiteral("INSERT INTO RELACAO VALUES (%1, '%2', 'R');\n").arg(ficha, QChar(u'a' + i));
        carga += QStringLiteral("INSERT INTO RELACAO VALUES (11, 'x', 'R');\n"
                                "INSERT INTO RELACAO VALUES (12, 'y', 'R');\n");
        conn.executeScript(carga);
        const QStringList antes = snapshot(QStringLiteral("RELACAO"));
        DataSet ds;
        ds.setConnection(&conn);
        ds.setCommandText(QStringLiteral("SELECT FICHA, CODIGO, CONTA FROM RELACAO ORDER BY CODIGO"));
        ds.open();
        ds.setUpdateTableName(QStringLiteral("RELACAO"));
        ds.setKeyFields(QStringLiteral("FICHA"));
        ds.setCheckOriginals(true);
        // Leaves CONTA as the one field marked for update. CODIGO, which would tell rows a and b
        // apart, stays out of it.
        for (int i = 0; i < ds.fieldCount(); ++i)
            ds.fieldDef(i).inUpdate = ds.fieldDef(i).name == QLatin1String("CONTA");
        // The four changes alternate: a is refused, x is good, then the deletes of b, refused, and
        // y, good. Each refusal is thus followed by a row that would suffer if the refused
        // statement had left something behind.
        for (const auto &[codigo, conta] : {std::pair{"a", "X"}, std::pair{"x", "Y"}}) {
            ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), QString::fromLatin1(codigo)));
            ds.edit();
            ds.setValue(QStringLiteral("CONTA"), QString::fromLatin1(conta));
            ds.post();
        }
        ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), QStringLiteral("b")));
        ds.deleteRecord();
        ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), QStringLiteral("y")));
        ds.deleteRecord();
        // The caller's transaction stays open after the failures, so the rows can be read as the
        // save left them before anything is undone.
        db::Transaction tx(conn);
        const ApplyResult r = ds.applyUpdates(tx);
        // Two failures and not one: the save goes on past a refused row and reports errors in the
        // order of the changes, the update first and the delete second.
        ASSERT_EQ(r.failed, 2) << r.summary().toStdString();
        EXPECT_EQ(r.errors.at(0).kind, UpdateStatus::Modified);
        EXPECT_EQ(r.errors.at(1).kind, UpdateStatus::Deleted);
        for (const RowError &e : r.errors) {
            // The number is the rows the key names, 2 or 3 by case. The delete of b still counts
            // them all, which proves that the refused update of a took none away.
            EXPECT_EQ(e.message, u"A chave informada identifica %1 registros da tabela RELACAO."_s.arg(c.linhas));
            EXPECT_FALSE(e.changedByOther);
        }
        // Within the save: the rows of the refused key as they were, the others written.
        db::Query q(tx, QStringLiteral("SELECT CODIGO, CONTA FROM RELACAO ORDER BY CODIGO"));
        q.exec();
        QStringList contas;
        while (q.next())
            contas << q.asString(0) + QLatin1Char('=') + q.asString(1);
        // The query runs in this transaction, so it is closed before the rollback ends it.
        q.close();
        QStringList esperadas;
        // With two rows the list is a=R, b=R, x=Y: the refused rows keep R, x was written and y is
        // missing because its delete went through.
        for (int i = 0; i < c.linhas; ++i)
            esperadas << QString(QChar(u'a' + i)) + u"=R"_s;
        esperadas << u"x=Y"_s;
        EXPECT_EQ(contas, esperadas);
        tx.rollback();
        EXPECT_EQ(snapshot(QStringLiteral("RELACAO")), antes);
        EXPECT_EQ(ds.changeCount(), 4);
    }
}

// Neither table has PK_ITEM or DB, so the settings for those columns must do no harm where they
// are absent. The second half covers a table from which no key can be read.
TEST_F(DataSetDb, QueryWithoutKeyOrEntityColumnsOpensAndWrites)
{
    DataSet ds;
    ds.setKeyColumnsOptional(true);
    ds.setPkNotKey(true);
    ds.setConnection(&conn);
    ds.setCommandText(QStringLiteral("SELECT CODGRUPO, DESCRICAO FROM GRUPO ORDER BY CODGRUPO"));
    ds.open();
    EXPECT_TRUE(ds.paramNames().isEmpty());
    EXPECT_FALSE(ds.hasParam(QStringLiteral("DB")));
    ASSERT_EQ(ds.recordCount(), 2);
    // The last row is G2, which is edited, and the first is G1, which is deleted. With G3 added,
    // the table ends with G2 and G3.
    ds.last();
    ds.edit();
    ds.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("Esportes e lazer"));
    ds.post();
    ds.first();
    ds.deleteRecord();
    ds.appendRecord({QStringLiteral("G3"), QStringLiteral("Informática")});
    // Key read from the table's primary key.
    const ApplyResult r = ds.applyUpdates();
    ASSERT_TRUE(r.ok()) << r.summary().toStdString();
    EXPECT_EQ(snapshot(QStringLiteral("GRUPO")), QStringList({u"G2|Esportes e lazer"_s, u"G3|Informática"_s}));

    // A table with no primary key needs the key given; without it nothing is written.
    DataSet free;
    free.setConnection(&conn);
    free.setCommandText(QStringLiteral("SELECT * FROM SEMCHAVE"));
    free.open();
    free.appendRecord({QStringLiteral("um"), 1});
    ASSERT_TRUE(free.applyUpdates().ok()); // inserts need no key
    free.edit();
    free.setValue(QStringLiteral("N"), 2);
    free.post();
    // This is an exception and not a failed row: without a key no UPDATE can be formed for the
    // table. The change stays in the log, so naming the key and applying again completes it.
    EXPECT_THROW(free.applyUpdates(), std::runtime_error);
    EXPECT_EQ(free.changeCount(), 1);
    free.setKeyFields(QStringLiteral("NOME"));
    ASSERT_TRUE(free.applyUpdates().ok());
    EXPECT_EQ(snapshot(QStringLiteral("SEMCHAVE")), QStringList({u"um|2"_s}));
}

// What the interposers will do through the hooks: the entity into parameter DB, the
// entity and a negative temporary key into new records, PK_ fields flagged as the key.
class EntityDataSet : public DataSet
{
public:
    // Both must be set before they are used: entity is read when the query opens and for new
    // records. nextTemp counts down, so the keys it gives are negative, as the trigger expects,
    // and don't repeat within one dataset.
    int entity = 7;
    int nextTemp = -1;

protected:
    void doBeforeOpen() override
    {
        DataSet::doBeforeOpen();
        // Guarded because a query may have no such parameter, as the one over GRUPO above.
        if (hasParam(QStringLiteral("db")))
            setParam(QStringLiteral("DB"), entity);
    }
    void doAfterOpen() override
    {
        DataSet::doAfterOpen();
        // Done after opening, when the fields taken from the query's columns exist. Both columns
        // must be in the query.
        fieldDef(QStringLiteral("PK_ITEM")).inKey = true;
        fieldDef(QStringLiteral("DB")).inKey = true;
    }
    void doOnNewRecord() override
    {
        DataSet::doOnNewRecord();
        // An entity already filled in is kept, while the key is always given. The decrement comes
        // after the value is used, so the first record gets -1 and the second -2.
        if (value(QStringLiteral("DB")).isNull())
            setValue(QStringLiteral("DB"), entity);
        setValue(QStringLiteral("PK_ITEM"), nextTemp--);
    }
};

TEST_F(DataSetDb, HooksGiveEntityParameterTemporaryKeysAndKeyFlags)
{
    EntityDataSet ds;
    ds.setKeyColumnsOptional(true);
    ds.setPkNotKey(true);
    // Must come before open, where the hook copies it into the parameter; with 7 the query would
    // find three rows and not one.
    ds.entity = 8;
    ds.setConnection(&conn);
    ds.setCommandText(QStringLiteral("SELECT * FROM ITEM WHERE DB = :DB"));
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.param(QStringLiteral("db")).toInt(), 8);

    // A record touched only by the new-record step is not kept when the cursor moves.
    ds.append();
    EXPECT_EQ(ds.value(QStringLiteral("PK_ITEM")).toInt(), -1);
    // Moving away drops the record, since no value was set after the hook ran. Its temporary key
    // is spent all the same, which is why the next record gets -2.
    ds.first();
    EXPECT_EQ(ds.recordCount(), 1);

    ds.append();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Caneta"));
    ds.post();
    EXPECT_EQ(ds.value(QStringLiteral("PK_ITEM")).toInt(), -2);
    EXPECT_EQ(ds.value(QStringLiteral("DB")).toInt(), 8);
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("VALOR"), 10);
    ds.post();
    const ApplyResult r = ds.applyUpdates();
    ASSERT_TRUE(r.ok()) << r.summary().toStdString();
    const QStringList rows = snapshot(QStringLiteral("ITEM"));
    EXPECT_TRUE(rows.contains(QStringLiteral("4|8|Outra entidade|X1|10.00|<null>")));
    // The trigger turned -2 into 101, while the entity given by the hook was written as it was.
    EXPECT_TRUE(rows.contains(QStringLiteral("101|8|Caneta|<null>|<null>|<null>")));
}

TEST_F(DataSetDb, JoinWritesOnlyTheUpdateTableInTheCallersTransaction)
{
    // Every item gets a group, since the inner join would leave out those without one.
    conn.executeScript(QStringLiteral("ALTER TABLE ITEM ADD CODGRUPO VARCHAR(5);"
                                      "UPDATE ITEM SET CODGRUPO = 'G1';"));
    DataSet ds;
    ds.setConnection(&conn);
    ds.setCommandText(QStringLiteral("SELECT I.PK_ITEM, I.NOME, I.CODGRUPO, G.DESCRICAO AS GRUPO, "
                                     "I.VALOR * 2 AS DOBRO FROM ITEM I JOIN GRUPO G ON G.CODGRUPO = I.CODGRUPO "
                                     "ORDER BY I.PK_ITEM"));
    ds.open();
    // The columns come from two tables, so none is chosen and the caller has to name the one to
    // write. The name is accepted in lower case.
    EXPECT_TRUE(ds.updateTableName().isEmpty());
    ds.setUpdateTableName(QStringLiteral("item"));
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Água com gás"));
    // GRUPO comes from the other table and DOBRO is an expression, so neither is a column of ITEM.
    // Both can be edited in the dataset, but the save must pass them over: sent in the UPDATE,
    // they would make it fail.
    ds.setValue(QStringLiteral("GRUPO"), QStringLiteral("não é desta tabela"));
    ds.setValue(QStringLiteral("DOBRO"), 99);
    ds.post();

    {
        db::Transaction tx(conn);
        const ApplyResult r = ds.applyUpdates(tx);
        ASSERT_TRUE(r.ok()) << r.summary().toStdString();
        tx.rollback(); // the caller decides: nothing written, log kept
    }
    EXPECT_EQ(ds.changeCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOME FROM ITEM WHERE PK_ITEM = 1")), QStringLiteral("Água mineral"));
    {
        db::Transaction tx(conn);
        ASSERT_TRUE(ds.applyUpdates(tx).ok());
        tx.commit();
        // With the caller's transaction the log is not emptied by applyUpdates, since the caller
        // may still roll back. It is merged here after the commit; left as it was, the next save
        // would write the same change again.
        ds.mergeChangeLog();
    }
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOME FROM ITEM WHERE PK_ITEM = 1")), QStringLiteral("Água com gás"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESCRICAO FROM GRUPO WHERE CODGRUPO = 'G1'")), QStringLiteral("Papelaria"));
}

// Covers the path of each type to the table and back, under names that work only in quotes: lower
// case, spaces, an accent and the reserved word ORDER.
TEST_F(DataSetDb, EveryTypeAndAwkwardNamesRoundTripThroughApply)
{
    conn.executeScript(
        QStringLiteral("CREATE TABLE \"Itens Mês\" (\"Id\" BIGINT NOT NULL PRIMARY KEY, \"Nome do item\" VARCHAR(50), "
                       "\"ORDER\" SMALLINT, FIXO CHAR(5), REAL_ DOUBLE PRECISION, QUANDO TIMESTAMP, HORA TIME, "
                       "TEXTO BLOB SUB_TYPE TEXT, BRUTO BLOB SUB_TYPE BINARY, ATIVO BOOLEAN);"));
    DataSet ds;
    ds.setConnection(&conn);
    ds.setCommandText(QStringLiteral("SELECT * FROM \"Itens Mês\""));
    ds.open();
    EXPECT_EQ(ds.updateTableName(), QStringLiteral("Itens Mês"));
    EXPECT_EQ(ds.fieldDef(u"id"_s).type, FieldType::BigInt);
    EXPECT_EQ(ds.fieldDef(u"FIXO"_s).type, FieldType::FixedChar);
    EXPECT_EQ(ds.fieldDef(u"TEXTO"_s).type, FieldType::Memo);
    EXPECT_EQ(ds.fieldDef(u"BRUTO"_s).type, FieldType::Blob);

    // Longer than a single Firebird blob segment can be, so it has to travel in pieces. As 7 and
    // 256 have no common factor, i * 7 goes through all 256 byte values, zero included, which
    // would expose text handling or a cut at the first zero.
    QByteArray bytes(300000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    const QString hostile = QStringLiteral("O'Brien'); DELETE FROM \"Itens Mês\"; --");
    const QDateTime when(QDate(2024, 7, 9), QTime(13, 45, 30, 250));
    // The cast comes before the shift, as 1 << 40 doesn't fit in an int. The key thus needs all of
    // BIGINT, and 0.125 is exact in binary, so it can be compared for equality later.
    ds.appendRecord({qlonglong(1) << 40, hostile, 3, QStringLiteral("ab"), 0.125, when, QTime(8, 5),
                     QStringLiteral("texto longo com acentuação: ÁÉÍÓÚ ç"), bytes, true});
    ds.appendRecord({2, QStringLiteral("segundo"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                     QVariant(), QVariant(), false});
    const ApplyResult inserted = ds.applyUpdates();
    ASSERT_TRUE(inserted.ok()) << inserted.summary().toStdString();

    // Ordered by Id, the row with key 2 comes first and the one with 2^40 last, though they were
    // appended the other way round. Both are edited right after their insert, so the second save
    // must send updates and not inserts.
    ds.setIndexFieldNames(QStringLiteral("Id"));
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("ORDER"), 4);
    ds.setValue(QStringLiteral("ATIVO"), true);
    ds.post();
    ds.last();
    ds.edit();
    ds.field(u"Nome do item"_s).setValue(QStringLiteral("alterado"));
    ds.post();
    const ApplyResult r = ds.applyUpdates();
    ASSERT_TRUE(r.ok()) << r.summary().toStdString();

    // A second dataset reads everything again, so the values compared come from the database and
    // not from the memory of the one that wrote them.
    DataSet back;
    back.setConnection(&conn);
    back.setCommandText(QStringLiteral("SELECT * FROM \"Itens Mês\" ORDER BY \"Id\""));
    back.open();
    ASSERT_EQ(back.recordCount(), 2);
    EXPECT_EQ(back.value(QStringLiteral("ORDER")).toInt(), 4);
    EXPECT_EQ(back.value(QStringLiteral("ATIVO")).toBool(), true);
    back.last();
    EXPECT_EQ(back.value(QStringLiteral("Id")).toLongLong(), qlonglong(1) << 40);
    EXPECT_EQ(back.value(QStringLiteral("Nome do item")).toString(), QStringLiteral("alterado"));
    // CHAR(5) is stored padded with spaces; the dataset gives the text back without them.
    EXPECT_EQ(back.value(QStringLiteral("FIXO")).toString(), QStringLiteral("ab"));
    EXPECT_EQ(back.value(QStringLiteral("REAL_")).toDouble(), 0.125);
    EXPECT_EQ(back.value(QStringLiteral("QUANDO")).toDateTime(), when);
    EXPECT_EQ(back.value(QStringLiteral("HORA")).toTime(), QTime(8, 5));
    EXPECT_EQ(back.value(QStringLiteral("TEXTO")).toString(), QStringLiteral("texto longo com acentuação: ÁÉÍÓÚ ç"));
    EXPECT_EQ(back.value(QStringLiteral("BRUTO")).toByteArray(), bytes);
    back.first();
    EXPECT_EQ(back.value(QStringLiteral("Nome do item")).toString(), QStringLiteral("segundo"));

    // The hostile text was only ever a value.
    back.last();
    // The last row, 2^40, takes the hostile text again, this time through an UPDATE, and the row
    // with key 2 is deleted. One row left with that exact text shows that its quote and its DELETE
    // were never run as SQL.
    back.edit();
    back.setValue(QStringLiteral("Nome do item"), hostile);
    back.post();
    back.first();
    back.deleteRecord();
    ASSERT_TRUE(back.applyUpdates().ok());
    EXPECT_EQ(snapshot(QStringLiteral("\"Itens Mês\"")).size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Nome do item\" FROM \"Itens Mês\"")), hostile);
}

} // namespace
