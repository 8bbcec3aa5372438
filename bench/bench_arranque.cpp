// The module's start-up as a user has it: each run a fresh process of the program
// (merax-teste: merax with "Sair" pressed once the main window is up; offscreen, embedded
// engine, the hand-off answered by the stand-in of the suite's main application), timed from
// its start to its end, against the floor: a fresh isql-fb process running one embedded
// query on the same exercise (most of either is the engine loading). A second floor line
// gives isql-fb with the engine's look-up of ICU spared as the program spares it (its dlopen
// preloaded). The runs alternate (start-up, floor, spared floor, ...); a first round (the
// first start on the fresh copy, which updates its code tables) is not counted. Prints each run, the medians and
// spreads and, last, "ratio: X" = median start-up / median floor.
//   bench_arranque [runs]    (default 9; MERAX_BENCH_COMPARA=<another merax-teste> times it too)
#include "platform/db/Connection.h"

#include "BancoBench.h"
#include "Mediana.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/stat.h>

namespace {

using bench::linha;
using bench::mediana;

const int kAno = 2024;

void prepara()
{
    bench::copiaBancos(bench::modelos() + QStringLiteral("exercise.fdb"), kAno);
    bench::escreveIni(kAno);
    platform::db::Connection c(bench::parametros(bench::bancoExercicio(kAno)));
    c.open();
    bench::executa(c, QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (22250)"));
    bench::executa(c, QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, EMPRESA, PCASP) "
                                     "VALUES (1, 1, 'SP', '%1', '11.111.111/0001-11', 'PREFEITURA', 1, 'S')")
                          .arg(kAno));
    c.close();
}

// Runs a program to its end; the seconds from its start.
double processo(const QString &programa, const QStringList &argumentos, const QProcessEnvironment &ambiente)
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 failed (status %2): %3")
                                     .arg(programa)
                                     .arg(p.exitCode())
                                     .arg(QString::fromLocal8Bit(p.readAllStandardError()))
                                     .toStdString());
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 9;
    QProcess standIn;
    try {
        // An engine lock folder of its own: no other program's locks are waited on.
        QDir().mkpath(bench::raiz() + QStringLiteral("travas"));
        qputenv("FIREBIRD_LOCK", QFile::encodeName(bench::raiz() + QStringLiteral("travas")));
        prepara();
        // The stand-in listens in a private runtime folder with the hand-off settings the
        // program's processes share.
        QTemporaryDir runtime;
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("MERAX_HANDOFF_KEY", "k#9!");
        qputenv("MERAX_HANDOFF_TOKEN", "QWERTYUIOP87654321");
        qputenv("MERAX_PROGRAMA_PRINCIPAL", QFile::encodeName(bench::aoLadoDoPrograma(ZOLV_PRINCIPAL)));
        standIn.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        standIn.start(bench::aoLadoDoPrograma(ZOLV_PRINCIPAL),
                      {QStringLiteral("--login"), QStringLiteral("ana"), QStringLiteral("--sem-modulo")});
        const QString sock = runtime.path() + QStringLiteral("/TFrmPrincipalZOLV8");
        for (int i = 0; i < 500 && !QFile::exists(sock); ++i)
            standIn.waitForFinished(10);
        if (!QFile::exists(sock))
            throw std::runtime_error("the stand-in of the main application did not listen");

        // The program: every box it shows is logged and answered at once (none is expected).
        const QString caixas = bench::raiz() + QStringLiteral("caixas.txt");
        QProcessEnvironment ambientePrograma = QProcessEnvironment::systemEnvironment();
        ambientePrograma.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambientePrograma.insert(QStringLiteral("MERAX_TESTE_ENCERRA"), QStringLiteral("1"));
        ambientePrograma.insert(QStringLiteral("MERAX_TESTE_CAIXAS"), caixas);
        const QString programa = bench::aoLadoDoPrograma(MERAX_TESTE_PROGRAMA);
        // MERAX_BENCH_COMPARA: another build of merax-teste (an earlier one), timed in each round too.
        const QString outro = qEnvironmentVariable("MERAX_BENCH_COMPARA");

        // The floor: isql-fb, one query on the exercise, embedded.
        QTemporaryDir pastaScript;
        const QString script = pastaScript.filePath(QStringLiteral("consulta.sql"));
        bench::escreveArquivo(script, "SELECT CLNT1 FROM CADCLI;\n");
        const QStringList argumentosIsql{QStringLiteral("-q"),
                                         QStringLiteral("-user"),
                                         QStringLiteral("SYSDBA"),
                                         QStringLiteral("-ch"),
                                         QStringLiteral("WIN1252"),
                                         QStringLiteral("-i"),
                                         script,
                                         bench::bancoExercicio(kAno)};
        const QProcessEnvironment ambienteIsql = QProcessEnvironment::systemEnvironment();
        QProcessEnvironment ambientePoupado = ambienteIsql;
        ambientePoupado.insert(QStringLiteral("LD_PRELOAD"), bench::aoLadoDoPrograma(MERAX_BUSCAICU));

        std::vector<double> inicios, pisos, poupados, outros;
        for (int i = -1; i < execucoes; ++i) {
            // With another build, the two take turns at starting each round.
            const bool outroPrimeiro = !outro.isEmpty() && i % 2 != 0;
            double to = outroPrimeiro ? processo(outro, {QStringLiteral("ok")}, ambientePrograma) : 0.0;
            QFile::remove(caixas);
            const double ti = processo(programa, {QStringLiteral("ok")}, ambientePrograma);
            // The first start on the fresh copy updates its code tables once, with a box, as an
            // installation's first start does; none after it.
            if (i >= 0 && QFile::exists(caixas) && QFileInfo(caixas).size() > 0) {
                QFile f(caixas);
                f.open(QIODevice::ReadOnly);
                const QByteArray linhas = f.readAll();
                // The window's own lines are logged too; a box is any other line.
                for (const QByteArray &l : linhas.split('\n'))
                    if (!l.isEmpty() && !l.startsWith("janela |") && !l.startsWith("grupos |"))
                        throw std::runtime_error("the start-up showed a box: " + l.toStdString());
            }
            const double tp = processo(QStringLiteral(MERAX_ISQL_FB), argumentosIsql, ambienteIsql);
            const double ts = processo(QStringLiteral(MERAX_ISQL_FB), argumentosIsql, ambientePoupado);
            if (!outro.isEmpty() && !outroPrimeiro)
                to = processo(outro, {QStringLiteral("ok")}, ambientePrograma);
            if (i < 0)
                continue; // the first round fills the page cache
            inicios.push_back(ti);
            pisos.push_back(tp);
            poupados.push_back(ts);
            if (!outro.isEmpty())
                outros.push_back(to);
            std::printf("run %d: start-up to \"Sair\" %.3f s, isql-fb %.3f s, isql-fb with the ICU look-up spared "
                        "%.3f s",
                        i + 1, ti, tp, ts);
            if (!outro.isEmpty())
                std::printf(", the other build %.3f s", to);
            std::printf("\n");
            std::fflush(stdout);
        }
        linha("start-up of a fresh process to \"Sair\"", inicios);
        linha("floor: isql-fb", pisos);
        linha("isql-fb with the ICU look-up spared as the program spares it", poupados);
        if (!outros.empty())
            linha(qPrintable(QStringLiteral("start-up of the other build (%1)").arg(outro)), outros);
        std::printf("floor: a fresh isql-fb process running one embedded query on the exercise\n");
        std::printf("ratio: %.2f\n", mediana(inicios) / mediana(pisos));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_arranque: %s\n", e.what());
        standIn.terminate();
        standIn.waitForFinished(5000);
        return 1;
    }
    standIn.terminate();
    standIn.waitForFinished(5000);
    return 0;
}
