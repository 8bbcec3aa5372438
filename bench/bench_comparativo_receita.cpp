// The revenue comparison report over a large exercise (2024) with the embedded engine:
// 10,000 revenue fichas and 1,000,000 entries over the year (with the registries the report
// names its codes from). The report is printed whole to a PDF (rights, layout, query, the
// names of the codes, grouping, paging and writing) by entity and the first four levels
// of the code, with the fichas, for March to April, against the floor: one execution of
// its own main statement (RECEITA_NIVEL joined to the fichas, as the print runs it), every
// row and column fetched, warm. Prints each run, the median and spread of each figure,
// then "ratio: X" = median whole print / median floor.
//   bench_comparativo_receita [runs]    (default 5)
// The loaded database is kept under the build folder (MERAX_BENCH_DIR overrides it) and
// rebuilt only when the schema changed; each run works on a copy.
#include "data/Contexto.h"
#include "data/Dm.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/ScriptedInteraction.h"
#include "printing/Documento.h"
#include "printing/Relatorio.h"
#include "reports/TelasRelatorio.h"
#include "reports/dmConsolidacaoReceitaComparativo.h"
#include "reports/dmRelatorios.h"

#include "BancoBench.h"
#include "Mediana.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace bench;

const int kAno = 2024;
const int kFichas = 10000;
const int kLancamentos = 1000000;

QString bancoCarregado() { return raiz() + QStringLiteral("carregado/ZOLV%1.FDB").arg(kAno); }
QString pdf() { return raiz() + QStringLiteral("comparativo-receita.pdf"); }

// Two entities; revenue codes of four levels above the ficha's own ("1" to "1333", every
// one named), fichas spread over 27 of them, two entities and the source registries; 100
// entries a ficha through the year, one in twenty a deduction's.
void povoa(platform::db::Connection &c)
{
    iniciaCarga(c, kAno);
    executa(
        c, QStringLiteral(
               "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, MNOME) VALUES (1, 1, 1, 'PREFEITURA', 'T')"));
    executa(c, QStringLiteral(
                   "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, MNOME) VALUES (2, 1, 2, 'CAMARA', 'T')"));
    // The codes of levels 1 to 4: "1", "1a", "1ab", "1abc" with a, b, c in 1..3.
    executa(c,
            QStringLiteral("INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE) "
                           "SELECT I + 1, 1, C, 'RECEITA ' || C FROM ("
                           "  SELECT I, IIF(I = 0, '1', IIF(I <= 3, '1' || I, IIF(I <= 12, '1' || (1 + (I - 4) / 3) || "
                           "    (1 + MOD(I - 4, 3)), '1' || (1 + (I - 13) / 9) || (1 + MOD((I - 13) / 3, 3)) || "
                           "    (1 + MOD(I - 13, 3))))) C FROM %1 X) R")
                .arg(numeros(40)));
    executa(c, QStringLiteral("INSERT INTO FONINDUSO (PK_FONINDUSO, DB, FONINDUSO, DESCRICAO) "
                              "SELECT I, 1, I, 'USO ' || I FROM %1 X WHERE I > 0")
                   .arg(numeros(10)));
    executa(c, QStringLiteral("INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONGRUPODESC) "
                              "SELECT I, 1, LPAD(I, 3, '0'), 'GRUPO ' || I FROM %1 X WHERE I > 0")
                   .arg(numeros(10)));
    executa(c, QStringLiteral("INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC) "
                              "SELECT I, 1, LPAD(1 + MOD(I, 9), 3, '0'), LPAD(I, 4, '0'), 'CODIGO DE FONTE ' || I "
                              "FROM %1 X WHERE I > 0")
                   .arg(numeros(100)));
    executa(c, QStringLiteral("INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) "
                              "SELECT I, 1, '15' || LPAD(I, 5, '0'), 'FONTE STN ' || I FROM %1 X WHERE I > 0")
                   .arg(numeros(50)));
    executa(
        c,
        QStringLiteral(
            "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, ORCADA_INICIAL, ORCADA_ATUAL, FONINDUSO, FONGRUPO, "
            "  FONCODIGO, FONTE_STN, COMPFR_STN, VINGRUPO, VINCODIGO) "
            "SELECT I, 1, I, '1' || A || B || C || '.' || LPAD(MOD(I, 90), 2, '0') || '.' || LPAD(MOD(I / 90, 90), 2, '0') "
            "  || '.01', 1 + MOD(I, 2), 1000 + MOD(I, 1000), 1200 + MOD(I, 1000), 1 + MOD(I, 9), LPAD(1 + MOD(I, 9), 3, '0'), "
            "  LPAD(1 + MOD(I, 99), 4, '0'), '15' || LPAD(1 + MOD(I, 49), 5, '0'), 0, '001', '0001' "
            "FROM (SELECT I, 1 + MOD(I, 3) A, 1 + MOD(I / 3, 3) B, 1 + MOD(I / 9, 3) C FROM %1 X WHERE I > 0) D")
            .arg(numeros(kFichas + 1)));
    // The entries are most of the load: their indexes are rebuilt after it.
    executa(c, QStringLiteral("ALTER INDEX IDX_RECEIT_FICHA_DTLAN INACTIVE"));
    executa(c, QStringLiteral("ALTER INDEX IDX_RECEIT_FICHADEDUZ INACTIVE"));
    executa(c, QStringLiteral(
                   "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) "
                   "SELECT I + 1, 1, 1 + MOD(I, %2), IIF(MOD(I, 20) = 0, 1 + MOD(I + 7, %2), NULL), "
                   "  DATEADD(MOD(I * 7, 366) DAY TO DATE '%3-01-01'), IIF(MOD(I, 53) = 0, -1.25, 12.75) FROM %1 X")
                   .arg(numeros(kLancamentos))
                   .arg(kFichas)
                   .arg(kAno));
    executa(c, QStringLiteral("ALTER INDEX IDX_RECEIT_FICHADEDUZ ACTIVE"));
    executa(c, QStringLiteral("ALTER INDEX IDX_RECEIT_FICHA_DTLAN ACTIVE"));
}

// The preview of a run writes the report to the PDF, as its export does.
class PreviaEmPdf final : public ITelasRelatorio
{
public:
    void visualiza(printing::Relatorio &relatorio, int) override
    {
        QString erro;
        if (!relatorio.gravaPdf(pdf(), &erro))
            throw std::runtime_error(erro.toStdString());
    }
    bool imprime(printing::Relatorio &, QString *) override { return false; }
    QString escolhePadrao(const QList<Padrao> &) override { return {}; }
    void abreGerenciador(TdmRelatorios &, const QString &, const QString &, printing::Relatorio &,
                         printing::Relatorio &) override
    { }
};

void prepara(TdmConsolidacaoReceitaComparativo &m)
{
    auto &p = m.Parametros;
    p.rentidade = 0;
    p.DATAINICIAL = QStringLiteral("01/03/2024");
    p.DATAFINAL = QStringLiteral("30/04/2024");
    p.NivelReceita = 6;
    p.chAgrupar = true;
    p.zolv_db = QStringLiteral("1");
    p.MostrarDetalhe = true;
    const QStringList marcados = {QStringLiteral("ENTIDADE"), QStringLiteral("N1"), QStringLiteral("N2"),
                                  QStringLiteral("N3"), QStringLiteral("N4")};
    p.lista.clear();
    for (const QString &t : TdmConsolidacaoReceitaComparativo::Totalizadores())
        p.lista.append({t, marcados.contains(t)});
}

// One execution with the report's parameters, every row and column fetched.
double executa(Tdm &dm, const QString &sql, const QVariantMap &parametros, qint64 *linhas)
{
    return segundosLendoTudo(dm.Conexao.connection(), sql, parametros, linhas);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    try {
        bench::preparaBanco(bancoCarregado(), QStringLiteral("exercise"), {}, povoa);
        copiaBancos(bancoCarregado(), kAno);
        escreveIni(kAno);
        platform::ui::ScriptedInteraction ui;
        ui.setUnexpectedHandler([](const QString &) {});
        TContexto ctx;
        ctx.defineInteracao(&ui);
        ctx.sessao().vZOLV_Login = QStringLiteral("MASTER");
        Tdm dm(ctx);
        dm.Conexao.ensureConnected();
        TdmRelatorios relatorios(dm.Conexao, nullptr, &ctx);
        PreviaEmPdf previa;
        relatorios.defineTelas(&previa);

        // A first print gives the statement (and warms the page cache).
        QString principal;
        QVariantMap parametros;
        {
            TdmConsolidacaoReceitaComparativo m(ctx, &relatorios);
            prepara(m);
            m.Imprimir();
            principal = m.SqlPrincipal();
            parametros = m.ParametrosPrincipal();
            if (principal.isEmpty() || !QFile::exists(pdf()))
                throw std::runtime_error("the print was refused");
        }
        qint64 linhas = 0;
        executa(dm, principal, parametros, &linhas);
        std::vector<double> pisos, impressoes;
        for (int i = 0; i < execucoes; ++i) {
            pisos.push_back(executa(dm, principal, parametros, &linhas));
            TdmConsolidacaoReceitaComparativo m(ctx, &relatorios);
            prepara(m);
            QFile::remove(pdf());
            QElapsedTimer t;
            t.start();
            m.Imprimir();
            impressoes.push_back(t.nsecsElapsed() / 1e9);
            if (!QFile::exists(pdf()))
                throw std::runtime_error("the print wrote no PDF");
            std::printf("run %d: floor %.3f s (%lld rows), whole print to PDF %.3f s (%lld KiB)\n", i + 1, pisos.back(),
                        static_cast<long long>(linhas), impressoes.back(),
                        static_cast<long long>(QFileInfo(pdf()).size() / 1024));
            std::fflush(stdout);
        }
        linha("whole print", impressoes);
        linha("floor", pisos);
        std::printf("floor: one execution of the report's own main statement (RECEITA_NIVEL joined to the fichas), "
                    "every row and column fetched\n");
        std::printf("ratio: %.2f\n", mediana(impressoes) / mediana(pisos));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_comparativo_receita: %s\n", e.what());
        return 1;
    }
    return 0;
}
