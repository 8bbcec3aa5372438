/*
 * Checks how TCadCli loads one entity's CADCLI row by number, answers from it and writes back to
 * it. Apart from the first test, which compares plain filter texts, each test prepares a
 * TestDatabase, opens a TFDConnection on it and builds a TCadCli with an entity number. That
 * number picks the row and also goes into a session variable that contextoDB reads back. The steps
 * inside a test build on each other: rows are changed behind the object's back to tell loaded
 * values from fresh ones, so their order matters.
 */
#include "data/CadCli.h"

#include <gtest/gtest.h>

namespace {

// One input row for filtroDB and the exact text it must give, blanks included.
struct FiltroCase
{
    int db;
    const char *alias;
    const char *connector;
    const char *expected;
};

TEST(CadCliFiltro, TextsForAliasAndConnector)
{
    // The blanks are part of the contract, because callers append the text straight after a table
    // name. With a connector the text starts with two blanks, without one it starts with a single
    // blank, and it ends with one blank in both cases. A negative number gives an empty text even
    // when a connector is passed, so no dangling WHERE or AND is left in the statement.
    const FiltroCase cases[] = {
        {3, "A", "WHERE", "  WHERE A.DB = 3 "},
        {3, "", "AND", "  AND DB = 3 "},
        {3, "X", "", " X.DB = 3 "},
        {3, "", "", " DB = 3 "},
        {0, "", "WHERE", "  WHERE DB = 0 "}, // 0 is a real entity number
        {12, "  CC ", " WHERE  ", "  WHERE CC.DB = 12 "}, // alias and connector trimmed
        {-1, "A", "WHERE", ""}, // no entity column
        {-7, "", "AND", ""},
    };
    // The quotes in the failure message make blanks around an alias or connector visible.
    for (const auto &c : cases)
        EXPECT_EQ(TCadCli::filtroDB(c.db, QString::fromLatin1(c.alias), QString::fromLatin1(c.connector)),
                  QString::fromLatin1(c.expected))
            << c.db << " '" << c.alias << "' '" << c.connector << "'";
}

} // namespace

#include "CoreTestSupport.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

using coretest::addTwoEntities;
using coretest::contextoDB;
using coretest::paramsFor;

TEST(CadCli, ReadsTheEntityRowOfItsNumber)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    TFDConnection conn(paramsFor(db));
    TCadCli cad(conn, 2);
    // Nothing in the test opened the connection: building the object with a number that is not
    // negative did.
    EXPECT_TRUE(conn.connected());
    EXPECT_TRUE(cad.EstruturaDB());
    EXPECT_EQ(cad.NROSCRIPT(), 22182);
    EXPECT_EQ(cad.DB(), 2);
    EXPECT_EQ(cad.Estado(), u"MG"_s);
    EXPECT_EQ(cad.Exercicio(), u"2025"_s);
    EXPECT_EQ(cad.CNPJ(), u"22.222.222/0001-22"_s);
    EXPECT_EQ(cad.CLNT1(), u"CAMARA DE BOA VISTA"_s);
    EXPECT_EQ(cad.CIDADE(), u"BOA VISTA"_s);
    EXPECT_EQ(cad.Cidade_IBGE(), u"3106200"_s);
    EXPECT_FALSE(cad.PCASP());
    EXPECT_TRUE(cad.SEMXML());
    EXPECT_FALSE(cad.GeraOrdemCreditoAutomatico());
    EXPECT_EQ(cad.Empresa(), u"2"_s);
    EXPECT_EQ(cad.FiltraDB(u"A"_s, u"WHERE"_s), u"  WHERE A.DB = 2 "_s);
    // The filter is joined directly to the table name, so its leading blanks are what separates
    // CADCLI from WHERE.
    EXPECT_EQ(cad.sqlCadCli(u"CLNT1"_s), u"SELECT CLNT1 FROM CADCLI  WHERE DB = 2 "_s);
    EXPECT_EQ(contextoDB(conn), u"2"_s);

    // The same number again keeps the row as loaded; another number reloads it.
    conn.execSQL(u"UPDATE CADCLI SET CLNT1 = 'CAMARA NOVA' WHERE DB = 2"_s);
    // The UPDATE bypassed the object, so the old name shows that no new read took place.
    cad.refreshConnection(2);
    EXPECT_EQ(cad.CLNT1(), u"CAMARA DE BOA VISTA"_s);
    cad.refreshConnection(1);
    EXPECT_EQ(cad.Estado(), u"SP"_s);
    EXPECT_TRUE(cad.PCASP());
    EXPECT_EQ(contextoDB(conn), u"1"_s);
    // Going through entity 1 and back is what makes the changed name of entity 2 visible.
    cad.refreshConnection(2);
    EXPECT_EQ(cad.CLNT1(), u"CAMARA NOVA"_s);
}

// The entity number lives in the database session and is lost when the session closes. The test
// checks that it is set again on every new connect, for the object's own connection and for a
// watched one.
TEST(CadCli, EntityVariableSurvivesReconnects)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    TFDConnection conn(paramsFor(db));
    TFDConnection outra(paramsFor(db));
    TCadCli cad(conn, -1);
    // The second connection is registered while still closed, so it can only get its number later,
    // at its own connect. The first one needs no such call.
    cad.watchConnection(outra);
    EXPECT_EQ(contextoDB(conn), u"-1"_s);

    cad.refreshConnection(2);
    EXPECT_EQ(contextoDB(conn), u"2"_s);
    // Building the chart engines closes the connections; the next statement reconnects.
    conn.close();
    EXPECT_FALSE(conn.connected());
    // The query behind contextoDB is itself the statement that reconnects, so the variable must be
    // in place before that statement runs.
    EXPECT_EQ(contextoDB(conn), u"2"_s);
    conn.close();
    conn.open();
    EXPECT_EQ(contextoDB(conn), u"2"_s);
    // Every watched connection of the module gets the entity when it connects.
    outra.open();
    EXPECT_EQ(contextoDB(outra), u"2"_s);
    // Unwatching is followed by a close and an open because only a new session can show that the
    // number is no longer set.
    cad.unwatchConnection(outra);
    outra.close();
    outra.open();
    EXPECT_EQ(contextoDB(outra), u""_s);
}

TEST(CadCli, RefreshWithNegativeNumberOnClosedConnectionChangesOnlyFields)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    TFDConnection conn(paramsFor(db));
    TCadCli cad(conn, 1);
    conn.close();
    // Going to a negative number needs no row, so the closed connection must stay closed.
    cad.refreshConnection(-1);
    EXPECT_FALSE(conn.connected());
    EXPECT_EQ(cad.DB(), -1); // not connected: the stored structure flag answers, cleared
    EXPECT_EQ(cad.FiltraDB(u""_s, u"WHERE"_s), u""_s);
}

TEST(CadCli, SingleEntityStructureHasNoFilter)
{
    // Both cases stand for a structure without entities: a low script number, and a VERSAO table
    // with no row at all.
    for (const char *versao : {"15343", ""}) {
        auto db = TestDatabase::exercise();
        addTwoEntities(db);
        // For the empty version the inner text is empty, leaving only the DELETE and the COMMIT.
        db.runSql(QStringLiteral("DELETE FROM VERSAO;\n%1COMMIT;\n")
                      .arg(*versao ? QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (%1);\n")
                                         .arg(QString::fromUtf8(versao))
                                   : QString()));
        TFDConnection conn(paramsFor(db));
        TCadCli cad(conn, 2);
        EXPECT_FALSE(cad.EstruturaDB()) << versao;
        // DB() answers -1 although 2 was passed in, and the negative number is what makes the
        // filter below empty.
        EXPECT_EQ(cad.DB(), -1) << versao;
        EXPECT_EQ(cad.FiltraDB(u"A"_s, u"WHERE"_s), u""_s) << versao;
        // The session variable still carries the number given.
        EXPECT_EQ(contextoDB(conn), u"2"_s) << versao;
    }
}

TEST(CadCli, AddsTheColumnsAnOldEntityTableLacks)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    // Takes columns away from two tables, so that building the object has something to add in
    // each.
    db.runSql(u"ALTER TABLE CADCLI DROP CIDADE_IBGE;\nALTER TABLE CADCLI DROP EMPRESA;\n"
              u"ALTER TABLE CADCLI DROP CARREGA_XML;\nALTER TABLE TABEMPRESA DROP TIPO;\nCOMMIT;\n"_s);
    TFDConnection conn(paramsFor(db));
    conn.open();
    // Proves the column is really gone at this point; otherwise the checks after construction
    // would pass without showing anything.
    ASSERT_FALSE(conn.connection().tableColumns(u"CADCLI"_s).contains(u"CIDADE_IBGE"_s));

    TCadCli cad(conn, 1);
    const QStringList cadcli = conn.connection().tableColumns(u"CADCLI"_s);
    for (const char *c : {"CIDADE_IBGE", "EMPRESA", "CARREGA_XML"})
        EXPECT_TRUE(cadcli.contains(QString::fromLatin1(c))) << c;
    EXPECT_TRUE(conn.connection().tableColumns(u"TABEMPRESA"_s).contains(u"TIPO"_s));
    EXPECT_EQ(cad.Estado(), u"SP"_s);
    EXPECT_EQ(cad.Cidade_IBGE(), u""_s); // the new column is empty
    // Each column is added once, as the table above declares it.
    int count = 0;
    // The length comes back through the pointer. Index 9 relies on the order of the list, so an
    // entry inserted before it moves this check.
    const auto *colunas = TCadCli::colunasObrigatorias(&count);
    EXPECT_EQ(count, 13);
    EXPECT_STREQ(colunas[9].comando, "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7)");
}

TEST(CadCli, FieldsByNameAndValuesBound)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    TFDConnection conn(paramsFor(db));
    TCadCli cad(conn, 2);

    // The column name is found whatever its case.
    EXPECT_EQ(cad.GetCampo(u"clnt1"_s), u"CAMARA DE BOA VISTA"_s);
    try {
        cad.GetCampo(u"NAO_EXISTE"_s);
        FAIL() << "no error for a missing column";
    } catch (const std::runtime_error &e) {
        // The message holds an accented letter, hence fromUtf8 and not fromLatin1 for the expected
        // text.
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QString::fromUtf8("Campo: NAO_EXISTE não encontrado na tabela cadcli.\r\n"
                                    "Por favor atualizar o sistema ou entra em contato com o nosso suporte"));
    }

    // A value with quotes is stored as typed, and only in the entity's own row.
    cad.SetCampo(u"ENDERE"_s, u"RUA D'ANGELO, 10"_s);
    // Reading straight after writing must give the new value, so SetCampo may not leave the loaded
    // row behind the table.
    EXPECT_EQ(cad.GetCampo(u"ENDERE"_s), u"RUA D'ANGELO, 10"_s);
    EXPECT_TRUE(conn.connection().selectValue(u"SELECT ENDERE FROM CADCLI WHERE DB = 1"_s).isNull());
    cad.SetCampo(u"ENDERE"_s, u""_s);
    // An empty text is stored as NULL, not as an empty string.
    EXPECT_TRUE(conn.connection().selectValue(u"SELECT ENDERE FROM CADCLI WHERE DB = 2"_s).isNull());

    cad.setTRAVA(u"31/12/2025"_s);
    EXPECT_EQ(cad.TRAVA(), u"31/12/2025"_s);
    EXPECT_EQ(conn.connection().selectValue(u"SELECT TRAVA FROM CADCLI WHERE DB = 2"_s).toString(), u"31/12/2025"_s);
    EXPECT_TRUE(conn.connection().selectValue(u"SELECT TRAVA FROM CADCLI WHERE DB = 1"_s).isNull());
}

TEST(CadCli, ParametersGeneralAndPerEntity)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    // Entity 2 has a general PASTA value, row 10, and an override for company 7 that points at it
    // through FK_CONFIG_ZOLV. Row 11 has the same module and parameter for entity 1 and must not
    // be picked. The values carry outer blanks to show that answers are trimmed.
    db.runSql(u"INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR, PARAMETROPOR)"
              u" VALUES (10, 2, 'MERAX', 'PASTA', '  /dados/merax  ', 'E');\n"
              u"INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR)"
              u" VALUES (11, 1, 'MERAX', 'PASTA', 'OUTRA ENTIDADE');\n"
              u"INSERT INTO CONFIG_ZOLV_EMPRESA (PK_CONFIG_ZOLV_EMPRESA, DB, FK_CONFIG_ZOLV, EMPRESA, VALOR)"
              u" VALUES (1, 2, 10, 7, ' /dados/empresa7 ');\n"
              u"COMMIT;\n"_s);
    TFDConnection conn(paramsFor(db));
    TCadCli cad(conn, 2);
    EXPECT_EQ(cad.RETORNA_PARAMETRO(u"MERAX"_s, u"PASTA"_s), u"/dados/merax"_s);
    EXPECT_EQ(cad.RETORNA_PARAMETRO(u"merax"_s, u"PASTA"_s), u""_s); // exact match
    EXPECT_EQ(cad.RETORNA_PARAMETRO(u"MERAX"_s, u"NENHUM"_s), u""_s);
    cad.setCodEmpresa(u"7"_s);
    // Company 7 has its own row, which wins over the general value. Company 8 below has none and
    // falls back to it.
    EXPECT_EQ(cad.RETORNA_PARAMETRO(u"MERAX"_s, u"PASTA"_s), u"/dados/empresa7"_s);
    cad.setCodEmpresa(u"8"_s);
    EXPECT_EQ(cad.RETORNA_PARAMETRO(u"MERAX"_s, u"PASTA"_s), u"/dados/merax"_s);

    // Rows stay loaded until closed.
    conn.execSQL(u"UPDATE CONFIG_ZOLV SET VALOR = 'NOVO' WHERE PK_CONFIG_ZOLV = 10"_s);
    EXPECT_EQ(cad.RETORNA_PARAMETRO(u"MERAX"_s, u"PASTA"_s), u"/dados/merax"_s);
    // Dropping the loaded rows makes the next call read the table again and find NOVO.
    cad.FECHA_CDS_PARAMETRO();
    EXPECT_EQ(cad.RETORNA_PARAMETRO(u"MERAX"_s, u"PASTA"_s), u"NOVO"_s);
}

TEST(CadCli, ParametersOfAnOlderTableWithoutItsKey)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    // Leaves neither the company table nor the key column that would link to it. The COMMIT before
    // the INSERT is needed because Firebird lets a new table be used only once its creation is
    // committed.
    db.runSql(
        u"DROP TABLE CONFIG_ZOLV_EMPRESA;\nDROP TABLE CONFIG_ZOLV;\n"
        u"CREATE TABLE CONFIG_ZOLV (DB INTEGER, MODULO VARCHAR(60), PARAMETRO VARCHAR(100), VALOR VARCHAR(1000));\n"
        u"COMMIT;\n"
        u"INSERT INTO CONFIG_ZOLV VALUES (2, 'MERAX', 'PASTA', 'GERAL');\nCOMMIT;\n"_s);
    TFDConnection conn(paramsFor(db));
    TCadCli cad(conn, 2);
    // Setting a company asks for the lookup this structure cannot serve; the general value must
    // come back instead of an error.
    cad.setCodEmpresa(u"7"_s);
    EXPECT_EQ(cad.RETORNA_PARAMETRO(u"MERAX"_s, u"PASTA"_s), u"GERAL"_s);
}

TEST(CadCli, NotConnectedAnswersEmpty)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    TFDConnection conn(paramsFor(db));
    // A negative number does not open the connection, and the getters below must answer empty or
    // false without an error.
    TCadCli cad(conn, -1);
    EXPECT_FALSE(conn.connected());
    EXPECT_EQ(cad.Empresa(), u""_s);
    EXPECT_EQ(cad.CHAVE(), u""_s);
    EXPECT_FALSE(cad.Implantado());
    EXPECT_EQ(cad.GetCampo(u"CLNT1"_s), u""_s);
    EXPECT_EQ(cad.RETORNA_PARAMETRO(u"MERAX"_s, u"PASTA"_s), u""_s);
    // Repeated at the end to show that none of the getters connected on its own.
    EXPECT_FALSE(conn.connected());
}

} // namespace

namespace {

TEST(CadCli, InitialLawsOfTheEntity)
{
    auto db = TestDatabase::exercise();
    coretest::addTwoEntities(db);
    // Both entities have a PPA law but only entity 2 has an LDO law, and there is no LOA row.
    db.runSql(u"INSERT INTO AUTORCAM (PK_AUTORCAM, DB, TIPOLEI, LEI) VALUES (5, 1, 'PPA', '100/2021');\n"
              u"INSERT INTO AUTORCAM (PK_AUTORCAM, DB, TIPOLEI, LEI) VALUES (6, 2, 'PPA', '200/2021');\n"
              u"INSERT INTO AUTORCAM (PK_AUTORCAM, DB, TIPOLEI, LEI) VALUES (7, 2, 'LDO', '210/2024');\n"
              u"COMMIT;\n"_s);
    TFDConnection conn(coretest::paramsFor(db));
    TCadCli cad(conn, 2);
    EXPECT_EQ(cad.LeiPPAInicial(), u"200/2021"_s);
    EXPECT_EQ(cad.PKLeiPPAInicial(), u"6"_s);
    EXPECT_EQ(cad.LeiLDOInicial(), u"210/2024"_s);
    EXPECT_EQ(cad.PKLeiLDOInicial(), u"7"_s);
    // With no LOA row the answer is the LDO law.
    EXPECT_EQ(cad.LeiLOAInicial(), u"210/2024"_s);
    cad.refreshConnection(1);
    EXPECT_EQ(cad.LeiPPAInicial(), u"100/2021"_s);
    // Entity 1 has no LDO law, so an answer of 210/2024 here would be left over from entity 2.
    EXPECT_EQ(cad.LeiLDOInicial(), u""_s);
}

} // namespace
