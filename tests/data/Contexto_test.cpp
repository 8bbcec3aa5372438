#include "QtPrint.h"
#include "InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Exception.h"

#include <gtest/gtest.h>

namespace {

QString entidade(int script, const char *estado, int ano, const char *nome)
{
    return QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (%1);\n"
                          "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA)"
                          " VALUES (1, 1, '%2', '%3', '18.244.276/0001-80', '%4', 'CIDADE', 'S', 1);\n")
        .arg(script)
        .arg(QString::fromLatin1(estado))
        .arg(ano)
        .arg(QString::fromLatin1(nome));
}

} // namespace

TEST(TContexto, SemModuloPrincipalRecusaOAcesso)
{
    TContexto ctx;
    EXPECT_EQ(ctx.dmOuNulo(), nullptr);
    try {
        ctx.dm();
        FAIL() << "sem erro";
    } catch (const core::Exception &e) {
        EXPECT_STREQ(e.what(), "O módulo de dados principal ainda não foi criado.");
    }
}

// Two contexts in one process: each main data module over its own database and entity,
// each query answered by its own database, each engine factory called for its own module.
TEST(TContexto, DoisContextosLadoALadoCadaUmNaSuaBase)
{
    ScriptedUi ui;
    InstalacaoTeste instA(2024);
    instA.exercicio.runSql(entidade(22250, "MG", 2024, "PREFEITURA DE LAVRAS"));
    TContexto ctxA;
    QList<Tdm *> fabricadosA;
    ctxA.fabricaPCASP = [&](Tdm &dm, const QString &, const QString &, int) {
        fabricadosA << &dm;
        return std::shared_ptr<IPCASP>();
    };
    Tdm dmA(ctxA);

    InstalacaoTeste instB(2025);
    instB.exercicio.runSql(entidade(22251, "SP", 2025, "CAMARA DE PERDOES"));
    TContexto ctxB;
    QList<Tdm *> fabricadosB;
    ctxB.fabricaPCASP = [&](Tdm &dm, const QString &, const QString &, int) {
        fabricadosB << &dm;
        return std::shared_ptr<IPCASP>();
    };
    Tdm dmB(ctxB);

    ASSERT_EQ(&ctxA.dm(), &dmA);
    ASSERT_EQ(&ctxB.dm(), &dmB);
    EXPECT_EQ(&dmA.contexto(), &ctxA);
    EXPECT_EQ(&dmB.contexto(), &ctxB);
    EXPECT_EQ(ctxA.dm().Conexao.params().database, instA.exercicio.path());
    EXPECT_EQ(ctxB.dm().Conexao.params().database, instB.exercicio.path());
    EXPECT_NE(instA.exercicio.path(), instB.exercicio.path());

    EXPECT_EQ(ctxA.dm().est, "MG");
    EXPECT_EQ(ctxA.dm().ANO, "2024");
    EXPECT_EQ(ctxB.dm().est, "SP");
    EXPECT_EQ(ctxB.dm().ANO, "2025");
    // Alternate the queries: each module keeps reading its own database.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ctxA.dm().NroScript(), 22250);
        EXPECT_EQ(ctxB.dm().NroScript(), 22251);
        EXPECT_EQ(ctxA.dm().Retorna_Entidade("NOME", 1), "PREFEITURA DE LAVRAS");
        EXPECT_EQ(ctxB.dm().Retorna_Entidade("NOME", 1), "CAMARA DE PERDOES");
    }
    EXPECT_EQ(fabricadosA, QList<Tdm *>{&dmA});
    EXPECT_EQ(fabricadosB, QList<Tdm *>{&dmB});
    EXPECT_EQ(ctxA.dm().criaPCASP(1), nullptr);
    EXPECT_EQ(fabricadosA, (QList<Tdm *>{&dmA, &dmA}));
    EXPECT_EQ(fabricadosB, QList<Tdm *>{&dmB});
}
