/*
 * Runs the Tdm data module against throw-away databases holding two entities, with entity 2 chosen
 * as the session's. Each test builds the installation, then the context and the scripted UI, then
 * the module, and calls refreshConnection(2) before it opens anything that depends on the entity.
 * The choice is then observed in three places: the "_DB" session variable of the connections, the
 * rows the registries return, and the text of FiltroEmpresa.
 */
#include "InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/Configuracao.h"
#include "data/Dm.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Entity 2 is the one chosen below, so code that simply took the first row would give 1 and fail.
const char *const kDuasEntidades
    = "INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
      "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1) VALUES (1, 1, 'MG', '2024', '1', 'PREFEITURA');\n"
      "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1) VALUES (2, 2, 'MG', '2024', '2', 'CAMARA');\n";

QString contexto(TFDConnection &c)
{
    auto q = c.query(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"));
    q.exec();
    // The marker keeps a query without rows distinct from a variable that is not set, which still
    // returns one row.
    const QString v = q.next() ? q.asString(0) : QStringLiteral("<sem linha>");
    q.close();
    return v;
}

} // namespace

// The previous exercise serves the session's entity on every connect; closing it closes
// the current exercise as well, which reconnects on its next use with the entity set.
TEST(TdmExercicioAnterior, ConectaComAEntidadeDaSessaoEFechaOExercicioAtual)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kDuasEntidades));
    // Locals are destroyed in reverse order, so the module and its connections go before the
    // databases they point at.
    TestDatabase anterior = inst.exercicio.exerciseBeside(TestDatabase::exercisePath(2023));
    TContexto ctx;
    ScriptedUi ui{ctx};
    Tdm d(ctx);
    d.CadCli->refreshConnection(2);
    d.ConexaoAnt.setParams(data::parametrosConexao(anterior.path()));
    d.ConexaoAnt.open();
    EXPECT_EQ(contexto(d.ConexaoAnt), u"2"_s);
    // Without this precondition the check after the close could pass on a connection that was
    // never open.
    ASSERT_TRUE(d.Conexao.connected());

    d.ConexaoAnt.close();
    EXPECT_FALSE(d.ConexaoAnt.connected());
    EXPECT_FALSE(d.Conexao.connected());
    // Running the query reconnects. Session variables belong to one attachment, so "2" here must
    // have been set again on the new one.
    EXPECT_EQ(contexto(d.Conexao), u"2"_s);

    d.ConexaoAnt.open();
    EXPECT_EQ(contexto(d.ConexaoAnt), u"2"_s);
    EXPECT_TRUE(ui.calls().isEmpty());
}

// The funding-source registries list the session entity's rows only.
TEST(TdmCadastrosFonte, AbremComOFiltroDaEntidade)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(
        QString::fromLatin1(kDuasEntidades)
        + QStringLiteral(
            "INSERT INTO FONINDUSO (PK_FONINDUSO, DB, FONINDUSO, DESCRICAO) VALUES (1, 1, '0', 'NAO');\n"
            "INSERT INTO FONINDUSO (PK_FONINDUSO, DB, FONINDUSO, DESCRICAO) VALUES (2, 2, '1', 'SIM');\n"
            "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (1, 2, '1.500', 'LIVRES');\n"
            "INSERT INTO VINCODTIPO (VINTIPO, DESCRICAO) VALUES ('1', 'PROPRIO');\n"
            "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES (1, 2, '02', '0001', 'B');\n"
            "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES (2, 2, '01', '0009', 'A');\n"
            "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES (3, 1, '01', '0001', 'X');\n"));
    TContexto ctx;
    ScriptedUi ui{ctx};
    Tdm d(ctx);
    d.CadCli->refreshConnection(2);
    d.cdsInduso->open();
    ASSERT_EQ(d.cdsInduso->recordCount(), 1);
    EXPECT_EQ(d.cdsInduso->value(u"DESCRICAO"_s).toString(), u"SIM"_s);
    d.CDSFonteSTN->open();
    EXPECT_EQ(d.CDSFonteSTN->value(u"NOME"_s).toString(), u"LIVRES"_s);
    d.cdsfongrupo->open();
    EXPECT_EQ(d.cdsfongrupo->recordCount(), 0);
    d.cdsfoncodigo->open();
    EXPECT_TRUE(d.cdsfoncodigo->isActive());

    EXPECT_FALSE(d.CdsTipoVinc->isActive());
    d.cdsVinCod->open();
    // Row 3 belongs to entity 1 and drops out. 'A' (group 01, code 0009) precedes 'B' (group 02,
    // code 0001), so the order follows neither the key nor the code alone.
    ASSERT_EQ(d.cdsVinCod->recordCount(), 2);
    EXPECT_EQ(d.cdsVinCod->value(u"VINCODIGONOME"_s).toString(), u"A"_s);
    d.cdsVinCod->next();
    EXPECT_EQ(d.cdsVinCod->value(u"VINCODIGONOME"_s).toString(), u"B"_s);
    // It was closed before cdsVinCod opened and nothing here opens it directly, so using cdsVinCod
    // must have done so.
    EXPECT_TRUE(d.CdsTipoVinc->isActive());
    EXPECT_EQ(d.CdsTipoVinc->value(u"DESCRICAO"_s).toString(), u"PROPRIO"_s);
}

// Once the module is gone the shared entity filter no longer reaches it.
TEST(TdmFim, FiltroDaEntidadeNaoApontaParaOModuloDestruido)
{
    // Declared outside the block so that the context outlives the module and can still be queried
    // afterwards.
    TContexto ctx;
    {
        InstalacaoTeste inst;
        inst.exercicio.runSql(QString::fromLatin1(kDuasEntidades));
        ScriptedUi ui(ctx);
        Tdm d(ctx);
        d.CadCli->refreshConnection(2);
        // The comparison is exact, including the two leading spaces and the trailing one.
        EXPECT_EQ(FiltroEmpresa(ctx, QStringLiteral("A"), QStringLiteral("WHERE")), u"  WHERE A.DB = 2 "_s);
    }
    EXPECT_EQ(FiltroEmpresa(ctx, QStringLiteral("A"), QStringLiteral("WHERE")), QString());
}
