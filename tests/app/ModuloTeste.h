#pragma once
// A local installation with the suite's main application standing by: the stand-in
// (tools/zolv-principal) listens in a private runtime folder with the hand-off settings
// this process shares. Either answers the in-process start-up (inicia with --sem-modulo)
// or starts the built module itself (executa: merax-teste, the program with the test
// aids), which then records its boxes in a log.
#include "AmbienteTeste.h"
#include "ProcessoFilho.h"
#include "ProgramaTeste.h"
#include "../data/InstalacaoTeste.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

// One entity of 2024 (state SP) on a database whose scripts are current.
inline const char *const kEntidade2024
    = "INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
      "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, EMPRESA, PCASP)"
      " VALUES (1, 1, 'SP', '2024', '11.111.111/0001-11', 'PREFEITURA DE SANTA LUZIA', 1, 'N');\n";

class ModuloTeste
{
public:
    ModuloTeste()
    {
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        for (const auto &[nome, valor] : variaveis())
            qputenv(nome, valor);
    }
    ~ModuloTeste()
    {
        para();
        for (const auto &[nome, valor] : variaveis())
            qunsetenv(nome);
    }
    ModuloTeste(const ModuloTeste &) = delete;
    ModuloTeste &operator=(const ModuloTeste &) = delete;

    // The stand-in only answers (for a run of the program in this process).
    void inicia(const QStringList &usuario)
    {
        // A stand-in ended by a signal leaves its socket behind: wait for the new one.
        const QString sock = runtime.path() + QStringLiteral("/TFrmPrincipalZOLV8");
        QFile::remove(sock);
        standIn.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        standIn.start(testsupport::pasta("zolv-principal"), usuario + QStringList{QStringLiteral("--sem-modulo")});
        ASSERT_TRUE(standIn.waitForStarted(5000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QFile::exists(sock) || standIn.state() == QProcess::NotRunning; }, 5000));
        ASSERT_TRUE(QFile::exists(sock)) << "stand-in ended early";
    }
    void para() { standIn.encerra(); }

    // The environment the built module runs in: the installation's program folder, no
    // display, boxes logged and answered, "Sair" pressed once the window is up.
    QProcessEnvironment ambienteModulo(const InstalacaoTeste &inst) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MERAX_PROGRAM_DIR"), inst.pastaPrograma);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("MERAX_TESTE_CAIXAS"), log());
        env.insert(QStringLiteral("MERAX_TESTE_ENCERRA"), QStringLiteral("1"));
        return env;
    }

    // Starts the stand-in, which starts the built module; answers the exit status.
    int executa(const InstalacaoTeste &inst, const QStringList &argsStandIn)
    {
        ProcessoFilho p;
        p.setProcessEnvironment(ambienteModulo(inst));
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(testsupport::pasta("zolv-principal"),
                argsStandIn + QStringList{QStringLiteral("--modulo"), testsupport::pasta("merax-teste")});
        if (!p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the module did not end (a box waiting?)";
            return -1;
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        return p.exitCode();
    }

    // The boxes and window lines the module logged, in order.
    QStringList caixas() const { return linhasDoRegistro(log()); }
    QString log() const { return runtime.path() + QStringLiteral("/caixas.log"); }

    QTemporaryDir runtime;
    ProcessoFilho standIn;

private:
    std::vector<std::pair<const char *, QByteArray>> variaveis() const
    {
        return {{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())},
                {"MERAX_HANDOFF_KEY", "k#9!"},
                {"MERAX_HANDOFF_TOKEN", "QWERTYUIOP87654321"},
                {"MERAX_HANDOFF_TIMEOUT_MS", "400"},
                {"MERAX_PROGRAMA_PRINCIPAL", testsupport::pasta("zolv-principal").toLocal8Bit()}};
    }
};
