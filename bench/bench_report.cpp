// Rendering speed of the report layer: a 20,000-row report with three group levels
// (region, city, district), a sum in every group footer, a count and a sum in the summary,
// laid out and written to a PDF file, against the floor: fetching the same rows through
// platform/db into a dataset (what a report's data costs before it is printed). Embedded
// engine, runs alternated, five of each. Prints each run, the median and spread of each
// figure, then "ratio: X" (median render / median fetch) last; X <= 3 is the target.
//   bench_report [rows]
#include "platform/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "printing/Documento.h"
#include "printing/FormatoLayout.h"
#include "printing/Relatorio.h"

#include "Mediana.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace platform;

namespace {

// The quebra and dados values are column names of kSelect, so renaming a column there means
// changing it here too. The three groups are declared from the outermost to the innermost, the
// order in which the query sorts. Each footer sum names in reinicia the group whose footer holds
// it; conta and somaG name none, as they belong to the whole report.
const char *kLayout = R"(MERAX-LAYOUT 1
relatorio nome=RelBench titulo="Bench" orientacao=retrato margem=10
grupo nome=grpRegiao quebra=REGIAO
grupo nome=grpCidade quebra=CIDADE
grupo nome=grpBairro quebra=BAIRRO
banda tipo=titulo altura=10
rotulo nome=lblTitulo x=0 y=0 largura=190 altura=8 texto="VALORES POR REGIÃO, CIDADE E BAIRRO" fonte=12 negrito alinha=centro
banda tipo=cabecalho altura=6
rotulo nome=lblCodigo x=0 y=0 largura=25 altura=5 texto="Código" negrito
rotulo nome=lblDescricao x=25 y=0 largura=120 altura=5 texto="Descrição" negrito
rotulo nome=lblValor x=150 y=0 largura=40 altura=5 texto="Valor" negrito alinha=direita
linha nome=linCab x=0 y=5.5 largura=190 altura=0
banda tipo=cabecalhoGrupo grupo=grpRegiao altura=5
campo nome=dbRegiao dados=REGIAO x=0 y=0 largura=100 altura=5 negrito fonte=9
banda tipo=cabecalhoGrupo grupo=grpCidade altura=5
campo nome=dbCidade dados=CIDADE x=5 y=0 largura=100 altura=5 negrito
banda tipo=cabecalhoGrupo grupo=grpBairro altura=5
campo nome=dbBairro dados=BAIRRO x=10 y=0 largura=100 altura=5
banda tipo=detalhe altura=4
campo nome=dbCod dados=ID formato=inteiro x=0 y=0 largura=25 altura=4
campo nome=dbDesc dados=NOME x=25 y=0 largura=120 altura=4
campo nome=dbVal dados=VALOR formato=valor x=150 y=0 largura=40 altura=4 alinha=direita
banda tipo=rodapeGrupo grupo=grpBairro altura=5
rotulo nome=lblTB x=100 y=0 largura=45 altura=5 texto="Total do bairro"
calculo nome=somaB dados=VALOR reinicia=grpBairro formato=valor x=150 y=0 largura=40 altura=5 alinha=direita
banda tipo=rodapeGrupo grupo=grpCidade altura=5
rotulo nome=lblTC x=100 y=0 largura=45 altura=5 texto="Total da cidade"
calculo nome=somaC dados=VALOR reinicia=grpCidade formato=valor x=150 y=0 largura=40 altura=5 alinha=direita negrito
banda tipo=rodapeGrupo grupo=grpRegiao altura=5
rotulo nome=lblTR x=100 y=0 largura=45 altura=5 texto="Total da região"
calculo nome=somaR dados=VALOR reinicia=grpRegiao formato=valor x=150 y=0 largura=40 altura=5 alinha=direita negrito
banda tipo=resumo altura=6
calculo nome=conta funcao=contagem x=80 y=0 largura=20 altura=5 alinha=direita
rotulo nome=lblTG x=100 y=0 largura=45 altura=5 texto="Total geral" negrito
calculo nome=somaG dados=VALOR formato=valor x=150 y=0 largura=40 altura=5 alinha=direita negrito
banda tipo=rodape altura=6
linha nome=linRod x=0 y=0 largura=190 altura=0
rotulo nome=lblProd x=0 y=1 largura=100 altura=4 texto="ZOLV - Velanori" fonte=7
sistema nome=sysPag texto=paginaDeTotal x=140 y=1 largura=50 altura=4 alinha=direita fonte=7
)";

// The sort keeps the rows of a group together. In ID order the region changes at every row, so the
// report would break its groups on each one. ID comes last to give the rows of a district a fixed
// order.
const char *kSelect = "SELECT REGIAO, CIDADE, BAIRRO, ID, NOME, VALOR FROM T ORDER BY REGIAO, CIDADE, BAIRRO, ID";

// Refills ds and returns the seconds taken, from making the connection to closing it. The rows
// stay in ds afterwards, and the report is laid out from them.
double busca(const db::ConnectionParams &params, DataSet &ds)
{
    QElapsedTimer t;
    t.start();
    db::Connection conn(params);
    conn.open();
    ds.close();
    ds.clearFields();
    ds.setConnection(&conn);
    ds.setCommandText(QString::fromLatin1(kSelect));
    ds.open();
    // ds outlives this function but conn does not, so the dataset lets go of the connection before
    // it is closed and destroyed.
    ds.setConnection(nullptr);
    conn.close();
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when the application object is built, so this has to come
    // first. With it the bench runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 20'000;
    QTemporaryDir dir;
    db::ConnectionParams params;
    params.database = dir.filePath(QStringLiteral("bench.fdb"));
    params.password = QStringLiteral("masterkey");
    try {
        {
            // The table is filled and this connection closed before the first timed fetch. Integer
            // division of the ID gives the groups: row 1234 falls in region 2 (1234 mod 4), city 8
            // (308 mod 10) and district 5 (30 mod 25). The pattern repeats every 1,000 rows, so
            // 20,000 rows put 20 in each district.
            db::Connection conn;
            conn.create(params);
            conn.executeImmediate(QStringLiteral(
                "CREATE TABLE T (ID INTEGER NOT NULL, REGIAO VARCHAR(20), CIDADE VARCHAR(30), BAIRRO VARCHAR(30), "
                "NOME VARCHAR(60), VALOR NUMERIC(18,2))"));
            // 4 regions x 10 cities x 25 districts, rows spread over them.
            conn.executeImmediate(
                QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                               "WHILE (I < %1) DO BEGIN "
                               "INSERT INTO T VALUES (:I, 'Região ' || MOD(:I, 4), 'Cidade ' || MOD(:I / 4, 10), "
                               "'Bairro ' || MOD(:I / 40, 25), 'Lançamento de despesa número ' || :I, "
                               ":I * 0.37 / 3); I = I + 1; END END")
                    .arg(rows));
            conn.close();
        }
        // The layout is parsed once, outside the timed part; the rounds only give the report its
        // data again.
        printing::Relatorio r(printing::FormatoLayout::le(QByteArray(kLayout)));
        const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
        std::vector<double> fetches, renders, pagings;
        int paginas = 0;
        DataSet ds;
        for (int round = 0; round < 5; ++round) {
            fetches.push_back(busca(params, ds));
            r.defineDados(&ds);
            QElapsedTimer t;
            t.start();
            const printing::Documento d = r.pagina();
            // The timer keeps running after this reading, so the paging time is also part of the
            // render time below.
            pagings.push_back(double(t.nsecsElapsed()) / 1e9);
            {
                // The writer lives only in this block. It is destroyed before the render time is
                // taken, so finishing the file is counted too, and each round writes over the same
                // PDF.
                QPdfWriter w(pdf);
                w.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
                w.setResolution(600);
                if (!r.imprime(w, d)) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(pdf));
                    return 1;
                }
            }
            renders.push_back(double(t.nsecsElapsed()) / 1e9);
            paginas = int(d.paginas.size());
            std::printf("run %d: fetch %.3f s, paging %.3f s, paging and PDF %.3f s\n", round + 1, fetches.back(),
                        pagings.back(), renders.back());
        }
        // The row count comes from the last fetch, still held in ds, and the size from the PDF of
        // the last round.
        std::printf("rows: %d, pages: %d, PDF %.1f MB\n", ds.recordCount(), paginas,
                    double(QFileInfo(pdf).size()) / 1e6);
        bench::linha("fetch (platform/db into a dataset, connection included)", fetches);
        bench::linha("paging", pagings);
        bench::linha("paging and PDF", renders);
        std::printf("floor: the same rows fetched through platform/db into a dataset, connection included\n");
        // The render figure includes paging: medians of 0.50 s for paging and PDF and 0.20 s for
        // the fetch print 2.50.
        std::printf("ratio: %.2f\n", bench::mediana(renders) / bench::mediana(fetches));
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The exit code tells only that the bench ran to its end; a ratio above the target also
    // returns 0.
    return 0;
}
