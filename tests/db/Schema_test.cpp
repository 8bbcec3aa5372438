// The suite's databases as the DDL in db/ builds them: tables, keys, SET_CONTEXTO.
#include "TestDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <QSet>

using platform::db::DbError;
using platform::db::Query;

namespace {

QSet<QString> userTables(const TestDatabase &db)
{
    QSet<QString> names;
    for (const QVariantList &row : db.select(QStringLiteral(
             "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        names.insert(row.value(0).toString());
    return names;
}

// The column's type as the start-up's own ALTER TABLE writes it ("VARCHAR(18)", "INTEGER").
QString columnType(const TestDatabase &db, const QString &table, const QString &column)
{
    auto conn = db.connect();
    Query q(*conn, QStringLiteral(
                       "SELECT CASE f.RDB$FIELD_TYPE WHEN 8 THEN 'INTEGER' "
                       "WHEN 37 THEN 'VARCHAR(' || f.RDB$CHARACTER_LENGTH || ')' "
                       "WHEN 14 THEN 'CHAR(' || f.RDB$CHARACTER_LENGTH || ')' ELSE 'OTHER' END "
                       "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                       "WHERE rf.RDB$RELATION_NAME = :T AND rf.RDB$FIELD_NAME = :C"));
    q.setParam(QStringLiteral("T"), table);
    q.setParam(QStringLiteral("C"), column);
    q.exec();
    return q.next() ? q.asString(0).trimmed() : QString();
}

QVariant sessionValue(platform::db::Connection &conn, const QString &name)
{
    Query q(conn, QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', :NOME) FROM RDB$DATABASE"));
    q.setParam(QStringLiteral("NOME"), name);
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

TEST(Schema, ExerciseDatabaseHasTheTablesTheModuleReads)
{
    const auto db = TestDatabase::exercise();
    const QSet<QString> tables = userTables(db);
    for (const char *name : {"CADCLI", "TABEMPRESA", "VERSAO", "CONFIG_ZOLV", "CONFIG_ZOLV_EMPRESA", "XMLFORFILES",
                             "TABDB", "PERMISSAO", "SENHA", "TABEMPGRUPO", "TABEMPREL", "TABUNIDADE",
                             "LOGIMPRESSAO", "LOGO"})
        EXPECT_TRUE(tables.contains(QLatin1String(name))) << name;

    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).toString(),
              QStringLiteral("WIN1252"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")).toInt(), 3);
}

TEST(Schema, ReferenceDatabaseHasTheChartTables)
{
    const auto ref = TestDatabase::reference();
    const QSet<QString> tables = userTables(ref);
    EXPECT_TRUE(tables.contains(QStringLiteral("ESTADOS_PCASP")));
    EXPECT_TRUE(tables.contains(QStringLiteral("VERSAO")));
    ref.runSql(QStringLiteral("INSERT INTO ESTADOS_PCASP (UF, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, "
                              "UTILIZA_PLANO_PADRAO, EXERC_INICIAL) VALUES ('PE', 'S', 'S', 'N', '2013');"
                              "INSERT INTO VERSAO (NROVERSAO, NROVERSAOEVENTO) VALUES (2623, 3);"));
    EXPECT_EQ(ref.scalar(QStringLiteral("SELECT UTILIZA_PLANO_PADRAO || EXERC_INICIAL FROM ESTADOS_PCASP "
                                        "WHERE uf = 'PE'"))
                  .toString(),
              QStringLiteral("N2013"));
    EXPECT_EQ(ref.scalar(QStringLiteral("SELECT FIRST 1 COALESCE(NROVERSAOEVENTO,0) VERSAO FROM VERSAO")).toInt(), 3);
}

// The current database already holds every column that start-up would add to an
// older one, with the type of that start-up statement.
TEST(Schema, EntityTableHoldsTheColumnsStartUpWouldAdd)
{
    const auto db = TestDatabase::exercise();
    const QList<std::tuple<const char *, const char *, const char *>> expected = {
        {"CADCLI", "EST", "VARCHAR(2)"},          {"CADCLI", "MEXER", "VARCHAR(4)"},
        {"CADCLI", "CGC", "VARCHAR(18)"},         {"CADCLI", "CLNT1", "VARCHAR(80)"},
        {"CADCLI", "CONTROLE_RESERVA", "VARCHAR(1)"}, {"CADCLI", "CID", "VARCHAR(30)"},
        {"CADCLI", "SEMXML", "VARCHAR(1)"},       {"CADCLI", "CICLO_PPA", "INTEGER"},
        {"CADCLI", "PCASP", "VARCHAR(1)"},        {"CADCLI", "CIDADE_IBGE", "VARCHAR(7)"},
        {"CADCLI", "CARREGA_XML", "VARCHAR(1)"},  {"CADCLI", "EMPRESA", "INTEGER"},
        {"TABEMPRESA", "TIPO", "INTEGER"},
    };
    for (const auto &[table, column, type] : expected)
        EXPECT_EQ(columnType(db, QLatin1String(table), QLatin1String(column)), QLatin1String(type))
            << table << "." << column;

    // A test that needs an older database drops them again.
    db.runSql(QStringLiteral("ALTER TABLE CADCLI DROP CIDADE_IBGE;"));
    EXPECT_EQ(columnType(db, QStringLiteral("CADCLI"), QStringLiteral("CIDADE_IBGE")), QString());
}

TEST(Schema, SetContextoKeepsASessionValue)
{
    const auto db = TestDatabase::exercise();
    auto conn = db.connect();
    conn->executeImmediate(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '-1');"));
    EXPECT_EQ(sessionValue(*conn, QStringLiteral("_DB")).toString(), QStringLiteral("-1"));
    conn->executeImmediate(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '3')"));
    EXPECT_EQ(sessionValue(*conn, QStringLiteral("_DB")).toString(), QStringLiteral("3"));

    Query set(*conn, QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO(:NOME, :VALOR)"));
    set.setParam(QStringLiteral("NOME"), QStringLiteral("SESSION_COMPUTADOR"));
    set.setParam(QStringLiteral("VALOR"), QStringLiteral("Estação 01"));
    set.exec();
    EXPECT_EQ(sessionValue(*conn, QStringLiteral("SESSION_COMPUTADOR")).toString(), QStringLiteral("Estação 01"));

    // The value belongs to the session that set it, across its transactions.
    EXPECT_TRUE(sessionValue(*db.connect(), QStringLiteral("_DB")).isNull());
    EXPECT_EQ(sessionValue(*conn, QStringLiteral("_DB")).toString(), QStringLiteral("3"));
}

TEST(Schema, TemporaryKeysBecomePermanentOnInsert)
{
    const auto db = TestDatabase::exercise();
    // Every table keyed by an integer PK_<table> has its before-insert trigger.
    const auto missing = db.select(QStringLiteral(
        "SELECT TRIM(r.RDB$RELATION_NAME) FROM RDB$RELATIONS r "
        "JOIN RDB$RELATION_FIELDS rf ON rf.RDB$RELATION_NAME = r.RDB$RELATION_NAME "
        "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND TRIM(rf.RDB$FIELD_NAME) = 'PK_' || TRIM(r.RDB$RELATION_NAME) "
        "AND NOT EXISTS (SELECT 1 FROM RDB$TRIGGERS t WHERE t.RDB$RELATION_NAME = r.RDB$RELATION_NAME "
        "                AND t.RDB$TRIGGER_TYPE = 1)"));
    EXPECT_TRUE(missing.isEmpty()) << missing.value(0).value(0).toString().toStdString();

    db.runSql(QStringLiteral(
        "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (-123456, '02.07', 'EDUCAÇÃO');"
        "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (-7, '02.08', 'SAÚDE');"
        "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (NULL, '02.09', 'OBRAS');"
        "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (50, '02.10', 'CULTURA');"
        "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02.11', 'ESPORTES');"));
    const auto rows = db.select(QStringLiteral("SELECT CODLO, PK_TABUNIDADE FROM TABUNIDADE ORDER BY CODLO"));
    ASSERT_EQ(rows.size(), 5);
    QSet<int> keys;
    for (const QVariantList &row : rows) {
        EXPECT_GT(row.value(1).toInt(), 0) << row.value(0).toString().toStdString();
        keys.insert(row.value(1).toInt());
    }
    EXPECT_EQ(keys.size(), 5);
    EXPECT_EQ(rows.at(3).value(1).toInt(), 50); // a permanent key is kept

    // The client learns the permanent key of its row.
    auto conn = db.connect();
    Query insert(*conn, QStringLiteral("INSERT INTO SENHA (PK_SENHA, LOGIN) VALUES (:PK, :LOGIN) RETURNING PK_SENHA"));
    insert.setParam(QStringLiteral("PK"), -987654);
    insert.setParam(QStringLiteral("LOGIN"), QStringLiteral("MARIA"));
    insert.exec();
    ASSERT_TRUE(insert.next());
    EXPECT_EQ(insert.value(0).toInt(), 1);
}

// Every program of the suite logs in with the installation's one user, which
// the embedded engine takes at its word: the objects must be open to it.
TEST(Schema, ObjectsAreOpenToTheSuitesDatabaseUser)
{
    const auto db = TestDatabase::exercise();
    auto conn = db.connect(TestDatabase::Engine::Embedded, QStringLiteral("KWDZOLV8"));
    conn->executeImmediate(QStringLiteral("INSERT INTO XMLFORFILES (PK_XMLFORFILES, NOMEARQUIVO) VALUES (-1, 'A.XML')"));
    conn->executeImmediate(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '1')"));
    EXPECT_EQ(conn->selectValue(QStringLiteral("SELECT PK_XMLFORFILES FROM XMLFORFILES")).toInt(), 1);
    EXPECT_EQ(sessionValue(*conn, QStringLiteral("_DB")).toString(), QStringLiteral("1"));
}

TEST(Schema, DocumentNamesAreUnique)
{
    const auto db = TestDatabase::exercise();
    db.runSql(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO) VALUES ('IMPORTAR_RECEITA_MERAX.XML');"));
    EXPECT_THROW(db.runSql(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO) VALUES "
                                          "('IMPORTAR_RECEITA_MERAX.XML');")),
                 DbError);
}
