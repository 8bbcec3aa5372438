#include "InstalacaoTeste.h"
#include "ProgramaTeste.h"

#include <gtest/gtest.h>

// The real program (merax-teste, the program with the test aids) meeting an invalid
// memory access inside an event handler: it says so (on the standard error and in a box
// of the fresh process it hands over to) and ends with a failure status instead of going on.
TEST(ErroInterno, ViolacaoDeMemoriaMostraAMensagemEEncerraComFalha)
{
    const ExecucaoPrograma r = executaPrograma({{"MERAX_TESTE_VIOLACAO_MEMORIA", QStringLiteral("1")}});
    ASSERT_TRUE(r.terminou) << "the program did not end";
    EXPECT_EQ(r.comoTerminou, QProcess::NormalExit);
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Erro interno da aplicação"))) << r.erro.toStdString();

    // The box log writes a carriage return as a backslash and "r".
    const QString esperado = QStringLiteral("Erro de violação de compartilhamento de Memória.\\rErro interno da "
                                            "aplicação.Anote o módulo que você está operando\\r e contate seu "
                                            "representante...");
    ASSERT_EQ(r.caixas.size(), 1) << "the boxes shown: " << r.caixas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.caixas.at(0).endsWith(QStringLiteral(" | ") + esperado)) << r.caixas.at(0).toStdString();
}

// The test answerer records the boxes of an ordinary run: a missing exercise database is
// reported and the program ends with a failure status.
TEST(ErroInterno, CaixasDoProgramaRegistradasPeloRespondedorDeTeste)
{
    InstalacaoTeste inst;
    inst.escreveIni(2031); // no ARQ2031/ZOLV2031.FDB
    const ExecucaoPrograma r = executaPrograma({}, inst.pastaPrograma);
    ASSERT_TRUE(r.terminou) << "the program did not end";
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.caixas.join(QLatin1Char('\n')),
              QStringLiteral("Erro na Base de Dados | Base de Dados do Sistema não encontrada !!! O Sistema será "
                             "finalizado."))
        << r.erro.toStdString();
}
