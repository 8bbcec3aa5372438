#pragma once
// One run of the program with the test aids (merax-teste, tests/support/programa) as a
// process of its own: no display, its boxes logged to a file of the run's and answered at
// once, the aids the test names turned on through the environment.
//
//   const ExecucaoPrograma r = executaPrograma({{"MERAX_TESTE_EXCECAO", "antes"}});
//   EXPECT_EQ(r.status, 0);
//   EXPECT_EQ(r.caixas, QStringList{...});
#include "AmbienteTeste.h"
#include "ProcessoFilho.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The lines of a box log, in order (a carriage return of a box is written as a backslash and
// "r"); none when there is no log.
inline QStringList linhasDoRegistro(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

struct ExecucaoPrograma
{
    bool terminou = false; // false: still running after a minute, then stopped
    QProcess::ExitStatus comoTerminou = QProcess::CrashExit;
    int status = -1;
    QString erro; // what it wrote to its standard error
    QStringList caixas; // the box log's lines
};

// Runs merax-teste with the argument "ok" in the program folder `pastaPrograma` (empty: a
// folder of its own, with no installation) and the variables given, and waits for its end.
inline ExecucaoPrograma executaPrograma(const std::vector<std::pair<const char *, QString>> &variaveis,
                                        const QString &pastaPrograma = QString())
{
    ExecucaoPrograma r;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        ADD_FAILURE() << "no temporary folder";
        return r;
    }
    const QString registro = dir.filePath(QStringLiteral("caixas.log"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MERAX_TESTE_CAIXAS"), registro);
    env.insert(QStringLiteral("MERAX_PROGRAM_DIR"), pastaPrograma.isEmpty() ? dir.path() : pastaPrograma);
    for (const auto &[nome, valor] : variaveis)
        env.insert(QString::fromLatin1(nome), valor);
    ProcessoFilho p;
    p.setProcessEnvironment(env);
    p.start(testsupport::pasta("merax-teste"), {QStringLiteral("ok")});
    r.terminou = p.waitForFinished(60000);
    p.encerra();
    r.comoTerminou = p.exitStatus();
    r.status = p.exitCode();
    r.erro = QString::fromUtf8(p.readAllStandardError());
    r.caixas = linhasDoRegistro(registro);
    return r;
}
