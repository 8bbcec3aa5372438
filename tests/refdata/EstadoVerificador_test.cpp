// The checker's connections: closed after an operation, reconnected with the session's
// entity number and log switch, and freed without an error escaping.
#include "TestDatabase.h"

#include "refdata/VerificacoesCadastro.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString contexto(TVerificacoesCadastro &v, const char *nome)
{
    return v.Conexao()
        .selectValue(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '%1') FROM RDB$DATABASE")
                         .arg(QString::fromLatin1(nome)))
        .toString();
}

} // namespace

TEST(EstadoVerificador, FechaConexoesDuasVezesEErrosVazio)
{
    TestDatabase db = TestDatabase::exercise();
    db.runSql(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER) VALUES (1, 1, 'SP', '2021');"));
    TVerificacoesCadastro v(nullptr, QString(), db.path(), QString(), false, -1);
    EXPECT_EQ(v.Erros(), u""_s);
    EXPECT_TRUE(v.Conexao().isOpen());
    EXPECT_NO_THROW(v.FechaConexoes());
    EXPECT_FALSE(v.Conexao().isOpen());
    EXPECT_FALSE(v.ConexaoPCASP().isOpen());
    EXPECT_FALSE(v.ConexaoAnt().isOpen());
    EXPECT_NO_THROW(v.FechaConexoes());
}

TEST(EstadoVerificador, ConsultaDepoisDeFecharReconectaComOContexto)
{
    TestDatabase db = TestDatabase::exercise();
    db.runSql(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER) VALUES (1, 4, 'SP', '2021');\n"
                             "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER) VALUES (2, 7, 'MG', '2021');\n"
                             "INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR) "
                             "VALUES (1, 7, 'CONTAS', 'CONTROLE_EXTRA', 'S');\n"
                             "INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR) "
                             "VALUES (2, 4, 'CONTAS', 'CONTROLE_EXTRA', 'S');\n"));
    TVerificacoesCadastro v(nullptr, QString(), db.path(), QString(), false, 4);
    v.FechaConexoes();
    // The parameter query reconnects; the new session gets the entity and the log switch.
    EXPECT_TRUE(v.Obriga_fonte_extra_tce());
    ASSERT_TRUE(v.Conexao().isOpen());
    EXPECT_EQ(contexto(v, "_DB"), u"4"_s);
    EXPECT_EQ(contexto(v, "SESSION_LOG"), u"N"_s);
}

TEST(EstadoVerificador, DestruirNaoLevantaMesmoSemBanco)
{
    TestDatabase db = TestDatabase::exercise();
    db.runSql(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER) VALUES (1, 1, 'SP', '2021');"));
    {
        // Freed with an open connection: the log is switched back on first.
        auto v = std::make_unique<TVerificacoesCadastro>(nullptr, QString(), db.path(), QString(), false, -1);
        EXPECT_NO_THROW(v.reset());
    }
    auto v = std::make_unique<TVerificacoesCadastro>(nullptr, QString(), db.path(), QString(), false, -1);
    v->FechaConexoes();
    // The reconnect to switch the log back on fails: it is recorded, not thrown.
    ASSERT_TRUE(QFile::remove(db.path()));
    EXPECT_NO_THROW(v.reset());
}
