// The suite's databases as the DDL in db/ builds them: tables, keys, SET_CONTEXTO.
#include "TestDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>

#include <unistd.h>

using platform::db::DbError;
using platform::db::Query;

namespace {

// Checks that the databases TestDatabase builds have the structure, key triggers and access rights
// the module depends on. Structure is read from Firebird's RDB$ system tables through the helpers
// at the top: columnType and parameterType each hand declaredType a subquery, and it turns the
// catalogue entry into DDL text for comparison. Behaviour is checked by running real statements,
// some under another user's name. Each test asks for its own database object, and the key tests
// count on finding their tables empty.
QSet<QString> userTables(const TestDatabase &db)
{
    QSet<QString> names;
    // User objects have a system flag of 0 or null, hence the COALESCE. The names are stored
    // padded with blanks, and without TRIM a lookup of "CADCLI" in the set would not match. Views
    // are listed in RDB$RELATIONS as well.
    for (const QVariantList &row : db.select(QStringLiteral(
             "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        names.insert(row.value(0).toString());
    return names;
}

// A column's or a procedure parameter's type as DDL writes it: "VARCHAR(21)", "INTEGER",
// "SMALLINT", "NUMERIC(18,2)", "CHAR(1)", "DATE"; empty when there is no such column.
QString declaredType(const TestDatabase &db, const QString &sourceOfField, const QString &object, const QString &name)
{
    auto conn = db.connect();
    // The branch for a negative scale must come first: Firebird stores NUMERIC in the integer
    // types 7, 8 and 16, so a later test would report it as an integer. With type 16, precision 18
    // and scale -2 the text becomes "NUMERIC(18,2)". The source is pasted in as SQL, so it must
    // use the alias s and supply OBJETO, NOME and RDB$FIELD_SOURCE. A type without a branch
    // becomes "OTHER", which matches no expected type.
    Query q(*conn,
            QStringLiteral("SELECT CASE "
                           "WHEN f.RDB$FIELD_TYPE IN (7, 8, 16) AND COALESCE(f.RDB$FIELD_SCALE, 0) < 0 THEN "
                           "  IIF(f.RDB$FIELD_SUB_TYPE = 2, 'DECIMAL(', 'NUMERIC(') || f.RDB$FIELD_PRECISION || ',' "
                           "  || (0 - f.RDB$FIELD_SCALE) || ')' "
                           "WHEN f.RDB$FIELD_TYPE = 7 THEN 'SMALLINT' WHEN f.RDB$FIELD_TYPE = 8 THEN 'INTEGER' "
                           "WHEN f.RDB$FIELD_TYPE = 16 THEN 'BIGINT' "
                           "WHEN f.RDB$FIELD_TYPE = 37 THEN 'VARCHAR(' || f.RDB$CHARACTER_LENGTH || ')' "
                           "WHEN f.RDB$FIELD_TYPE = 14 THEN 'CHAR(' || f.RDB$CHARACTER_LENGTH || ')' "
                           "WHEN f.RDB$FIELD_TYPE = 12 THEN 'DATE' WHEN f.RDB$FIELD_TYPE = 35 THEN 'TIMESTAMP' "
                           "WHEN f.RDB$FIELD_TYPE = 261 THEN 'BLOB SUB_TYPE ' || f.RDB$FIELD_SUB_TYPE "
                           "ELSE 'OTHER' END "
                           "FROM ")
                + sourceOfField
                + QStringLiteral(" JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = s.RDB$FIELD_SOURCE "
                                 "WHERE s.OBJETO = :O AND s.NOME = :N"));
    // The catalogue holds unquoted names in upper case, so callers must pass them that way. The
    // blanks that pad the stored names do not matter in this comparison.
    q.setParam(QStringLiteral("O"), object);
    q.setParam(QStringLiteral("N"), name);
    q.exec();
    // No row gives an empty string, which differs from "OTHER": the first means the column or
    // parameter does not exist, the second that its type is not covered above.
    return q.next() ? q.asString(0).trimmed() : QString();
}

// Renames the catalogue's columns to the OBJETO and NOME that declaredType filters on, so the same
// query serves tables and procedures.
QString columnType(const TestDatabase &db, const QString &table, const QString &column)
{
    return declaredType(db,
                        QStringLiteral("(SELECT RDB$RELATION_NAME AS OBJETO, RDB$FIELD_NAME AS NOME, "
                                       "RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS) s"),
                        table, column);
}

// Input and output parameters are searched alike, which is why DATAINI and FICHA can both be asked
// for. Procedures inside packages are left out, so one with the same name cannot answer in place
// of the standalone procedure.
QString parameterType(const TestDatabase &db, const QString &procedure, const QString &parameter)
{
    return declaredType(db,
                        QStringLiteral("(SELECT RDB$PROCEDURE_NAME AS OBJETO, RDB$PARAMETER_NAME AS NOME, "
                                       "RDB$FIELD_SOURCE FROM RDB$PROCEDURE_PARAMETERS "
                                       "WHERE RDB$PACKAGE_NAME IS NULL) s"),
                        procedure, parameter);
}

// Takes an open connection instead of the database because these variables belong to the
// attachment that set them. A name that was never set comes back as null.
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
    // Only the presence of these names is required; further tables in the database do not fail the
    // test.
    for (const char *name :
         {"CADCLI", "TABEMPRESA", "VERSAO", "CONFIG_ZOLV", "CONFIG_ZOLV_EMPRESA", "XMLFORFILES", "TABDB", "PERMISSAO",
          "SENHA", "TABEMPGRUPO", "TABEMPREL", "TABUNIDADE", "LOGIMPRESSAO", "LOGO"})
        EXPECT_TRUE(tables.contains(QLatin1String(name))) << name;

    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).toString(),
              QStringLiteral("WIN1252"));
    // In dialect 3 a DATE has no time part and NUMERIC(18,2) is kept as an exact 64-bit number.
    // Dialect 1 would make the first a timestamp and the second a floating-point value.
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
    // Joining the two columns checks both at once: 'N' and '2013' give "N2013", and a null in
    // either would make the whole result null. The unquoted lower-case uf is folded to UF by the
    // engine.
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
    // Each entry is table, column and the type in the exact spelling declaredType produces, so the
    // comparison is one of plain text.
    const QList<std::tuple<const char *, const char *, const char *>> expected = {
        {"CADCLI", "EST", "VARCHAR(2)"},
        {"CADCLI", "MEXER", "VARCHAR(4)"},
        {"CADCLI", "CGC", "VARCHAR(18)"},
        {"CADCLI", "CLNT1", "VARCHAR(80)"},
        {"CADCLI", "CONTROLE_RESERVA", "VARCHAR(1)"},
        {"CADCLI", "CID", "VARCHAR(30)"},
        {"CADCLI", "SEMXML", "VARCHAR(1)"},
        {"CADCLI", "CICLO_PPA", "INTEGER"},
        {"CADCLI", "PCASP", "VARCHAR(1)"},
        {"CADCLI", "CIDADE_IBGE", "VARCHAR(7)"},
        {"CADCLI", "CARREGA_XML", "VARCHAR(1)"},
        {"CADCLI", "EMPRESA", "INTEGER"},
        {"TABEMPRESA", "TIPO", "INTEGER"},
    };
    // A missing column yields an empty type and fails here with its table and column named, and
    // the loop goes on to the rest.
    for (const auto &[table, column, type] : expected)
        EXPECT_EQ(columnType(db, QLatin1String(table), QLatin1String(column)), QLatin1String(type))
            << table << "." << column;

    // A test that needs an older database drops them again.
    db.runSql(QStringLiteral("ALTER TABLE CADCLI DROP CIDADE_IBGE;"));
    // The empty type confirms that the column is gone. The drop also shows that no procedure, view
    // or trigger uses CIDADE_IBGE, since Firebird refuses to drop a column that other objects
    // depend on.
    EXPECT_EQ(columnType(db, QStringLiteral("CADCLI"), QStringLiteral("CIDADE_IBGE")), QString());
}

// The widths of the columns the module reads and writes, as the screens, reports and
// generators that read them declare them. A column narrower than its codes cannot even
// take the real data of an exercise (a functional programme code is 21 characters:
// 12.361.0002.2010.0000). Money is exact: NUMERIC(18,2) wherever a figure is read.
TEST(Schema, ColumnsHaveTheWidthsOfTheirCodes)
{
    auto db = TestDatabase::exercise();
    db.holdOpen(); // a hundred look-ups, one attachment
    // Serves both lists below: in the second one tabela holds a procedure's name and coluna that
    // of a parameter.
    struct Caso
    {
        const char *tabela;
        const char *coluna;
        const char *tipo;
    };
    // The types must match exactly, so a column that is wider than listed fails just like a
    // narrower one. The same name may have different types in two tables: FONINDUSO is INTEGER in
    // DESDIS and VARCHAR(2) in its own registry, and FONRO is INTEGER there and BIGINT in its
    // registry.
    const Caso casos[] = {
        // expense fichas
        {"DESDIS", "FICHA", "INTEGER"},
        {"DESDIS", "EMPRESA", "INTEGER"},
        {"DESDIS", "CFPRO", "VARCHAR(21)"},
        {"DESDIS", "ESFERA", "VARCHAR(2)"},
        {"DESDIS", "PODER", "VARCHAR(2)"},
        {"DESDIS", "ORGAO", "VARCHAR(3)"},
        {"DESDIS", "UNIDADE", "VARCHAR(2)"},
        {"DESDIS", "FUNCAO", "VARCHAR(2)"},
        {"DESDIS", "SUBFUNCAO", "VARCHAR(3)"},
        {"DESDIS", "PROGRAMA", "VARCHAR(4)"},
        {"DESDIS", "PROJATIV", "VARCHAR(4)"},
        {"DESDIS", "ACAO", "VARCHAR(4)"},
        {"DESDIS", "CATEC", "VARCHAR(12)"},
        {"DESDIS", "CODLO", "VARCHAR(8)"},
        {"DESDIS", "TIPO", "VARCHAR(2)"},
        {"DESDIS", "TIPO_ZOLV", "VARCHAR(2)"},
        {"DESDIS", "TIPO_MSC", "VARCHAR(2)"},
        {"DESDIS", "FONINDUSO", "INTEGER"},
        {"DESDIS", "FONGRUPO", "VARCHAR(3)"},
        {"DESDIS", "FONCODIGO", "VARCHAR(4)"},
        {"DESDIS", "FONTE_STN", "VARCHAR(10)"},
        {"DESDIS", "COMPFR_STN", "SMALLINT"},
        {"DESDIS", "FONRO", "INTEGER"},
        {"DESDIS", "VINGRUPO", "VARCHAR(3)"},
        {"DESDIS", "VINCODIGO", "VARCHAR(4)"},
        {"DESDIS", "EDCRECHE", "CHAR(1)"},
        {"DESDIS", "EDPREESCOLA", "CHAR(1)"},
        {"DESDIS", "MERAX_ID", "INTEGER"},
        {"DESDIS", "DOTAC", "NUMERIC(18,2)"},
        // field catalogue
        {"MERAX_TIPO", "MERAX_ID", "INTEGER"},
        {"MERAX_TIPO", "GRUPO", "INTEGER"},
        {"MERAX_TIPO", "SUBGRUPO", "VARCHAR(5)"},
        {"MERAX_TIPO", "CRECHE_PREESCOLA", "VARCHAR(1)"},
        {"MERAX_TIPO", "EXCETO_FUNDEB", "VARCHAR(1)"},
        {"MERAX_TIPO", "SUBFUNCAO", "VARCHAR(3)"},
        {"MERAX_TIPO", "DESCRICAO", "VARCHAR(200)"},
        {"MERAX_TIPO", "CAMPO_PLANILHA", "VARCHAR(5)"},
        // revenue and deductions with their relation
        {"RECDIS", "FICHA", "INTEGER"},
        {"RECDIS", "CODRE", "VARCHAR(25)"},
        {"RECDIS", "CONTA_MERAX", "VARCHAR(25)"},
        {"RECTAB", "CODRE", "VARCHAR(25)"},
        {"RECTAB", "NOMRE", "VARCHAR(60)"},
        {"RECTAB", "TIPO", "CHAR(1)"},
        {"RECORC_DEDUCOES", "FICHA", "INTEGER"},
        {"RECORC_DEDUCOES", "CODRE_REF", "VARCHAR(25)"},
        {"RECORC_DEDUCOES", "CONTA_MERAX", "VARCHAR(25)"},
        {"RECORC_DEDUCOES", "VALOR", "NUMERIC(18,2)"},
        // expense natures and the audit-court plan
        {"TABCATEC", "CATEC", "VARCHAR(12)"},
        {"TABCATEC", "NOME", "VARCHAR(60)"},
        {"TABCATEC", "TIPO_CAT", "CHAR(1)"},
        {"TABCATEC", "CONTA_MERAX", "VARCHAR(25)"},
        {"CONPLA_TCE", "BALCO", "VARCHAR(21)"},
        {"CONPLA_TCE", "TITCO", "VARCHAR(90)"},
        {"CONPLA_TCE", "D_C", "CHAR(1)"},
        {"CONPLA_TCE", "TIPO", "CHAR(1)"},
        {"CONPLA_TCE", "GRUPO", "CHAR(1)"},
        {"CONPLA_TCE", "ESPECIFIC", "VARCHAR(50)"},
        {"CONPLA_TCE", "FUNCAO", "VARCHAR(1024)"},
        // names of the classification
        {"TABEMPRESA", "NOME", "VARCHAR(250)"},
        {"TABUNIDADE", "NOME", "VARCHAR(60)"},
        {"TABFUNCAO", "NOME", "VARCHAR(60)"},
        {"TABSUBFUNCAO", "NOME", "VARCHAR(60)"},
        {"TABPROGRAMA", "NOME", "VARCHAR(120)"},
        {"TABACAO", "PROJATIV", "VARCHAR(4)"},
        {"TABACAO", "ACAO", "VARCHAR(4)"},
        {"TABACAO", "NOME", "VARCHAR(120)"},
        // funding-source registries
        {"FONINDUSO", "FONINDUSO", "VARCHAR(2)"},
        {"FONINDUSO", "DESCRICAO", "VARCHAR(250)"},
        {"FONGRUPO", "FONGRUPO", "VARCHAR(3)"},
        {"FONGRUPO", "FONGRUPODESC", "VARCHAR(250)"},
        {"FONCODIGO", "FONCODIGO", "VARCHAR(4)"},
        {"FONCODIGO", "FONCODIGODESC", "VARCHAR(255)"},
        {"FONRO", "FONRO", "BIGINT"},
        {"VINGRUPO", "VINGRUPO", "VARCHAR(3)"},
        {"VINGRUPO", "VINGRUPONOME", "VARCHAR(255)"},
        {"VINCODIGO", "VINGRUPO", "VARCHAR(3)"},
        {"VINCODIGO", "VINCODIGO", "VARCHAR(4)"},
        {"VINCODIGO", "VINCODIGONOME", "VARCHAR(255)"},
        {"FONTE_STN", "FONTE_STN", "VARCHAR(10)"},
        {"FONTE_STN", "NOME", "VARCHAR(300)"},
        // document store and audit
        {"XMLFORFILES", "NOMEARQUIVO", "VARCHAR(100)"},
        {"LOG_DB", "USUARIO", "VARCHAR(255)"},
        {"LOG_DB", "CPF", "VARCHAR(18)"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(columnType(db, QLatin1String(c.tabela), QLatin1String(c.coluna)), QLatin1String(c.tipo))
            << c.tabela << "." << c.coluna;

    // The expense levels of a period, as the report and the generators read them.
    const Caso parametros[] = {
        {"DESPESA_NIVEL", "DATAINI", "DATE"},
        {"DESPESA_NIVEL", "DATAFIM", "DATE"},
        {"DESPESA_NIVEL", "FICHA", "INTEGER"},
        {"DESPESA_NIVEL", "FK_DESDIS", "INTEGER"},
        {"DESPESA_NIVEL", "CATEC", "VARCHAR(13)"},
        {"DESPESA_NIVEL", "CATEC_STN", "VARCHAR(13)"},
        {"DESPESA_NIVEL", "CATEGORIA", "VARCHAR(1)"},
        {"DESPESA_NIVEL", "GRUPO", "VARCHAR(1)"},
        {"DESPESA_NIVEL", "MODALIDADE", "VARCHAR(2)"},
        {"DESPESA_NIVEL", "ELEMENTO", "VARCHAR(2)"},
        {"DESPESA_NIVEL", "DESDOBRO", "VARCHAR(2)"},
        {"DESPESA_NIVEL", "VINGRUPO", "VARCHAR(3)"},
        {"DESPESA_NIVEL", "VINCODIGO", "VARCHAR(6)"},
        {"DESPESA_NIVEL", "FONTE_STN", "VARCHAR(10)"},
        {"DESPESA_NIVEL", "COMPFR_STN", "SMALLINT"},
        {"DESPESA_NIVEL", "DOTAC", "NUMERIC(18,2)"},
        {"DESPESA_NIVEL", "ALTDO", "NUMERIC(18,2)"},
        {"DESPESA_NIVEL", "EMPMES", "NUMERIC(18,2)"},
        {"DESPESA_NIVEL", "EMPATUAL", "NUMERIC(18,2)"},
        {"DESPESA_NIVEL", "LIQMES", "NUMERIC(18,2)"},
        {"DESPESA_NIVEL", "LIQATUAL", "NUMERIC(18,2)"},
        {"DESPESA_NIVEL", "PAGOMES", "NUMERIC(18,2)"},
        {"DESPESA_NIVEL", "PAGOATUAL", "NUMERIC(18,2)"},
        {"DESPESA_NIVEL", "RESERVA", "NUMERIC(18,2)"},
        {"DESPESA_NIVEL", "RESERVA_EMP", "NUMERIC(18,2)"},
        {"DESPESA_NIVEL", "RESERVA_SALDO", "NUMERIC(18,2)"},
        {"RECEITA_NIVEL", "DATAINI", "DATE"},
        {"RECEITA_NIVEL", "DATAFIM", "DATE"},
        {"RECEITA_NIVEL", "FICHA", "INTEGER"},
        {"RECEITA_NIVEL", "ORCADA_ATUAL", "NUMERIC(18,2)"},
        {"RECEITA_NIVEL", "MES", "NUMERIC(18,2)"},
        {"RECEITA_NIVEL", "ATUAL", "NUMERIC(18,2)"},
    };
    // The procedures' widths are separate from the tables' and must not be levelled with them:
    // CATEC is 13 wide here against 12 in DESDIS, and VINCODIGO 6 against 4.
    for (const Caso &c : parametros)
        EXPECT_EQ(parameterType(db, QLatin1String(c.tabela), QLatin1String(c.coluna)), QLatin1String(c.tipo))
            << c.tabela << "(" << c.coluna << ")";

    // The per-connection copy of the levels is the module's own: ObjetosProprios_test.
}

// Real codes of an exercise load at their full width and come back unchanged.
TEST(Schema, ExpenseFichaTakesRealCodes)
{
    const auto db = TestDatabase::exercise();
    // The values fill their columns to the limit: '12.361.0002.2010.0000' takes all 21 characters
    // of CFPRO, '3.3.90.30.00' the 12 of CATEC and '02012003' the 8 of CODLO. Codes such as '012'
    // and '0002' also need character columns, as a number would lose the leading zeros. The
    // primary key is left out and filled in by the insert trigger.
    db.runSql(QStringLiteral(
        "INSERT INTO DESDIS (DB, FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
        "ACAO, CATEC, CFPRO, CODLO, ESFERA, FONINDUSO, COMPFR_STN, VINGRUPO, VINCODIGO) VALUES "
        "(1, 7, 1, '02', '012', '03', '12', '361', '0002', '2010', '0000', '3.3.90.30.00', "
        "'12.361.0002.2010.0000', '02012003', '10', 1, 1070, '110', '7001');"));
    const auto rows = db.select(QStringLiteral(
        "SELECT CFPRO, ORGAO, PROJATIV, ESFERA, CATEC, CODLO, COMPFR_STN, VINCODIGO FROM DESDIS WHERE FICHA = 7"));
    // Stops the test if the row is missing, because first() must not be called on an empty list.
    ASSERT_EQ(rows.size(), 1);
    const QVariantList &r = rows.first();
    EXPECT_EQ(r.value(0).toString(), QStringLiteral("12.361.0002.2010.0000"));
    EXPECT_EQ(r.value(1).toString(), QStringLiteral("012"));
    EXPECT_EQ(r.value(2).toString(), QStringLiteral("2010"));
    EXPECT_EQ(r.value(3).toString(), QStringLiteral("10"));
    EXPECT_EQ(r.value(4).toString(), QStringLiteral("3.3.90.30.00"));
    EXPECT_EQ(r.value(5).toString(), QStringLiteral("02012003"));
    EXPECT_EQ(r.value(6).toInt(), 1070);
    EXPECT_EQ(r.value(7).toString(), QStringLiteral("7001"));
}

TEST(Schema, SetContextoKeepsASessionValue)
{
    const auto db = TestDatabase::exercise();
    auto conn = db.connect();
    // This call ends in a semicolon and the next one does not, so both forms are shown to work
    // through executeImmediate. The second call also shows that setting a name again replaces its
    // value: '-1' becomes '3'.
    conn->executeImmediate(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '-1');"));
    EXPECT_EQ(sessionValue(*conn, QStringLiteral("_DB")).toString(), QStringLiteral("-1"));
    conn->executeImmediate(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '3')"));
    EXPECT_EQ(sessionValue(*conn, QStringLiteral("_DB")).toString(), QStringLiteral("3"));

    // The same procedure with bound parameters. The accented letters of the value show that text
    // survives the way to the server and back in the connection's character set.
    Query set(*conn, QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO(:NOME, :VALOR)"));
    set.setParam(QStringLiteral("NOME"), QStringLiteral("SESSION_COMPUTADOR"));
    set.setParam(QStringLiteral("VALOR"), QStringLiteral("Estação 01"));
    set.exec();
    EXPECT_EQ(sessionValue(*conn, QStringLiteral("SESSION_COMPUTADOR")).toString(), QStringLiteral("Estação 01"));

    // The value belongs to the session that set it, across its transactions.
    EXPECT_TRUE(sessionValue(*db.connect(), QStringLiteral("_DB")).isNull());
    // Reading the first session again shows that the null above comes from asking another session
    // and not from the value having been lost meanwhile.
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
    // Only triggers of type 1, purely before insert, satisfy the query. A table whose key code sat
    // in a trigger for insert or update combined would be reported here as missing one.
    EXPECT_TRUE(missing.isEmpty()) << missing.value(0).value(0).toString().toStdString();

    // The five rows cover the forms a key can arrive in: a large and a small negative number, an
    // explicit NULL, a positive number and no key column at all. The trigger must replace or fill
    // in four of them and leave the 50 alone.
    db.runSql(
        QStringLiteral("INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (-123456, '02.07', 'EDUCAÇÃO');"
                       "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (-7, '02.08', 'SAÚDE');"
                       "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (NULL, '02.09', 'OBRAS');"
                       "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (50, '02.10', 'CULTURA');"
                       "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02.11', 'ESPORTES');"));
    // Sorting by CODLO fixes the positions, so index 3 further down is '02.10', the row inserted
    // with key 50.
    const auto rows = db.select(QStringLiteral("SELECT CODLO, PK_TABUNIDADE FROM TABUNIDADE ORDER BY CODLO"));
    ASSERT_EQ(rows.size(), 5);
    // A set drops duplicates, so five entries at the end mean five different keys; the check for a
    // positive value alone would let two rows share one.
    QSet<int> keys;
    for (const QVariantList &row : rows) {
        EXPECT_GT(row.value(1).toInt(), 0) << row.value(0).toString().toStdString();
        keys.insert(row.value(1).toInt());
    }
    EXPECT_EQ(keys.size(), 5);
    EXPECT_EQ(rows.at(3).value(1).toInt(), 50); // a permanent key is kept

    // The client learns the permanent key of its row.
    auto conn = db.connect();
    // RETURNING is evaluated after the before-insert trigger has run, so it yields the key as
    // stored and not the -987654 that was sent.
    Query insert(*conn, QStringLiteral("INSERT INTO SENHA (PK_SENHA, LOGIN) VALUES (:PK, :LOGIN) RETURNING PK_SENHA"));
    insert.setParam(QStringLiteral("PK"), -987654);
    insert.setParam(QStringLiteral("LOGIN"), QStringLiteral("MARIA"));
    insert.exec();
    ASSERT_TRUE(insert.next());
    // SENHA was empty, so its first key is 1. The rows just added to TABUNIDADE did not advance
    // it, which shows that the two tables do not share a generator.
    EXPECT_EQ(insert.value(0).toInt(), 1);
}

// Every program of the suite logs in with the installation's one user, which
// the embedded engine takes at its word: the objects must be open to it.
TEST(Schema, ObjectsAreOpenToTheSuitesDatabaseUser)
{
    const auto db = TestDatabase::exercise();
    // The embedded engine asks for no password but still applies the grants of the named user, so
    // missing rights would show up in the statements below.
    auto conn = db.connect(TestDatabase::Engine::Embedded, QStringLiteral("KWDZOLV8"));
    conn->executeImmediate(
        QStringLiteral("INSERT INTO XMLFORFILES (PK_XMLFORFILES, NOMEARQUIVO) VALUES (-1, 'A.XML')"));
    conn->executeImmediate(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '1')"));
    // The temporary key -1 has become 1, so the insert trigger and its generator also work when
    // this user is the one inserting.
    EXPECT_EQ(conn->selectValue(QStringLiteral("SELECT PK_XMLFORFILES FROM XMLFORFILES")).toInt(), 1);
    EXPECT_EQ(sessionValue(*conn, QStringLiteral("_DB")).toString(), QStringLiteral("1"));
}

// Nobody else: the objects and the right to alter tables go to the installation's user
// and the suite's role, not to PUBLIC (on a server, every authenticated user).
TEST(Schema, AnotherUserIsRefusedEveryObject)
{
    const auto db = TestDatabase::exercise();
    // Connecting is expected to succeed, as it stands outside the checks for exceptions; what must
    // be refused are the statements that follow.
    auto outro = db.connect(TestDatabase::Engine::Embedded, QStringLiteral("MERAX_INTRUSO"));
    // One statement for each kind of right: reading, writing, running a procedure and altering a
    // table.
    const char *const comandos[] = {
        "SELECT COUNT(*) FROM CADCLI",
        "INSERT INTO XMLFORFILES (PK_XMLFORFILES, NOMEARQUIVO) VALUES (-1, 'B.XML')",
        "EXECUTE PROCEDURE SET_CONTEXTO('_DB', '1')",
        "ALTER TABLE CADCLI ADD INTRUSO INTEGER",
    };
    for (const char *sql : comandos) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(outro->executeImmediate(QString::fromLatin1(sql)), DbError);
    }
    outro->close();
    // No object of the suite is granted to PUBLIC (the engine's own tables are).
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES P WHERE P.RDB$USER = 'PUBLIC' AND ("
                                       "EXISTS (SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = "
                                       "P.RDB$RELATION_NAME AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0) OR "
                                       "EXISTS (SELECT 1 FROM RDB$PROCEDURES R WHERE R.RDB$PROCEDURE_NAME = "
                                       "P.RDB$RELATION_NAME AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0) OR "
                                       "EXISTS (SELECT 1 FROM RDB$GENERATORS R WHERE R.RDB$GENERATOR_NAME = "
                                       "P.RDB$RELATION_NAME AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0) OR "
                                       "P.RDB$PRIVILEGE = 'L')"))
                  .toInt(),
              0);
    // The role the suite's connections name is granted too, and given to the user.
    EXPECT_GT(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'ROLENAME'")).toInt(),
              0);
    // Firebird records membership of a role as privilege M, with the role's name in the relation
    // column. Exactly one such row must exist for the user.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'KWDZOLV8' "
                                       "AND RDB$RELATION_NAME = 'ROLENAME' AND RDB$PRIVILEGE = 'M'"))
                  .toInt(),
              1);
    // Counterpart of the refused ALTER TABLE above: the module's user can add a column, so the
    // refusal came from the missing right and not from the kind of statement.
    auto modulo = db.connect(TestDatabase::Engine::Embedded, QStringLiteral("KWDZOLV8"));
    modulo->executeImmediate(QStringLiteral("ALTER TABLE TABEMPRESA ADD COLUNA_NOVA INTEGER"));
    modulo->close();
}

// On the server a user of its own, with a valid password, gets in and is refused every
// object of the suite's databases. The user is made for the test and dropped after it.
TEST(Schema, AnotherServerUserIsRefused)
{
    // Without a configured server the test is reported as skipped, and GTEST_SKIP returns before
    // any user is created.
    if (!TestDatabase::serverConfigured())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    const auto db = TestDatabase::exercise();
    auto dono = db.connect(TestDatabase::Engine::Server);
    // The process id keeps test processes running at the same time on one server apart: process
    // 4711 uses MERAX_INTRUSO_4711 and drops just that user.
    const QString nome = QStringLiteral("MERAX_INTRUSO_%1").arg(::getpid());
    // The number lies between 0 and 999999, so 42 gives "s42x". Letters and digits alone can stand
    // between the quotes of the statement below, which is built as text because DDL takes no
    // parameters.
    const QString senha = QStringLiteral("s%1x").arg(QRandomGenerator::system()->generate() % 1000000);
    // OR ALTER lets the statement succeed even if a user of this name was left behind by an
    // interrupted run; it then gets the new password.
    dono->executeImmediate(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2' USING PLUGIN Srp").arg(nome, senha));
    // Drops the user however the test ends, including by an exception. It keeps a reference to the
    // owner's connection, so it must be declared after dono: objects are destroyed in reverse
    // order, and the connection is then still open.
    struct Remove
    {
        platform::db::Connection &c;
        QString nome;
        ~Remove()
        {
            // An exception leaving a destructor would end the whole test program, so a failed drop
            // is swallowed.
            try {
                c.executeImmediate(QStringLiteral("DROP USER %1 USING PLUGIN Srp").arg(nome));
            } catch (...) { }
        }
    } remove{*dono, nome};
    // Starts from the suite's server parameters and replaces the password with the one just
    // created for this user.
    platform::db::ConnectionParams p = db.params(TestDatabase::Engine::Server, nome);
    p.password = senha;
    platform::db::Connection outro(p);
    // Stands outside the try below because the login itself must work; otherwise the test would
    // prove nothing about the rights on the objects.
    outro.open();
    for (const char *sql : {"SELECT COUNT(*) FROM CADCLI", "SELECT COUNT(*) FROM SENHA", "UPDATE CADCLI SET EST = 'XX'",
                            "ALTER TABLE CADCLI ADD INTRUSO INTEGER"}) {
        SCOPED_TRACE(sql);
        // EXPECT_THROW would accept any DbError, including one for a misspelt table. Catching it
        // here allows the message to be checked, so only a refusal for lack of permission passes.
        try {
            outro.executeImmediate(QString::fromLatin1(sql));
            ADD_FAILURE() << "another user was let through";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("no permission"))) << e.message().toStdString();
        }
    }
    // Ends this user's session before the user itself is dropped at the end of the test.
    outro.close();
}

TEST(Schema, DocumentNamesAreUnique)
{
    const auto db = TestDatabase::exercise();
    // Neither insert names a key, so the trigger gives each its own and the second can only
    // collide on the document name.
    db.runSql(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO) VALUES ('IMPORTAR_RECEITA_MERAX.XML');"));
    EXPECT_THROW(db.runSql(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO) VALUES "
                                          "('IMPORTAR_RECEITA_MERAX.XML');")),
                 DbError);
}
