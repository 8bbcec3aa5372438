#include "AmbienteTeste.h"
#include "report/Documento.h"
#include "TextoPdf.h"
#include "report/Formata.h"
#include "report/FormatoLayout.h"
#include "report/Relatorio.h"

#include "platform/dataset/DataSet.h"

#include "CaixasPdf.h"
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

QString dataDir() { return testsupport::pastaDados(); }

report::Layout vendas() { return report::FormatoLayout::leArquivo(dataDir() + QStringLiteral("/vendas.layout")); }

void preenche(platform::DataSet &ds, const QList<QVariantList> &linhas, int descricao = 60)
{
    ds.addField("REGIAO", FieldType::String, 30);
    ds.addField("CIDADE", FieldType::String, 60);
    ds.addField("CODIGO", FieldType::String, 10);
    ds.addField("DESCRICAO", FieldType::String, descricao);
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
    const struct
    {
        QVariant v;
        const char *esperado;
    } casos[] = {
        {dec("1455000.50"), "1.455.000,50"},
        {-0.5, "-0,50"},
        {QVariant(), "0,00"},
        {1234567.891, "1.234.567,89"},
        {dec("-1000000.005"), "-1.000.000,01"},
        {999, "999,00"},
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
    const struct
    {
        QByteArray bytes;
        const char *trecho;
    } casos[] = {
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
        {"MERAX-LAYOUT 1\nrelatorio nome=x papel=B5\n", "papel \"B5\" desconhecido"},
        {"MERAX-LAYOUT 1\nrelatorio nome=x papel=20x30\n", "pequeno demais"},
        {"MERAX-LAYOUT 1\nrelatorio nome=x\nbanda tipo=detalhe\nlinha nome=a estica\n",
         "só rótulos, campos e memos esticam"},
        {"MERAX-LAYOUT 1\nrelatorio nome=x\nbanda tipo=detalhe\nlinha nome=a acompanha=sobe\n",
         "desconhecido em acompanha"},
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
    const QList<double> esperados = {1455000.60, 1000000.25, 455000.25, 1455000.50, 0.10,  0.10,      1455000.60,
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
        for (auto c = QRegularExpression("<c r=\"[A-Z]+\\d+\"([^>]*)><v>([^<]*)</v></c>").globalMatch(corpo);
             c.hasNext();) {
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
    l.componente("dbCidade")->caixa.moveTop(0.5); // the description lower than its label
    l.componente("dbRegiao")->caixa.moveTop(0.3); // and than the region's total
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
    const struct
    {
        const char *caso;
        QByteArray bytes;
        QString motivo;
    } casos[] = {
        {"cut before the detail band", ate("banda tipo=detalhe"), "falta a banda \"detalhe\""},
        {"cut inside the detail band", ate("memo nome=\"mmDescricao\""),
         "falta o componente \"mmDescricao\" (memo \"DESCRICAO\")"},
        {"cut before the last group footer", ate("banda tipo=rodapeGrupo grupo=\"grpRegiao\""),
         "falta a banda \"rodapeGrupo\" do grupo \"grpRegiao\""},
        {"another report's layout",
         "MERAX-LAYOUT 1\nrelatorio nome=RelRec titulo=RECEITA\nbanda tipo=detalhe\n"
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

namespace {

// Three amount columns of 21.3 mm after a code and a wrapping name, the paper of the expense
// comparison report; every row its own group.
const char *kLargas
    = "MERAX-LAYOUT 1\n"
      "relatorio nome=RelLargas titulo=LARGAS orientacao=paisagem papel=284x216 margem=6.35\n"
      "grupo nome=g quebra=CODIGO\n"
      "banda tipo=cabecalhoGrupo grupo=g altura=4.5\n"
      "rotulo nome=fundo x=0 y=0.2 largura=271.3 altura=4 fundo=#ABC0D6 acompanha=estica\n"
      "campo nome=cod dados=CODIGO x=0 y=0.2 largura=20 altura=4 fonte=6.5 negrito\n"
      "memo nome=nome dados=DESCRICAO x=20 y=1 largura=43 altura=3.3 fonte=6\n"
      "calculo nome=s1 dados=VALOR funcao=soma reinicia=g formato=valor x=63 y=0.2 largura=21.3 altura=4 fonte=6.5 "
      "alinha=direita\n"
      "calculo nome=s2 dados=VALOR funcao=soma reinicia=g formato=valor x=84.3 y=0.2 largura=21.3 altura=4 fonte=6.5 "
      "alinha=direita negrito\n"
      "campo nome=v3 dados=VALOR formato=valor x=105.6 y=0.2 largura=21.3 altura=4 fonte=6.5 alinha=direita\n"
      "campo nome=cidade dados=CIDADE x=130 y=0.2 largura=30 altura=4 fonte=6.5 estica\n"
      "linha nome=lin x=0 y=4.3 largura=271.3 altura=0 acompanha=desloca\n"
      "banda tipo=detalhe altura=0 visivel=nao\n"
      "banda tipo=resumo altura=6\n"
      "calculo nome=total dados=VALOR funcao=soma formato=valor x=63 y=1 largura=21.3 altura=4.5 fonte=6.5 negrito "
      "alinha=direita\n";

const double kMargem = 6.35;

QString nomeLongo(int n)
{
    // 250 characters of words, as the names of sources and sub-functions run.
    QString s;
    for (int i = 0; s.size() < 250; ++i)
        s += QStringLiteral("FONTE%1 DE RECURSOS VINCULADOS ").arg(n * 100 + i);
    return s.left(250).trimmed();
}

struct Largas
{
    QTemporaryDir dir;
    platform::DataSet ds;
    report::Relatorio r{report::FormatoLayout::le(kLargas)};
    explicit Largas(const QList<QVariantList> &linhas)
    {
        preenche(ds, linhas, 250);
        r.defineDados(&ds);
    }
    QString pdf() const { return dir.filePath("largas.pdf"); }
};

QString foto(const char *nome) { return QDir(testsupport::pastaCapturas()).filePath(QLatin1String(nome)); }

} // namespace

// The widest amounts NUMERIC(18,2) holds, positive and negative, and a 15-digit one, in
// plain and bold columns and in a field: each prints whole, inside its column, on the
// picture as in the text; a 250-character name wraps inside its column, its band (shade
// and rule included) grows with it, and the next row starts below.
TEST(Relatorio, FiguraNuncaCortadaENomeLongoEsticaABanda)
{
    Largas f({{"Norte", "Belém", "001", "Curta", dec("9999999999999999.99")},
              {"Norte", "Belém", "002", nomeLongo(1), dec("-9999999999999999.99")},
              {"Norte", "Belém", "003", "Outra", dec("1234567890123.45")},
              {"Norte", QStringLiteral("CIDADE DE NOME MUITO LONGO QUE NAO CABE"), "004", "Pequena", dec("0.10")}});
    ASSERT_TRUE(f.r.gravaPdf(f.pdf()));
    EXPECT_NEAR(caixas::tamanhoMm(f.pdf()).width(), 284, 0.4);
    EXPECT_NEAR(caixas::tamanhoMm(f.pdf()).height(), 216, 0.4);
    const double dpi = 200, escala = dpi / 72;
    const QImage img = caixas::pagina(f.pdf(), 1, int(dpi), foto("relatorio-figuras-largas.png"));
    const QList<caixas::Palavra> ps = caixas::palavras(f.pdf());

    QStringList figuras;
    const double colunas[] = {63, 84.3, 105.6, 126.9};
    for (const caixas::Palavra &p : ps) {
        if (!caixas::ehValor(p.texto))
            continue;
        figuras << p.texto;
        int k = -1;
        for (int i = 0; i < 3; ++i)
            if (p.caixa.right() - 1 > caixas::pontos(kMargem + colunas[i])
                && p.caixa.right() - 1 < caixas::pontos(kMargem + colunas[i + 1]))
                k = i;
        ASSERT_GE(k, 0) << p.texto.toStdString() << " outside every amount column";
        caixas::confereFigura(img, escala, p, caixas::pontos(kMargem + colunas[k]),
                              caixas::pontos(kMargem + colunas[k + 1]), "coluna " + std::to_string(k + 1));
    }
    // Each row's three amounts and the total, read whole.
    const QStringList esperadas = {"9.999.999.999.999.999,99", "-9.999.999.999.999.999,99", "1.234.567.890.123,45",
                                   "0,10", "1.234.567.890.123,55"};
    for (const QString &e : esperadas)
        EXPECT_GE(figuras.count(e), e == esperadas.last() ? 1 : 3)
            << e.toStdString() << " in " << figuras.join(' ').toStdString();

    // The long name: over several lines, all inside its column, above the next row's code.
    const QString nome = nomeLongo(1);
    double fimDoNome = 0, esquerda = 1e9, direita = 0;
    QList<double> linhas;
    for (const caixas::Palavra &p : ps)
        if (p.texto.startsWith("FONTE1")
            || (nome.contains(p.texto) && p.caixa.top() > 0 && p.texto.size() > 3
                && p.caixa.left() > caixas::pontos(kMargem + 19.9)
                && p.caixa.right() < caixas::pontos(kMargem + 63.1))) {
            fimDoNome = std::max(fimDoNome, p.caixa.bottom());
            esquerda = std::min(esquerda, p.caixa.left());
            direita = std::max(direita, p.caixa.right());
            if (!linhas.contains(p.caixa.top()))
                linhas << p.caixa.top();
        }
    EXPECT_GE(linhas.size(), 4) << "the name did not wrap";
    EXPECT_GE(esquerda, caixas::pontos(kMargem + 20) - 0.3);
    EXPECT_LE(direita, caixas::pontos(kMargem + 63) + 0.3);
    const auto acha = [&](const char *t) {
        for (const caixas::Palavra &p : ps)
            if (p.texto == QLatin1String(t))
                return p.caixa;
        ADD_FAILURE() << t << " not printed";
        return QRectF();
    };
    const QRectF cod2 = acha("002"), cod3 = acha("003");
    EXPECT_GT(cod3.top(), fimDoNome) << "the next row starts over the name";
    // The row's rule moved under the name: a dark line across the page between the name's
    // last line and the next row; the shade reaches down to it.
    bool regra = false;
    for (int y = int(fimDoNome * escala); y < int(cod3.top() * escala) && !regra; ++y) {
        int escuros = 0;
        for (int x = int(caixas::pontos(kMargem + 1) * escala); x < int(caixas::pontos(kMargem + 270) * escala); ++x)
            escuros += qGray(img.pixel(x, y)) < 110;
        regra = escuros > int(caixas::pontos(260) * escala);
    }
    EXPECT_TRUE(regra) << "no rule between the long name and the next row";
    const QColor sombra = img.pixelColor(int(caixas::pontos(kMargem + 150) * escala), int((fimDoNome - 1) * escala));
    EXPECT_EQ(sombra.name(), QColor("#ABC0D6").name()) << "the shade does not reach the name's last line";
    EXPECT_LT(cod2.top(), linhas.first() + 3);
    // A stretching field of one line too many: its second line under the first, in its column.
    const QRectF cidade = acha("CIDADE"), longo = acha("CABE");
    EXPECT_GT(longo.top(), cidade.bottom() - 0.5);
    EXPECT_LE(longo.right(), caixas::pontos(kMargem + 160) + 0.3);
}

// Rows taller than their layout: page breaks leave no row cut at the page's foot and no
// word drawn over another anywhere.
TEST(Relatorio, BandasAltasQuebramPaginaSemSobreporNada)
{
    QList<QVariantList> linhas;
    for (int i = 0; i < 60; ++i)
        linhas.append({"Norte", "Belém", QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), nomeLongo(i),
                       dec("98765432109.87")});
    Largas f(linhas);
    ASSERT_TRUE(f.r.gravaPdf(f.pdf()));
    const QList<caixas::Palavra> ps = caixas::palavras(f.pdf());
    int paginas = 0;
    for (const caixas::Palavra &p : ps) {
        paginas = std::max(paginas, p.pagina);
        EXPECT_LE(p.caixa.bottom(), caixas::pontos(216 - kMargem) + 0.5)
            << p.texto.toStdString() << " below the page's area";
    }
    EXPECT_GE(paginas, 3);
    for (qsizetype i = 0; i < ps.size(); ++i)
        for (qsizetype j = i + 1; j < ps.size(); ++j) {
            if (ps[i].pagina != ps[j].pagina)
                continue;
            const QRectF inter = ps[i].caixa.intersected(ps[j].caixa);
            EXPECT_FALSE(inter.width() > 0.5 && inter.height() > 0.5)
                << ps[i].texto.toStdString() << " over " << ps[j].texto.toStdString() << " on page " << ps[i].pagina;
        }
    // Every row printed once: its code and its amount.
    for (int i = 0; i < 60; ++i) {
        const QString cod = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(std::count_if(ps.begin(), ps.end(), [&](const caixas::Palavra &p) { return p.texto == cod; }), 1)
            << cod.toStdString();
    }
    caixas::pagina(f.pdf(), 2, 100, foto("relatorio-bandas-altas-p2.png"));
}

// The paper a layout names is the PDF's page, in its orientation.
TEST(Relatorio, PapelDoLayout)
{
    const struct
    {
        const char *relatorio;
        QSizeF mm;
        const char *nome;
    } casos[] = {
        {"relatorio nome=x orientacao=paisagem papel=284x216 margem=6.35", {284, 216}, ""},
        {"relatorio nome=x orientacao=retrato papel=284x216", {216, 284}, ""},
        {"relatorio nome=x orientacao=paisagem papel=carta", {279.4, 215.9}, "(letter)"},
        {"relatorio nome=x orientacao=retrato papel=carta", {215.9, 279.4}, "(letter)"},
        {"relatorio nome=x orientacao=paisagem", {297, 210}, "(A4)"},
        {"relatorio nome=x orientacao=retrato", {210, 297}, "(A4)"},
    };
    for (const auto &c : casos) {
        const QByteArray texto = QByteArray("MERAX-LAYOUT 1\n") + c.relatorio
                                 + "\nbanda tipo=detalhe altura=5\ncampo nome=v dados=VALOR formato=valor x=0 y=0 "
                                   "largura=30 altura=5\n";
        const report::Layout l = report::FormatoLayout::le(texto);
        // Written back as it was read.
        EXPECT_EQ(report::FormatoLayout::escreve(report::FormatoLayout::le(report::FormatoLayout::escreve(l))),
                  report::FormatoLayout::escreve(l));
        Largas f({{"Norte", "Belém", "001", "x", dec("1.00")}});
        f.r.layout = l;
        ASSERT_TRUE(f.r.gravaPdf(f.pdf()));
        const QSizeF mm = caixas::tamanhoMm(f.pdf());
        EXPECT_NEAR(mm.width(), c.mm.width(), 0.4) << c.relatorio;
        EXPECT_NEAR(mm.height(), c.mm.height(), 0.4) << c.relatorio;
        EXPECT_TRUE(caixas::tamanho(f.pdf()).endsWith(QLatin1String(c.nome))) << c.relatorio;
    }
}
