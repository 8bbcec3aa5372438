/*
 * Checks, on plain strings and without a database, how SQL text is taken apart and put together.
 * Named parameters become ? marks plus a list of names, a script is cut into single statements,
 * and values and identifiers are quoted. The tests share no state, so they can run in any order.
 */
#include "platform/db/ConnectionState.h"
#include "platform/db/SqlText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace platform::db;

TEST(SqlText, ParametersAreFoundOutsideLiteralsAndComments)
{
    struct Case
    {
        const char *sql;
        const char *text;
        // One name per ? from left to right, repeats kept: A, B, A stands for three marks but two
        // distinct names.
        QStringList positions;
    };
    // Names come back in upper case, so :a counts as A. In EXECUTE BLOCK only the :X before AS
    // becomes a mark; the :X in the body refers to a variable and must stay, as must :A inside
    // CREATE PROCEDURE.
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b OR A = :a",
         "SELECT * FROM T WHERE A = ? AND B = ? OR A = ?",
         {u"A"_s, u"B"_s, u"A"_s}},
        {"SELECT ':A', \":B\" FROM T WHERE X = :X_1$", "SELECT ':A', \":B\" FROM T WHERE X = ?", {u"X_1$"_s}},
        {"SELECT 'it''s :A' FROM T -- :B\nWHERE C = :C /* :D */",
         "SELECT 'it''s :A' FROM T -- :B\nWHERE C = ? /* :D */",
         {u"C"_s}},
        {"SELECT q'{:A}' FROM T WHERE B = :B", "SELECT q'{:A}' FROM T WHERE B = ?", {u"B"_s}},
        {"EXECUTE BLOCK (X INTEGER = :X) AS DECLARE Y INTEGER; BEGIN Y = :X; END",
         "EXECUTE BLOCK (X INTEGER = ?) AS DECLARE Y INTEGER; BEGIN Y = :X; END",
         {u"X"_s}},
        {"CREATE PROCEDURE P (A INTEGER) AS BEGIN INSERT INTO T VALUES (:A); END",
         "CREATE PROCEDURE P (A INTEGER) AS BEGIN INSERT INTO T VALUES (:A); END",
         {}},
        {"SELECT 1 FROM T WHERE DESCRICAO = :DESCRIÇÃO", "SELECT 1 FROM T WHERE DESCRICAO = ?", {u"DESCRIÇÃO"_s}},
    };
    for (const Case &c : cases) {
        const detail::ParsedSql p = detail::parseSql(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.text, QByteArray(c.text)) << c.sql;
        EXPECT_EQ(p.positions, c.positions) << c.sql;
    }
    // Unlike positions, names holds each parameter once, in order of first appearance.
    EXPECT_EQ(detail::parseSql(u"SELECT :B, :A, :B FROM X"_s).names, QStringList({u"B"_s, u"A"_s}));
}

TEST(SqlText, ScriptsSplitOnTheirTerminator)
{
    // Both SET TERM lines only switch the terminator, so they yield no part, and neither do COMMIT
    // WORK and the trailing comment. While ^ is in force, the semicolons of the trigger body do
    // not split it.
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
    ASSERT_EQ(parts.size(), 3) << parts.join(u"|"_s).toStdString();
    // endsWith is used so that text kept ahead of the statement, such as the header comment, does
    // not matter.
    EXPECT_TRUE(parts[0].endsWith(u"CREATE TABLE A (S VARCHAR(5) DEFAULT ';')"_s));
    EXPECT_EQ(parts[1], u"CREATE TRIGGER X FOR A BEFORE INSERT AS BEGIN NEW.S = 'a;b'; END"_s);
    EXPECT_EQ(parts[2], u"INSERT INTO A VALUES ('x')"_s);
}

TEST(SqlText, QuotesLiteralsAndIdentifiers)
{
    EXPECT_EQ(quoteLiteral(u"O'Brien"_s), u"'O''Brien'"_s);
    // The leading quote is doubled behind the opening one, giving three, so the rest stays inside
    // the literal.
    EXPECT_EQ(quoteLiteral(u"'; DROP TABLE T; --"_s), u"'''; DROP TABLE T; --'"_s);
    EXPECT_EQ(quoteIdentifier(u"GEN_CADCLI"_s), u"GEN_CADCLI"_s);
    // A name with lower case, a space or a quote is wrapped, and its inner quote is doubled.
    EXPECT_EQ(quoteIdentifier(u"gen x\"y"_s), u"\"gen x\"\"y\""_s);
}
