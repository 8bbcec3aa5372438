/*
 * Builds one checker on a database with two entities and checks what the constructor takes from
 * the chosen one: its fields, the filter text for its DB number, the session context set on its
 * connection, and the state of the two other connections, which stay closed until needed.
 */
#include "TestDatabase.h"

#include "data/Exception.h"
#include "refdata/VerificacoesCadastro.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(VerificacoesCadastro, EntidadeDoConstrutorEContextoDaSuaConexao)
{
    TestDatabase db = TestDatabase::exercise();
    // Entity 1 is there to be passed over: the constructor's last argument, 5, matches DB and not
    // PK_CADCLI. The state is stored as 'pe' and has to come back as "PE".
    db.runSql(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, PCASP, CORR_EXTRA) "
                             "VALUES (1, 1, 'mg', '2023', '11', 'N', 'N');\n"
                             "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, PCASP, CORR_EXTRA) "
                             "VALUES (2, 5, 'pe', '2024', '55', 'S', 'S');\n"));
    TVerificacoesCadastro v(nullptr, QStringLiteral("7"), db.path(), QStringLiteral("ref"), true, 5);
    EXPECT_EQ(v.Mexer(), u"2024"_s);
    EXPECT_EQ(v.UF(), u"PE"_s);
    EXPECT_EQ(v.CGC(), u"55"_s);
    EXPECT_EQ(v.PCASP(), u"S"_s);
    EXPECT_EQ(v.CORR_EXTRA(), u"S"_s);
    EXPECT_EQ(v.FiltroDB(QString(), QStringLiteral("WHERE")), u"  WHERE DB = 5 "_s);
    EXPECT_EQ(v.FiltroDB(QStringLiteral("R"), QStringLiteral("AND")), u"  AND R.DB = 5 "_s);
    EXPECT_EQ(v.FiltroDB(QString(), QString()), u" DB = 5 "_s);
    auto contexto = [&](const char *nome) {
        return v.Conexao()
            .selectValue(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '%1') FROM RDB$DATABASE")
                             .arg(QString::fromLatin1(nome)))
            .toString();
    };
    EXPECT_EQ(contexto("_DB"), u"5"_s);
    EXPECT_EQ(contexto("SESSION_LOG"), u"N"_s);
    EXPECT_FALSE(v.ConexaoPCASP().isOpen());
    EXPECT_EQ(v.ConexaoPCASP().params().database, u"ref"_s);
    EXPECT_FALSE(v.ConexaoAnt().isOpen());
    EXPECT_TRUE(v.ConexaoAnt().params().database.isEmpty());
    // The answers are those of the chosen entity, PE in 2024.
    EXPECT_TRUE(v.VALIDA_FONTESTN(QStringLiteral("1.503")));
    EXPECT_FALSE(v.VALIDA_FONTESTN(QStringLiteral("1.545")));
}
