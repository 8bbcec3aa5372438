// platform/db against real Firebird: embedded, and the server on 127.0.0.1 when
// MERAX_FB_SERVER is set.
#include "FbServer.h"
#include "platform/Decimal.h"
#include "platform/Win1252.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace platform;
using namespace platform::db;

namespace {

// Chooses how a parameterised test reaches Firebird: Embedded opens the file inside the test
// process, Server goes through the address given by testsupport::fbServer().
enum class Engine { Embedded, Server };

// Gives each test a new database in its own temporary directory, already open on conn. Tests may
// therefore create tables with the same names, such as T, without disturbing one another.
class DbTest : public ::testing::TestWithParam<Engine>
{
protected:
    // The skip comes before anything is created, so a machine without a configured server still
    // runs the embedded half of the suite. The asserts and the skip return from SetUp, and
    // GoogleTest then leaves out the test body.
    void SetUp() override
    {
        if (server() && testsupport::fbServer().isEmpty())
            GTEST_SKIP() << "MERAX_FB_SERVER not set";
        ASSERT_TRUE(dir.isValid());
        // params is kept as a member so that a test can open a second Connection to the same
        // database.
        params = testsupport::databaseIn(dir, QStringLiteral("t.fdb"), server());
        conn.create(params);
    }
    // GoogleTest calls this even when SetUp skipped or failed, and a test may have closed conn
    // itself, so the drop depends on the connection being open.
    void TearDown() override
    {
        if (conn.isOpen())
            conn.drop();
    }
    bool server() const { return GetParam() == Engine::Server; }

    // Declared before conn, so it is destroyed after it: the directory is not removed while the
    // connection object still exists.
    QTemporaryDir dir;
    ConnectionParams params;
    Connection conn;
};

// Supplies the suffix of each test name. GoogleTest accepts only letters, digits and underscores
// here, and the names must differ from one another.
std::string engineName(const ::testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::Embedded ? "Embedded" : "Server";
}

// These 54 characters each take one byte in Windows-1252. The euro sign, the curly quotes and the
// en dash are in that code page but not in Latin-1, so a Latin-1 conversion would lose them. The
// text must stay within 60 characters to fit column V in the first test.
const QString kAccented = QStringLiteral("Ação São João: maçã, pão, avô, é ü Ç Ñ € “aspas” – fim");

} // namespace

// Writes one row with a value of each declared type, reads it back, and then compares what the
// result set says about its own columns. Values and metadata come from the same SELECT, so a
// change to its column list must be repeated in the expected table below.
TEST_P(DbTest, EveryTypeRoundTripsWithMetadata)
{
    conn.executeImmediate(QStringLiteral(
        "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, B BIGINT, N NUMERIC(18,2), "
        "N4 NUMERIC(9,4), DC DECIMAL(18,6), F FLOAT, D DOUBLE PRECISION, DT DATE, TM TIME, TS TIMESTAMP, "
        "C CHAR(5), V VARCHAR(60), TB BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE BINARY)"));
    // A leap day, which a wrong day count would turn into 1 March or reject.
    const QDate date(2024, 2, 29);
    const QTime time(23, 59, 58, 123);
    // A moment before 1970, with a millisecond part. Firebird stores time in ten-thousandths of a
    // second, so the 10 ms come back exactly.
    const QDateTime stamp(QDate(1899, 12, 30), QTime(7, 8, 9, 10));
    // The length has to be given because the first byte is zero; without it QByteArray would take
    // the data as an empty C string.
    const QByteArray binary("\x00\x01\xFF\x80zz", 6);
    Query ins(conn, QStringLiteral("INSERT INTO T VALUES (:ID, :S, :B, :N, :N4, :DC, :F, :D, :DT, :TM, :TS, "
                                   ":C, :V, :TB, :BB)"));
    ins.setParam(u"ID"_s, 1);
    // The lowest value a SMALLINT holds, so an unsigned or narrowed conversion would show.
    ins.setParam(u"S"_s, -32768);
    ins.setParam(u"B"_s, qlonglong(9'000'000'000'000'000'000LL));
    // Uses all 18 digits of the column. A double keeps only 15 to 17 significant digits, so any
    // detour through floating point would change the text compared below.
    ins.setParam(u"N"_s, QVariant::fromValue(Decimal::fromString(u"-9999999999999999.99")));
    ins.setParam(u"N4"_s, QVariant::fromValue(Decimal(12345, 1))); // 1234.5 widened to 1234.5000
    ins.setParam(u"DC"_s, QVariant::fromValue(Decimal::fromString(u"123456789012.123456")));
    // 1.5 has an exact binary form, so it survives the narrowing to a 4-byte FLOAT and can be
    // compared after widening again.
    ins.setParam(u"F"_s, 1.5);
    ins.setParam(u"D"_s, 3.141592653589793);
    ins.setParam(u"DT"_s, date);
    ins.setParam(u"TM"_s, time);
    ins.setParam(u"TS"_s, stamp);
    ins.setParam(u"C"_s, QStringLiteral("ab"));
    ins.setParam(u"V"_s, kAccented);
    ins.setParam(u"TB"_s, kAccented);
    ins.setParam(u"BB"_s, binary);
    ins.exec();
    EXPECT_EQ(ins.rowsAffected(), 1);

    Query q(conn, QStringLiteral("SELECT ID AS CODIGO, S, B, N, N4, DC, F, D, DT, TM, TS, C, V, TB, BB, "
                                 "N + 1 AS EXPR FROM T"));
    q.exec();
    ASSERT_TRUE(q.next());
    // Looked up in lower case here and in upper case on the next line: column names are matched
    // without regard to case. The type is checked apart from the value because toInt() would also
    // accept a string or a wider integer.
    EXPECT_EQ(q.value(u"codigo"_s).metaType().id(), QMetaType::Int);
    EXPECT_EQ(q.value(u"CODIGO"_s).toInt(), 1);
    EXPECT_EQ(q.value(u"S"_s).metaType().id(), QMetaType::Int);
    EXPECT_EQ(q.value(u"S"_s).toInt(), -32768);
    EXPECT_EQ(q.value(u"B"_s).metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(q.value(u"B"_s).toLongLong(), 9'000'000'000'000'000'000LL);
    // An ASSERT, since value<Decimal>() on a variant of another type could yield a default Decimal
    // and make the comparisons that follow misleading.
    ASSERT_EQ(q.value(u"N"_s).metaType().id(), qMetaTypeId<Decimal>());
    EXPECT_EQ(q.value(u"N"_s).value<Decimal>().toString(), u"-9999999999999999.99"_s);
    EXPECT_EQ(q.value(u"N4"_s).value<Decimal>().toString(), u"1234.5000"_s);
    EXPECT_EQ(q.value(u"DC"_s).value<Decimal>().toString(), u"123456789012.123456"_s);
    EXPECT_EQ(q.value(u"F"_s).metaType().id(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(q.value(u"F"_s).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(q.value(u"D"_s).toDouble(), 3.141592653589793);
    EXPECT_EQ(q.value(u"DT"_s).toDate(), date);
    EXPECT_EQ(q.value(u"TM"_s).toTime(), time);
    EXPECT_EQ(q.value(u"TS"_s).toDateTime(), stamp);
    EXPECT_EQ(q.value(u"C"_s).toString(), u"ab"_s); // CHAR padding removed
    EXPECT_EQ(q.value(u"V"_s).toString(), kAccented);
    EXPECT_EQ(q.value(u"TB"_s).metaType().id(), QMetaType::QString);
    EXPECT_EQ(q.value(u"TB"_s).toString(), kAccented);
    EXPECT_EQ(q.value(u"BB"_s).metaType().id(), QMetaType::QByteArray);
    EXPECT_EQ(q.value(u"BB"_s).toByteArray(), binary);
    // A computed column stays exact too: -9999999999999999.99 + 1 is -9999999999999998.99, a step
    // of one that a double could not show to the cent at this size.
    EXPECT_EQ(q.asDecimal(q.fieldIndex(u"EXPR"_s)).toString(), u"-9999999999999998.99"_s);
    EXPECT_FALSE(q.next());

    // One row of expected metadata, in the order of the SELECT list. size is the storage in bytes
    // for numbers, dates and blobs, and the declared length for CHAR and VARCHAR; scale is the
    // number of decimal places, given as a positive figure.
    struct Expect
    {
        const char *name;
        FieldType type;
        int size;
        int scale;
        bool nullable;
    };
    // NUMERIC storage follows the precision: NUMERIC(9,4) fits in 4 bytes, while the 18-digit
    // columns need 8. Only ID is declared NOT NULL, so only CODIGO is expected not to be nullable.
    const Expect expected[] = {
        {"CODIGO", FieldType::Integer, 4, 0, false}, {"S", FieldType::SmallInt, 2, 0, true},
        {"B", FieldType::BigInt, 8, 0, true},        {"N", FieldType::Numeric, 8, 2, true},
        {"N4", FieldType::Numeric, 4, 4, true},      {"DC", FieldType::Numeric, 8, 6, true},
        {"F", FieldType::Float, 4, 0, true},         {"D", FieldType::Double, 8, 0, true},
        {"DT", FieldType::Date, 4, 0, true},         {"TM", FieldType::Time, 4, 0, true},
        {"TS", FieldType::Timestamp, 8, 0, true},    {"C", FieldType::Char, 5, 0, true},
        {"V", FieldType::VarChar, 60, 0, true},      {"TB", FieldType::TextBlob, 8, 0, true},
        {"BB", FieldType::Blob, 8, 0, true},
    };
    // Fifteen columns come from the table; the sixteenth, EXPR, is left out of the loop and
    // checked separately because it has no source table.
    ASSERT_EQ(q.columnCount(), 16);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(expected[i].name);
        const Column &c = q.column(i);
        EXPECT_EQ(c.name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(c.relation, u"T"_s);
        EXPECT_EQ(c.type, expected[i].type);
        EXPECT_EQ(c.size, expected[i].size);
        EXPECT_EQ(c.scale, expected[i].scale);
        EXPECT_EQ(c.nullable, expected[i].nullable);
    }
    // name holds the alias CODIGO, while field keeps the name of the underlying table column.
    EXPECT_EQ(q.column(0).field, u"ID"_s);
    EXPECT_TRUE(q.column(15).relation.isEmpty());
    // The two lookups differ on an unknown name: indexOf answers -1, fieldIndex throws.
    EXPECT_EQ(q.indexOf(u"nada"_s), -1);
    EXPECT_THROW(q.fieldIndex(u"nada"_s), DbError);
}

// Covers the ways a parameter becomes NULL: never set, set to an empty QVariant, set to a typed
// null, or set to an invalid date or timestamp.
TEST_P(DbTest, NullsGoInAndComeOut)
{
    conn.executeImmediate(QStringLiteral("CREATE TABLE T (I INTEGER, N NUMERIC(18,2), D DATE, TS TIMESTAMP, "
                                         "V VARCHAR(10), B BLOB SUB_TYPE TEXT, X DOUBLE PRECISION)"));
    Query ins(conn, QStringLiteral("INSERT INTO T VALUES (:I, :N, :D, :TS, :V, :B, :X)"));
    ins.exec(); // parameters never set are NULL
    ins.setParam(u"I"_s, 1);
    ins.setParam(u"V"_s, QStringLiteral("x"));
    ins.exec();
    ins.setParam(u"I"_s, QVariant());
    ins.setParam(u"V"_s, QVariant(QMetaType::fromType<QString>())); // a typed null
    ins.setParam(u"D"_s, QDate()); // invalid dates are NULL, not a day of year -4713
    ins.setParam(u"TS"_s, QDateTime());
    ins.exec();
    Query q(conn, QStringLiteral("SELECT * FROM T"));
    q.exec();
    // The SELECT has no ORDER BY, so only totals over all rows are compared, never the content of
    // a particular row.
    int rows = 0, nulls = 0;
    while (q.next()) {
        ++rows;
        for (int i = 0; i < q.columnCount(); ++i)
            if (q.isNull(i)) {
                ++nulls;
                // A NULL comes out as an invalid QVariant, not as a zero or an empty string.
                EXPECT_FALSE(q.value(i).isValid());
            }
    }
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(nulls, 7 + 5 + 7);
    EXPECT_EQ(conn.selectValue(QStringLiteral("SELECT COUNT(*) FROM T WHERE V IS NULL")).toInt(), 2);
}

// Stores 0.10 a thousand times and checks that the sum is exactly 100.00, both when added up here
// and when added up by the server.
TEST_P(DbTest, Numeric18_2StaysExact)
{
    conn.executeImmediate(QStringLiteral("CREATE TABLE M (ID INTEGER, VALOR NUMERIC(18,2))"));
    {
        Transaction tr(conn);
        Query ins(tr, QStringLiteral("INSERT INTO M VALUES (:ID, :V)"));
        for (int i = 0; i < 1000; ++i) {
            ins.setParam(u"ID"_s, i);
            // Alternate sources of the same amount: Decimal, text and double.
            ins.setParam(u"V"_s, i % 3 == 0   ? QVariant::fromValue(Decimal::fromString(u"0.10"))
                                 : i % 3 == 1 ? QVariant(QStringLiteral("0.10"))
                                              : QVariant(0.1));
            ins.exec();
        }
        // Needed before the reading below, which runs outside tr: leaving the block without it
        // would roll back all thousand rows.
        tr.commit();
    }
    Query q(conn, QStringLiteral("SELECT VALOR FROM M"));
    q.exec();
    // Starts with scale 2, the same as the column, so the total is kept in whole cents: 1000 times
    // 10 gives 10000, printed as 100.00.
    Decimal total(0, 2);
    double asDouble = 0;
    while (q.next()) {
        total += q.value(0).value<Decimal>();
        asDouble += q.value(0).value<Decimal>().toDouble();
    }
    EXPECT_EQ(total.toString(), u"100.00"_s);
    EXPECT_EQ(total, Decimal(10000, 2));
    EXPECT_NE(asDouble, 100.0); // why money is never summed in double
    EXPECT_EQ(conn.selectValue(QStringLiteral("SELECT SUM(VALOR) FROM M")).value<Decimal>().toString(), u"100.00"_s);
}

// Checks the text conversion in both directions, for parameters and for literals written in the
// SQL.
TEST_P(DbTest, PortugueseTextSurvivesWin1252BothWays)
{
    conn.executeImmediate(QStringLiteral("CREATE TABLE T (V VARCHAR(100), C CHAR(100))"));
    // The name :V appears twice, so the single setParam below fills both the VARCHAR and the CHAR
    // column.
    Query ins(conn, QStringLiteral("INSERT INTO T VALUES (:V, :V)"));
    ins.setParam(u"V"_s, kAccented);
    ins.exec();
    // Text inside the SQL itself goes through the same code page.
    conn.executeImmediate(QStringLiteral("INSERT INTO T VALUES ('coração', 'pêssego')"));
    // The byte length fixes the row order: the 54-byte sample comes before 'coração', which takes
    // 7.
    Query q(conn, QStringLiteral("SELECT V, C, OCTET_LENGTH(V) FROM T ORDER BY 3 DESC"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(0), kAccented);
    EXPECT_EQ(q.asString(1), kAccented);
    EXPECT_EQ(q.asInt(2), kAccented.size()); // one byte per character on the server
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(0), QStringLiteral("coração"));
    EXPECT_EQ(q.asString(1), QStringLiteral("pêssego"));
    // Searching with accented parameters.
    EXPECT_EQ(
        conn.selectValue(QStringLiteral("SELECT COUNT(*) FROM T WHERE V = :V"), {{u"V"_s, QStringLiteral("coração")}})
            .toInt(),
        1);
}

// Sends blobs of a little over one megabyte, which have to travel in several segments. The sizes
// are not round, so the last, partly filled piece is exercised as well.
TEST_P(DbTest, OneMegabyteBlobs)
{
    conn.executeImmediate(
        QStringLiteral("CREATE TABLE T (ID INTEGER, TB BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE BINARY)"));
    QByteArray binary(1024 * 1024 + 77, Qt::Uninitialized);
    // The bytes climb by 31, and each block of 256 starts one higher than the block before: byte 0
    // is 0, byte 1 is 31, byte 256 is 1. A piece lost or moved by a few bytes therefore shows in
    // the comparison.
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 31 + i / 256) & 0xFF);
    QString text;
    // Each sentence carries the length of the text before it, so no two are alike and a repeated
    // or missing piece cannot pass for its neighbour.
    while (text.size() < 1024 * 1024 + 13)
        text += QStringLiteral("Exercício de ação orçamentária %1; ").arg(text.size());
    Query ins(conn, QStringLiteral("INSERT INTO T VALUES (1, :T, :B)"));
    ins.setParam(u"T"_s, text);
    ins.setParam(u"B"_s, binary);
    ins.exec();
    Query q(conn, QStringLiteral("SELECT TB, BB, OCTET_LENGTH(BB) FROM T WHERE ID = 1"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), text);
    EXPECT_EQ(q.value(1).toByteArray(), binary);
    // The length is counted by the server, which shows that the whole value was stored: 1048576 +
    // 77 bytes.
    EXPECT_EQ(q.asInt64(2), binary.size());
}

// Parameter names are handled on the client, so the parser has to tell real names from text that
// only looks like them, in comments and in quoted literals.
TEST_P(DbTest, ParametersByNameReusedAndNotInLiterals)
{
    conn.executeImmediate(QStringLiteral("CREATE TABLE T (A INTEGER, B INTEGER, S VARCHAR(20))"));
    conn.executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 2, ':X')"));
    conn.executeImmediate(QStringLiteral("INSERT INTO T VALUES (2, 1, 'x')"));
    conn.executeImmediate(QStringLiteral("INSERT INTO T VALUES (3, 3, 'y')"));
    // The line break ends the -- comment; without it the rest of the condition would be commented
    // out. While :Y is unset it is NULL, which turns the last filter off.
    Query q(conn, QStringLiteral("SELECT A FROM T /* :NOTME */ WHERE (A = :x OR B = :X) -- :NOR_ME\n"
                                 "AND S <> ':X' AND (:Y IS NULL OR S = :Y) ORDER BY A"));
    // Names are reported in upper case and once each: :x and :X are the same parameter, and those
    // inside the comments are absent.
    EXPECT_EQ(q.paramNames(), QStringList({u"X"_s, u"Y"_s}));
    // Runs the same prepared query again with whatever is bound at that moment, so each step below
    // sets only what changes.
    auto run = [&]() {
        QList<int> out;
        q.exec();
        while (q.next())
            out.append(q.asInt(0));
        return out;
    };
    q.setParam(u"x"_s, 1);
    // With X = 1 both row 1 (A = 1) and row 2 (B = 1) match, and the comparison with the literal
    // then removes row 1.
    EXPECT_EQ(run(), QList<int>({2})); // row 1 has the literal ':X'
    q.setParam(u"X"_s, 3);
    EXPECT_EQ(run(), QList<int>({3}));
    q.setParam(u"X"_s, 2);
    q.setParam(u"Y"_s, QStringLiteral("zz"));
    // X = 2 matches rows 1 and 2; the literal removes row 1 and Y = 'zz' removes row 2, whose S is
    // 'x'.
    EXPECT_EQ(run(), QList<int>());
    EXPECT_THROW(q.setParam(u"NOTME"_s, 1), DbError);
}

// Binds a value of one type to a parameter of another and compares the text that comes back, first
// for pairs that convert and then for pairs that must be refused.
TEST_P(DbTest, ParametersConvertToTheDeclaredType)
{
    struct Case
    {
        QVariant in;
        const char *type;
        const char *out;
    };
    // The text in out is what asString gives, so it fixes the output format too: numbers keep the
    // scale of the column, dates are in ISO form and times carry milliseconds. A date bound to
    // TIMESTAMP gets midnight, and a timestamp bound to DATE loses its time.
    const Case cases[] = {
        {1, "NUMERIC(18,2)", "1.00"},
        {QVariant::fromValue(Decimal(2345, 3)), "NUMERIC(18,2)", "2.35"}, // rounded half away from zero
        {QVariant::fromValue(Decimal(-2345, 3)), "NUMERIC(18,2)", "-2.35"},
        {0.125, "NUMERIC(9,2)", "0.13"},
        {QStringLiteral("12.5"), "NUMERIC(18,2)", "12.50"},
        {true, "INTEGER", "1"},
        {qlonglong(1) << 40, "BIGINT", "1099511627776"},
        {42, "VARCHAR(10)", "42"},
        {QVariant::fromValue(Decimal(150, 2)), "VARCHAR(10)", "1.50"},
        {QVariant::fromValue(Decimal(125, 2)), "DOUBLE PRECISION", "1.25"},
        {7, "DOUBLE PRECISION", "7"},
        {QDate(2024, 5, 6), "TIMESTAMP", "2024-05-06T00:00:00.000"},
        {QDateTime(QDate(2024, 5, 6), QTime(10, 11, 12)), "DATE", "2024-05-06"},
        {QStringLiteral("2024-05-06"), "DATE", "2024-05-06"},
        {QTime(10, 11, 12, 500), "TIME", "10:11:12.500"},
        {true, "BOOLEAN", "true"},
        {0, "BOOLEAN", "false"},
        {QByteArray("abc"), "VARCHAR(10)", "abc"},
        {QStringLiteral("Ação"), "CHAR(6)", "Ação"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " <- " + c.in.toString().toStdString());
        // The CAST gives the parameter its declared type, and RDB$DATABASE has exactly one row, so
        // no table is needed for each case.
        Query q(conn, QStringLiteral("SELECT CAST(:P AS %1) FROM RDB$DATABASE").arg(QLatin1String(c.type)));
        q.setParam(u"P"_s, c.in);
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asString(0), QString::fromUtf8(c.out));
    }
    struct Bad
    {
        QVariant in;
        const char *type;
    };
    // In turn: beyond the SMALLINT limit of 32767, not a number, a day that February does not
    // have, and 12 characters for a column of 5.
    const Bad bad[] = {{70000, "SMALLINT"},
                       {QStringLiteral("abc"), "INTEGER"},
                       {QStringLiteral("31/02/2024"), "DATE"},
                       {QStringLiteral("longo demais"), "VARCHAR(5)"}};
    for (const Bad &b : bad) {
        Query q(conn, QStringLiteral("SELECT CAST(:P AS %1) FROM RDB$DATABASE").arg(QLatin1String(b.type)));
        // Preparing and binding stand outside the EXPECT_THROW, so the refusal has to come from
        // running the query.
        q.setParam(u"P"_s, b.in);
        // Over the network the server may report it on the first fetch.
        EXPECT_THROW(q.exec(); q.next(), DbError) << b.type;
    }
}

// prepareCount is compared with its value at the start, because creating the table may already
// have prepared statements.
TEST_P(DbTest, PreparedStatementsAreReused)
{
    conn.executeImmediate(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    const QString sql = QStringLiteral("INSERT INTO T VALUES (:A)");
    const int before = conn.prepareCount();
    {
        Query q(conn, sql);
        for (int i = 0; i < 5; ++i) {
            q.setParam(u"A"_s, i);
            q.exec();
        }
    }
    // Five executions, one preparation: changing a parameter does not prepare the statement again.
    EXPECT_EQ(conn.prepareCount(), before + 1);
    {
        Query again(conn, sql); // the idle statement is taken from the cache
        again.setParam(u"A"_s, 9);
        again.exec();
        // The same text used twice at once needs a second statement.
        Query other(conn, sql);
        other.setParam(u"A"_s, 10);
        other.exec();
    }
    // Only other added to the count. again took over the statement that the first block had
    // released, and was still holding it when other asked for the same text.
    EXPECT_EQ(conn.prepareCount(), before + 2);
    // Text for a number goes as text and the server converts it.
    Query s(conn, QStringLiteral("SELECT COUNT(*) FROM T WHERE A = :V"));
    s.setParam(u"V"_s, QStringLiteral("9"));
    s.exec();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.asInt(0), 1);
    s.setParam(u"V"_s, QStringLiteral(" 09"));
    s.exec();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.asInt(0), 1);
    // The third preparation is the SELECT in s, and running it with two different texts did not
    // add another.
    EXPECT_EQ(conn.prepareCount(), before + 3);
    // Five rows from the loop, plus 9 and 10.
    EXPECT_EQ(conn.selectValue(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 7);
}

// Provokes one failure of each kind and checks that the server's codes and texts reach DbError.
// Each FAIL() ends the test if the statement is wrongly accepted.
TEST_P(DbTest, FailuresKeepTheirIscCodes)
{
    // P must exist before F, which refers to it, and the exception before the procedure that
    // raises it. SET TERM changes the separator to ^, so the semicolon inside the procedure body
    // does not cut the statement in two.
    conn.executeScript(QStringLiteral("CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY);\n"
                                      "CREATE TABLE F (ID INTEGER NOT NULL PRIMARY KEY, P INTEGER REFERENCES P(ID));\n"
                                      "CREATE EXCEPTION E_VALOR 'Valor inválido: ação não permitida';\n"
                                      "SET TERM ^ ;\n"
                                      "CREATE PROCEDURE FALHA AS BEGIN EXCEPTION E_VALOR; END^\n"
                                      "SET TERM ; ^\n"
                                      "INSERT INTO P VALUES (1);\n"));
    try {
        conn.executeImmediate(QStringLiteral("INSERT INTO P VALUES (1)"));
        FAIL() << "duplicate key accepted";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.hasCode(isc::unique_key_violation)) << e.message().toStdString();
        EXPECT_TRUE(e.isUniqueViolation());
        EXPECT_EQ(e.sqlCode(), -803);
        EXPECT_TRUE(e.message().contains(u"PRIMARY or UNIQUE KEY"_s)) << e.message().toStdString();
        // The server sends several lines for one error; all of them are kept, not just the first.
        EXPECT_GE(e.serverLines().size(), 2);
        EXPECT_EQ(e.sql(), u"INSERT INTO P VALUES (1)"_s);
    }
    try {
        Query q(conn, QStringLiteral("INSERT INTO F VALUES (1, :P)"));
        q.setParam(u"P"_s, 42);
        q.exec();
        FAIL() << "foreign key not checked";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isForeignKeyViolation()) << e.message().toStdString();
        // code() is a single code, whereas hasCode also finds the others that came with the same
        // error, as the next case needs with its two codes.
        EXPECT_EQ(e.code(), isc::foreign_key);
    }
    try {
        Query q(conn, QStringLiteral("SELECT * FROM NAO_EXISTE"));
        q.exec();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.hasCode(isc::dsql_error));
        EXPECT_TRUE(e.hasCode(isc::table_unknown));
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_TRUE(e.message().contains(u"NAO_EXISTE"_s));
    }
    try {
        conn.executeImmediate(QStringLiteral("EXECUTE PROCEDURE FALHA"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.hasCode(isc::user_exception));
        // The accented text was stored by the script and returns inside an error, so error
        // messages need the same code page conversion as data.
        EXPECT_TRUE(e.message().contains(QStringLiteral("Valor inválido: ação não permitida")))
            << e.message().toStdString();
    }
    // The connection is still usable and nothing half-done remains.
    EXPECT_EQ(conn.selectValue(QStringLiteral("SELECT COUNT(*) FROM P")).toInt(), 1);
    EXPECT_EQ(conn.selectValue(QStringLiteral("SELECT COUNT(*) FROM F")).toInt(), 0);
}

// One connection holds an uncommitted change to a row while another tries to update it, first with
// a limited wait and then with none.
TEST_P(DbTest, HeldRowGivesLockConflictAfterTheTimeout)
{
    conn.executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"));
    conn.executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 0)"));
    Connection other(params);
    other.open();
    // The limit is in seconds, and belongs to this connection only.
    other.setLockTimeout(2);
    // Stays open until the commit near the end. The conflict exists only as long as this
    // transaction has not finished.
    Transaction holder(conn);
    Query upd(holder, QStringLiteral("UPDATE T SET V = 1 WHERE ID = :ID"));
    upd.setParam(u"ID"_s, 1);
    upd.exec();
    QElapsedTimer timer;
    timer.start();
    try {
        Query q(other, QStringLiteral("UPDATE T SET V = 2 WHERE ID = :ID"));
        q.setParam(u"ID"_s, 1);
        q.exec();
        FAIL() << "update of a held row went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
        // Firebird 3 reports a held row as deadlock + update conflict.
        EXPECT_EQ(e.code(), isc::deadlock) << e.message().toStdString();
        EXPECT_TRUE(e.hasCode(isc::update_conflict));
    }
    EXPECT_GE(timer.elapsed(), 900); // it waited (the engine checks time-outs once a second)
    EXPECT_LT(timer.elapsed(), 9000); // and did not wait for ever
    other.setLockTimeout(0); // no wait at all
    try {
        other.executeImmediate(QStringLiteral("UPDATE T SET V = 3 WHERE ID = 1"));
        FAIL() << "update of a held row went through";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), isc::deadlock) << e.message().toStdString();
        EXPECT_TRUE(e.isLockConflict());
    }
    holder.commit();
    // The value is the holder's 1, so neither refused update (2 or 3) left anything behind.
    EXPECT_EQ(other.selectValue(QStringLiteral("SELECT V FROM T WHERE ID = 1")).toInt(), 1);
    other.close();
}

// Watches the row count from a second connection, which sees only what has been committed, and so
// tells a real commit from a change visible only to its own transaction.
TEST_P(DbTest, TransactionsCommitRollBackAndAutoCommit)
{
    conn.executeImmediate(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    ConnectionParams otherParams = params;
    if (server()) // the "host/port:path" form too, on the port configured
        otherParams.database.replace(testsupport::fbServer() + u':', testsupport::fbServerComPorta() + u':');
    Connection other(otherParams);
    other.open();
    const QString count = QStringLiteral("SELECT COUNT(*) FROM T");
    {
        Transaction tr(conn);
        Query q(tr, QStringLiteral("INSERT INTO T VALUES (1)"));
        q.exec();
        // Passing &tr runs the query inside that transaction, which sees its own uncommitted row.
        EXPECT_EQ(conn.selectValue(count, {}, &tr).toInt(), 1);
        EXPECT_EQ(other.selectValue(count).toInt(), 0); // not yet committed
    } // rolled back here
    EXPECT_EQ(other.selectValue(count).toInt(), 0);
    {
        Transaction tr(conn);
        conn.executeImmediate(QStringLiteral("INSERT INTO T VALUES (2)"), &tr);
        tr.commit();
        EXPECT_FALSE(tr.isActive());
        // A transaction ends once: a second commit is an error, not a silent repeat.
        EXPECT_THROW(tr.commit(), DbError);
    }
    EXPECT_EQ(other.selectValue(count).toInt(), 1);
    Query auto1(conn, QStringLiteral("INSERT INTO T VALUES (3)"));
    auto1.exec(); // commits on its own
    EXPECT_EQ(other.selectValue(count).toInt(), 2);
    // A cursor still open in a transaction that ends is gone, not dangling.
    Transaction tr(conn);
    Query cur(tr, QStringLiteral("SELECT A FROM T"));
    cur.exec();
    ASSERT_TRUE(cur.next());
    tr.commit();
    // The commit closed the cursor, so next() reports no more rows and does not throw.
    EXPECT_FALSE(cur.next());
    other.close();
    // Closing the connection rolls back what is open.
    Transaction open(conn);
    conn.executeImmediate(QStringLiteral("INSERT INTO T VALUES (4)"), &open);
    conn.close();
    EXPECT_FALSE(open.isActive());
    // The reopening also serves TearDown, which drops the database only through an open
    // connection.
    conn.open();
    // Rows 2 and 3 remain; row 4 went with the closed connection and row 1 with the first block.
    EXPECT_EQ(conn.selectValue(count).toInt(), 2);
}

// Exercises script splitting, procedures, catalogue lookups, generators, EXECUTE BLOCK, the
// statement cache and RETURNING against one small schema.
TEST_P(DbTest, ProceduresScriptsAndCatalogue)
{
    // Semicolons stand in three places where they must not split: in a comment, in a procedure
    // body and inside the literal 'soma; feita'. Only the current terminator outside comments and
    // literals ends a statement.
    conn.executeScript(QStringLiteral(
        "-- schema; the ';' in this comment does not split\n"
        "CREATE TABLE CADCLI (PK_CADCLI INTEGER NOT NULL, NOME VARCHAR(40), DB INTEGER);\n"
        "CREATE GENERATOR GEN_CADCLI;\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE SOMA (A INTEGER, B NUMERIC(18,2)) RETURNS (R NUMERIC(18,2), T VARCHAR(20)) AS\n"
        "BEGIN R = :A + :B; T = 'soma; feita'; END^\n"
        "CREATE PROCEDURE SERIE (N INTEGER) RETURNS (I INTEGER) AS\n"
        "BEGIN I = 0; WHILE (I < N) DO BEGIN I = I + 1; SUSPEND; END END^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n"));
    Query p(conn, QStringLiteral("EXECUTE PROCEDURE SOMA(:A, :B)"));
    p.setParam(u"A"_s, 2);
    p.setParam(u"B"_s, QVariant::fromValue(Decimal::fromString(u"0.35")));
    p.exec();
    // EXECUTE PROCEDURE returns its output values without a cursor, yet they are read with next()
    // like a result set of exactly one row.
    EXPECT_EQ(p.kind(), Query::Kind::ExecProcedure);
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(u"R"_s).value<Decimal>().toString(), u"2.35"_s);
    EXPECT_EQ(p.value(u"T"_s).toString(), u"soma; feita"_s);
    EXPECT_FALSE(p.next());

    Query s(conn, QStringLiteral("SELECT I FROM SERIE(:N)"));
    s.setParam(u"N"_s, 4);
    s.exec();
    int sum = 0;
    while (s.next())
        sum += s.asInt(0);
    // SERIE uses SUSPEND, so it is read with SELECT and gives one row per number: 1 + 2 + 3 + 4.
    EXPECT_EQ(sum, 10);

    // Names are found whatever their case, and the columns come in the order they were declared.
    EXPECT_EQ(conn.tableColumns(u"cadcli"_s), QStringList({u"PK_CADCLI"_s, u"NOME"_s, u"DB"_s}));
    EXPECT_TRUE(conn.tableColumns(u"NADA"_s).isEmpty());
    EXPECT_TRUE(conn.tableExists(u"CadCli"_s));
    EXPECT_FALSE(conn.tableExists(u"NADA"_s));
    conn.executeImmediate(QStringLiteral("ALTER TABLE CADCLI ADD CIDADE VARCHAR(30)"));
    // The columns of this table were already asked for above, so an answer remembered from before
    // the ALTER would still end in DB.
    EXPECT_EQ(conn.tableColumns(u"CADCLI"_s).last(), u"CIDADE"_s);
    // Without a second argument the generator advances by one. A step of 5 then takes it from 1 to
    // 6, and a step of 0 reads it without moving it.
    EXPECT_EQ(conn.generatorValue(u"GEN_CADCLI"_s), 1);
    EXPECT_EQ(conn.generatorValue(u"gen_cadcli"_s, 5), 6);
    EXPECT_EQ(conn.generatorValue(u"GEN_CADCLI"_s, 0), 6);

    // The :X in the header is a parameter, but those after AS are the block's own variable and
    // must reach the server unchanged. With X = 7 the two SUSPENDs give 14 and 21.
    Query block(conn, QStringLiteral("EXECUTE BLOCK (X INTEGER = :X) RETURNS (Y INTEGER) AS "
                                     "BEGIN Y = :X * 2; SUSPEND; Y = :X * 3; SUSPEND; END"));
    block.setParam(u"X"_s, 7);
    block.exec();
    QList<int> ys;
    while (block.next())
        ys.append(block.asInt(0));
    EXPECT_EQ(ys, QList<int>({14, 21}));

    // A table whose statement sits idle in the cache can still be dropped.
    conn.executeImmediate(QStringLiteral("CREATE TABLE TMP (A INTEGER)"));
    // The temporary Query ends with the line, which leaves its statement idle. The DROP is then
    // tried by both routes, Query here and executeImmediate below, since Firebird refuses to drop
    // a table that a prepared statement still uses.
    Query(conn, QStringLiteral("SELECT A FROM TMP")).exec();
    Query(conn, QStringLiteral("DROP TABLE TMP")).exec();
    conn.executeImmediate(QStringLiteral("CREATE TABLE TMP (A INTEGER, B INTEGER)"));
    Query(conn, QStringLiteral("SELECT A FROM TMP")).exec();
    conn.executeImmediate(QStringLiteral("DROP TABLE TMP"));
    EXPECT_FALSE(conn.tableExists(u"TMP"_s));

    Query ret(conn, QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, NOME) VALUES (:PK, :NOME) RETURNING PK_CADCLI"));
    ret.setParam(u"PK"_s, 77);
    ret.setParam(u"NOME"_s, QStringLiteral("Município"));
    ret.exec();
    // A RETURNING clause makes the INSERT produce a row, read with next() after exec().
    ASSERT_TRUE(ret.next());
    EXPECT_EQ(ret.asInt(0), 77);
}

// Ends one connection from the other on the server side, which stands in for a lost network link,
// and checks the recovery through close() and open().
TEST_P(DbTest, KilledAttachmentReportsLostConnectionAndCanReopen)
{
    Connection other(params);
    other.open();
    // Leaves a transaction open so that close() also has to deal with one whose attachment is
    // already gone.
    Transaction pending(other);
    const qint64 id = other.selectValue(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
    // Deleting a row of this monitoring table is how Firebird ends an attachment, so the id must
    // be that of other, read over its own connection.
    Query kill(conn, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"));
    kill.setParam(u"ID"_s, id);
    kill.exec();
    try {
        other.selectValue(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        FAIL() << "a killed attachment still answers";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.message().toStdString();
    }
    other.close(); // must not throw on a dead attachment
    EXPECT_FALSE(pending.isActive());
    other.open();
    EXPECT_EQ(other.selectValue(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).toInt(), 1);
}

// Runs each DbTest once per engine, under names ending in /Embedded or /Server.
INSTANTIATE_TEST_SUITE_P(Firebird, DbTest, ::testing::Values(Engine::Embedded, Engine::Server), engineName);

// Checks only how the text of a database path is classified; nothing is opened.
TEST(DbConnection, BarePathIsEmbeddedHostPathIsServer)
{
    struct Case
    {
        const char *db;
        bool remote;
    };
    // A colon alone does not mean a host: in C:\ZOLV a single letter stands before it, so it is a
    // drive. In servidor:C:\Z the first colon ends the host and the second belongs to the drive.
    // What follows the host may be a plain alias.
    const Case cases[] = {
        {"/tmp/x.fdb", false},
        {"./x.fdb", false},
        {"x.fdb", false},
        {"C:\\ZOLV\\ZOLV2024.FDB", false},
        {"127.0.0.1:/tmp/x.fdb", true},
        {"servidor:C:\\Z\\Z.FDB", true},
        {"localhost/3051:/dados/z.fdb", true},
        {"srv:alias", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isRemoteDatabase(QString::fromLatin1(c.db)), c.remote) << c.db;
}

// Uses its own Connection outside the fixture, so that the first open can fail, and then reuses
// the same object for a database that is created properly.
TEST(DbConnection, FailedOpenAndDropThrow)
{
    QTemporaryDir dir;
    Connection conn;
    ConnectionParams p;
    p.database = dir.filePath(u"nao_existe.fdb"_s);
    try {
        // Opening never creates the file; that takes create(), as below.
        conn.open(p);
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.hasCode(isc::io_error)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"nao_existe.fdb"_s));
    }
    EXPECT_FALSE(conn.isOpen());
    // A query on a connection that is not open raises DbError too, so callers have one type to
    // catch.
    EXPECT_THROW(Query(conn, u"SELECT 1 FROM RDB$DATABASE"_s).exec(), DbError);

    p.database = dir.filePath(u"criado.fdb"_s);
    conn.create(p);
    // Only the path was set, so dialect 3 and the WIN1252 character set are what create() gives by
    // default. The text tests above depend on that character set.
    EXPECT_EQ(conn.selectValue(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")).toInt(), 3);
    EXPECT_EQ(conn.selectValue(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).toString(),
              u"WIN1252"_s);
    conn.drop();
    // Dropping deletes the database file itself, not just the connection to it.
    EXPECT_FALSE(QFile::exists(p.database));
}
