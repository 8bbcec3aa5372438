#include "data/CadCli.h"

#include <gtest/gtest.h>

namespace {

struct FiltroCase
{
    int db;
    const char *alias;
    const char *connector;
    const char *expected;
};

TEST(CadCliFiltro, TextsForAliasAndConnector)
{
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
    for (const auto &c : cases)
        EXPECT_EQ(TCadCli::filtroDB(c.db, QString::fromLatin1(c.alias), QString::fromLatin1(c.connector)),
                  QString::fromLatin1(c.expected))
            << c.db << " '" << c.alias << "' '" << c.connector << "'";
}

} // namespace

#include "CoreTestSupport.h"

#include <QStringList>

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
    EXPECT_TRUE(conn.connected());
    EXPECT_TRUE(cad.EstruturaDB());
    EXPECT_EQ(cad.NROSCRIPT(), 22182);
    EXPECT_EQ(cad.DB(), 2);
    EXPECT_EQ(cad.Estado(), "MG");
    EXPECT_EQ(cad.Exercicio(), "2025");
    EXPECT_EQ(cad.CNPJ(), "22.222.222/0001-22");
    EXPECT_EQ(cad.CLNT1(), "CAMARA DE BOA VISTA");
    EXPECT_EQ(cad.CIDADE(), "BOA VISTA");
    EXPECT_EQ(cad.Cidade_IBGE(), "3106200");
    EXPECT_FALSE(cad.PCASP());
    EXPECT_TRUE(cad.SEMXML());
    EXPECT_FALSE(cad.GeraOrdemCreditoAutomatico());
    EXPECT_EQ(cad.Empresa(), "2");
    EXPECT_EQ(cad.FiltraDB("A", "WHERE"), "  WHERE A.DB = 2 ");
    EXPECT_EQ(cad.sqlCadCli("CLNT1"), "SELECT CLNT1 FROM CADCLI  WHERE DB = 2 ");
    EXPECT_EQ(contextoDB(conn), "2");

    // The same number again keeps the row as loaded; another number reloads it.
    conn.execSQL("UPDATE CADCLI SET CLNT1 = 'CAMARA NOVA' WHERE DB = 2");
    cad.refreshConnection(2);
    EXPECT_EQ(cad.CLNT1(), "CAMARA DE BOA VISTA");
    cad.refreshConnection(1);
    EXPECT_EQ(cad.Estado(), "SP");
    EXPECT_TRUE(cad.PCASP());
    EXPECT_EQ(contextoDB(conn), "1");
    cad.refreshConnection(2);
    EXPECT_EQ(cad.CLNT1(), "CAMARA NOVA");
}

TEST(CadCli, EntityVariableSurvivesReconnects)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    TFDConnection conn(paramsFor(db));
    TFDConnection outra(paramsFor(db));
    TCadCli cad(conn, -1);
    cad.watchConnection(outra);
    EXPECT_EQ(contextoDB(conn), "-1");

    cad.refreshConnection(2);
    EXPECT_EQ(contextoDB(conn), "2");
    // Building the chart engines closes the connections; the next statement reconnects.
    conn.close();
    EXPECT_FALSE(conn.connected());
    EXPECT_EQ(contextoDB(conn), "2");
    conn.close();
    conn.open();
    EXPECT_EQ(contextoDB(conn), "2");
    // Every watched connection of the module gets the entity when it connects.
    outra.open();
    EXPECT_EQ(contextoDB(outra), "2");
    cad.unwatchConnection(outra);
    outra.close();
    outra.open();
    EXPECT_EQ(contextoDB(outra), "");
}

TEST(CadCli, RefreshWithNegativeNumberOnClosedConnectionChangesOnlyFields)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    TFDConnection conn(paramsFor(db));
    TCadCli cad(conn, 1);
    conn.close();
    cad.refreshConnection(-1);
    EXPECT_FALSE(conn.connected());
    EXPECT_EQ(cad.DB(), -1); // not connected: the stored structure flag answers, cleared
    EXPECT_EQ(cad.FiltraDB("", "WHERE"), "");
}

TEST(CadCli, SingleEntityStructureHasNoFilter)
{
    for (const char *versao : {"15343", ""}) {
        auto db = TestDatabase::exercise();
        addTwoEntities(db);
        db.runSql(QStringLiteral("DELETE FROM VERSAO;\n%1COMMIT;\n")
                      .arg(*versao ? QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (%1);\n").arg(versao)
                                   : QString()));
        TFDConnection conn(paramsFor(db));
        TCadCli cad(conn, 2);
        EXPECT_FALSE(cad.EstruturaDB()) << versao;
        EXPECT_EQ(cad.DB(), -1) << versao;
        EXPECT_EQ(cad.FiltraDB("A", "WHERE"), "") << versao;
        // The session variable still carries the number given.
        EXPECT_EQ(contextoDB(conn), "2") << versao;
    }
}

TEST(CadCli, AddsTheColumnsAnOldEntityTableLacks)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    db.runSql("ALTER TABLE CADCLI DROP CIDADE_IBGE;\nALTER TABLE CADCLI DROP EMPRESA;\n"
              "ALTER TABLE CADCLI DROP CARREGA_XML;\nALTER TABLE TABEMPRESA DROP TIPO;\nCOMMIT;\n");
    TFDConnection conn(paramsFor(db));
    conn.open();
    ASSERT_FALSE(conn.connection().tableColumns("CADCLI").contains("CIDADE_IBGE"));

    TCadCli cad(conn, 1);
    const QStringList cadcli = conn.connection().tableColumns("CADCLI");
    for (const char *c : {"CIDADE_IBGE", "EMPRESA", "CARREGA_XML"})
        EXPECT_TRUE(cadcli.contains(QString::fromLatin1(c))) << c;
    EXPECT_TRUE(conn.connection().tableColumns("TABEMPRESA").contains("TIPO"));
    EXPECT_EQ(cad.Estado(), "SP");
    EXPECT_EQ(cad.Cidade_IBGE(), ""); // the new column is empty
    // Each column is added once, as the table above declares it.
    int count = 0;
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

    EXPECT_EQ(cad.GetCampo("clnt1"), "CAMARA DE BOA VISTA");
    try {
        cad.GetCampo("NAO_EXISTE");
        FAIL() << "no error for a missing column";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QString::fromUtf8("Campo: NAO_EXISTE não encontrado na tabela cadcli.\r\n"
                                    "Por favor atualizar o sistema ou entra em contato com o nosso suporte"));
    }

    // A value with quotes is stored as typed, and only in the entity's own row.
    cad.SetCampo("ENDERE", "RUA D'ANGELO, 10");
    EXPECT_EQ(cad.GetCampo("ENDERE"), "RUA D'ANGELO, 10");
    EXPECT_TRUE(conn.connection().selectValue("SELECT ENDERE FROM CADCLI WHERE DB = 1").isNull());
    cad.SetCampo("ENDERE", "");
    EXPECT_TRUE(conn.connection().selectValue("SELECT ENDERE FROM CADCLI WHERE DB = 2").isNull());

    cad.setTRAVA("31/12/2025");
    EXPECT_EQ(cad.TRAVA(), "31/12/2025");
    EXPECT_EQ(conn.connection().selectValue("SELECT TRAVA FROM CADCLI WHERE DB = 2").toString(), "31/12/2025");
    EXPECT_TRUE(conn.connection().selectValue("SELECT TRAVA FROM CADCLI WHERE DB = 1").isNull());
}

TEST(CadCli, ParametersGeneralAndPerEntity)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    db.runSql("INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR, PARAMETROPOR)"
              " VALUES (10, 2, 'MERAX', 'PASTA', '  /dados/merax  ', 'E');\n"
              "INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR)"
              " VALUES (11, 1, 'MERAX', 'PASTA', 'OUTRA ENTIDADE');\n"
              "INSERT INTO CONFIG_ZOLV_EMPRESA (PK_CONFIG_ZOLV_EMPRESA, DB, FK_CONFIG_ZOLV, EMPRESA, VALOR)"
              " VALUES (1, 2, 10, 7, ' /dados/empresa7 ');\n"
              "COMMIT;\n");
    TFDConnection conn(paramsFor(db));
    TCadCli cad(conn, 2);
    EXPECT_EQ(cad.RETORNA_PARAMETRO("MERAX", "PASTA"), "/dados/merax");
    EXPECT_EQ(cad.RETORNA_PARAMETRO("merax", "PASTA"), ""); // exact match
    EXPECT_EQ(cad.RETORNA_PARAMETRO("MERAX", "NENHUM"), "");
    cad.setCodEmpresa("7");
    EXPECT_EQ(cad.RETORNA_PARAMETRO("MERAX", "PASTA"), "/dados/empresa7");
    cad.setCodEmpresa("8");
    EXPECT_EQ(cad.RETORNA_PARAMETRO("MERAX", "PASTA"), "/dados/merax");

    // Rows stay loaded until closed.
    conn.execSQL("UPDATE CONFIG_ZOLV SET VALOR = 'NOVO' WHERE PK_CONFIG_ZOLV = 10");
    EXPECT_EQ(cad.RETORNA_PARAMETRO("MERAX", "PASTA"), "/dados/merax");
    cad.FECHA_CDS_PARAMETRO();
    EXPECT_EQ(cad.RETORNA_PARAMETRO("MERAX", "PASTA"), "NOVO");
}

TEST(CadCli, ParametersOfAnOlderTableWithoutItsKey)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    db.runSql(
        "DROP TABLE CONFIG_ZOLV_EMPRESA;\nDROP TABLE CONFIG_ZOLV;\n"
        "CREATE TABLE CONFIG_ZOLV (DB INTEGER, MODULO VARCHAR(60), PARAMETRO VARCHAR(100), VALOR VARCHAR(1000));\n"
        "COMMIT;\n"
        "INSERT INTO CONFIG_ZOLV VALUES (2, 'MERAX', 'PASTA', 'GERAL');\nCOMMIT;\n");
    TFDConnection conn(paramsFor(db));
    TCadCli cad(conn, 2);
    cad.setCodEmpresa("7");
    EXPECT_EQ(cad.RETORNA_PARAMETRO("MERAX", "PASTA"), "GERAL");
}

TEST(CadCli, NotConnectedAnswersEmpty)
{
    auto db = TestDatabase::exercise();
    addTwoEntities(db);
    TFDConnection conn(paramsFor(db));
    TCadCli cad(conn, -1);
    EXPECT_FALSE(conn.connected());
    EXPECT_EQ(cad.Empresa(), "");
    EXPECT_EQ(cad.CHAVE(), "");
    EXPECT_FALSE(cad.Implantado());
    EXPECT_EQ(cad.GetCampo("CLNT1"), "");
    EXPECT_EQ(cad.RETORNA_PARAMETRO("MERAX", "PASTA"), "");
    EXPECT_FALSE(conn.connected());
}

} // namespace

namespace {

TEST(CadCli, InitialLawsOfTheEntity)
{
    auto db = TestDatabase::exercise();
    coretest::addTwoEntities(db);
    db.runSql("INSERT INTO AUTORCAM (PK_AUTORCAM, DB, TIPOLEI, LEI) VALUES (5, 1, 'PPA', '100/2021');\n"
              "INSERT INTO AUTORCAM (PK_AUTORCAM, DB, TIPOLEI, LEI) VALUES (6, 2, 'PPA', '200/2021');\n"
              "INSERT INTO AUTORCAM (PK_AUTORCAM, DB, TIPOLEI, LEI) VALUES (7, 2, 'LDO', '210/2024');\n"
              "COMMIT;\n");
    TFDConnection conn(coretest::paramsFor(db));
    TCadCli cad(conn, 2);
    EXPECT_EQ(cad.LeiPPAInicial(), "200/2021");
    EXPECT_EQ(cad.PKLeiPPAInicial(), "6");
    EXPECT_EQ(cad.LeiLDOInicial(), "210/2024");
    EXPECT_EQ(cad.PKLeiLDOInicial(), "7");
    EXPECT_EQ(cad.LeiLOAInicial(), "210/2024");
    cad.refreshConnection(1);
    EXPECT_EQ(cad.LeiPPAInicial(), "100/2021");
    EXPECT_EQ(cad.LeiLDOInicial(), "");
}

} // namespace
