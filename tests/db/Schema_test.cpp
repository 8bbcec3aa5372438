// The suite's databases as the DDL in db/ builds them: tables, keys, SET_CONTEXTO.
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace {

QSet<QString> userTables(const TestDatabase &db)
{
    QSet<QString> names;
    for (const QStringList &row : db.select(QStringLiteral(
             "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        names.insert(row.value(0));
    return names;
}

QString columnType(const TestDatabase &db, const QString &table, const QString &column)
{
    // Type as the start-up's own ALTER TABLE writes it, e.g. "VARCHAR(18)" or "INTEGER".
    return db.scalar(QStringLiteral(
                         "SELECT CASE f.RDB$FIELD_TYPE WHEN 8 THEN 'INTEGER' "
                         "WHEN 37 THEN 'VARCHAR(' || f.RDB$CHARACTER_LENGTH || ')' "
                         "WHEN 14 THEN 'CHAR(' || f.RDB$CHARACTER_LENGTH || ')' ELSE 'OTHER' END "
                         "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                         "WHERE rf.RDB$RELATION_NAME = '%1' AND rf.RDB$FIELD_NAME = '%2'")
                         .arg(table, column))
        .trimmed();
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

    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")),
              QStringLiteral("WIN1252"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")).trimmed(), QStringLiteral("3"));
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
                                        "WHERE uf = 'PE'")),
              QStringLiteral("N2013"));
    EXPECT_EQ(ref.scalar(QStringLiteral("SELECT FIRST 1 COALESCE(NROVERSAOEVENTO,0) VERSAO FROM VERSAO")).trimmed(),
              QStringLiteral("3"));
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
    const QString out = db.runSql(QStringLiteral(
        "SET LIST ON;"
        "EXECUTE PROCEDURE SET_CONTEXTO('_DB', '-1');"
        "SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') AS A FROM RDB$DATABASE;"
        "EXECUTE PROCEDURE SET_CONTEXTO('_DB', '3');"
        "SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') AS B FROM RDB$DATABASE;"
        "EXECUTE PROCEDURE SET_CONTEXTO('SESSION_COMPUTADOR', 'Estação 01');"
        "SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_COMPUTADOR') AS C FROM RDB$DATABASE;"));
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("A +-1\\n")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("B +3\\n")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Estação 01"))) << out.toStdString();
    // The value belongs to the session that set it.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COALESCE(RDB$GET_CONTEXT('USER_SESSION', '_DB'), 'none') "
                                       "FROM RDB$DATABASE")),
              QStringLiteral("none"));
}

TEST(Schema, TemporaryKeysBecomePermanentOnInsert)
{
    const auto db = TestDatabase::exercise();
    // Every table keyed by an integer PK_<table> has its generator and trigger.
    const auto missing = db.select(QStringLiteral(
        "SELECT TRIM(r.RDB$RELATION_NAME) FROM RDB$RELATIONS r "
        "JOIN RDB$RELATION_FIELDS rf ON rf.RDB$RELATION_NAME = r.RDB$RELATION_NAME "
        "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND TRIM(rf.RDB$FIELD_NAME) = 'PK_' || TRIM(r.RDB$RELATION_NAME) "
        "AND NOT EXISTS (SELECT 1 FROM RDB$TRIGGERS t WHERE t.RDB$RELATION_NAME = r.RDB$RELATION_NAME "
        "                AND t.RDB$TRIGGER_TYPE = 1)"));
    EXPECT_TRUE(missing.isEmpty()) << missing.value(0).value(0).toStdString();

    db.runSql(QStringLiteral(
        "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (-123456, '02.07', 'EDUCAÇÃO');"
        "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (-7, '02.08', 'SAÚDE');"
        "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (NULL, '02.09', 'OBRAS');"
        "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (50, '02.10', 'CULTURA');"
        "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02.11', 'ESPORTES');"));
    const auto rows = db.select(QStringLiteral("SELECT CODLO, PK_TABUNIDADE FROM TABUNIDADE ORDER BY CODLO"));
    ASSERT_EQ(rows.size(), 5);
    QSet<int> keys;
    for (const QStringList &row : rows) {
        const int key = row.value(1).trimmed().toInt();
        EXPECT_GT(key, 0) << row.value(0).toStdString();
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 5);
    EXPECT_EQ(rows.at(3).value(1).trimmed(), QStringLiteral("50")); // a permanent key is kept
}

// Every program of the suite logs in with the installation's one user, which
// the embedded engine takes at its word: the objects must be open to it.
TEST(Schema, ObjectsAreOpenToTheSuitesDatabaseUser)
{
    const auto db = TestDatabase::exercise();
    const QString out = TestDatabase::runSqlOn(
        db.path(),
        QStringLiteral("SET LIST ON;"
                       "INSERT INTO XMLFORFILES (PK_XMLFORFILES, NOMEARQUIVO) VALUES (-1, 'A.XML');"
                       "EXECUTE PROCEDURE SET_CONTEXTO('_DB', '1');"
                       "SELECT PK_XMLFORFILES AS K FROM XMLFORFILES;"),
        TestDatabase::Engine::Embedded, QStringLiteral("KWDZOLV8"));
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("K +1\\n")))) << out.toStdString();
}

TEST(Schema, DocumentNamesAreUnique)
{
    const auto db = TestDatabase::exercise();
    db.runSql(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO) VALUES ('IMPORTAR_RECEITA_MERAX.XML');"));
    EXPECT_THROW(db.runSql(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO) VALUES "
                                          "('IMPORTAR_RECEITA_MERAX.XML');")),
                 std::runtime_error);
}
