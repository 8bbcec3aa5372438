// The module's start-up, from its data modules to the main window shown (offscreen,
// embedded engine, the hand-off answered by the stand-in of the suite's main application),
// against the floor: attaching the exercise and the reference database, one query on each
// and a window shown. Both run in this process, one after the other, each run from closed
// databases (everything of the previous run ended); a first run of each (not counted)
// loads the engine, fills the page cache and rebuilds the field catalogue once. Prints each
// run, the median and spread of both, then, last, "ratio: X" = median start-up / median
// floor. The last start-up's attachments and reads of the entity table are printed too;
// with MERAX_BENCH_RASTRO=1 every statement of it, with its time from the start.
//   bench_arranque [runs]    (default 9)
#include "app/Programa.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Configuracao.h"
#include "platform/db/Connection.h"
#include "platform/db/Observer.h"
#include "platform/db/Query.h"
#include "platform/ui/ScriptedInteraction.h"

#include "BancoBench.h"
#include "Mediana.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <sys/stat.h>

namespace {

using bench::linha;
using bench::mediana;

const int kAno = 2024;

qint64 agoraNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The process's peak resident memory in MiB (VmHWM).
double picoMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Statements the last start-up prepared on the exercise and on the reference database.
std::pair<int, int> g_preparadas;

// What the last start-up made of the databases.
struct Acessos
{
    int anexosExercicio = 0;
    int anexosReferencia = 0;
    int anexosOutros = 0;
    int leiturasCadcli = 0;
    int comandos = 0;
};
Acessos g_acessos;
bool g_rastro = false;

void observa(qint64 t0)
{
    g_acessos = {};
    const QString exercicio = QFileInfo(bench::bancoExercicio(kAno)).fileName();
    platform::db::setObserver({[exercicio](const platform::db::ConnectionParams &p) {
                                   const QString nome = QFileInfo(p.database).fileName();
                                   if (nome.compare(exercicio, Qt::CaseInsensitive) == 0)
                                       ++g_acessos.anexosExercicio;
                                   else if (nome.compare(QStringLiteral("TCE_PCASP.FDB"), Qt::CaseInsensitive) == 0)
                                       ++g_acessos.anexosReferencia;
                                   else
                                       ++g_acessos.anexosOutros;
                                   if (g_rastro)
                                       std::printf("  (attached %s)\n", qPrintable(nome));
                               },
                               [t0](const platform::db::ConnectionParams &p, const QString &sql) {
                                   static const QRegularExpression cadcli(QStringLiteral("\\bCADCLI\\b"),
                                                                          QRegularExpression::CaseInsensitiveOption);
                                   ++g_acessos.comandos;
                                   if (sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)
                                       && cadcli.match(sql).hasMatch())
                                       ++g_acessos.leiturasCadcli;
                                   if (g_rastro)
                                       std::printf("  %7.1f ms %s: %s\n", (agoraNs() - t0) / 1e6,
                                                   qPrintable(QFileInfo(p.database).fileName()),
                                                   qPrintable(sql.simplified().left(150)));
                               }});
}

double inicio()
{
    platform::ui::ScriptedInteraction ui;
    ui.setUnexpectedHandler([](const QString &) {});
    const qint64 t0 = agoraNs();
    observa(t0);
    TPrograma programa(&ui);
    if (programa.inicia({QStringLiteral("merax"), QStringLiteral("ok")}) != -1)
        throw std::runtime_error("the start-up was refused");
    QCoreApplication::processEvents();
    const double t = (agoraNs() - t0) / 1e9;
    if (Tdm *dm = programa.contexto() ? programa.contexto()->dmOuNulo() : nullptr)
        g_preparadas = {dm->Conexao.connection().prepareCount(), dm->ConexaoPCASP.connection().prepareCount()};
    platform::db::setObserver({});
    programa.encerra();
    return t;
}

double piso()
{
    const qint64 t0 = agoraNs();
    {
        platform::db::Connection a(data::parametrosConexao(bench::bancoExercicio(kAno)));
        platform::db::Connection b(
            data::parametrosConexao(bench::instalacao() + QStringLiteral("PRAXEL/TCE_PCASP.FDB")));
        a.open();
        b.open();
        a.selectValue(QStringLiteral("SELECT CLNT1 FROM CADCLI"));
        b.selectValue(QStringLiteral("SELECT COUNT(*) FROM ESTADOS_PCASP"));
        QWidget janela;
        janela.setWindowTitle(QStringLiteral("piso"));
        janela.showMaximized();
        QCoreApplication::processEvents();
        const double t = (agoraNs() - t0) / 1e9;
        return t;
    }
}

struct Medida
{
    std::vector<double> tempos;
};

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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 9;
    QProcess standIn;
    try {
        // An engine lock folder of its own: no other program's locks are waited on.
        QDir().mkpath(bench::raiz() + QStringLiteral("travas"));
        qputenv("FIREBIRD_LOCK", QFile::encodeName(bench::raiz() + QStringLiteral("travas")));
        prepara();
        // The stand-in listens in a private runtime folder with the hand-off settings this
        // process shares.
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

        Medida mi, mp;
        const bool rastro = qEnvironmentVariableIntValue("MERAX_BENCH_RASTRO") > 0;
        inicio();
        piso();
        for (int i = 0; i < execucoes; ++i) {
            g_rastro = rastro && i == execucoes - 1;
            const double ti = inicio();
            const double tp = piso();
            mi.tempos.push_back(ti);
            mp.tempos.push_back(tp);
            std::printf("run %d: start-up %.3f s, floor %.3f s\n", i + 1, ti, tp);
            std::fflush(stdout);
        }
        linha("start-up to the main window", mi.tempos);
        linha("floor", mp.tempos);
        std::printf("peak memory of the process: %.1f MiB; statements a start-up prepares: %d on the exercise, %d on "
                    "the reference database\n",
                    picoMiB(), g_preparadas.first, g_preparadas.second);
        std::printf("a start-up: %d attachments of the exercise, %d of the reference database, %d of others; %d "
                    "statements, %d of them reading CADCLI\n",
                    g_acessos.anexosExercicio, g_acessos.anexosReferencia, g_acessos.anexosOutros, g_acessos.comandos,
                    g_acessos.leiturasCadcli);
        std::printf("floor: attaching the exercise and the reference database, one query on each and a window "
                    "shown\n");
        std::printf("ratio: %.2f\n", mediana(mi.tempos) / mediana(mp.tempos));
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
