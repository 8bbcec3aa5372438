// The expense comparison report over a large exercise (2023) with the embedded engine:
// 20,000 expense fichas and 2,000,000 movements over the year (with budget changes and
// the registries the report names its levels from). The report is printed whole to a PDF
// (rights, layout, query, calculated fields, grouping, paging and writing) by function,
// subfunction and programme with the fichas, for the first half of the year, against the
// floor: one execution of its own main statement as the print runs it (DESPESA_NIVEL joined
// to the fichas and registries, with the GROUP BY over its level columns), every row and
// column fetched, warm. The GROUP BY is part of the floor: it merges the lines that agree on
// every selected column (a ficha number repeated in an entity, a nature registered twice),
// so the statement without it does not give the report's rows in general. After each print,
// the report's rows are read again and paged with the groups and layout the print set up.
// Prints each run, the median and spread of each figure, then "ratio: X" = median whole
// print / median floor.
//   bench_comparativo_despesa [runs]    (default 5)
// The loaded database is kept under the build folder (MERAX_BENCH_DIR overrides it) and
// rebuilt only when the schema changed; each run works on a copy.
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/FDQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/ScriptedInteraction.h"
#include "printing/Documento.h"
#include "reports/dmConsolidacaoCategoria.h"

#include "BancoBench.h"
#include "Mediana.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::linha;
using bench::mediana;

const int kAno = 2023;
const int kFichas = 20000;
const int kMovimentos = 2000000;

using namespace bench;

QString bancoCarregado() { return raiz() + QStringLiteral("carregado/ZOLV%1.FDB").arg(kAno); }

// Two entities; 28 functions, 120 subfunctions and 300 programmes named in their
// registries; fichas spread over them and over 300 natures; two budget changes per ficha;
// commitments, liquidations, payments and reservations through the year, each ficha
// getting every kind.
void povoa(platform::db::Connection &c)
{
    iniciaCarga(c, kAno);
    executa(
        c, QStringLiteral(
               "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, MNOME) VALUES (1, 1, 1, 'PREFEITURA', 'T')"));
    executa(c, QStringLiteral(
                   "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, MNOME) VALUES (2, 1, 2, 'CAMARA', 'T')"));
    executa(c, QStringLiteral("INSERT INTO TABFUNCAO (PK_TABFUNCAO, DB, FUNCAO, NOME) "
                              "SELECT I, 1, LPAD(I, 2, '0'), 'FUNCAO ' || I FROM %1 X WHERE I > 0")
                   .arg(numeros(29)));
    executa(c, QStringLiteral("INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) "
                              "SELECT I, 1, LPAD(I, 3, '0'), 'SUBFUNCAO ' || I FROM %1 X WHERE I > 0")
                   .arg(numeros(121)));
    executa(c, QStringLiteral("INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, DB, PROGRAMA, NOME) "
                              "SELECT I, 1, LPAD(I, 4, '0'), 'PROGRAMA ' || I FROM %1 X WHERE I > 0")
                   .arg(numeros(301)));
    executa(c, QStringLiteral("INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME) "
                              "SELECT I, 1, '3.3.90.' || LPAD(MOD(I, 100), 2, '0') || '.' || LPAD(I / 100, 2, '0'), "
                              "'NATUREZA ' || I FROM %1 X WHERE I > 0")
                   .arg(numeros(301)));
    executa(
        c,
        QStringLiteral(
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, CATEC, CATEGORIA, GRUPO, "
            "  MODALIDADE, ELEMENTO, DESDOBRO, EXTRA, DOTAC, FK_TABFUNCAO, FK_TABSUBFUNCAO, FK_TABPROGRAMA, FK_TABCATEC) "
            "SELECT I, 1, I, 1 + MOD(I, 2), LPAD(F, 2, '0'), LPAD(S, 3, '0'), LPAD(P, 4, '0'), "
            "  '3.3.90.' || LPAD(MOD(N, 100), 2, '0') || '.' || LPAD(N / 100, 2, '0'), '3', '3', '90', "
            "  LPAD(MOD(N, 100), 2, '0'), LPAD(N / 100, 2, '0'), 'N', 1000 + MOD(I, 1000), F, S, P, N "
            "FROM (SELECT I, 1 + MOD(I, 28) F, 1 + MOD(I, 120) S, 1 + MOD(I, 300) P, 1 + MOD(I / 7, 300) N "
            "      FROM %1 X WHERE I > 0) D")
            .arg(numeros(kFichas + 1)));
    executa(
        c,
        QStringLiteral(
            "INSERT INTO DESALD (PK_DESALD, DB, FICHA, VALOR, DTLAN) "
            "SELECT I + 1, 1, 1 + MOD(I, %2), IIF(MOD(I, 7) = 0, -3.25, 10.5), DATEADD(MOD(I * 11, 365) DAY TO DATE '%3-01-01') "
            "FROM %1 X")
            .arg(numeros(2 * kFichas))
            .arg(kFichas)
            .arg(kAno));
    // The movements are most of the load: their index is rebuilt after it and the key
    // trigger waits (the rows bring their keys).
    executa(c, QStringLiteral("ALTER INDEX IDX_DESMOV_FICHA_DATA INACTIVE"));
    executa(c, QStringLiteral("ALTER TRIGGER DESMOV_BI INACTIVE"));
    executa(
        c,
        QStringLiteral(
            "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) "
            "SELECT I + 1, 1, 1 + MOD(I + 1, %2), DATEADD(MOD((I + 1) * 7, 365) DAY TO DATE '%3-01-01'), "
            "  DECODE(MOD(I + (I + 1) / %2, 4), 0, 'E', 1, 'L', 2, 'P', 'R'), IIF(MOD(I + 1, 53) = 0, -1.25, 2.75) FROM %1 X")
            .arg(numeros(kMovimentos))
            .arg(kFichas)
            .arg(kAno));
    executa(c, QStringLiteral("ALTER TRIGGER DESMOV_BI ACTIVE"));
    executa(c, QStringLiteral("ALTER INDEX IDX_DESMOV_FICHA_DATA ACTIVE"));
}

void preparaBanco() { bench::preparaBanco(bancoCarregado(), QStringLiteral("exercise"), {}, povoa); }

void preparaInstalacao()
{
    copiaBancos(bancoCarregado(), kAno);
    escreveIni(kAno);
}

void prepara(TdmConsolidacaoCategoria &m)
{
    m.Parametros.datainicial = QStringLiteral("01/01/2023");
    m.Parametros.datafinal = QStringLiteral("30/06/2023");
    m.Parametros.CboAgrupa[0] = QStringLiteral("Função");
    m.Parametros.CboAgrupa[1] = QStringLiteral("SubFunção");
    m.Parametros.CboAgrupa[2] = QStringLiteral("Programa");
    m.Parametros.chficha = true;
    m.Parametros.CKRESERVA = false;
    m.ArquivoImpressao = raiz() + QStringLiteral("comparativo.pdf");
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
        preparaBanco();
        preparaInstalacao();
        platform::ui::ScriptedInteraction ui;
        ui.setUnexpectedHandler([](const QString &) {});
        TContexto ctx;
        ctx.defineInteracao(&ui);
        ctx.sessao().vZOLV_Login = QStringLiteral("MASTER");
        Tdm dm(ctx);
        dm.Conexao.ensureConnected();

        TdmConsolidacaoCategoria medida(ctx, nullptr);
        prepara(medida);
        if (!medida.MontaConsulta())
            throw std::runtime_error("the statement was refused");
        const QString principal = medida.SqlPrincipal();
        const QVariantMap parametros = medida.ParametrosPrincipal();
        qint64 linhas = 0;
        executa(dm, principal, parametros, &linhas); // warm: the page cache
        // The report's order: its levels, then the ficha.
        QStringList ordem;
        {
            TdmConsolidacaoCategoria p(ctx, nullptr);
            prepara(p);
            for (const QString &rotulo : p.Parametros.CboAgrupa)
                if (const QString c = TdmConsolidacaoCategoria::CampoAgrupamento(rotulo); !c.isEmpty())
                    ordem << c;
            if (p.Parametros.chficha)
                ordem << QStringLiteral("FICHA");
        }
        std::vector<double> pisos, impressoes, leituras, paginacoes;
        for (int i = 0; i < execucoes; ++i) {
            pisos.push_back(executa(dm, principal, parametros, &linhas));
            TdmConsolidacaoCategoria m(ctx, nullptr);
            prepara(m);
            QFile::remove(m.ArquivoImpressao);
            QElapsedTimer t;
            t.start();
            if (!m.Imprimir())
                throw std::runtime_error("the print was refused");
            impressoes.push_back(t.nsecsElapsed() / 1e9);
            // The print's own report, groups and layout as it set them up, paged again.
            t.restart();
            m.abreDados(ordem);
            leituras.push_back(t.nsecsElapsed() / 1e9);
            t.restart();
            const printing::Documento doc = m.Relatorio.pagina();
            paginacoes.push_back(t.nsecsElapsed() / 1e9);
            std::printf("run %d: floor %.3f s (%lld rows), whole print to PDF %.3f s (%lld KiB); "
                        "reading into the report's rows %.3f s, paging with its groups %.3f s (%lld pages)\n",
                        i + 1, pisos.back(), static_cast<long long>(linhas), impressoes.back(),
                        static_cast<long long>(QFileInfo(m.ArquivoImpressao).size() / 1024), leituras.back(),
                        paginacoes.back(), static_cast<long long>(doc.paginas.size()));
            std::fflush(stdout);
        }
        linha("reading into the report's rows", leituras);
        linha("paging with the report's groups", paginacoes);
        linha("whole print", impressoes);
        linha("floor", pisos);
        std::printf("floor: one execution of the report's main statement as the print runs it (its GROUP BY "
                    "included), every row and column fetched\n");
        std::printf("ratio: %.2f\n", mediana(impressoes) / mediana(pisos));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_comparativo_despesa: %s\n", e.what());
        return 1;
    }
    return 0;
}
