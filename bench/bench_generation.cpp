// Generation of period 6 of a large exercise (2023) with the embedded engine, at 0.5x, 1x, 2x
// and 4x of a base of 20,000 expense fichas over 6,450 expense natures (about 4,100 expense
// lines), 2,000,000 movements over the year and 5,000 revenue fichas (realistic codes,
// deduction fichas, several entries each), relations and catalogue in place; the natures
// and the codes of the expense code list grow with the size. The databases of the runs
// have forced writes on, as the suite's databases do. Each size is run twice: on the
// database as loaded (index statistics as the empty template left them, i.e. stale) and
// after recomputing them. The floor is one full read of DESPESA_NIVEL and RECEITA_NIVEL
// for the period, taken warm before and after each generation, so generations and floor
// readings interleave and a slower spell of the machine falls on both. Each size and variant
// runs three times (a fresh copy each) and counts by the median generation over the median
// of its six floor readings, with the spreads beside them. A line per run, a summary per size
// and variant, then the floor's definition and, last, "ratio: X" with the worst of those.
//   bench_generation [size ...]     (default 0.5 1 2 4; MERAX_BENCH_RUNS changes the 3)
// The loaded databases are kept under the build folder (MERAX_BENCH_DIR overrides it) and
// rebuilt only when the schema changed; each run works on a copy. MERAX_BENCH_RASTRO=1
// also prints every statement of each generation with its time from the run's start and
// the time to the next one (its preparation and the client's work included).
#include "data/Dm.h"
#include "generation/ArquivoRetorno.h"
#include "generation/dmGeradorBimestral2021.h"
#include "generation/TelaMemoria.h"
#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"
#include "platform/db/Connection.h"
#include "platform/db/Observer.h"
#include "platform/db/Query.h"
#include "platform/ui/ScriptedInteraction.h"
#include "data/MotorPCASP.h"

#include "BancoBench.h"
#include "Mediana.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kAno = 2023;
// The base size (1x).
const int kFichasDespesa = 20000;
const int kFichasReceita = 5000;
const int kContasReceita = 3000;
const int kMovimentos = 2000000;
const int kNaturezas = 6450;
// Changes when the load changes: a database loaded by an older bench is not reused.
const char *const kVersaoCarga = "v4";

using namespace bench;

QString bancoExercicio() { return bench::bancoExercicio(kAno); }
QString nomeTamanho(double t) { return QString::number(t, 'g', 3) + QLatin1Char('x'); }
QString bancoCarregado(double t)
{
    return raiz()
           + QStringLiteral("carregados/ZOLV%1_%2_%3.FDB").arg(kAno).arg(nomeTamanho(t), QLatin1String(kVersaoCarga));
}
int naturezas(double t) { return int(kNaturezas * t); }
// The natures whose code the expense code list holds: all but one in fifteen.
bool naLista(int natureza) { return natureza % 15 != 0; }

// The fichas: one in three is an education ficha, spread over the subfunctions, kinds
// of teaching and funding kinds the sheets use; the rest are other functions. Consecutive
// education fichas take consecutive natures, so the sheet lines grow with the natures. Revenue
// fichas carry ten-digit codes of eight account families; one in ten is a FUNDEB or
// other deduction of the ficha before it.
void povoa(platform::db::Connection &c, double tamanho)
{
    const int fichas = int(kFichasDespesa * tamanho);
    const int movimentos = int(kMovimentos * tamanho);
    const int receitas = int(kFichasReceita * tamanho);
    const int contas = int(kContasReceita * tamanho);
    iniciaCarga(c, kAno);
    executa(c, QStringLiteral(
                   "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, SUBFUNCAO, DESCRICAO, CAMPO_PLANILHA) "
                   "SELECT I, 1, 'EF', '361', 'campo ' || I, CAST(1000 + I * 7 AS VARCHAR(5)) FROM %1 X WHERE I > 0")
                   .arg(numeros(61)));
    executa(
        c,
        QStringLiteral(
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CONTA_MERAX) "
            "SELECT I, 'C' || LPAD(I, 6, '0'), 'Categoria ' || I, '339' || LPAD(I * 13, 8, '0') FROM %1 X WHERE I > 0")
            .arg(numeros(naturezas(tamanho) + 1)));
    executa(
        c,
        QStringLiteral(
            "INSERT INTO DESDIS (PK_DESDIS, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CFPRO, CATEC, TIPO_ZOLV, EXTRA, "
            "  FONTE_STN, COMPFR_STN, DOTAC, MERAX_ID) "
            "SELECT I, I, 1 + MOD(I, 2), IIF(K = 0, '12', '04'), IIF(K = 0, SF, '122'), "
            "  IIF(K = 0, '12.' || SF || '.001', '04.122.001'), 'C' || LPAD(1 + MOD(I / 3, %2), 6, '0'), "
            "  DECODE(MOD(I / 7, 4), 0, 'EF', 1, 'CR', 2, 'PE', 'EF'), IIF(MOD(I, 97) = 0, 'S', 'N'), "
            "  DECODE(MOD(I / 5, 5), 0, '1.500.0000', 1, '1.540.0000', 2, '1.540.0000', 3, '1.552.0000', '1.550.0000'), "
            "  DECODE(MOD(I / 5, 5), 0, 1001, 1, 1070, 2, 0, NULL), 1000 + MOD(I, 1000), "
            "  IIF(MOD(I, 11) = 0, NULL, 1 + MOD(I, 60)) "
            "FROM (SELECT I, MOD(I, 3) AS K, DECODE(MOD(I / 3, 12), 0, '122', 1, '306', 2, '361', 3, '365', 4, '367', "
            "  5, '368', 6, '782', 7, '272', 8, '366', 9, '123', 10, '573', '843') AS SF FROM %1 X WHERE I > 0) F")
            .arg(numeros(fichas + 1))
            .arg(naturezas(tamanho)));
    // Two budget changes per ficha, one of them after the period for some.
    executa(
        c,
        QStringLiteral(
            "INSERT INTO DESALD (PK_DESALD, FICHA, VALOR, DTLAN) "
            "SELECT I + 1, 1 + MOD(I, %2), IIF(MOD(I, 7) = 0, -3.25, 10.5), DATEADD(MOD(I * 11, 365) DAY TO DATE '%3-01-01') "
            "FROM %1 X")
            .arg(numeros(2 * fichas))
            .arg(fichas)
            .arg(kAno));
    // The movements are most of the load: their secondary index is rebuilt after it (a
    // sort instead of millions of scattered inserts) and the key trigger waits (the rows
    // bring their keys). No query of a run reads that index, so its fresh statistics do
    // not spoil the stale variant.
    executa(c, QStringLiteral("ALTER INDEX IDX_DESMOV_FICHA_DATA INACTIVE"));
    executa(c, QStringLiteral("ALTER TRIGGER DESMOV_BI INACTIVE"));
    executa(c,
            QStringLiteral(
                "INSERT INTO DESMOV (PK_DESMOV, FICHA, DATA, TIPO, VALOR) "
                "SELECT I + 1, 1 + MOD(I + 1, %2), DATEADD(MOD((I + 1) * 7, 365) DAY TO DATE '%3-01-01'), "
                "  DECODE(MOD(I + 1, 4), 0, 'E', 1, 'L', 2, 'P', 'R'), IIF(MOD(I + 1, 53) = 0, -1.25, 2.75) FROM %1 X")
                .arg(numeros(movimentos))
                .arg(fichas)
                .arg(kAno));
    executa(c, QStringLiteral("ALTER TRIGGER DESMOV_BI ACTIVE"));
    executa(c, QStringLiteral("ALTER INDEX IDX_DESMOV_FICHA_DATA ACTIVE"));

    // Revenue accounts: eight families of six digits and a four-digit tail, plus the
    // synthetic accounts of every prefix the levels name (1 to 6 digits).
    const QString familias = QStringLiteral(
        "DECODE(MOD(%1, 8), 0, '111250', 1, '111451', 2, '171151', 3, '175150', 4, '242101', 5, '132101', "
        "6, '192299', '171810')");
    const QString codigoConta = familias.arg(QStringLiteral("K")) + QStringLiteral(" || LPAD(K / 8, 4, '0')");
    executa(c, QStringLiteral("INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) "
                              "SELECT K + 1, 1, %2, 'Receita ' || K, 'A' FROM (SELECT I AS K FROM %1 X) C")
                   .arg(numeros(contas))
                   .arg(codigoConta));
    executa(c,
            QStringLiteral("INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) "
                           "SELECT %2 + ROW_NUMBER() OVER (ORDER BY P), 1, P, 'Sintetica ' || P, 'S' FROM ("
                           "  SELECT LEFT(F, L.I) AS P FROM (SELECT %3 AS F FROM %1 X) G CROSS JOIN %4 L WHERE L.I > 0"
                           "  UNION SELECT '9' FROM RDB$DATABASE UNION SELECT '95' FROM RDB$DATABASE"
                           "  UNION SELECT '97' FROM RDB$DATABASE) S")
                .arg(numeros(8))
                .arg(contas)
                .arg(familias.arg(QStringLiteral("I")))
                .arg(numeros(7)));
    // Fichas: every tenth deducts the one before (95: FUNDEB, 97: another deduction).
    executa(
        c,
        QStringLiteral(
            "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL) "
            "SELECT F, 1, F, C, 1 + MOD(F, 2), 'N', C || '0', 1000 + MOD(F, 90) * 10, 1200 + MOD(F, 90) * 10 FROM ("
            "  SELECT I + 1 AS F, IIF(MOD(I + 1, 10) = 0, IIF(MOD(I + 1, 20) = 0, '95', '97') || "
            "    SUBSTRING(T.CODRE FROM 3 FOR 8), T.CODRE) AS C "
            "  FROM %1 X INNER JOIN RECTAB T ON T.PK_RECTAB = 1 + MOD(IIF(MOD(I + 1, 10) = 0, I - 1, I), %2)) R")
            .arg(numeros(receitas))
            .arg(contas));
    // Four entries per ficha; a deduction ficha's entries name the ficha they deduct.
    executa(
        c,
        QStringLiteral(
            "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) "
            "SELECT I + 1, 1, F, IIF(MOD(F, 10) = 0, F - 1, NULL), DATEADD(MOD(I * 29, 365) DAY TO DATE '%2-01-01'), "
            "  IIF(MOD(F, 10) = 0, -12.5, 100 + MOD(I, 7)) FROM (SELECT I, 1 + I / 4 AS F FROM %1 X) E")
            .arg(numeros(4 * receitas))
            .arg(kAno));
    executa(c, QStringLiteral("DROP TABLE BENCH_N"));
}

QByteArray cabecalhoLista()
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
           "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"1\"/>"
           "<FIELD attrname=\"CODIGO_INSTITU\" fieldtype=\"i4\"/>"
           "<FIELD attrname=\"CODIGO_PLANILHA\" fieldtype=\"i4\"/>"
           "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"25\"/>"
           "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"255\"/>"
           "</FIELDS><PARAMS/></METADATA><ROWDATA>";
}

// Forced writes: off for the load (made once), on for the runs, as the suite ships its
// databases (every commit of a run waits for the disk, as it does for the user).
void escritaForcada(const QString &banco, bool ligada)
{
    QProcess p;
    p.start(QFileInfo(QStringLiteral(MERAX_ISQL_FB)).absolutePath() + QStringLiteral("/gfix"),
            {QStringLiteral("-write"), ligada ? QStringLiteral("sync") : QStringLiteral("async"), banco});
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("gfix -write failed on " + banco.toStdString());
}

// The loaded database of a size, built once (kept unless the schema changed since).
void preparaBanco(double tamanho)
{
    bench::preparaBanco(
        bancoCarregado(tamanho), nomeTamanho(tamanho) + QStringLiteral(" exercise"),
        [](const QString &b) { escritaForcada(b, false); },
        [tamanho](platform::db::Connection &c) { povoa(c, tamanho); });
}

// The installation of a run: ZOLV.INI, the reference database, the code lists and a copy
// of the size's loaded database.
void preparaInstalacao(double tamanho)
{
    copiaBancos(bancoCarregado(tamanho), kAno);
    escritaForcada(bancoExercicio(), true);

    QByteArray lista = cabecalhoLista();
    for (int i = 1; i <= naturezas(tamanho); ++i)
        if (naLista(i))
            lista += "<ROW TIPO=\"V\" CODIGO_INSTITU=\"1\" CODIGO_PLANILHA=\"1\" CODIGO=\"339"
                     + QByteArray::number(i * 13).rightJustified(8, '0') + "\" DESCRICAO=\"D\"/>";
    escreveArquivo(instalacao() + QStringLiteral("PRAXEL/MERAX_DESPESA_2023.XML"), lista + "</ROWDATA></DATAPACKET>");
    // Every related code of the fichas but one in fifty.
    QByteArray receita = cabecalhoLista();
    {
        platform::db::Connection c(parametros(bancoExercicio()));
        c.open();
        platform::db::Query q(c, QStringLiteral("SELECT DISTINCT CONTA_MERAX FROM RECDIS ORDER BY 1"));
        q.exec();
        int n = 0;
        while (q.next())
            if (++n % 50 != 0)
                receita += "<ROW TIPO=\"V\" CODIGO_INSTITU=\"1\" CODIGO_PLANILHA=\"1\" CODIGO=\""
                           + q.asString(0).toLatin1() + "\" DESCRICAO=\"R\"/>";
        q.close();
        c.close();
    }
    escreveArquivo(instalacao() + QStringLiteral("PRAXEL/MERAX_RECEITA_2023.XML"), receita + "</ROWDATA></DATAPACKET>");
}

void recalculaEstatisticas(const QString &banco)
{
    platform::db::Connection c(parametros(banco));
    c.open();
    executa(c, QStringLiteral("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN "
                              "FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                              "AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0 INTO :N DO "
                              "EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || N || '\"'; END"));
    c.close();
}

// The screen verbs with the time each status line opened, to show where a run spends it.
class TelaCronometrada : public TTelaMemoria
{
public:
    QElapsedTimer relogio;
    QList<QPair<QString, qint64>> inicios;
    int adicionaStatus(QObject *lista, const QString &arquivo, int imagem) override
    {
        inicios.append({arquivo, relogio.elapsed()});
        return TTelaMemoria::adicionaStatus(lista, arquivo, imagem);
    }
};

// The statements of a run with the milliseconds from its start, when traced.
struct Rastro
{
    bool ligado = false;
    QElapsedTimer relogio;
    QList<QPair<qint64, QString>> comandos;
};
Rastro g_rastro;

void observaComandos()
{
    if (!g_rastro.ligado)
        return;
    platform::db::Observer o;
    o.executed = [](const platform::db::ConnectionParams &, const QString &sql) {
        if (g_rastro.relogio.isValid())
            g_rastro.comandos.append({g_rastro.relogio.elapsed(), sql.simplified().left(110)});
    };
    platform::db::setObserver(std::move(o));
}

// Reads every row of a procedure call: the floor a run cannot go under.
double leProcedimento(TFDConnection &c, const QString &sql, qint64 *linhas = nullptr)
{
    QElapsedTimer t;
    t.start();
    auto q = c.query(sql);
    q.setParam(QStringLiteral("DATAINI"), QDate(kAno, 1, 1));
    q.setParam(QStringLiteral("DATAFIM"), QDate(kAno, 12, 31));
    q.exec();
    qint64 n = 0;
    while (q.next())
        ++n;
    q.close();
    if (linhas)
        *linhas = n;
    return t.elapsed() / 1000.0;
}

struct Piso
{
    double despesa = 0;
    double receita = 0;
    double total() const { return despesa + receita; }
};

Piso piso(TFDConnection &c)
{
    Piso p;
    p.despesa = leProcedimento(c, QStringLiteral("SELECT * FROM DESPESA_NIVEL(:DATAINI, :DATAFIM)"));
    p.receita = leProcedimento(c, QStringLiteral("SELECT * FROM RECEITA_NIVEL(:DATAINI, :DATAFIM)"));
    return p;
}

struct Resultado
{
    double geracao = 0;
    Piso antes, depois; // the floor read before and after it
};

Resultado gera(const QString &rotulo, platform::ui::Interaction &ui)
{
    TContexto ctx;
    ctx.defineInteracao(&ui);
    ctx.fabricaPCASP = criaMotorPCASP;
    Tdm d(ctx);
    TelaCronometrada tela;
    QObject chDespesas, chReceitas, chInformacoes, chImprimir, cboReferencia, edCaminho, edEmpresa, lblGerando,
        lstStatus, gParte, gTodos;
    const QString saida = raiz() + QStringLiteral("MERAX_BENCH.CSV");
    tela.defineMarcado(&chDespesas, true);
    tela.defineMarcado(&chReceitas, true);
    tela.defineMarcado(&chInformacoes, false);
    tela.defineMarcado(&chImprimir, false);
    tela.defineCombo(&cboReferencia, 5, QStringLiteral("6º Bimestre (Novembro - Dezembro)"));
    tela.defineEdit(&edCaminho, saida);
    tela.defineEdit(&edEmpresa, QString());
    tela.defineLabel(&lblGerando);
    tela.defineStatus(&lstStatus);
    tela.defineGauge(&gParte);
    tela.defineGauge(&gTodos);
    TdmGeradorBimestral2021 g(ctx, tela);
    g.tela.chDespesas = &chDespesas;
    g.tela.chReceitas = &chReceitas;
    g.tela.chInformacoes = &chInformacoes;
    g.tela.chImprimir = &chImprimir;
    g.tela.cboReferencia = &cboReferencia;
    g.tela.edCaminho = &edCaminho;
    g.tela.edEmpresa = &edEmpresa;
    g.tela.lblGerando = &lblGerando;
    g.tela.lstStatus = &lstStatus;
    g.tela.Gparte = &gParte;
    g.tela.Gtodos = &gTodos;

    // The floor warm: a first read fills the page cache, then before and after the run.
    piso(d.Conexao);
    const Piso antes = piso(d.Conexao);

    QElapsedTimer t;
    t.start();
    tela.relogio.start();
    g_rastro.comandos.clear();
    g_rastro.relogio.start();
    const bool gerado = g.GERA_ARQUIVO();
    Resultado r;
    r.geracao = t.elapsed() / 1000.0;
    g_rastro.relogio.invalidate();
    if (!gerado)
        throw std::runtime_error("the generation was refused (see the boxes above)");
    const Piso depois = piso(d.Conexao);
    r.antes = antes;
    r.depois = depois;

    std::printf("%s\n", qPrintable(rotulo));
    const auto linhas = tela.linhasStatus(&lstStatus);
    for (int i = 0; i < tela.inicios.size(); ++i) {
        const qint64 fim = i + 1 < tela.inicios.size() ? tela.inicios[i + 1].second : qint64(r.geracao * 1000);
        std::printf("  %-75s %8.3f s  %s\n", qPrintable(tela.inicios[i].first), (fim - tela.inicios[i].second) / 1000.0,
                    i < linhas.size() ? qPrintable(linhas[i].ocorrencia) : "");
    }
    for (int i = 0; i < g_rastro.comandos.size(); ++i) {
        const qint64 fim = i + 1 < g_rastro.comandos.size() ? g_rastro.comandos[i + 1].first : qint64(r.geracao * 1000);
        std::printf("    %8.3f s %7.3f s  %s\n", g_rastro.comandos[i].first / 1000.0,
                    (fim - g_rastro.comandos[i].first) / 1000.0, qPrintable(g_rastro.comandos[i].second));
    }
    std::printf("  floor before %.3f s (DESPESA_NIVEL %.3f s, RECEITA_NIVEL %.3f s), after %.3f s\n", antes.total(),
                antes.despesa, antes.receita, depois.total());
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<double> tamanhos;
    for (int i = 1; i < argc; ++i)
        tamanhos << QString::fromLocal8Bit(argv[i]).toDouble();
    if (tamanhos.isEmpty())
        tamanhos = {0.5, 1, 2, 4};
    try {
        for (double t : tamanhos)
            preparaBanco(t);
        escreveIni(kAno);

        g_rastro.ligado = qEnvironmentVariableIntValue("MERAX_BENCH_RASTRO") > 0;
        observaComandos();
        platform::ui::ScriptedInteraction ui;
        ui.setUnexpectedHandler([](const QString &) {});

        const int rodadas = qEnvironmentVariableIntValue("MERAX_BENCH_RUNS") > 0
                                ? qEnvironmentVariableIntValue("MERAX_BENCH_RUNS")
                                : 3;
        double pior = 0;
        QStringList resumo;
        for (double t : tamanhos) {
            for (bool estatisticas : {false, true}) {
                const QString rotulo
                    = nomeTamanho(t)
                      + (estatisticas ? QStringLiteral(" with statistics") : QStringLiteral(" stale statistics"));
                std::vector<double> geracoes, pisos;
                for (int i = 0; i < rodadas; ++i) {
                    preparaInstalacao(t);
                    if (estatisticas)
                        recalculaEstatisticas(bancoExercicio());
                    const Resultado r
                        = gera(QStringLiteral("%1, run %2 of %3").arg(rotulo).arg(i + 1).arg(rodadas), ui);
                    geracoes.push_back(r.geracao);
                    pisos.push_back(r.antes.total());
                    pisos.push_back(r.depois.total());
                    std::printf("  generation %.3f s\n", r.geracao);
                }
                const double razao = mediana(geracoes) / mediana(pisos);
                pior = std::max(pior, razao);
                resumo << QStringLiteral("%1: generation %2 s (%3-%4, %5 runs), floor %6 s (%7-%8, %9 readings), "
                                         "ratio %10")
                              .arg(rotulo, -22)
                              .arg(mediana(geracoes), 0, 'f', 3)
                              .arg(*std::min_element(geracoes.begin(), geracoes.end()), 0, 'f', 3)
                              .arg(*std::max_element(geracoes.begin(), geracoes.end()), 0, 'f', 3)
                              .arg(geracoes.size())
                              .arg(mediana(pisos), 0, 'f', 3)
                              .arg(*std::min_element(pisos.begin(), pisos.end()), 0, 'f', 3)
                              .arg(*std::max_element(pisos.begin(), pisos.end()), 0, 'f', 3)
                              .arg(pisos.size())
                              .arg(razao, 0, 'f', 2);
            }
        }
        for (const QString &l : resumo)
            std::printf("%s\n", qPrintable(l));
        std::printf("floor: one full read of DESPESA_NIVEL and RECEITA_NIVEL for the period, warm, before and "
                    "after each generation; ratio = median generation / median floor reading\n");
        std::printf("ratio: %.2f\n", pior);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_generation: %s\n", e.what());
        return 1;
    }
    return 0;
}
