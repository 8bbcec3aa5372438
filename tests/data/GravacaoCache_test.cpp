/*
 * Checks that data::gravaAlteracoes saves the pending edits of several datasets as one unit, and
 * that the TransacaoConexao guard rolls back unless committed. The fixture opens two datasets on
 * one connection, each holding one row of TESTE_ITEM. A test edits them locally, saves, then reads
 * the table back and compares it with the change counts left in the datasets.
 */
#include "CoreTestSupport.h"
#include "data/CadCli.h"
#include "data/ClientDataSet.h"
#include "data/GravacaoCache.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using coretest::addTwoEntities;
using coretest::paramsFor;

// Two items of entity 2; the table refuses a negative value, which makes a row fail.
TestDatabase itensDatabase()
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    db.runSql(u"CREATE TABLE TESTE_ITEM (PK_TESTE_ITEM INTEGER NOT NULL, DB INTEGER NOT NULL,"
              u" NOME VARCHAR(40) NOT NULL, VALOR NUMERIC(15,2) CHECK (VALOR >= 0),"
              u" CONSTRAINT PK_TESTE_ITEM PRIMARY KEY (PK_TESTE_ITEM));\nCOMMIT;\n"
              u"INSERT INTO TESTE_ITEM VALUES (2, 2, 'MERENDA', 10.25);\n"
              u"INSERT INTO TESTE_ITEM VALUES (3, 2, 'TRANSPORTE', 7.00);\nCOMMIT;\n"_s);
    return db;
}

// Gives each test its own database, a connection, an entity context and two open datasets. Each
// dataset holds a single row, so a test can choose which of them fails.
class GravacaoCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        conn = std::make_unique<TFDConnection>(paramsFor(db));
        // Comes before the datasets are opened, because the entity context on the connection
        // supplies the value of their :db parameter, here 2.
        cad = std::make_unique<TCadCli>(*conn, 2);
        for (auto [ds, pk] : {std::pair{&merenda, 2}, std::pair{&transporte, 3}}) {
            ds->setConnection(conn.get());
            ds->setSQL(QStringLiteral("SELECT * FROM TESTE_ITEM WHERE DB = :db AND PK_TESTE_ITEM = %1").arg(pk));
            ds->open();
        }
    }

    // Posting leaves the edit pending in the dataset, where changeCount reports it; the table
    // changes when the dataset is saved.
    static void altera(TClientDataSet &ds, const char *campo, const QVariant &valor)
    {
        ds.edit();
        ds.setValue(QString::fromLatin1(campo), valor);
        ds.post();
    }
    // Reads the row from the database rather than from a dataset, with name and value joined by a
    // space, as in "MERENDA 10.25".
    QString gravado(int pk)
    {
        return conn->connection()
            .selectValue(QStringLiteral("SELECT NOME || ' ' || VALOR FROM TESTE_ITEM WHERE PK_TESTE_ITEM = %1").arg(pk))
            .toString();
    }

    // Members are destroyed in reverse order of declaration: the datasets and the entity context
    // go before the connection, and the database goes last. Keep this order.
    TestDatabase db = itensDatabase();
    std::unique_ptr<TFDConnection> conn;
    std::unique_ptr<TCadCli> cad;
    TClientDataSet merenda, transporte;
};

TEST_F(GravacaoCache, ARefusedRowInTheSecondDataSetSavesNothingAndKeepsEveryEdit)
{
    altera(merenda, "NOME", QStringLiteral("MERENDA ESCOLAR"));
    // Breaks the CHECK on VALOR. This dataset is passed second, so the failure comes after the
    // first one's row has been written.
    altera(transporte, "VALOR", -1);

    const platform::ApplyResult r = data::gravaAlteracoes(*conn, {&merenda, &transporte});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failed, 1);
    // Nothing counts as applied, although the first row was accepted before the rollback.
    EXPECT_EQ(r.applied, 0);
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_EQ(r.errors[0].key.value(QStringLiteral("PK_TESTE_ITEM")).toInt(), 3);
    EXPECT_FALSE(conn->inTransaction());
    // The first dataset's row was written inside the transaction, and rolled back with it.
    EXPECT_EQ(gravado(2), QStringLiteral("MERENDA 10.25"));
    EXPECT_EQ(gravado(3), QStringLiteral("TRANSPORTE 7.00"));
    EXPECT_EQ(merenda.changeCount(), 1);
    EXPECT_EQ(transporte.changeCount(), 1);
    EXPECT_EQ(merenda.value(QStringLiteral("NOME")).toString(), QStringLiteral("MERENDA ESCOLAR"));

    // Mended, the same edits save together.
    altera(transporte, "VALOR", 8);
    const platform::ApplyResult r2 = data::gravaAlteracoes(*conn, {&merenda, &transporte});
    ASSERT_TRUE(r2.ok()) << r2.summary().toStdString();
    EXPECT_EQ(r2.applied, 2);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(gravado(2), QStringLiteral("MERENDA ESCOLAR 10.25"));
    EXPECT_EQ(gravado(3), QStringLiteral("TRANSPORTE 8.00"));
    // The edits leave the datasets once the whole save has succeeded; after the refused save above
    // both counts were still 1.
    EXPECT_EQ(merenda.changeCount(), 0);
    EXPECT_EQ(transporte.changeCount(), 0);
}

TEST_F(GravacaoCache, AnExceptionMidwayRollsBackAndKeepsEveryEdit)
{
    // A memory table names no table to write to: applying it throws after the first
    // dataset's row was written.
    TClientDataSet memoria;
    memoria.addField(QStringLiteral("NOME"), platform::FieldType::String, 40);
    memoria.createDataSet();
    memoria.append();
    memoria.setValue(QStringLiteral("NOME"), QStringLiteral("SEM TABELA"));
    memoria.post();
    altera(merenda, "NOME", QStringLiteral("MERENDA ESCOLAR"));

    EXPECT_ANY_THROW(data::gravaAlteracoes(*conn, {&merenda, &memoria}));
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(gravado(2), QStringLiteral("MERENDA 10.25"));
    // Both datasets still hold their edit, so the save could be tried again.
    EXPECT_EQ(merenda.changeCount(), 1);
    EXPECT_EQ(memoria.changeCount(), 1);
}

TEST_F(GravacaoCache, TheGuardRollsBackTheConnectionsTransactionUnlessCommitted)
{
    {
        // The inner block matters: the guard rolls back when it goes out of scope, before the
        // checks that follow.
        data::TransacaoConexao t(*conn);
        EXPECT_TRUE(conn->inTransaction());
        conn->execSQL(QStringLiteral("UPDATE TESTE_ITEM SET NOME = 'X' WHERE PK_TESTE_ITEM = 2"));
    }
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(gravado(2), QStringLiteral("MERENDA 10.25"));
    {
        data::TransacaoConexao t(*conn);
        conn->execSQL(QStringLiteral("UPDATE TESTE_ITEM SET NOME = 'X' WHERE PK_TESTE_ITEM = 2"));
        // After the commit, the end of the block no longer undoes the update.
        t.commit();
    }
    EXPECT_EQ(gravado(2), QStringLiteral("X 10.25"));
}

} // namespace
