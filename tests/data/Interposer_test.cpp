/*
 * Tests what the dataset and connection classes add around plain SQL access: optional key and
 * entity fields, temporary keys for new rows, the developer-mode report of empty required fields,
 * all-or-nothing packet appends, and the connect and close hooks. Switches reach a query through
 * its connection and a memory dataset through its context. Tests that need a table build it with
 * itemDatabase; the others use datasets that live in memory.
 */
#include "CoreTestSupport.h"
#include "ScriptedUi.h"
#include "data/Contexto.h"
#include "data/CadCli.h"
#include "data/ClientDataSet.h"
#include "data/FDQuery.h"
#include "data/InterceptFlags.h"
#include "platform/cds/DataPacket.h"

#include <QFile>
#include <QSet>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using coretest::addTwoEntities;
using coretest::paramsFor;

// An entity-owned table whose key and entity columns the database declares required,
// with the schema's key trigger.
TestDatabase itemDatabase()
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    db.runSql(u"CREATE TABLE TESTE_ITEM (PK_TESTE_ITEM INTEGER NOT NULL, DB INTEGER NOT NULL,"
              u" NOME VARCHAR(40) NOT NULL, VALOR NUMERIC(15,2),"
              u" CONSTRAINT PK_TESTE_ITEM PRIMARY KEY (PK_TESTE_ITEM));\nCOMMIT;\n"
              u"INSERT INTO TESTE_ITEM VALUES (1, 1, 'OUTRA ENTIDADE', 1.50);\n"
              u"INSERT INTO TESTE_ITEM VALUES (2, 2, 'MERENDA', 10.25);\n"
              u"INSERT INTO TESTE_ITEM VALUES (3, 2, 'TRANSPORTE', 7.00);\nCOMMIT;\n"_s);
    // Runs after the table has been created and seeded with keys 1 to 3, so the permanent keys of
    // later inserts are expected above 3.
    QFile keys(TestDatabase::scriptFolder() + QStringLiteral("/common/90_keys.sql"));
    EXPECT_TRUE(keys.open(QIODevice::ReadOnly));
    db.runSql(QString::fromUtf8(keys.readAll()));
    return db;
}

class Interposer : public ::testing::Test
{ };

TEST_F(Interposer, KeyAndEntityFieldsOptionalUnlessDesignWithoutIgnorapk)
{
    auto db = itemDatabase();
    TFDConnection conn(paramsFor(db));
    TInterceptFlags flags;
    // The connection is given the address of flags, so the assignment inside the loop reaches it
    // without another call.
    conn.setInterceptFlags(&flags);
    struct Case
    {
        bool design;
        bool ignorapk;
        bool keyRequired;
    };
    // All four combinations are tried. The key and entity columns stay required in one of them,
    // design without ignorapk.
    for (const Case c :
         {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}, Case{false, true, false}}) {
        flags = TInterceptFlags(c.design, c.ignorapk);
        // A new query is opened for each case, after the switches are set, so its field
        // definitions belong to that case.
        TFDQuery q(&conn);
        q.setSQL(u"SELECT * FROM TESTE_ITEM"_s);
        q.open();
        EXPECT_EQ(q.fieldDef(u"PK_TESTE_ITEM"_s).required, c.keyRequired) << c.design << c.ignorapk;
        EXPECT_EQ(q.fieldDef(u"DB"_s).required, c.keyRequired) << c.design << c.ignorapk;
        // NOME is NOT NULL but neither key nor entity, so it stays required in every case; VALOR
        // allows null and stays optional.
        EXPECT_TRUE(q.fieldDef(u"NOME"_s).required);
        EXPECT_FALSE(q.fieldDef(u"VALOR"_s).required);
        EXPECT_EQ(q.recordCount(), 3);
    }
}

// Two contexts side by side, one in developer mode without "ignorapk": each one's
// connections and datasets follow its own switches.
TEST_F(Interposer, TwoContextsKeepTheirOwnDeveloperSwitches)
{
    auto db = itemDatabase();
    TContexto desenvolvedor, usuario;
    desenvolvedor.interceptFlags = TInterceptFlags::fromCommandLine({u"merax"_s, u"ok"_s, u"design"_s}, true);
    usuario.interceptFlags = TInterceptFlags::fromCommandLine({u"merax"_s, u"ok"_s}, true);
    // Both connections use the same database, so a difference between the two queries can come
    // from the switches alone.
    TFDConnection connDesenvolvedor(paramsFor(db)), connUsuario(paramsFor(db));
    connDesenvolvedor.setInterceptFlags(&desenvolvedor.interceptFlags);
    connUsuario.setInterceptFlags(&usuario.interceptFlags);
    TFDQuery qd(&connDesenvolvedor), qu(&connUsuario);
    qd.setSQL(u"SELECT * FROM TESTE_ITEM"_s);
    qu.setSQL(u"SELECT * FROM TESTE_ITEM"_s);
    qd.open();
    qu.open();
    EXPECT_TRUE(qd.fieldDef(u"PK_TESTE_ITEM"_s).required);
    EXPECT_TRUE(qd.fieldDef(u"DB"_s).required);
    EXPECT_FALSE(qu.fieldDef(u"PK_TESTE_ITEM"_s).required);
    EXPECT_FALSE(qu.fieldDef(u"DB"_s).required);

    // The developer-mode report of a post goes to the developer's context only.
    ScriptedUi uiDesenvolvedor(desenvolvedor), uiUsuario(usuario);
    auto memoria = [](const TContexto &ctx) {
        auto cds = std::make_unique<TClientDataSet>(nullptr, nullptr, &ctx);
        // The report prints this name, so it is part of the text expected below.
        cds->setObjectName("cdsTeste");
        cds->addField(u"NOME"_s, platform::FieldType::String, 10, true);
        cds->createDataSet();
        return cds;
    };
    auto cdsDesenvolvedor = memoria(desenvolvedor), cdsUsuario = memoria(usuario);
    // Only the developer's side is given an answer, because the other context must not show a
    // message.
    uiDesenvolvedor.answerMessage(platform::ui::Button::Ok);
    for (TClientDataSet *cds : {cdsDesenvolvedor.get(), cdsUsuario.get()}) {
        cds->append();
        // NOME is required and empty, so the post fails in both contexts; what differs is the
        // report. The cancel then drops the refused record.
        EXPECT_ANY_THROW(cds->post());
        cds->cancel();
    }
    ASSERT_EQ(uiDesenvolvedor.calls().size(), 1);
    EXPECT_EQ(
        uiDesenvolvedor.calls().first().text,
        u"** ANALISE APENAS EM DESIGN        **\r** CAMPOS REQUERIDOS SEM PREENCHER **\r**cdsTeste**\rNOME()\r"_s);
    EXPECT_TRUE(uiUsuario.calls().isEmpty());
}

TEST_F(Interposer, ClientDataSetFillsTheEntityParameterAndKeepsNewKeysUnique)
{
    auto db = itemDatabase();
    TFDConnection conn(paramsFor(db));
    // The entity context watching the connection gives its datasets the entity number.
    TCadCli cad(conn, 2);

    TClientDataSet cds(&conn);
    cds.setObjectName("cdsItem");
    cds.setSQL(u"SELECT * FROM TESTE_ITEM WHERE DB = :db ORDER BY PK_TESTE_ITEM"_s);
    cds.open();
    // The test does not set this parameter; the 2 comes from the entity context. It leaves out row
    // 1, which belongs to entity 1, so two records remain.
    EXPECT_EQ(cds.param(u"DB"_s).toInt(), 2);
    ASSERT_EQ(cds.recordCount(), 2);
    EXPECT_EQ(cds.value(u"NOME"_s).toString(), u"MERENDA"_s);
    EXPECT_EQ(cds.keyField(), u"PK_TESTE_ITEM"_s);
    EXPECT_EQ(cds.entityField(), u"DB"_s);
    EXPECT_TRUE(cds.fieldDef(u"PK_TESTE_ITEM"_s).inKey);
    EXPECT_TRUE(cds.fieldDef(u"DB"_s).inKey);

    // Starts with the keys already loaded, so a new key may repeat neither them nor another new
    // one.
    QSet<qint64> keys = {2, 3};
    for (const char *nome : {"UNIFORMES", "LIVROS", "MERENDA ESPECIAL"}) {
        cds.append();
        const qint64 key = cds.value(u"PK_TESTE_ITEM"_s).toLongLong();
        // Temporary keys are negative and so cannot meet the positive keys stored in the table.
        EXPECT_LT(key, 0);
        EXPECT_FALSE(keys.contains(key));
        keys.insert(key);
        EXPECT_EQ(cds.value(u"DB"_s).toInt(), 2);
        cds.setValue(u"NOME"_s, QString::fromLatin1(nome));
        cds.post();
    }
    // Edits a row that was appended but not yet saved: the database must receive one row under the
    // later name, not LIVROS as well.
    ASSERT_TRUE(cds.locate(u"NOME"_s, u"LIVROS"_s));
    cds.edit();
    cds.setValue(u"NOME"_s, u"LIVROS DIDATICOS"_s);
    cds.post();

    const auto result = cds.applyUpdates();
    ASSERT_TRUE(result.ok()) << result.summary().toStdString();
    // The key trigger gave every new row its permanent key, in the entity.
    auto rows = conn.query(
        u"SELECT PK_TESTE_ITEM, DB, NOME FROM TESTE_ITEM WHERE PK_TESTE_ITEM > 3 ORDER BY PK_TESTE_ITEM"_s);
    rows.exec();
    QStringList nomes;
    while (rows.next()) {
        EXPECT_GT(rows.asInt(0), 3);
        EXPECT_EQ(rows.asInt(1), 2);
        nomes << rows.asString(2);
    }
    // Ordered by key, the names come out in the order of appending, so the permanent keys were
    // handed out in that order.
    EXPECT_EQ(nomes, QStringList({u"UNIFORMES"_s, u"LIVROS DIDATICOS"_s, u"MERENDA ESPECIAL"_s}));
    // No temporary key may remain in the table after the save.
    EXPECT_EQ(conn.connection().selectValue(u"SELECT COUNT(*) FROM TESTE_ITEM WHERE PK_TESTE_ITEM < 0"_s).toInt(), 0);
    EXPECT_EQ(conn.connection().selectValue(u"SELECT NOME FROM TESTE_ITEM WHERE PK_TESTE_ITEM = 1"_s).toString(),
              u"OUTRA ENTIDADE"_s);
}

TEST_F(Interposer, TemporaryKeysOfAMemoryTable)
{
    TClientDataSet cds;
    // Three field names begin with PK_ in some letter case, yet PK_ITEM becomes the key although
    // the other two are declared earlier.
    cds.addField(u"PK_AD_REQ"_s, platform::FieldType::Integer);
    cds.addField(u"pk_origem"_s, platform::FieldType::Integer);
    cds.addField(u"PK_ITEM"_s, platform::FieldType::BigInt, 0, true);
    cds.addField(u"DB"_s, platform::FieldType::Integer);
    cds.addField(u"NOME"_s, platform::FieldType::String, 20);
    cds.createDataSet();
    EXPECT_EQ(cds.keyField(), u"PK_ITEM"_s);
    EXPECT_EQ(cds.entityField(), u"DB"_s);

    QSet<qint64> keys;
    for (int i = 0; i < 300; ++i) {
        cds.append();
        const qint64 key = cds.value(u"PK_ITEM"_s).toLongLong();
        ASSERT_LT(key, 0);
        // This is the lowest signed 32-bit value: even for a BigInt field the temporary key must
        // fit a 32-bit integer.
        ASSERT_GE(key, -2147483648LL);
        keys.insert(key);
        // A passed-over PK_ field gets no temporary key.
        EXPECT_TRUE(cds.value(u"PK_AD_REQ"_s).isNull());
        EXPECT_TRUE(cds.value(u"DB"_s).isNull()); // no entity context
        // PK_ITEM is required, and the post succeeds because the append has already filled it.
        cds.post();
    }
    // A set drops duplicates, so 300 entries after 300 appends prove that no key came up twice.
    EXPECT_EQ(keys.size(), 300);
    EXPECT_EQ(cds.recordCount(), 300);
}

TEST_F(Interposer, DataSetWithoutKeyFieldKeepsEntityOutOfTheUpdateKey)
{
    TClientDataSet cds;
    cds.addField(u"DB"_s, platform::FieldType::Integer);
    cds.addField(u"NOME"_s, platform::FieldType::String, 20);
    cds.createDataSet();
    EXPECT_EQ(cds.keyField(), u""_s);
    EXPECT_EQ(cds.entityField(), u"DB"_s);
    // Alone, DB would name every row of the entity.
    EXPECT_FALSE(cds.fieldDef(u"DB"_s).inKey);
}

TEST_F(Interposer, PacketAppendRaisesOnMismatchAndAddsNothing)
{
    TClientDataSet cds;
    cds.setObjectName("cdsLista");
    cds.addField(u"PK_LISTA"_s, platform::FieldType::Integer);
    cds.addField(u"CODIGO"_s, platform::FieldType::String, 10);
    cds.addField(u"QTD"_s, platform::FieldType::Integer);
    cds.createDataSet();
    // One row to start from, so the failed appends below can be seen to leave the count at 1.
    cds.appendRecord({QVariant(), u"A1"_s, 1});

    platform::cds::DataPacket bom;
    // The packet has no PK_LISTA, so its columns sit one position earlier than in the dataset; the
    // values must still land in the fields of the same name.
    bom.fields = {platform::cds::FieldDef::string(u"CODIGO"_s, 10),
                  platform::cds::FieldDef::of(u"QTD"_s, platform::cds::FieldType::Int32)};
    bom.rows = {{u"B1"_s, 2}, {u"B2"_s, 3}};

    auto semCampo = bom;
    semCampo.fields.append(platform::cds::FieldDef::string(u"OUTRO"_s, 5));
    // Each row gets a value for the added field too, which leaves the field unknown to the dataset
    // as the single mismatch.
    for (auto &r : semCampo.rows)
        r.append(u"x"_s);
    EXPECT_THROW(cds.AppendData(semCampo), std::exception);
    EXPECT_EQ(cds.recordCount(), 1);

    auto valorRuim = bom;
    valorRuim.fields[1] = platform::cds::FieldDef::string(u"QTD"_s, 5);
    // The bad value is in the second row, so an unchanged count shows that the first row, B1, was
    // not left behind either.
    valorRuim.rows[1][1] = u"três"_s;
    EXPECT_THROW(cds.AppendData(valorRuim), std::exception);
    EXPECT_EQ(cds.recordCount(), 1);

    // The two faulty packets were copies, so bom is unchanged and its two rows bring the count
    // from 1 to 3.
    cds.AppendData(bom);
    ASSERT_EQ(cds.recordCount(), 3);
    cds.last();
    EXPECT_EQ(cds.value(u"CODIGO"_s).toString(), u"B2"_s);
    EXPECT_EQ(cds.value(u"QTD"_s).toInt(), 3);
    // Rows that arrive in a packet without a key receive a temporary one, like appended rows.
    EXPECT_LT(cds.value(u"PK_LISTA"_s).toInt(), 0);
}

TEST_F(Interposer, RequiredFieldsReportOnlyInDesign)
{
    // The report goes to the context of the dataset's module.
    TContexto ctx;
    ScriptedUi ui(ctx);
    TClientDataSet cds(nullptr, nullptr, &ctx);
    cds.setObjectName("cdsTeste");
    cds.addField(u"PK_X"_s, platform::FieldType::Integer);
    cds.addField(u"NOME"_s, platform::FieldType::String, 10, true);
    cds.addField(u"CODIGO"_s, platform::FieldType::String, 10, true);
    cds.createDataSet();

    cds.append();
    // Leaves NOME as the one required field without a value.
    cds.setValue(u"CODIGO"_s, u"1"_s);
    EXPECT_ANY_THROW(cds.post()); // the dataset refuses it; nothing reported outside design
    cds.cancel();
    EXPECT_TRUE(ui.calls().isEmpty());

    // The dataset was given the address of ctx, so this change applies to its later posts without
    // creating it again.
    ctx.interceptFlags = TInterceptFlags(true, false);
    ui.answerMessage(platform::ui::Button::Ok);
    cds.append();
    EXPECT_ANY_THROW(cds.post());
    cds.cancel();
    // One message lists both empty fields in the order they were added. PK_X is not in it, since
    // it was not declared required.
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().first().messageKind, platform::ui::MessageKind::Plain);
    EXPECT_EQ(ui.calls().first().text, u"** ANALISE APENAS EM DESIGN        **\r** CAMPOS REQUERIDOS SEM PREENCHER **\r"
                                       u"**cdsTeste**\rNOME()\rCODIGO()\r"_s);
}

} // namespace

namespace {

TEST(FDConnection, HooksOnEveryConnectAndCommitOnClose)
{
    auto db = TestDatabase::exercise();
    TFDConnection conn;
    int antes = 0;
    QStringList depois;
    // The owner names the database just before each connect.
    conn.setBeforeConnect([&](TFDConnection &c) {
        ++antes;
        c.setParams(coretest::paramsFor(db));
    });
    // The number returned here is what removeAfterConnect needs later to take the hook off.
    const int id = conn.addAfterConnect([&](TFDConnection &c) { depois << (c.connected() ? u"ligado"_s : u"?"_s); });

    // The connection has not been opened yet: the statement opens it, and each hook runs once. The
    // parameters come from the hook set above.
    conn.execSQL(u"INSERT INTO VERSAO (NROSCRIPT) VALUES (1)"_s);
    EXPECT_EQ(antes, 1);
    EXPECT_EQ(depois, QStringList({u"ligado"_s}));
    const QDateTime stamp = conn.lastActivity();

    // Work in the connection's transaction is committed when the connection closes.
    conn.startTransaction();
    // A second start on the same connection is refused, and the transaction already open stays
    // usable for the insert that follows.
    EXPECT_THROW(conn.startTransaction(), std::exception);
    conn.execSQL(u"INSERT INTO VERSAO (NROSCRIPT) VALUES (2)"_s);
    conn.close();
    EXPECT_FALSE(conn.inTransaction());
    // With this hook removed, the next connect raises antes to 2 while depois keeps its single
    // entry.
    conn.removeAfterConnect(id);
    EXPECT_EQ(conn.connection().isOpen(), false);
    EXPECT_EQ(coretest::paramsFor(db).database, conn.params().database);
    // The query opens the closed connection again. A count of 2 shows that the second insert,
    // still uncommitted when close was called, was kept.
    auto q = conn.query(u"SELECT COUNT(*) FROM VERSAO"_s);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(0), 2);
    q.close();
    EXPECT_EQ(antes, 2);
    EXPECT_EQ(depois.size(), 1);
    EXPECT_GE(conn.lastActivity(), stamp);
}

} // namespace
