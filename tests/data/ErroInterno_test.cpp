#include "AmbienteTeste.h"
#include "InstalacaoTeste.h"

#include "data/AppException.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The real program (merax-teste, the program with the test aids) meeting an invalid
// memory access inside an event handler: it says so (on the standard error and in a box
// of the fresh process it hands over to) and ends with a failure status instead of going on.
TEST(ErroInterno, ViolacaoDeMemoriaMostraAMensagemEEncerraComFalha)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString caixas = dir.filePath(QStringLiteral("caixas.log"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MERAX_TESTE_VIOLACAO_MEMORIA"), QStringLiteral("1"));
    env.insert(QStringLiteral("MERAX_TESTE_CAIXAS"), caixas);
    env.insert(QStringLiteral("MERAX_PROGRAM_DIR"), dir.path());
    p.setProcessEnvironment(env);
    p.start(testsupport::pasta("merax-teste"), {QStringLiteral("ok")});
    ASSERT_TRUE(p.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 3);
    const QString erro = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(erro.contains(QStringLiteral("Erro interno da aplicação"))) << erro.toStdString();

    QFile f(caixas);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no box was shown";
    // The box log writes a carriage return as a backslash and "r".
    const QString esperado = QStringLiteral("Erro de violação de compartilhamento de Memória.\\rErro interno da "
                                            "aplicação.Anote o módulo que você está operando\\r e contate seu "
                                            "representante...");
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 1) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.at(0).endsWith(QStringLiteral(" | ") + esperado)) << linhas.at(0).toStdString();
}

// The test answerer records the boxes of an ordinary run: a missing exercise database is
// reported and the program ends with a failure status.
TEST(ErroInterno, CaixasDoProgramaRegistradasPeloRespondedorDeTeste)
{
    InstalacaoTeste inst;
    inst.escreveIni(2031); // no ARQ2031/ZOLV2031.FDB
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString caixas = dir.filePath(QStringLiteral("caixas.log"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MERAX_TESTE_CAIXAS"), caixas);
    env.insert(QStringLiteral("MERAX_PROGRAM_DIR"), inst.pastaPrograma);
    p.setProcessEnvironment(env);
    p.start(testsupport::pasta("merax-teste"), {QStringLiteral("ok")});
    ASSERT_TRUE(p.waitForFinished(60000)) << "the program did not end";
    EXPECT_NE(p.exitCode(), 0);
    QFile f(caixas);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(),
              QStringLiteral("Erro na Base de Dados | Base de Dados do Sistema não encontrada !!! O Sistema será "
                             "finalizado."));
}
