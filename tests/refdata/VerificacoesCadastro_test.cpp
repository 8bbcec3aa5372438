#include "TestDatabase.h"

#include "data/Exception.h"
#include "refdata/VerificacoesCadastro.h"

#include <gtest/gtest.h>

TEST(VerificacoesCadastro, EntidadeDoConstrutorEContextoDaSuaConexao)
{
    TestDatabase db = TestDatabase::exercise();
    db.runSql(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, PCASP, CORR_EXTRA) "
                             "VALUES (1, 1, 'mg', '2023', '11', 'N', 'N');\n"
                             "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, PCASP, CORR_EXTRA) "
                             "VALUES (2, 5, 'pe', '2024', '55', 'S', 'S');\n"));
    TVerificacoesCadastro v(nullptr, QStringLiteral("7"), db.path(), QStringLiteral("ref"), true, 5);
    EXPECT_EQ(v.Mexer(), "2024");
    EXPECT_EQ(v.UF(), "PE");
    EXPECT_EQ(v.CGC(), "55");
    EXPECT_EQ(v.PCASP(), "S");
    EXPECT_EQ(v.CORR_EXTRA(), "S");
    EXPECT_EQ(v.FiltroDB(QString(), QStringLiteral("WHERE")), "  WHERE DB = 5 ");
    EXPECT_EQ(v.FiltroDB(QStringLiteral("R"), QStringLiteral("AND")), "  AND R.DB = 5 ");
    EXPECT_EQ(v.FiltroDB(QString(), QString()), " DB = 5 ");
    auto contexto = [&](const char *nome) {
        return v.Conexao()
            .selectValue(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '%1') FROM RDB$DATABASE")
                             .arg(QString::fromLatin1(nome)))
            .toString();
    };
    EXPECT_EQ(contexto("_DB"), "5");
    EXPECT_EQ(contexto("SESSION_LOG"), "N");
    EXPECT_FALSE(v.ConexaoPCASP().isOpen());
    EXPECT_EQ(v.ConexaoPCASP().params().database, "ref");
    EXPECT_FALSE(v.ConexaoAnt().isOpen());
    EXPECT_TRUE(v.ConexaoAnt().params().database.isEmpty());
    EXPECT_TRUE(v.VALIDA_FONTESTN(QStringLiteral("1.503")));
    EXPECT_FALSE(v.VALIDA_FONTESTN(QStringLiteral("1.545")));
}
