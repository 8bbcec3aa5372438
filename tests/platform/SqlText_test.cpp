#include "platform/db/ConnectionState.h"
#include "platform/db/SqlText.h"

#include <gtest/gtest.h>

using namespace platform::db;

TEST(SqlText, ParametersAreFoundOutsideLiteralsAndComments)
{
    struct Case
    {
        const char *sql;
        const char *text;
        QStringList positions;
    };
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b OR A = :a",
         "SELECT * FROM T WHERE A = ? AND B = ? OR A = ?",
         {"A", "B", "A"}},
        {"SELECT ':A', \":B\" FROM T WHERE X = :X_1$", "SELECT ':A', \":B\" FROM T WHERE X = ?", {"X_1$"}},
        {"SELECT 'it''s :A' FROM T -- :B\nWHERE C = :C /* :D */",
         "SELECT 'it''s :A' FROM T -- :B\nWHERE C = ? /* :D */",
         {"C"}},
        {"SELECT q'{:A}' FROM T WHERE B = :B", "SELECT q'{:A}' FROM T WHERE B = ?", {"B"}},
        {"EXECUTE BLOCK (X INTEGER = :X) AS DECLARE Y INTEGER; BEGIN Y = :X; END",
         "EXECUTE BLOCK (X INTEGER = ?) AS DECLARE Y INTEGER; BEGIN Y = :X; END",
         {"X"}},
        {"CREATE PROCEDURE P (A INTEGER) AS BEGIN INSERT INTO T VALUES (:A); END",
         "CREATE PROCEDURE P (A INTEGER) AS BEGIN INSERT INTO T VALUES (:A); END",
         {}},
        {"SELECT 1 FROM T WHERE DESCRICAO = :DESCRIÇÃO", "SELECT 1 FROM T WHERE DESCRICAO = ?", {"DESCRIÇÃO"}},
    };
    for (const Case &c : cases) {
        const detail::ParsedSql p = detail::parseSql(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.text, QByteArray(c.text)) << c.sql;
        EXPECT_EQ(p.positions, c.positions) << c.sql;
    }
    EXPECT_EQ(detail::parseSql("SELECT :B, :A, :B FROM X").names, QStringList({"B", "A"}));
}

TEST(SqlText, ScriptsSplitOnTheirTerminator)
{
    const QStringList parts
        = detail::splitScript(QStringLiteral("SET SQL DIALECT 3;\n"
                                             "/* header; with ; */\n"
                                             "CREATE TABLE A (S VARCHAR(5) DEFAULT ';');\n"
                                             "SET TERM ^ ;\n"
                                             "CREATE TRIGGER X FOR A BEFORE INSERT AS BEGIN NEW.S = 'a;b'; END^\n"
                                             "set term ;^\n"
                                             "INSERT INTO A VALUES ('x');\n"
                                             "COMMIT WORK;\n"
                                             "-- trailing comment\n"));
    ASSERT_EQ(parts.size(), 3) << parts.join("|").toStdString();
    EXPECT_TRUE(parts[0].endsWith("CREATE TABLE A (S VARCHAR(5) DEFAULT ';')"));
    EXPECT_EQ(parts[1], "CREATE TRIGGER X FOR A BEFORE INSERT AS BEGIN NEW.S = 'a;b'; END");
    EXPECT_EQ(parts[2], "INSERT INTO A VALUES ('x')");
}

TEST(SqlText, QuotesLiteralsAndIdentifiers)
{
    EXPECT_EQ(quoteLiteral("O'Brien"), "'O''Brien'");
    EXPECT_EQ(quoteLiteral("'; DROP TABLE T; --"), "'''; DROP TABLE T; --'");
    EXPECT_EQ(quoteIdentifier("GEN_CADCLI"), "GEN_CADCLI");
    EXPECT_EQ(quoteIdentifier("gen x\"y"), "\"gen x\"\"y\"");
}
