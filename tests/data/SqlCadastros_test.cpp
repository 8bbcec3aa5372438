// The entity and application-code look-ups' statements on a real exercise database,
// without their dialogs: every entity of the database by name, with the longest name and
// audit code whole; every application code by group and code (as text), with its group's
// name or none when the group is missing.
#include "data/ConsultasPesquisa.h"

#include "LinhasConsulta.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(SqlCadastros, EntitiesAreEveryEntityOfTheDatabaseByName)
{
    TestDatabase db = TestDatabase::exercise();
    const QString nomeLongo = u"FUNDO "_s + QString(244, QLatin1Char('Z'));
    db.runSql(
        QStringLiteral(
            "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, CODAUDESP) VALUES (1, 1, 1, 'PREFEITURA MUNICIPAL', '1234567890');\n"
            "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, CODAUDESP) VALUES (2, 1, 2, 'CAMARA MUNICIPAL', NULL);\n"
            // another database's entity with the same number, and the longest name
            "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, CODAUDESP) VALUES (3, 2, 1, '%1', '9');\n"
            "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, CODAUDESP) VALUES (4, 1, 3, 'AUTARQUIA DE AGUA', '55');\n")
            .arg(nomeLongo));
    auto conn = db.connect();
    platform::db::Query q(*conn, data::sqlEmpresas());
    q.prepare();
    EXPECT_EQ(colunasConsulta(q), QStringList({u"EMPRESA"_s, u"NOME"_s, u"CODAUDESP"_s}));
    EXPECT_EQ(linhasConsulta(q), QStringList({u"3|AUTARQUIA DE AGUA|55"_s, u"2|CAMARA MUNICIPAL|<null>"_s,
                                              u"1|%1|9"_s.arg(nomeLongo), u"1|PREFEITURA MUNICIPAL|1234567890"_s}));
}

TEST(SqlCadastros, ApplicationCodesAreOrderedByGroupAndCodeAsTextWithTheirGroupsName)
{
    TestDatabase db = TestDatabase::exercise();
    const QString nomeLongo(255, QLatin1Char('N'));
    db.runSql(
        QStringLiteral(
            "INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO, VINGRUPONOME) VALUES (1, '220', 'EDUCACAO');\n"
            "INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO, VINGRUPONOME) VALUES (2, '1', '%1');\n"
            "INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME) VALUES (1, '220', '0002', 'B', 'FUNDEB 70');\n"
            "INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME) VALUES (2, '220', '0001', 'A', 'FUNDEB 30');\n"
            "INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME) VALUES (3, '1', '10', 'C', NULL);\n"
            "INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME) VALUES (4, '1', '9', 'D', '%1');\n"
            // a code whose group is not registered
            "INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME) VALUES (5, '30', '0001', 'E', 'SAUDE');\n")
            .arg(nomeLongo));
    auto conn = db.connect();
    platform::db::Query q(*conn, data::sqlVinculos());
    q.exec();
    QStringList linhas;
    while (q.next()) {
        QStringList v;
        // The four columns the dialog reads.
        for (const char *c : {"VINGRUPO", "VINCODIGO", "VINCODIGONOME", "VINGRUPONOME"})
            v << (q.isNull(QString::fromLatin1(c)) ? u"<null>"_s : q.value(QString::fromLatin1(c)).toString());
        linhas << v.join(QLatin1Char('|'));
    }
    q.close();
    EXPECT_EQ(linhas, QStringList({u"1|10|<null>|%1"_s.arg(nomeLongo), u"1|9|%1|%1"_s.arg(nomeLongo),
                                   u"220|0001|FUNDEB 30|EDUCACAO"_s, u"220|0002|FUNDEB 70|EDUCACAO"_s,
                                   u"30|0001|SAUDE|<null>"_s}));
    // Every column of the code, then its group's name.
    platform::db::Query todas(*conn, data::sqlVinculos());
    todas.prepare();
    const QStringList colunas = colunasConsulta(todas);
    EXPECT_EQ(colunas.last(), u"VINGRUPONOME"_s);
    for (const char *c : {"PK_VINCODIGO", "DB", "VINGRUPO", "VINCODIGO", "NOME", "FILTROPADRAO", "VINCODIGONOME"})
        EXPECT_TRUE(colunas.contains(QString::fromLatin1(c))) << c;
}
