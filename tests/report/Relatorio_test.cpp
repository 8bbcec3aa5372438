#include "report/Documento.h"
#include "TextoPdf.h"
#include "report/Formata.h"
#include "report/FormatoLayout.h"
#include "report/Relatorio.h"

#include "platform/dataset/DataSet.h"

#include "DiscoCheio.h"
#include "QtPrint.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::Decimal;
using platform::FieldType;

QString dataDir() { return QStringLiteral(MERAX_TEST_DATA_DIR); }

report::Layout vendas() { return report::FormatoLayout::leArquivo(dataDir() + QStringLiteral("/vendas.layout")); }

void preenche(platform::DataSet &ds, const QList<QVariantList> &linhas)
{
    ds.addField("REGIAO", FieldType::String, 30);
    ds.addField("CIDADE", FieldType::String, 30);
    ds.addField("CODIGO", FieldType::String, 10);
    ds.addField("DESCRICAO", FieldType::String, 60);
    ds.addField("VALOR", FieldType::Decimal).scale = 2;
    ds.createDataSet();
    for (const QVariantList &l : linhas)
        ds.appendRecord(l);
}

QVariant dec(const char *s) { return QVariant::fromValue(Decimal::fromString(QString::fromLatin1(s))); }

QString roda(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << programa.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << programa.toStdString() << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString texto(const QString &pdf) { return textoDoPdf(pdf); }

struct Fixture
{
    QTemporaryDir dir;
    platform::DataSet ds;
    report::Relatorio r{vendas()};
    Fixture()
    {
        preenche(ds, {{"Norte", "Belém", "001", "Açaí", dec("1000000.25")},
                      {"Norte", "Belém", "002", "Castanha", dec("455000.25")},
                      {"Norte", "Manaus", "003", "Borracha", dec("0.10")},
                      {"Sul", "Curitiba", "004", "Erva-mate", dec("-10.00")},
                      {"Sul", "Curitiba", "005", "Pinhão", dec("0.20")}});
        r.defineDados(&ds);
        r.autor = "Velanori Sociedade Civil Ltda. - Software";
        r.tituloDocumento = "Impressão";
    }
    QString pdf() const { return dir.filePath("r.pdf"); }
};

} // namespace

TEST(Relatorio, PdfComCabecalhoGruposTotaisEResumoExatos)
{
    Fixture f;
    ASSERT_TRUE(f.r.gravaPdf(f.pdf()));
    const QString t = texto(f.pdf());
    EXPECT_TRUE(t.contains("VENDAS POR REGIÃO")) << t.toStdString();
    EXPECT_TRUE(t.contains("Código Descrição Valor")) << t.toStdString();
    // Region headers carry the region's total ahead of its rows.
    EXPECT_TRUE(t.contains("Norte 1.455.000,60")) << t.toStdString();
    EXPECT_TRUE(t.contains("Sul -9,80")) << t.toStdString();
    EXPECT_TRUE(t.contains("Cidade: Belém")) << t.toStdString();
    EXPECT_TRUE(t.contains("Cidade: Manaus")) << t.toStdString();
    EXPECT_TRUE(t.contains("001 Açaí 1.000.000,25")) << t.toStdString();
    EXPECT_TRUE(t.contains("Total da cidade 1.455.000,50")) << t.toStdString();
    EXPECT_TRUE(t.contains("Total da cidade 0,10")) << t.toStdString();
    EXPECT_TRUE(t.contains("3 Total da região 1.455.000,60")) << t.toStdString();
    EXPECT_TRUE(t.contains("2 Total da região -9,80")) << t.toStdString();
    EXPECT_TRUE(t.contains("Total geral 1.454.990,80")) << t.toStdString();
    EXPECT_TRUE(t.contains("ZOLV - Velanori")) << t.toStdString();
    EXPECT_TRUE(t.contains("Página 1 de 1")) << t.toStdString();
    // Groups print in order: Belém's total before Manaus' header.
    EXPECT_LT(t.indexOf("Total da cidade 1.455.000,50"), t.indexOf("Cidade: Manaus")) << t.toStdString();

    const QString info = roda("pdfinfo", {f.pdf()});
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Impressão"))) << info.toStdString();
    EXPECT_TRUE(info.contains("Velanori Sociedade Civil Ltda. - Software")) << info.toStdString();
    QFile arq(f.pdf());
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arq.readAll().contains("pdfaid:part")) << "PDF/A identification missing";
}

TEST(Relatorio, MuitasLinhasQuebramPaginaERepetemCabecalho)
{
    QTemporaryDir dir;
    platform::DataSet ds;
    QList<QVariantList> linhas;
    for (int i = 0; i < 130; ++i)
        linhas.append({"Norte", "Belém", QString::number(i), "Item", dec("1.00")});
    preenche(ds, linhas);
    report::Relatorio r(vendas());
    r.defineDados(&ds);
    ASSERT_TRUE(r.gravaPdf(dir.filePath("p.pdf")));
    const QString t = texto(dir.filePath("p.pdf"));
    EXPECT_EQ(t.count("Código Descrição Valor"), 3) << t.toStdString();
    EXPECT_EQ(t.count("VENDAS POR REGIÃO"), 1) << t.toStdString(); // the title band prints on the first page only
    EXPECT_TRUE(t.contains("Página 3 de 3")) << t.toStdString();
    EXPECT_TRUE(t.contains("Total geral 130,00")) << t.toStdString();
}

TEST(Relatorio, SemDadosUmaPaginaEmBranco)
{
    QTemporaryDir dir;
    platform::DataSet vazio;
    preenche(vazio, {});
    for (platform::DataSet *dados : {&vazio, static_cast<platform::DataSet *>(nullptr)}) {
        report::Relatorio r(vendas());
        r.defineDados(dados);
        const report::Documento d = r.pagina();
        EXPECT_TRUE(d.semDados);
        ASSERT_TRUE(r.gravaPdf(dir.filePath("b.pdf")));
        EXPECT_TRUE(roda("pdfinfo", {dir.filePath("b.pdf")}).contains(QRegularExpression("Pages:\\s+1\\n")));
        EXPECT_TRUE(texto(dir.filePath("b.pdf")).trimmed().isEmpty());
    }
}

TEST(Relatorio, ComponentesPorNomeEGrupoDefinidoEmExecucao)
{
    Fixture f;
    ASSERT_TRUE(f.r.layout.defineTexto("LBLTITULO", "OUTRO TÍTULO"));
    EXPECT_FALSE(f.r.layout.defineTexto("naoExiste", "x"));
    // The city group now breaks on the code: one "Cidade:" line per row.
    f.r.layout.grupo("grpCidade")->quebra = "CODIGO";
    f.r.layout.componente("lblTotalCidade")->texto = "Subtotal";
    ASSERT_TRUE(f.r.gravaPdf(f.pdf()));
    const QString t = texto(f.pdf());
    EXPECT_TRUE(t.contains("OUTRO TÍTULO")) << t.toStdString();
    EXPECT_EQ(t.count("Cidade:"), 5) << t.toStdString();
    EXPECT_TRUE(t.contains("Subtotal 1.000.000,25")) << t.toStdString();
    EXPECT_TRUE(t.contains("Subtotal 455.000,25")) << t.toStdString();
    // A group added at run time, with its own footer total.
    f.r.layout.removeGrupo("grpCidade");
    f.r.layout.adicionaGrupo("grpDesc", "DESCRICAO");
    EXPECT_EQ(f.r.layout.componente("lblCidade"), nullptr);
    ASSERT_TRUE(f.r.gravaPdf(f.pdf()));
    EXPECT_FALSE(texto(f.pdf()).contains("Cidade:"));
}

TEST(Relatorio, FormatoBrasileiro)
{
    const struct { QVariant v; const char *esperado; } casos[] = {
        {dec("1455000.50"), "1.455.000,50"}, {-0.5, "-0,50"}, {QVariant(), "0,00"},
        {1234567.891, "1.234.567,89"},      {dec("-1000000.005"), "-1.000.000,01"}, {999, "999,00"},
        {QString("12.5"), "12,50"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(report::formataValor(report::paraDecimal(c.v)), QString::fromLatin1(c.esperado)) << c.esperado;
}

TEST(FormatoLayout, EscritoERelidoIgual)
{
    const report::Layout l = vendas();
    const QByteArray texto = report::FormatoLayout::escreve(l);
    const report::Layout relido = report::FormatoLayout::le(texto);
    EXPECT_EQ(report::FormatoLayout::escreve(relido), texto);
    EXPECT_EQ(relido.zoom, 90);
    EXPECT_EQ(relido.grupos.size(), 2);
    ASSERT_NE(relido.componente("somaCidade"), nullptr);
    EXPECT_EQ(relido.componente("somaCidade")->reinicia, "grpCidade");
    EXPECT_TRUE(texto.startsWith("MERAX-LAYOUT 1\n"));
}

TEST(FormatoLayout, RecusaValorQueNaoEDoFormatoSemCarregarMetade)
{
    const QByteArray bom = report::FormatoLayout::escreve(vendas());
    const struct { QByteArray bytes; const char *trecho; } casos[] = {
        {QByteArray("TPF0\x0bTppReport\x00", 15), "não está no formato de relatórios do MERAX"},
        {QByteArray(), "não está no formato de relatórios do MERAX"},
        {"MERAX-LAYOUT 2\nrelatorio nome=x\n", "versão \"2\""},
        {"MERAX-LAYOUT 1\n", "falta a linha \"relatorio\""},
        {"MERAX-LAYOUT 1\nrelatorio nome=x\nrotulo nome=a\n", "linha 3"},
        {"MERAX-LAYOUT 1\nrelatorio nome=x\nbanda tipo=detalhe\nrotulo nome=a cor=azul\n", "\"cor\" não se aplica"},
        {"MERAX-LAYOUT 1\nrelatorio nome=x\nbanda tipo=cabecalhoGrupo grupo=g\n", "não foi declarado"},
        {"MERAX-LAYOUT 1\nrelatorio nome=x\nbanda tipo=detalhe altura=abc\n", "não é uma medida válida"},
        {"MERAX-LAYOUT 1\nrelatorio nome=x\nbanda tipo=detalhe\nrotulo nome=\"a\n", "aspas sem fechamento"},
        {bom + "banda tipo=detalhe\n", "banda repetida"},
    };
    for (const auto &c : casos) {
        report::Relatorio r(vendas());
        try {
            r.carregaLayout(c.bytes);
            ADD_FAILURE() << "accepted: " << c.bytes.toStdString();
        } catch (const report::ErroLayout &e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.trecho))) << e.mensagem().toStdString();
        }
        // The layout it had stays whole.
        EXPECT_EQ(report::FormatoLayout::escreve(r.layout), bom);
    }
}

TEST(Planilha, ExportadaERelidaComNumeros)
{
    Fixture f;
    const QString xlsx = f.dir.filePath("r.xlsx");
    f.r.aplicacao = "ZOLV 8.0";
    f.r.exportaPlanilha(xlsx);
    const QString folha = roda("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    const QString textos = roda("unzip", {"-p", xlsx, "xl/sharedStrings.xml"});
    const QString core = roda("unzip", {"-p", xlsx, "docProps/core.xml"});
    const QString app = roda("unzip", {"-p", xlsx, "docProps/app.xml"});
    EXPECT_TRUE(textos.contains("VENDAS POR REGIÃO")) << textos.toStdString();
    EXPECT_TRUE(textos.contains("<t>Total da cidade</t>")) << textos.toStdString();
    EXPECT_TRUE(textos.contains("<t>Açaí</t>")) << textos.toStdString();
    EXPECT_TRUE(textos.contains("<t>Belém</t>")) << textos.toStdString();
    // Amounts are numbers, not texts: the values column (G) read back, in order.
    QList<double> valores;
    const QRegularExpression numero(R"(<c r="G\d+" s="\d+"><v>([-0-9.e+]+)</v></c>)");
    for (auto m = numero.globalMatch(folha); m.hasNext();)
        valores << m.next().captured(1).toDouble();
    const QList<double> esperados = {1455000.60, 1000000.25, 455000.25, 1455000.50, 0.10,  0.10, 1455000.60,
                                     -9.80,      -10.00,     0.20,      -9.80,      -9.80, 1454990.80};
    EXPECT_EQ(valores, esperados) << folha.toStdString();
    EXPECT_TRUE(folha.contains(R"(<c r="E11" s="4"><v>3</v></c>)")) << folha.toStdString(); // the count
    EXPECT_FALSE(textos.contains("1.455.000,50")) << textos.toStdString();
    EXPECT_TRUE(core.contains("Velanori Sociedade Civil Ltda. - Software")) << core.toStdString();
    // The application the workbook names is ours; the archive stays whole (unzip tests it).
    EXPECT_TRUE(app.contains("<Application>ZOLV 8.0</Application>")) << app.toStdString();
    EXPECT_FALSE(app.contains("Microsoft Excel")) << app.toStdString();
    EXPECT_TRUE(roda("unzip", {"-t", xlsx}).contains("No errors detected"));
    // The page footer's text is there, its line is not (no drawing part).
    EXPECT_TRUE(textos.contains("ZOLV - Velanori"));
    EXPECT_FALSE(roda("unzip", {"-l", xlsx}).contains("drawing"));
}

namespace {

// The rows of the first sheet, each as its cells' texts (shared strings resolved, numbers
// as written), in the order of the sheet.
QList<QStringList> linhasDaPlanilha(const QString &xlsx)
{
    const QString folha = roda("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    const QString compartilhados = roda("unzip", {"-p", xlsx, "xl/sharedStrings.xml"});
    QStringList textos;
    for (auto m = QRegularExpression("<si><t[^>]*>([^<]*)</t></si>").globalMatch(compartilhados); m.hasNext();)
        textos << m.next().captured(1);
    QList<QStringList> linhas;
    for (auto l = QRegularExpression("<row [^>]*>(.*?)</row>").globalMatch(folha); l.hasNext();) {
        QStringList celulas;
        const QString corpo = l.next().captured(1);
        for (auto c = QRegularExpression("<c r=\"[A-Z]+\\d+\"([^>]*)><v>([^<]*)</v></c>").globalMatch(corpo); c.hasNext();) {
            const auto m = c.next();
            celulas << (m.captured(1).contains("t=\"s\"") ? textos.value(m.captured(2).toInt()) : m.captured(2));
        }
        linhas << celulas;
    }
    return linhas;
}

} // namespace

// Each band's description sits on the row of its figures even when it stands a little
// lower in the band; components one above another still make rows of their own.
TEST(Planilha, DescricaoNaLinhaDosValores)
{
    Fixture f;
    report::Layout &l = f.r.layout;
    l.componente("dbCidade")->caixa.moveTop(0.5);   // the description lower than its label
    l.componente("dbRegiao")->caixa.moveTop(0.3);   // and than the region's total
    const QString xlsx = f.dir.filePath("linhas.xlsx");
    f.r.exportaPlanilha(xlsx);
    const QList<QStringList> linhas = linhasDaPlanilha(xlsx);
    const auto linhaCom = [&](const QString &texto) {
        for (const QStringList &l : linhas)
            if (l.contains(texto))
                return l;
        return QStringList();
    };
    EXPECT_EQ(linhaCom("Belém"), (QStringList{"Cidade:", "Belém"}));
    EXPECT_EQ(linhaCom("Norte"), (QStringList{"Norte", "1455000.6"}));
    // The column heads and the line under them: one row; the title a row of its own.
    EXPECT_EQ(linhaCom("Código"), (QStringList{"Código", "Descrição", "Valor"}));
    EXPECT_EQ(linhaCom("VENDAS POR REGIÃO"), QStringList{"VENDAS POR REGIÃO"});
}

// A layout that reads as one of ours yet does not fit the report: cut at a line boundary
// (no detail band, or its fields gone), or another report's layout stored as this one's.
// Each is refused naming what is missing, and the report keeps the layout it had.
TEST(FormatoLayout, VarianteQueNaoServeAoRelatorioRecusadaSemCarregar)
{
    const QByteArray bom = report::FormatoLayout::escreve(vendas());
    const QList<QByteArray> linhas = bom.split('\n');
    const auto ate = [&](const char *inicio) {
        QByteArray r;
        for (const QByteArray &l : linhas) {
            if (l.startsWith(inicio))
                break;
            r += l + '\n';
        }
        return r;
    };
    // A whole layout with one field more, of a column this report has no data for.
    const QByteArray outro = bom + "campo nome=dbReceita dados=VALOR_ARRECADADO\n";
    const struct {
        const char *caso;
        QByteArray bytes;
        QString motivo;
    } casos[] = {
        {"cut before the detail band", ate("banda tipo=detalhe"), "falta a banda \"detalhe\""},
        {"cut inside the detail band", ate("memo nome=\"mmDescricao\""), "falta o componente \"mmDescricao\" (memo \"DESCRICAO\")"},
        {"cut before the last group footer", ate("banda tipo=rodapeGrupo grupo=\"grpRegiao\""),
         "falta a banda \"rodapeGrupo\" do grupo \"grpRegiao\""},
        {"another report's layout", "MERAX-LAYOUT 1\nrelatorio nome=RelRec titulo=RECEITA\nbanda tipo=detalhe\n"
                                    "campo nome=dbCodigo dados=CODIGO\n",
         "falta a banda \"titulo\""},
        {"a field this report does not have", outro,
         "o componente \"dbReceita\" lê o campo \"VALOR_ARRECADADO\", que este relatório não tem"},
    };
    for (const auto &c : casos) {
        Fixture f;
        const QByteArray antes = report::FormatoLayout::escreve(f.r.layout);
        try {
            f.r.carregaVariante(c.bytes);
            ADD_FAILURE() << "accepted: " << c.caso;
        } catch (const report::ErroLayout &e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("O layout não é deste relatório ou está incompleto: %1. Nada foi "
                                                   "carregado.")
                                        .arg(c.motivo))
                << c.caso;
        }
        EXPECT_EQ(report::FormatoLayout::escreve(f.r.layout), antes) << c.caso;
    }

    // A variant as the designer makes it (moved, hidden, relabelled) loads, keeping the report's name.
    Fixture f;
    report::Layout variante = vendas();
    variante.nome = "OutroNome";
    variante.componente("dbValor")->caixa.moveLeft(120);
    variante.componente("lblTitulo")->texto = "VENDAS";
    variante.banda(report::TipoBanda::Titulo)->visivel = false;
    variante.bandas.last().componentes.removeLast(); // the page number gone: it reads no data
    f.r.carregaVariante(report::FormatoLayout::escreve(variante));
    EXPECT_EQ(f.r.layout.nome, "RelVendas");
    EXPECT_EQ(f.r.layout.componente("dbValor")->caixa.left(), 120);
}

// A full disk under a PDF printed over an old one: the painter reports success, yet the
// file would be cut short; the old file stays whole and the error names the cause.
TEST(Relatorio, PdfEmDiscoCheioMantemOAnteriorENomeiaACausa)
{
    DiscoCheio disco;
    EXIGE_DISCO_CHEIO(disco);
    Fixture f;
    const QString pdf = disco.caminho("relatorio.pdf");
    ASSERT_TRUE(f.r.gravaPdf(pdf));
    const QByteArray antigo = [&] {
        QFile a(pdf);
        return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
    }();
    ASSERT_GT(antigo.size(), 1000);
    disco.enche();
    QString erro;
    EXPECT_FALSE(f.r.gravaPdf(pdf, &erro));
    EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo \"%1\": No space left on device").arg(pdf));
    QFile a(pdf);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), antigo);
    EXPECT_EQ(disco.conteudo(), QStringList{"relatorio.pdf"});
    // Still the readable report it was.
    EXPECT_TRUE(texto(pdf).contains("VENDAS POR REGIÃO"));
}

TEST(Planilha, DiscoCheioMantemAPlanilhaAnteriorENomeiaACausa)
{
    DiscoCheio disco;
    EXIGE_DISCO_CHEIO(disco);
    Fixture f;
    const QString xlsx = disco.caminho("r.xlsx");
    f.r.exportaPlanilha(xlsx);
    QFile a(xlsx);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QByteArray antigo = a.readAll();
    a.close();
    disco.enche();
    try {
        f.r.exportaPlanilha(xlsx);
        ADD_FAILURE() << "the export reported success on a full disk";
    } catch (const report::ErroLayout &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Não foi possível gravar a planilha \"%1\": ").arg(xlsx)))
            << e.mensagem().toStdString();
        EXPECT_TRUE(e.mensagem().endsWith(QStringLiteral("No space left on device"))) << e.mensagem().toStdString();
    }
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), antigo);
    EXPECT_EQ(disco.conteudo(), QStringList{"r.xlsx"});
}
