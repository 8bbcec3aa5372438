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

namespace {

using coretest::addTwoEntities;
using coretest::paramsFor;

// An entity-owned table whose key and entity columns the database declares required,
// with the schema's key trigger.
TestDatabase itemDatabase()
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    db.runSql("CREATE TABLE TESTE_ITEM (PK_TESTE_ITEM INTEGER NOT NULL, DB INTEGER NOT NULL,"
              " NOME VARCHAR(40) NOT NULL, VALOR NUMERIC(15,2),"
              " CONSTRAINT PK_TESTE_ITEM PRIMARY KEY (PK_TESTE_ITEM));\nCOMMIT;\n"
              "INSERT INTO TESTE_ITEM VALUES (1, 1, 'OUTRA ENTIDADE', 1.50);\n"
              "INSERT INTO TESTE_ITEM VALUES (2, 2, 'MERENDA', 10.25);\n"
              "INSERT INTO TESTE_ITEM VALUES (3, 2, 'TRANSPORTE', 7.00);\nCOMMIT;\n");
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
    conn.setInterceptFlags(&flags);
    struct Case
    {
        bool design;
        bool ignorapk;
        bool keyRequired;
    };
    for (const Case c :
         {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}, Case{false, true, false}}) {
        flags = TInterceptFlags(c.design, c.ignorapk);
        TFDQuery q(&conn);
        q.setSQL("SELECT * FROM TESTE_ITEM");
        q.open();
        EXPECT_EQ(q.fieldDef("PK_TESTE_ITEM").required, c.keyRequired) << c.design << c.ignorapk;
        EXPECT_EQ(q.fieldDef("DB").required, c.keyRequired) << c.design << c.ignorapk;
        EXPECT_TRUE(q.fieldDef("NOME").required);
        EXPECT_FALSE(q.fieldDef("VALOR").required);
        EXPECT_EQ(q.recordCount(), 3);
    }
}

// Two contexts side by side, one in developer mode without "ignorapk": each one's
// connections and datasets follow its own switches.
TEST_F(Interposer, TwoContextsKeepTheirOwnDeveloperSwitches)
{
    auto db = itemDatabase();
    TContexto desenvolvedor, usuario;
    desenvolvedor.interceptFlags = TInterceptFlags::fromCommandLine({"merax", "ok", "design"}, true);
    usuario.interceptFlags = TInterceptFlags::fromCommandLine({"merax", "ok"}, true);
    TFDConnection connDesenvolvedor(paramsFor(db)), connUsuario(paramsFor(db));
    connDesenvolvedor.setInterceptFlags(&desenvolvedor.interceptFlags);
    connUsuario.setInterceptFlags(&usuario.interceptFlags);
    TFDQuery qd(&connDesenvolvedor), qu(&connUsuario);
    qd.setSQL("SELECT * FROM TESTE_ITEM");
    qu.setSQL("SELECT * FROM TESTE_ITEM");
    qd.open();
    qu.open();
    EXPECT_TRUE(qd.fieldDef("PK_TESTE_ITEM").required);
    EXPECT_TRUE(qd.fieldDef("DB").required);
    EXPECT_FALSE(qu.fieldDef("PK_TESTE_ITEM").required);
    EXPECT_FALSE(qu.fieldDef("DB").required);

    // The developer-mode report of a post goes to the developer's context only.
    ScriptedUi uiDesenvolvedor(desenvolvedor), uiUsuario(usuario);
    auto memoria = [](const TContexto &ctx) {
        auto cds = std::make_unique<TClientDataSet>(nullptr, nullptr, &ctx);
        cds->setObjectName("cdsTeste");
        cds->addField("NOME", platform::FieldType::String, 10, true);
        cds->createDataSet();
        return cds;
    };
    auto cdsDesenvolvedor = memoria(desenvolvedor), cdsUsuario = memoria(usuario);
    uiDesenvolvedor.answerMessage(platform::ui::Button::Ok);
    for (TClientDataSet *cds : {cdsDesenvolvedor.get(), cdsUsuario.get()}) {
        cds->append();
        EXPECT_ANY_THROW(cds->post());
        cds->cancel();
    }
    ASSERT_EQ(uiDesenvolvedor.calls().size(), 1);
    EXPECT_EQ(uiDesenvolvedor.calls().first().text,
              "** ANALISE APENAS EM DESIGN        **\r** CAMPOS REQUERIDOS SEM PREENCHER **\r**cdsTeste**\rNOME()\r");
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
    cds.setSQL("SELECT * FROM TESTE_ITEM WHERE DB = :db ORDER BY PK_TESTE_ITEM");
    cds.open();
    EXPECT_EQ(cds.param("DB").toInt(), 2);
    ASSERT_EQ(cds.recordCount(), 2);
    EXPECT_EQ(cds.value("NOME").toString(), "MERENDA");
    EXPECT_EQ(cds.keyField(), "PK_TESTE_ITEM");
    EXPECT_EQ(cds.entityField(), "DB");
    EXPECT_TRUE(cds.fieldDef("PK_TESTE_ITEM").inKey);
    EXPECT_TRUE(cds.fieldDef("DB").inKey);

    QSet<qint64> keys = {2, 3};
    for (const char *nome : {"UNIFORMES", "LIVROS", "MERENDA ESPECIAL"}) {
        cds.append();
        const qint64 key = cds.value("PK_TESTE_ITEM").toLongLong();
        EXPECT_LT(key, 0);
        EXPECT_FALSE(keys.contains(key));
        keys.insert(key);
        EXPECT_EQ(cds.value("DB").toInt(), 2);
        cds.setValue("NOME", QString::fromLatin1(nome));
        cds.post();
    }
    ASSERT_TRUE(cds.locate("NOME", "LIVROS"));
    cds.edit();
    cds.setValue("NOME", "LIVROS DIDATICOS");
    cds.post();

    const auto result = cds.applyUpdates();
    ASSERT_TRUE(result.ok()) << result.summary().toStdString();
    // The key trigger gave every new row its permanent key, in the entity.
    auto rows
        = conn.query("SELECT PK_TESTE_ITEM, DB, NOME FROM TESTE_ITEM WHERE PK_TESTE_ITEM > 3 ORDER BY PK_TESTE_ITEM");
    rows.exec();
    QStringList nomes;
    while (rows.next()) {
        EXPECT_GT(rows.asInt(0), 3);
        EXPECT_EQ(rows.asInt(1), 2);
        nomes << rows.asString(2);
    }
    EXPECT_EQ(nomes, QStringList({"UNIFORMES", "LIVROS DIDATICOS", "MERENDA ESPECIAL"}));
    EXPECT_EQ(conn.connection().selectValue("SELECT COUNT(*) FROM TESTE_ITEM WHERE PK_TESTE_ITEM < 0").toInt(), 0);
    EXPECT_EQ(conn.connection().selectValue("SELECT NOME FROM TESTE_ITEM WHERE PK_TESTE_ITEM = 1").toString(),
              "OUTRA ENTIDADE");
}

TEST_F(Interposer, TemporaryKeysOfAMemoryTable)
{
    TClientDataSet cds;
    cds.addField("PK_AD_REQ", platform::FieldType::Integer);
    cds.addField("pk_origem", platform::FieldType::Integer);
    cds.addField("PK_ITEM", platform::FieldType::BigInt, 0, true);
    cds.addField("DB", platform::FieldType::Integer);
    cds.addField("NOME", platform::FieldType::String, 20);
    cds.createDataSet();
    EXPECT_EQ(cds.keyField(), "PK_ITEM");
    EXPECT_EQ(cds.entityField(), "DB");

    QSet<qint64> keys;
    for (int i = 0; i < 300; ++i) {
        cds.append();
        const qint64 key = cds.value("PK_ITEM").toLongLong();
        ASSERT_LT(key, 0);
        ASSERT_GE(key, -2147483648LL);
        keys.insert(key);
        EXPECT_TRUE(cds.value("PK_AD_REQ").isNull());
        EXPECT_TRUE(cds.value("DB").isNull()); // no entity context
        cds.post();
    }
    EXPECT_EQ(keys.size(), 300);
    EXPECT_EQ(cds.recordCount(), 300);
}

TEST_F(Interposer, DataSetWithoutKeyFieldKeepsEntityOutOfTheUpdateKey)
{
    TClientDataSet cds;
    cds.addField("DB", platform::FieldType::Integer);
    cds.addField("NOME", platform::FieldType::String, 20);
    cds.createDataSet();
    EXPECT_EQ(cds.keyField(), "");
    EXPECT_EQ(cds.entityField(), "DB");
    // Alone, DB would name every row of the entity.
    EXPECT_FALSE(cds.fieldDef("DB").inKey);
}

TEST_F(Interposer, PacketAppendRaisesOnMismatchAndAddsNothing)
{
    TClientDataSet cds;
    cds.setObjectName("cdsLista");
    cds.addField("PK_LISTA", platform::FieldType::Integer);
    cds.addField("CODIGO", platform::FieldType::String, 10);
    cds.addField("QTD", platform::FieldType::Integer);
    cds.createDataSet();
    cds.appendRecord({QVariant(), "A1", 1});

    platform::cds::DataPacket bom;
    bom.fields = {platform::cds::FieldDef::string("CODIGO", 10),
                  platform::cds::FieldDef::of("QTD", platform::cds::FieldType::Int32)};
    bom.rows = {{QString("B1"), 2}, {QString("B2"), 3}};

    auto semCampo = bom;
    semCampo.fields.append(platform::cds::FieldDef::string("OUTRO", 5));
    for (auto &r : semCampo.rows)
        r.append(QString("x"));
    EXPECT_THROW(cds.AppendData(semCampo), std::exception);
    EXPECT_EQ(cds.recordCount(), 1);

    auto valorRuim = bom;
    valorRuim.fields[1] = platform::cds::FieldDef::string("QTD", 5);
    valorRuim.rows[1][1] = QString("três");
    EXPECT_THROW(cds.AppendData(valorRuim), std::exception);
    EXPECT_EQ(cds.recordCount(), 1);

    cds.AppendData(bom);
    ASSERT_EQ(cds.recordCount(), 3);
    cds.last();
    EXPECT_EQ(cds.value("CODIGO").toString(), "B2");
    EXPECT_EQ(cds.value("QTD").toInt(), 3);
    EXPECT_LT(cds.value("PK_LISTA").toInt(), 0);
}

TEST_F(Interposer, RequiredFieldsReportOnlyInDesign)
{
    // The report goes to the context of the dataset's module.
    TContexto ctx;
    ScriptedUi ui(ctx);
    TClientDataSet cds(nullptr, nullptr, &ctx);
    cds.setObjectName("cdsTeste");
    cds.addField("PK_X", platform::FieldType::Integer);
    cds.addField("NOME", platform::FieldType::String, 10, true);
    cds.addField("CODIGO", platform::FieldType::String, 10, true);
    cds.createDataSet();

    cds.append();
    cds.setValue("CODIGO", "1");
    EXPECT_ANY_THROW(cds.post()); // the dataset refuses it; nothing reported outside design
    cds.cancel();
    EXPECT_TRUE(ui.calls().isEmpty());

    ctx.interceptFlags = TInterceptFlags(true, false);
    ui.answerMessage(platform::ui::Button::Ok);
    cds.append();
    EXPECT_ANY_THROW(cds.post());
    cds.cancel();
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().first().messageKind, platform::ui::MessageKind::Plain);
    EXPECT_EQ(ui.calls().first().text, "** ANALISE APENAS EM DESIGN        **\r** CAMPOS REQUERIDOS SEM PREENCHER **\r"
                                       "**cdsTeste**\rNOME()\rCODIGO()\r");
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
    const int id = conn.addAfterConnect([&](TFDConnection &c) { depois << (c.connected() ? "ligado" : "?"); });

    conn.execSQL("INSERT INTO VERSAO (NROSCRIPT) VALUES (1)");
    EXPECT_EQ(antes, 1);
    EXPECT_EQ(depois, QStringList({"ligado"}));
    const QDateTime stamp = conn.lastActivity();

    // Work in the connection's transaction is committed when the connection closes.
    conn.startTransaction();
    EXPECT_THROW(conn.startTransaction(), std::exception);
    conn.execSQL("INSERT INTO VERSAO (NROSCRIPT) VALUES (2)");
    conn.close();
    EXPECT_FALSE(conn.inTransaction());
    conn.removeAfterConnect(id);
    EXPECT_EQ(conn.connection().isOpen(), false);
    EXPECT_EQ(coretest::paramsFor(db).database, conn.params().database);
    auto q = conn.query("SELECT COUNT(*) FROM VERSAO");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(0), 2);
    q.close();
    EXPECT_EQ(antes, 2);
    EXPECT_EQ(depois.size(), 1);
    EXPECT_GE(conn.lastActivity(), stamp);
}

} // namespace
