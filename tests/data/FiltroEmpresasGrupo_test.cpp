/*
 * Checks the SQL condition that data::filtroEmpresasGrupo builds from the TABEMPREL rows of one
 * group, and the refusal of the context-taking FiltroEmpresasGrupo when its context has no
 * database. The first test seeds groups 5 and 6 and compares the returned text; the second creates
 * no database.
 */
#include "QtPrint.h"
#include "TestDatabase.h"

#include "data/Contexto.h"
#include "data/Exception.h"
#include "data/Funcoes.h"

#include <gtest/gtest.h>

namespace {

TEST(FiltroEmpresasGrupo, OrFilterOverTheGroupsEntities)
{
    TestDatabase db = TestDatabase::exercise();
    db.runSql(QStringLiteral("INSERT INTO TABEMPREL (PK_TABEMPREL, DB, GRUPO, EMPRESA) VALUES (-1, 1, 5, 3);"
                             "INSERT INTO TABEMPREL (PK_TABEMPREL, DB, GRUPO, EMPRESA) VALUES (-2, 1, 5, 7);"
                             "INSERT INTO TABEMPREL (PK_TABEMPREL, DB, GRUPO, EMPRESA) VALUES (-3, 1, 6, 9);"));
    auto conexao = db.connect();
    const auto FiltroEmpresasGrupo
        = [&](const QString &campo, const QString &grupo) { return data::filtroEmpresasGrupo(*conexao, campo, grupo); };
    const QString a = FiltroEmpresasGrupo(QStringLiteral("A."), QStringLiteral("5"));
    // Either order of the two entities passes, so the test does not depend on the order in which
    // the rows are read.
    EXPECT_TRUE(a == QStringLiteral("(A.EMPRESA=3 OR A.EMPRESA=7)")
                || a == QStringLiteral("(A.EMPRESA=7 OR A.EMPRESA=3)"))
        << a.toStdString();
    // A prefix ending in a dot gets EMPRESA appended, while a full column name is used as it
    // stands.
    EXPECT_EQ(FiltroEmpresasGrupo(QStringLiteral("RECDIS.EMPRESA"), QStringLiteral("6")),
              QStringLiteral("(RECDIS.EMPRESA=9)"));
    EXPECT_EQ(FiltroEmpresasGrupo(QString(), QStringLiteral("6")), QStringLiteral("(EMPRESA=9)"));
    // A group without rows gives an empty string, not an empty pair of parentheses.
    EXPECT_EQ(FiltroEmpresasGrupo(QStringLiteral("A."), QStringLiteral("8")), QString());
    // The group code is a bound value, never SQL text.
    EXPECT_ANY_THROW(FiltroEmpresasGrupo(QStringLiteral("A."), QStringLiteral("5 OR 1=1")));
    conexao->close();
}

TEST(FiltroEmpresasGrupo, ContextWithoutMainDataModuleRefuses)
{
    TContexto ctx;
    try {
        ::FiltroEmpresasGrupo(ctx, QStringLiteral("A."), QStringLiteral("5"));
        ADD_FAILURE() << "no refusal";
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Conexão com o banco de dados não disponível."));
    }
}

} // namespace
