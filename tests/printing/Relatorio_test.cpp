#include "AmbienteTeste.h"
#include "printing/Documento.h"
#include "TextoPdf.h"
#include "printing/Formata.h"
#include "printing/FormatoLayout.h"
#include "printing/Metrica.h"
#include "printing/Relatorio.h"

#include "platform/dataset/DataSet.h"

#include "BandasImpressas.h"
#include "CaixasPdf.h"
#include "DiscoCheio.h"
#include "LarguraPlanilha.h"
#include "QtPrint.h"
#include "SemTravar.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using platform::Decimal;
using platform::FieldType;

QString dataDir() { return testsupport::pastaDados(); }

printing::Layout vendas() { return printing::FormatoLayout::leArquivo(dataDir() + QStringLiteral("/vendas.layout")); }

void preenche(platform::DataSet &ds, const QList<QVariantList> &linhas, int descricao = 60)
{
    ds.addField(u"REGIAO"_s, FieldType::String, 30);
    ds.addField(u"CIDADE"_s, FieldType::String, 60);
    ds.addField(u"CODIGO"_s, FieldType::String, 25);
    ds.addField(u"DESCRICAO"_s, FieldType::String, descricao);
    ds.addField(u"VALOR"_s, FieldType::Decimal).scale = 2;
    ds.createDataSet();
    for (const QVariantList &l : linhas)
        ds.appendRecord(l);
}

QVariant dec(const char *s) { return QVariant::fromValue(Decimal::fromString(QString::fromLatin1(s))); }

// `n` rows of one region and city, each of value 1.00: enough of them to fill several pages.
QList<QVariantList> linhasNumeradas(int n)
{
    QList<QVariantList> linhas;
    for (int i = 0; i < n; ++i)
        linhas.append({u"Norte"_s, u"Belém"_s, QString::number(i), u"Item"_s, dec("1.00")});
    return linhas;
}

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
    printing::Relatorio r{vendas()};
    Fixture()
    {
        preenche(ds, {{u"Norte"_s, u"Belém"_s, u"001"_s, u"Açaí"_s, dec("1000000.25")},
                      {u"Norte"_s, u"Belém"_s, u"002"_s, u"Castanha"_s, dec("455000.25")},
                      {u"Norte"_s, u"Manaus"_s, u"003"_s, u"Borracha"_s, dec("0.10")},
                      {u"Sul"_s, u"Curitiba"_s, u"004"_s, u"Erva-mate"_s, dec("-10.00")},
                      {u"Sul"_s, u"Curitiba"_s, u"005"_s, u"Pinhão"_s, dec("0.20")}});
        r.defineDados(&ds);
        r.autor = u"Velanori Sociedade Civil Ltda. - Software"_s;
        r.tituloDocumento = u"Impressão"_s;
    }
    QString pdf() const { return dir.filePath(u"r.pdf"_s); }
};

} // namespace

TEST(Relatorio, PdfComCabecalhoGruposTotaisEResumoExatos)
{
    Fixture f;
    ASSERT_TRUE(f.r.gravaPdf(f.pdf()));
    const QString t = texto(f.pdf());
    EXPECT_TRUE(t.contains(u"VENDAS POR REGIÃO"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Código Descrição Valor"_s)) << t.toStdString();
    // Region headers carry the region's total ahead of its rows.
    EXPECT_TRUE(t.contains(u"Norte 1.455.000,60"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Sul -9,80"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Cidade: Belém"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Cidade: Manaus"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"001 Açaí 1.000.000,25"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total da cidade 1.455.000,50"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total da cidade 0,10"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"3 Total da região 1.455.000,60"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"2 Total da região -9,80"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total geral 1.454.990,80"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"ZOLV - Velanori"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Página 1 de 1"_s)) << t.toStdString();
    // Groups print in order: Belém's total before Manaus' header.
    EXPECT_LT(t.indexOf(u"Total da cidade 1.455.000,50"_s), t.indexOf(u"Cidade: Manaus"_s)) << t.toStdString();

    const QString info = roda(u"pdfinfo"_s, {f.pdf()});
    EXPECT_TRUE(info.contains(QRegularExpression(u"Title:\\s+Impressão"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(u"Velanori Sociedade Civil Ltda. - Software"_s)) << info.toStdString();
    QFile arq(f.pdf());
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arq.readAll().contains("pdfaid:part")) << "PDF/A identification missing";
}

TEST(Relatorio, MuitasLinhasQuebramPaginaERepetemCabecalho)
{
    QTemporaryDir dir;
    platform::DataSet ds;
    preenche(ds, linhasNumeradas(130));
    printing::Relatorio r(vendas());
    r.defineDados(&ds);
    ASSERT_TRUE(r.gravaPdf(dir.filePath(u"p.pdf"_s)));
    const QString t = texto(dir.filePath(u"p.pdf"_s));
    EXPECT_EQ(t.count(u"Código Descrição Valor"_s), 3) << t.toStdString();
    EXPECT_EQ(t.count(u"VENDAS POR REGIÃO"_s), 1) << t.toStdString(); // the title band prints on the first page only
    EXPECT_TRUE(t.contains(u"Página 3 de 3"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total geral 130,00"_s)) << t.toStdString();
}

TEST(Relatorio, SemDadosUmaPaginaEmBranco)
{
    QTemporaryDir dir;
    platform::DataSet vazio;
    preenche(vazio, {});
    for (platform::DataSet *dados : {&vazio, static_cast<platform::DataSet *>(nullptr)}) {
        printing::Relatorio r(vendas());
        r.defineDados(dados);
        const printing::Documento d = r.pagina();
        EXPECT_TRUE(d.semDados);
        ASSERT_TRUE(r.gravaPdf(dir.filePath(u"b.pdf"_s)));
        EXPECT_TRUE(roda(u"pdfinfo"_s, {dir.filePath(u"b.pdf"_s)}).contains(QRegularExpression(u"Pages:\\s+1\\n"_s)));
        EXPECT_TRUE(texto(dir.filePath(u"b.pdf"_s)).trimmed().isEmpty());
    }
}

TEST(Relatorio, ComponentesPorNomeEGrupoDefinidoEmExecucao)
{
    Fixture f;
    ASSERT_TRUE(f.r.layout.defineTexto(u"LBLTITULO"_s, u"OUTRO TÍTULO"_s));
    EXPECT_FALSE(f.r.layout.defineTexto(u"naoExiste"_s, u"x"_s));
    // The city group now breaks on the code: one "Cidade:" line per row.
    f.r.layout.grupo(u"grpCidade"_s)->quebra = u"CODIGO"_s;
    f.r.layout.componente(u"lblTotalCidade"_s)->texto = u"Subtotal"_s;
    ASSERT_TRUE(f.r.gravaPdf(f.pdf()));
    const QString t = texto(f.pdf());
    EXPECT_TRUE(t.contains(u"OUTRO TÍTULO"_s)) << t.toStdString();
    EXPECT_EQ(t.count(u"Cidade:"_s), 5) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Subtotal 1.000.000,25"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Subtotal 455.000,25"_s)) << t.toStdString();
    // A group added at run time, with its own footer total.
    f.r.layout.removeGrupo(u"grpCidade"_s);
    f.r.layout.adicionaGrupo(u"grpDesc"_s, u"DESCRICAO"_s);
    EXPECT_EQ(f.r.layout.componente(u"lblCidade"_s), nullptr);
    ASSERT_TRUE(f.r.gravaPdf(f.pdf()));
    EXPECT_FALSE(texto(f.pdf()).contains(u"Cidade:"_s));
}

TEST(Relatorio, FormatoBrasileiro)
{
    const struct
    {
        QVariant v;
        const char *esperado;
    } casos[] = {
        {dec("1455000.50"), "1.455.000,50"},    {-0.5, "-0,50"}, {QVariant(), "0,00"}, {1234567.891, "1.234.567,89"},
        {dec("-1000000.005"), "-1.000.000,01"}, {999, "999,00"}, {u"12.5"_s, "12,50"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(printing::formataValor(printing::paraDecimal(c.v)), QString::fromLatin1(c.esperado)) << c.esperado;
}

TEST(FormatoLayout, EscritoERelidoIgual)
{
    const printing::Layout l = vendas();
    const QByteArray texto = printing::FormatoLayout::escreve(l);
    const printing::Layout relido = printing::FormatoLayout::le(texto);
    EXPECT_EQ(printing::FormatoLayout::escreve(relido), texto);
    EXPECT_EQ(relido.zoom, 90);
    EXPECT_EQ(relido.grupos.size(), 2);
    ASSERT_NE(relido.componente(u"somaCidade"_s), nullptr);
    EXPECT_EQ(relido.componente(u"somaCidade"_s)->reinicia, u"grpCidade"_s);
    EXPECT_TRUE(texto.startsWith("MERAX-LAYOUT 1\n"));
}

TEST(FormatoLayout, RecusaValorQueNaoEDoFormatoSemCarregarMetade)
{
    const QByteArray bom = printing::FormatoLayout::escreve(vendas());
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
        printing::Relatorio r(vendas());
        try {
            r.carregaLayout(c.bytes);
            ADD_FAILURE() << "accepted: " << c.bytes.toStdString();
        } catch (const printing::ErroLayout &e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.trecho))) << e.mensagem().toStdString();
        }
        // The layout it had stays whole.
        EXPECT_EQ(printing::FormatoLayout::escreve(r.layout), bom);
    }
}

// A layout that is a FIFO or a device is refused at once, naming it (a FIFO held the reading).
TEST(FormatoLayout, FifoOuDispositivoRecusadoSemEsperar)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("vendas.layout"));
    ASSERT_TRUE(criaFifo(fifo));
    for (const QString &caminho : {fifo, QStringLiteral("/dev/zero")}) {
        QString mensagem;
        semTravar(
            [&] {
                try {
                    printing::FormatoLayout::leArquivo(caminho);
                    mensagem = QStringLiteral("<lido>");
                } catch (const printing::ErroLayout &e) {
                    mensagem = e.mensagem();
                }
            },
            fifo);
        EXPECT_EQ(mensagem,
                  QStringLiteral("Não foi possível ler o layout \"%1\": não é um arquivo comum").arg(caminho));
    }
}

TEST(Planilha, ExportadaERelidaComNumeros)
{
    Fixture f;
    const QString xlsx = f.dir.filePath(u"r.xlsx"_s);
    f.r.aplicacao = u"ZOLV 8.0"_s;
    f.r.exportaPlanilha(xlsx);
    const QString folha = roda(u"unzip"_s, {u"-p"_s, xlsx, u"xl/worksheets/sheet1.xml"_s});
    const QString textos = roda(u"unzip"_s, {u"-p"_s, xlsx, u"xl/sharedStrings.xml"_s});
    const QString core = roda(u"unzip"_s, {u"-p"_s, xlsx, u"docProps/core.xml"_s});
    const QString app = roda(u"unzip"_s, {u"-p"_s, xlsx, u"docProps/app.xml"_s});
    EXPECT_TRUE(textos.contains(u"VENDAS POR REGIÃO"_s)) << textos.toStdString();
    EXPECT_TRUE(textos.contains(u"<t>Total da cidade</t>"_s)) << textos.toStdString();
    EXPECT_TRUE(textos.contains(u"<t>Açaí</t>"_s)) << textos.toStdString();
    EXPECT_TRUE(textos.contains(u"<t>Belém</t>"_s)) << textos.toStdString();
    // Amounts are numbers, not texts: the values column (G) read back, in order.
    QList<double> valores;
    const QRegularExpression numero(uR"(<c r="G\d+" s="\d+"><v>([-0-9.e+]+)</v></c>)"_s);
    for (auto m = numero.globalMatch(folha); m.hasNext();)
        valores << m.next().captured(1).toDouble();
    const QList<double> esperados = {1455000.60, 1000000.25, 455000.25, 1455000.50, 0.10,  0.10,      1455000.60,
                                     -9.80,      -10.00,     0.20,      -9.80,      -9.80, 1454990.80};
    EXPECT_EQ(valores, esperados) << folha.toStdString();
    EXPECT_TRUE(folha.contains(QRegularExpression(uR"(<c r="E11" s="\d+"><v>3</v></c>)"_s)))
        << folha.toStdString(); // the count
    EXPECT_FALSE(textos.contains(u"1.455.000,50"_s)) << textos.toStdString();
    EXPECT_TRUE(core.contains(u"Velanori Sociedade Civil Ltda. - Software"_s)) << core.toStdString();
    // The application the workbook names is ours; the archive stays whole (unzip tests it).
    EXPECT_TRUE(app.contains(u"<Application>ZOLV 8.0</Application>"_s)) << app.toStdString();
    EXPECT_FALSE(app.contains(u"Microsoft Excel"_s)) << app.toStdString();
    EXPECT_TRUE(roda(u"unzip"_s, {u"-t"_s, xlsx}).contains(u"No errors detected"_s));
    // The page footer's text is there, its line is not (no drawing part).
    EXPECT_TRUE(textos.contains(u"ZOLV - Velanori"_s));
    EXPECT_FALSE(roda(u"unzip"_s, {u"-l"_s, xlsx}).contains(u"drawing"_s));
}

namespace {

// The rows of the first sheet, each as its cells' texts (shared strings resolved, numbers
// as written), in the order of the sheet.
QList<QStringList> linhasDaPlanilha(const QString &xlsx)
{
    const QString folha = roda(u"unzip"_s, {u"-p"_s, xlsx, u"xl/worksheets/sheet1.xml"_s});
    const QString compartilhados = roda(u"unzip"_s, {u"-p"_s, xlsx, u"xl/sharedStrings.xml"_s});
    QStringList textos;
    for (auto m = QRegularExpression(u"<si><t[^>]*>([^<]*)</t></si>"_s).globalMatch(compartilhados); m.hasNext();)
        textos << m.next().captured(1);
    QList<QStringList> linhas;
    for (auto l = QRegularExpression(u"<row [^>]*>(.*?)</row>"_s).globalMatch(folha); l.hasNext();) {
        QStringList celulas;
        const QString corpo = l.next().captured(1);
        for (auto c = QRegularExpression(u"<c r=\"[A-Z]+\\d+\"([^>]*)><v>([^<]*)</v></c>"_s).globalMatch(corpo);
             c.hasNext();) {
            const auto m = c.next();
            celulas << (m.captured(1).contains(u"t=\"s\""_s) ? textos.value(m.captured(2).toInt()) : m.captured(2));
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
    printing::Layout &l = f.r.layout;
    l.componente(u"dbCidade"_s)->caixa.moveTop(0.5); // the description lower than its label
    l.componente(u"dbRegiao"_s)->caixa.moveTop(0.3); // and than the region's total
    const QString xlsx = f.dir.filePath(u"linhas.xlsx"_s);
    f.r.exportaPlanilha(xlsx);
    const QList<QStringList> linhas = linhasDaPlanilha(xlsx);
    const auto linhaCom = [&](const QString &texto) {
        for (const QStringList &linha : linhas)
            if (linha.contains(texto))
                return linha;
        return QStringList();
    };
    EXPECT_EQ(linhaCom(u"Belém"_s), (QStringList{u"Cidade:"_s, u"Belém"_s}));
    EXPECT_EQ(linhaCom(u"Norte"_s), (QStringList{u"Norte"_s, u"1455000.6"_s}));
    // The column heads and the line under them: one row; the title a row of its own.
    EXPECT_EQ(linhaCom(u"Código"_s), (QStringList{u"Código"_s, u"Descrição"_s, u"Valor"_s}));
    EXPECT_EQ(linhaCom(u"VENDAS POR REGIÃO"_s), QStringList{u"VENDAS POR REGIÃO"_s});
}

// A layout that reads as one of ours yet does not fit the report: cut at a line boundary
// (no detail band, or its fields gone), or another report's layout stored as this one's.
// Each is refused naming what is missing, and the report keeps the layout it had.
TEST(FormatoLayout, VarianteQueNaoServeAoRelatorioRecusadaSemCarregar)
{
    const QByteArray bom = printing::FormatoLayout::escreve(vendas());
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
        {"cut before the detail band", ate("banda tipo=detalhe"), u"falta a banda \"detalhe\""_s},
        {"cut inside the detail band", ate("memo nome=\"mmDescricao\""),
         u"falta o componente \"mmDescricao\" (memo \"DESCRICAO\")"_s},
        {"cut before the last group footer", ate("banda tipo=rodapeGrupo grupo=\"grpRegiao\""),
         u"falta a banda \"rodapeGrupo\" do grupo \"grpRegiao\""_s},
        {"another report's layout",
         "MERAX-LAYOUT 1\nrelatorio nome=RelRec titulo=RECEITA\nbanda tipo=detalhe\n"
         "campo nome=dbCodigo dados=CODIGO\n",
         u"falta a banda \"titulo\""_s},
        {"a field this report does not have", outro,
         u"o componente \"dbReceita\" lê o campo \"VALOR_ARRECADADO\", que este relatório não tem"_s},
    };
    for (const auto &c : casos) {
        Fixture f;
        const QByteArray antes = printing::FormatoLayout::escreve(f.r.layout);
        try {
            f.r.carregaVariante(c.bytes);
            ADD_FAILURE() << "accepted: " << c.caso;
        } catch (const printing::ErroLayout &e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("O layout não é deste relatório ou está incompleto: %1. Nada foi "
                                                   "carregado.")
                                        .arg(c.motivo))
                << c.caso;
        }
        EXPECT_EQ(printing::FormatoLayout::escreve(f.r.layout), antes) << c.caso;
    }

    // A variant as the designer makes it (moved, hidden, relabelled) loads, keeping the report's name.
    Fixture f;
    printing::Layout variante = vendas();
    variante.nome = u"OutroNome"_s;
    variante.componente(u"dbValor"_s)->caixa.moveLeft(120);
    variante.componente(u"lblTitulo"_s)->texto = u"VENDAS"_s;
    variante.banda(printing::TipoBanda::Titulo)->visivel = false;
    variante.bandas.last().componentes.removeLast(); // the page number gone: it reads no data
    f.r.carregaVariante(printing::FormatoLayout::escreve(variante));
    EXPECT_EQ(f.r.layout.nome, u"RelVendas"_s);
    EXPECT_EQ(f.r.layout.componente(u"dbValor"_s)->caixa.left(), 120);
}

// A full disk under a PDF printed over an old one: the painter reports success, yet the
// file would be cut short; the old file stays whole and the error names the cause and says
// the old file was kept, as the return file's does. With no old file, no such sentence.
TEST(Relatorio, PdfEmDiscoCheioMantemOAnteriorENomeiaACausa)
{
    for (const bool anterior : {true, false}) {
        SCOPED_TRACE(anterior ? "sobre um anterior" : "sem anterior");
        DiscoCheio disco;
        EXIGE_DISCO_CHEIO(disco);
        Fixture f;
        const QString pdf = disco.caminho(u"relatorio.pdf"_s);
        QByteArray antigo;
        if (anterior) {
            ASSERT_TRUE(f.r.gravaPdf(pdf));
            QFile a(pdf);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly));
            antigo = a.readAll();
            ASSERT_GT(antigo.size(), 1000);
        }
        disco.enche();
        QString erro;
        EXPECT_FALSE(f.r.gravaPdf(pdf, &erro));
        EXPECT_EQ(erro.toStdString(),
                  (anterior ? u"Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco (No space left "
                              u"on device). O arquivo anterior foi mantido."_s
                            : u"Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco (No space left "
                              u"on device)."_s)
                      .arg(pdf)
                      .toStdString());
        if (!anterior) {
            EXPECT_EQ(disco.conteudo(), QStringList());
            continue;
        }
        QFile a(pdf);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), antigo);
        EXPECT_EQ(disco.conteudo(), QStringList{u"relatorio.pdf"_s});
        // Still the readable report it was.
        EXPECT_TRUE(texto(pdf).contains(u"VENDAS POR REGIÃO"_s));
    }
}

TEST(Planilha, DiscoCheioMantemAPlanilhaAnteriorENomeiaACausa)
{
    for (const bool anterior : {true, false}) {
        SCOPED_TRACE(anterior ? "sobre uma anterior" : "sem anterior");
        DiscoCheio disco;
        EXIGE_DISCO_CHEIO(disco);
        Fixture f;
        const QString xlsx = disco.caminho(u"r.xlsx"_s);
        QByteArray antigo;
        if (anterior) {
            f.r.exportaPlanilha(xlsx);
            QFile a(xlsx);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly));
            antigo = a.readAll();
        }
        disco.enche();
        try {
            f.r.exportaPlanilha(xlsx);
            ADD_FAILURE() << "the export reported success on a full disk";
        } catch (const printing::ErroLayout &e) {
            EXPECT_EQ(e.mensagem().toStdString(),
                      (anterior ? u"Não foi possível gravar a planilha \"%1\": não há espaço livre no disco (No space "
                                  u"left on device). O arquivo anterior foi mantido."_s
                                : u"Não foi possível gravar a planilha \"%1\": não há espaço livre no disco (No space "
                                  u"left on device)."_s)
                          .arg(xlsx)
                          .toStdString());
        }
        if (!anterior) {
            EXPECT_EQ(disco.conteudo(), QStringList());
            continue;
        }
        QFile a(xlsx);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), antigo);
        EXPECT_EQ(disco.conteudo(), QStringList{u"r.xlsx"_s});
    }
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
    printing::Relatorio r{printing::FormatoLayout::le(kLargas)};
    explicit Largas(const QList<QVariantList> &linhas)
    {
        preenche(ds, linhas, 250);
        r.defineDados(&ds);
    }
    QString pdf() const { return dir.filePath(u"largas.pdf"_s); }
};

QString foto(const char *nome) { return QDir(testsupport::pastaCapturas()).filePath(QLatin1String(nome)); }

} // namespace

// The widest amounts NUMERIC(18,2) holds, positive and negative, and a 15-digit one, in
// plain and bold columns and in a field: each prints whole, inside its column, on the
// picture as in the text; so do a 21-character programme code and a 25-character revenue
// code in the 20 mm code column, never over the name beside them; a 250-character name
// wraps inside its column, its band (shade and rule included) grows with it, and the next
// row starts below.
TEST(Relatorio, FiguraNuncaCortadaENomeLongoEsticaABanda)
{
    Largas f(
        {{u"Norte"_s, u"Belém"_s, u"001"_s, u"Curta"_s, dec("9999999999999999.99")},
         {u"Norte"_s, u"Belém"_s, u"002"_s, nomeLongo(1), dec("-9999999999999999.99")},
         {u"Norte"_s, u"Belém"_s, u"003"_s, u"Outra"_s, dec("1234567890123.45")},
         {u"Norte"_s, QStringLiteral("CIDADE DE NOME MUITO LONGO QUE NAO CABE"), u"004"_s, u"Pequena"_s, dec("0.10")},
         {u"Norte"_s, u"Belém"_s, u"12.361.0002.2010.0000"_s, u"PROGRAMA"_s, dec("0.20")},
         {u"Norte"_s, u"Belém"_s, u"1.1.1.2.50.0.1.01.01.0001"_s, u"IPTU PRINCIPAL"_s, dec("0.30")}});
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
    const QStringList esperadas = {u"9.999.999.999.999.999,99"_s, u"-9.999.999.999.999.999,99"_s,
                                   u"1.234.567.890.123,45"_s, u"0,10"_s, u"1.234.567.890.124,05"_s};
    for (const QString &e : esperadas)
        EXPECT_GE(figuras.count(e), e == esperadas.last() ? 1 : 3)
            << e.toStdString() << " in " << figuras.join(QLatin1Char(' ')).toStdString();

    // The long name: over several lines, all inside its column, above the next row's code.
    const QString nome = nomeLongo(1);
    double fimDoNome = 0, esquerda = 1e9, direita = 0;
    QList<double> linhas;
    for (const caixas::Palavra &p : ps)
        if (p.texto.startsWith(u"FONTE1"_s)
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
    // The codes: each read whole as one word (not run into the name), its ink spanning its
    // box inside the code column, and the name after the column's edge.
    for (const auto &[codigo, nomeAoLado] :
         {std::pair{"12.361.0002.2010.0000", "PROGRAMA"}, std::pair{"1.1.1.2.50.0.1.01.01.0001", "IPTU"}}) {
        const QRectF caixa = acha(codigo);
        if (caixa.isNull())
            continue;
        caixas::confereFigura(img, escala, {QLatin1String(codigo), caixa, 1}, caixas::pontos(kMargem),
                              caixas::pontos(kMargem + 20), "coluna do código");
        EXPECT_GE(acha(nomeAoLado).left(), caixas::pontos(kMargem + 20) - 0.3) << nomeAoLado;
    }
}

// Rows taller than their layout: page breaks leave no row cut at the page's foot and no
// word drawn over another anywhere.
TEST(Relatorio, BandasAltasQuebramPaginaSemSobreporNada)
{
    QList<QVariantList> linhas;
    for (int i = 0; i < 60; ++i)
        linhas.append({u"Norte"_s, u"Belém"_s, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), nomeLongo(i),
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
        const printing::Layout l = printing::FormatoLayout::le(texto);
        // Written back as it was read.
        EXPECT_EQ(printing::FormatoLayout::escreve(printing::FormatoLayout::le(printing::FormatoLayout::escreve(l))),
                  printing::FormatoLayout::escreve(l));
        Largas f({{u"Norte"_s, u"Belém"_s, u"001"_s, u"x"_s, dec("1.00")}});
        f.r.layout = l;
        ASSERT_TRUE(f.r.gravaPdf(f.pdf()));
        const QSizeF mm = caixas::tamanhoMm(f.pdf());
        EXPECT_NEAR(mm.width(), c.mm.width(), 0.4) << c.relatorio;
        EXPECT_NEAR(mm.height(), c.mm.height(), 0.4) << c.relatorio;
        EXPECT_TRUE(caixas::tamanho(f.pdf()).endsWith(QLatin1String(c.nome))) << c.relatorio;
    }
}

namespace {

// kLargas under a page header whose texts start where no data does, as the comparison
// reports' headings do: the entity's name and the exercise between the amount columns, the
// title across the page, the amounts' captions over their columns.
QByteArray comCabecalho()
{
    QByteArray l(kLargas);
    const QByteArray cabecalho
        = "banda tipo=cabecalho altura=14\n"
          "rotulo nome=ent x=10 y=0 largura=100 altura=4 texto=\"PREFEITURA MUNICIPAL DE EXEMPLO\" negrito\n"
          "rotulo nome=exe x=75 y=4 largura=20 altura=4 texto=\"Exercício: 2023\" alinha=direita\n"
          "rotulo nome=tit x=0 y=8 largura=271.3 altura=4 texto=\"COMPARATIVO DA DESPESA AUTORIZADA/REALIZADA\" "
          "alinha=centro\n"
          "rotulo nome=c1 x=63 y=12 largura=21.3 altura=2 texto=\"PAGO ACUMULADO\" fonte=6 alinha=direita\n"
          "rotulo nome=c2 x=84.3 y=12 largura=21.3 altura=2 texto=\"A PAGAR\" fonte=6 alinha=direita\n";
    const qsizetype banda = l.indexOf("banda tipo=cabecalhoGrupo");
    l.insert(banda, cabecalho);
    return l;
}

// One row of the given amount in every field a built-in comparison layout totals.
void umaLinha(platform::DataSet &ds, const QStringList &campos, const char *valor)
{
    for (const QString &c : campos)
        ds.addField(c, FieldType::Decimal).scale = 2;
    ds.createDataSet();
    QVariantList l;
    for (qsizetype i = 0; i < campos.size(); ++i)
        l << dec(valor);
    ds.appendRecord(l);
}

} // namespace

// The spreadsheet's columns follow the data, not every left edge of the page: the heading's
// texts fall into the data's columns (the title merged across them), and each column is at
// least as wide as the widest value it shows (the widest NUMERIC(18,2) figures, bold or
// not; a 250-character name by its longest line, wrapping in its cell as on the page),
// never far wider.
TEST(Planilha, ColunasSeguemOsDadosECabemOQueMostram)
{
    Largas f({{u"Norte"_s, u"Belém"_s, u"001"_s, u"Curta"_s, dec("9999999999999999.99")},
              {u"Norte"_s, u"Belém"_s, u"002"_s, nomeLongo(1), dec("-9999999999999999.99")},
              {u"Norte"_s, u"Belém"_s, u"003"_s, u"Outra"_s, dec("1234567890123.45")}});
    f.r.layout = printing::FormatoLayout::le(comCabecalho());
    const QString xlsx = f.dir.filePath(u"largas.xlsx"_s);
    f.r.exportaPlanilha(xlsx);
    const planilha::Planilha p = planilha::le(xlsx);

    // Code, name, three amounts and the city: six columns, whatever the heading.
    EXPECT_EQ(p.colunas, 6);
    EXPECT_EQ(planilha::estreitas(p), QStringList());
    const QMap<int, qsizetype> largos = planilha::maisLargos(p);
    for (auto it = largos.cbegin(); it != largos.cend(); ++it)
        EXPECT_LE(p.largura(it.key()), 1.5 * double(it.value()) + 4)
            << "column " << it.key() << " far wider than its widest value (" << it.value() << ")";
    // The widest figures, as the sheet shows them (the bold column too), fit their columns.
    QStringList figuras;
    for (const planilha::Celula &c : p.celulas)
        if (c.numero)
            figuras << c.linhas.first();
    EXPECT_TRUE(figuras.contains(u"-10.000.000.000.000.000,00"_s)) << figuras.join(u' ').toStdString();
    // The long name whole, over lines no longer than on the page, its row as tall as they are.
    const QString nome = nomeLongo(1);
    bool achou = false;
    for (const planilha::Celula &c : p.celulas)
        if (!c.numero && c.linhas.size() > 1) {
            achou = true;
            EXPECT_EQ(c.linhas.join(u' '), nome);
            EXPECT_EQ(c.coluna, 1);
        }
    EXPECT_TRUE(achou) << "the long name does not wrap in its cell";
    // The title spans the columns it covers on the page; the heading's captions sit over
    // their amounts.
    bool titulo = false;
    for (const planilha::Mesclada &m : p.mescladas)
        titulo = titulo || (m.primeira == 0 && m.ultima == 5);
    EXPECT_TRUE(titulo);
    const auto colunaDe = [&](const QString &texto) {
        for (const planilha::Celula &c : p.celulas)
            if (c.linhas.first() == texto)
                return c.coluna;
        return -1;
    };
    EXPECT_EQ(colunaDe(u"PAGO ACUMULADO"_s), 2);
    EXPECT_EQ(colunaDe(u"A PAGAR"_s), 3);
    EXPECT_EQ(colunaDe(u"Exercício: 2023"_s), 3);
}

// The widest totals a NUMERIC(18,2) column gives, positive and negative, in both comparison
// reports' own layouts: every total (the report's and, in the revenue report, each group's)
// prints at 6 pt at least, and on the picture whole inside the room it has (its column, and
// in the expense report's totals line, staggered then, the empty column beside it). Small
// totals keep that line as one.
TEST(Relatorio, TotaisDeNumeric18ComSeisPontosAoMenos)
{
    const QStringList despesa = {u"DOTACATUAL"_s, u"EMPMES"_s,    u"EMPATUAL"_s, u"LIQMES"_s, u"LIQATUAL"_s,
                                 u"PAGOMES"_s,    u"PAGOATUAL"_s, u"APAGAR"_s,   u"SALDO"_s};
    const QStringList receita = {u"ORCADA_INICIAL"_s, u"ORCADA_ATUAL"_s, u"MES"_s, u"ATUAL"_s, u"SALDO"_s};
    const struct
    {
        const char *layout;
        const QStringList *campos;
        const char *grupo; // a group whose header (with its totals) is shown; empty: none
        int totais; // totals expected on the page
    } relatorios[]
        = {{"ConsolidacaoDespesa.layout", &despesa, "", 9}, {"ComparativoReceita.layout", &receita, "ppGroup1", 10}};
    for (const auto &rel : relatorios)
        for (const char *valor : {"9999999999999999.99", "-9999999999999999.99", "1234.56"}) {
            const std::string onde = std::string(rel.layout) + " " + valor;
            platform::DataSet ds;
            umaLinha(ds, *rel.campos, valor);
            printing::Relatorio r(printing::layoutPadrao(QLatin1String(rel.layout)));
            for (printing::Banda &b : r.layout.bandas)
                if (b.tipo == printing::TipoBanda::CabecalhoGrupo)
                    b.visivel = b.grupo == QLatin1String(rel.grupo);
            r.defineDados(&ds);
            const printing::Documento d = r.pagina();
            ASSERT_EQ(d.paginas.size(), 1) << onde;
            QString figura = printing::formata(dec(valor), printing::Formato::Valor);
            int totais = 0;
            for (const printing::Item &it : d.paginas.first().itens) {
                if (it.componente->tipo != printing::TipoComponente::Calculo)
                    continue;
                ++totais;
                EXPECT_EQ(it.texto, figura) << onde;
                const double pontos = it.tamanhoFonte > 0 ? it.tamanhoFonte : it.componente->tamanhoFonte;
                EXPECT_GE(pontos, 6.0) << onde << " " << it.componente->nome.toStdString();
            }
            EXPECT_EQ(totais, rel.totais) << onde;
            // The lines of the expense report's totals: two when staggered, else one.
            QSet<double> linhasDoTotal;
            for (const printing::Item &it : d.paginas.first().itens)
                if (it.componente->estende > 0)
                    linhasDoTotal.insert(it.caixa.top());
            if (rel.campos == &despesa) {
                EXPECT_EQ(linhasDoTotal.size(), qstrlen(valor) > 10 ? 2 : 1) << onde;
            }

            QTemporaryDir dir;
            const QString pdf = dir.filePath(u"t.pdf"_s);
            ASSERT_TRUE(r.gravaPdf(pdf));
            const double dpi = 200, escala = dpi / 72;
            const QString nomeFoto = QStringLiteral("totais-%1-%2.png")
                                         .arg(QString::fromLatin1(rel.layout).section(u'.', 0, 0),
                                              valor[0] == '-' ? u"negativo"_s : QString::fromLatin1(valor).left(4));
            const QImage img = caixas::pagina(pdf, 1, int(dpi), foto(nomeFoto.toLatin1().constData()));
            int lidas = 0;
            for (const caixas::Palavra &p : caixas::palavras(pdf)) {
                if (p.texto != figura)
                    continue;
                ++lidas;
                // The total whose box ends where the figure ends (right-aligned), with the room
                // it has: its box, or on a staggered line the room past it.
                const printing::Item *t = nullptr;
                for (const printing::Item &it : d.paginas.first().itens)
                    if (it.componente->tipo == printing::TipoComponente::Calculo
                        && std::abs(caixas::pontos(r.layout.margem + it.caixa.right()) - p.caixa.right()) < 1.5
                        && std::abs(caixas::pontos(r.layout.margem + it.caixa.center().y()) - p.caixa.center().y()) < 5)
                        t = &it;
                if (!t) {
                    ADD_FAILURE() << onde << ": " << p.texto.toStdString() << " under no total's box";
                    continue;
                }
                const QRectF sala = t->area.isEmpty() ? t->caixa : t->area;
                caixas::confereFigura(img, escala, p, caixas::pontos(r.layout.margem + sala.left()),
                                      caixas::pontos(r.layout.margem + sala.right()), onde);
            }
            EXPECT_EQ(lidas, rel.totais) << onde;
        }
}

namespace {

// Groups by region and by city over a detail row, the band heights of the comparison
// reports; the detail may be hidden, the headings then being the report's lines.
QByteArray layoutDeGrupos(bool detalhe)
{
    return QByteArray("MERAX-LAYOUT 1\n"
                      "relatorio nome=RelGrupos titulo=GRUPOS orientacao=paisagem papel=carta margem=10\n"
                      "grupo nome=regiao quebra=REGIAO\n"
                      "grupo nome=cidade quebra=CIDADE\n"
                      "banda tipo=cabecalho altura=10\n"
                      "rotulo nome=titulo x=0 y=0 largura=100 altura=5 texto=GRUPOS\n"
                      "banda tipo=cabecalhoGrupo grupo=regiao altura=4.5\n"
                      "campo nome=regiao dados=REGIAO x=0 y=0 largura=50 altura=4.5 negrito\n"
                      "banda tipo=cabecalhoGrupo grupo=cidade altura=4.5\n"
                      "campo nome=cidade dados=CIDADE x=10 y=0 largura=50 altura=4.5\n"
                      "banda tipo=detalhe altura=4.5")
           + (detalhe ? "" : " visivel=nao")
           + "\n"
             "campo nome=codigo dados=CODIGO x=20 y=0 largura=20 altura=4.5\n"
             "banda tipo=rodape altura=6\n"
             "sistema nome=pag texto=pagina x=0 y=1 largura=40 altura=4\n";
}

} // namespace

// A heading never stays alone at a page's foot: over many groups of several sizes, so that
// headings fall at every place of the page, no page ends with a group's heading, and every
// heading is followed on its page by its first line (with the detail hidden, the region's
// heading by its first city's). The pages of the first case are kept as pictures.
TEST(Relatorio, CabecalhoDeGrupoVaiComASuaPrimeiraLinha)
{
    for (const bool detalhe : {true, false}) {
        QList<QVariantList> linhas;
        int n = 0;
        for (int regiao = 0; regiao < 40; ++regiao)
            for (int cidade = 0; cidade < 1 + regiao % 3; ++cidade)
                for (int linha = 0; linha < 1 + (regiao + cidade) % 4; ++linha)
                    linhas.append({QStringLiteral("REGIAO %1").arg(regiao),
                                   QStringLiteral("CIDADE %1.%2").arg(regiao).arg(cidade), QString::number(++n), u"x"_s,
                                   dec("1.00")});
        platform::DataSet ds;
        preenche(ds, linhas);
        printing::Relatorio r(printing::FormatoLayout::le(layoutDeGrupos(detalhe)));
        r.defineDados(&ds);
        const printing::Documento d = r.pagina();
        ASSERT_GE(d.paginas.size(), 3) << detalhe;
        // The kind of band each printed band is, page by page, in printing order.
        const QList<QList<const printing::Banda *>> porPagina = bandasimpressas::porPagina(r.layout, d);
        int cabecalhos = 0;
        for (qsizetype p = 0; p < porPagina.size(); ++p) {
            const QList<const printing::Banda *> &bandas = porPagina.at(p);
            ASSERT_FALSE(bandas.isEmpty()) << "page " << p + 1;
            for (qsizetype i = 0; i < bandas.size(); ++i) {
                if (bandas[i]->tipo != printing::TipoBanda::CabecalhoGrupo)
                    continue;
                ++cabecalhos;
                // With the detail hidden a city's heading is a line of the report, and may
                // end a page; a region's never does, nor, with the detail, a city's.
                const bool regiao = bandas[i]->grupo == QLatin1String("regiao");
                if (!regiao && !detalhe)
                    continue;
                ASSERT_LT(i + 1, bandas.size()) << (detalhe ? "detail" : "no detail") << ": page " << p + 1
                                                << " ends with the heading of a " << (regiao ? "region" : "city");
                // What follows it on its page: its first city's heading, or its first line.
                EXPECT_EQ(bandas[i + 1]->tipo,
                          regiao ? printing::TipoBanda::CabecalhoGrupo : printing::TipoBanda::Detalhe);
            }
        }
        EXPECT_GT(cabecalhos, 80);
        if (detalhe) {
            QTemporaryDir dir;
            const QString pdf = dir.filePath(u"g.pdf"_s);
            ASSERT_TRUE(r.gravaPdf(pdf));
            for (int p = 1; p <= 2; ++p)
                caixas::pagina(pdf, p, 80,
                               foto(QStringLiteral("relatorio-grupos-p%1.png").arg(p).toLatin1().constData()));
        }
    }
}

namespace {

// One band: a text that wraps (TEXTO), what stands under it, beside it and under a second
// wrapping text (TEXTO2) that itself stands under the first.
const char *const kEmpurra = R"(MERAX-LAYOUT 1
relatorio nome=Empurra titulo="Empurra" orientacao=retrato margem=10
banda tipo=detalhe altura=22
campo nome=texto dados=TEXTO x=0 y=0 largura=40 altura=5 estica
rotulo nome=sob x=0 y=5 largura=40 altura=4 texto="ABAIXO" acompanha=desloca
rotulo nome=aoLado x=50 y=0 largura=30 altura=5 texto="LADO" acompanha=desloca
rotulo nome=aoLadoMaisBaixo x=85 y=2 largura=30 altura=5 texto="MEIO" acompanha=desloca
rotulo nome=sobParado x=120 y=6 largura=30 altura=4 texto="PARADO"
campo nome=texto2 dados=TEXTO2 x=0 y=10 largura=40 altura=5 estica acompanha=desloca
rotulo nome=sobOsDois x=0 y=16 largura=40 altura=4 texto="FINAL" acompanha=desloca
linha nome=regra x=0 y=21 largura=190 altura=0 acompanha=desloca
)";

// Where an item's wrapped lines end on the page.
double fimDasLinhas(const printing::Item &it)
{
    const printing::Componente &c = *it.componente;
    return it.caixa.top()
           + double(it.linhas.size()) * printing::Metrica::de(c.tamanhoFonte, false, false).alturaLinha();
}

} // namespace

// A text that wraps pushes down what the layout puts under it (starting below its middle and
// marked to move), by its own growth and, under a second wrapping text it pushed, by both;
// what stands beside it (on its line, or lower but above its middle) and what under it is
// not marked to move stay where the layout puts them. A row whose texts fit moves nothing.
TEST(Relatorio, TextoQueQuebraEmpurraOQueEstaSobEleNaoOQueEstaAoLado)
{
    const QString longo = u"palavra "_s.repeated(30).trimmed(), longo2 = u"termo "_s.repeated(40).trimmed();
    platform::DataSet ds;
    ds.addField(u"TEXTO"_s, FieldType::String, 250);
    ds.addField(u"TEXTO2"_s, FieldType::String, 250);
    ds.createDataSet();
    ds.appendRecord({u"curto"_s, u"breve"_s});
    ds.appendRecord({longo, longo2});
    printing::Relatorio r(printing::FormatoLayout::le(QByteArray(kEmpurra)));
    r.defineDados(&ds);
    const printing::Documento d = r.pagina();
    ASSERT_EQ(d.paginas.size(), 1);
    // The items of each printed row by name.
    QList<QHash<QString, const printing::Item *>> linhas(2);
    int primeira = -1;
    for (const printing::Item &it : d.paginas.first().itens) {
        if (primeira < 0)
            primeira = it.instancia;
        linhas[it.instancia - primeira].insert(it.componente->nome, &it);
    }
    ASSERT_EQ(linhas.at(1).size(), 8);
    const printing::Item &t = *linhas[1].value(u"texto"_s), &t2 = *linhas[1].value(u"texto2"_s);
    ASSERT_GE(t.linhas.size(), 4);
    ASSERT_GE(t2.linhas.size(), 4);
    // Where each component lies from its row's top (the beside label's, which never moves)
    // against where the layout puts it: a wrapping text's first line sits centred in its box.
    const auto desvio = [&](int n, const QString &nome) {
        const printing::Item *it = linhas[n].value(nome);
        EXPECT_TRUE(it) << nome.toStdString() << " row " << n + 1;
        return it ? it->caixa.top() - linhas[n].value(u"aoLado"_s)->caixa.top() - it->componente->caixa.top() : 0;
    };
    const double inicio = linhas[1].value(u"aoLado"_s)->caixa.top();
    // How far each text grew past its box: its lines' end against its box's foot.
    const double cresce = fimDasLinhas(t) - (inicio + 5);
    const double moveTexto2 = desvio(1, u"texto2"_s) - desvio(0, u"texto2"_s);
    const double cresce2 = fimDasLinhas(t2) - (inicio + 10 + moveTexto2 + 5);
    ASSERT_GT(cresce, 5);
    ASSERT_GT(cresce2, 5);
    const struct
    {
        const char *nome;
        double desce; // mm below where the layout puts it
    } casos[] = {
        {"sob", cresce},
        {"aoLado", 0},
        {"aoLadoMaisBaixo", 0},
        {"sobParado", 0},
        {"texto2", cresce},
        {"sobOsDois", cresce + cresce2},
        {"regra", cresce + cresce2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QLatin1String(c.nome);
        // The short row: everything where the layout puts it (a text's first line centred).
        if (nome != u"texto2"_s) {
            EXPECT_NEAR(desvio(0, nome), 0, 1e-6);
        }
        EXPECT_NEAR(desvio(1, nome) - desvio(0, nome), c.desce, 1e-6);
    }
    // On the page: the label under the text below its last line, the one under both below
    // the second text's last line, the ones beside on the text's first line.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"empurra.pdf"_s);
    ASSERT_TRUE(r.gravaPdf(pdf));
    caixas::pagina(pdf, 1, 150, foto("relatorio-texto-empurra.png"));
    const QList<caixas::Palavra> ps = caixas::palavras(pdf);
    const auto ultima = [&](const QString &palavra) {
        QRectF achada;
        for (const caixas::Palavra &p : ps)
            if (p.texto == palavra && (achada.isNull() || p.caixa.top() > achada.top()))
                achada = p.caixa;
        EXPECT_FALSE(achada.isNull()) << palavra.toStdString();
        return achada;
    };
    const auto primeiraDe = [&](const QString &palavra) {
        QRectF achada;
        for (const caixas::Palavra &p : ps)
            if (p.texto == palavra && (achada.isNull() || p.caixa.top() < achada.top()))
                achada = p.caixa;
        EXPECT_FALSE(achada.isNull()) << palavra.toStdString();
        return achada;
    };
    EXPECT_GT(ultima(u"ABAIXO"_s).top(), ultima(u"palavra"_s).bottom() - 0.5);
    EXPECT_LT(ultima(u"ABAIXO"_s).bottom(), primeiraDe(u"termo"_s).top() + 0.5);
    EXPECT_GT(ultima(u"FINAL"_s).top(), ultima(u"termo"_s).bottom() - 0.5);
    EXPECT_NEAR(ultima(u"LADO"_s).top(), primeiraDe(u"palavra"_s).top(), 0.5);
    EXPECT_LT(ultima(u"MEIO"_s).bottom(), ultima(u"palavra"_s).top());
    EXPECT_LT(ultima(u"PARADO"_s).bottom(), ultima(u"palavra"_s).top());
}

// A heading (the title band of the first page, the page header of every page) so tall that
// not one band fits under it is refused, whatever holds the long text: no page, nothing
// painted, the file not written (an older one kept as it was), the reason in Portuguese. A
// long heading that leaves room prints every row and the totals under it.
TEST(Relatorio, CabecalhoQueNaoDeixaEspacoParaUmaLinhaRecusado)
{
    const QString kRecusa = QString::fromUtf8("O cabeçalho do relatório não deixa espaço na página para as linhas: "
                                              "encurte o título do relatório e imprima novamente.");
    const auto titulo = [](int n) {
        QString s;
        for (int i = 1; s.size() < n; ++i)
            s += QStringLiteral("DEMONSTRATIVO %1 ").arg(i);
        return s.left(n).trimmed();
    };
    const struct
    {
        const char *componente; // the title band's title or a page header's label
        int caracteres;
        bool recusado;
    } casos[] = {
        {"lblTitulo", 1500, false},
        {"lblTitulo", 6000, true},
        {"lblDescricao", 1500, false},
        {"lblDescricao", 6000, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.componente) + " " + std::to_string(c.caracteres));
        QTemporaryDir dir;
        platform::DataSet ds;
        preenche(ds, linhasNumeradas(130));
        printing::Relatorio r(vendas());
        r.defineDados(&ds);
        printing::Componente *longo = r.layout.componente(QLatin1String(c.componente));
        ASSERT_TRUE(longo);
        longo->estica = true;
        longo->texto = titulo(c.caracteres);
        r.layout.componente(u"linCabecalho"_s)->acompanha = printing::Acompanha::Desloca;
        const QString pdf = dir.filePath(u"r.pdf"_s);
        QFile antigo(pdf);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("%PDF-1.4 antigo\n");
        antigo.close();
        QString erro;
        const bool gravado = r.gravaPdf(pdf, &erro);
        if (c.recusado) {
            EXPECT_FALSE(gravado);
            EXPECT_EQ(erro, kRecusa);
            EXPECT_EQ(r.confereEspaco(), kRecusa);
            const printing::Documento d = r.pagina();
            EXPECT_EQ(d.erro, kRecusa);
            EXPECT_TRUE(d.paginas.isEmpty());
            QBuffer bytes;
            ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
            {
                QPdfWriter escritor(&bytes);
                EXPECT_FALSE(r.imprime(escritor));
            }
            EXPECT_EQ(bytes.size(), 0);
            ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
            EXPECT_EQ(antigo.readAll(), QByteArray("%PDF-1.4 antigo\n"));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({u"r.pdf"_s}));
            continue;
        }
        EXPECT_TRUE(gravado) << erro.toStdString();
        EXPECT_TRUE(r.confereEspaco().isEmpty());
        const QString t = texto(pdf);
        EXPECT_TRUE(t.contains(u"Total geral 130,00"_s)) << t.toStdString();
        for (int i = 0; i < 130; ++i)
            EXPECT_TRUE(t.contains(QStringLiteral("\n%1 Item 1,00").arg(i))) << i;
        EXPECT_TRUE(t.contains(u"DEMONSTRATIVO 1 "_s));
        if (c.caracteres == 1500 && QLatin1String(c.componente) == QLatin1String("lblDescricao"))
            caixas::pagina(pdf, 2, 80, foto("relatorio-cabecalho-longo-p2.png"));
    }
}

// The room under the heading is the page's less its footer: a heading under which the first
// band would fit on the page's whole height, but not above the footer, is refused as a taller
// one is; one that leaves the band its room to the millimetre prints it there, the footer under
// it. A4 upright at 10 mm margins: 277 mm of page, 271 above the footer of 6 mm; over the
// report's first band (the region's heading, 6 mm) the title band (12 mm, first page only) and
// the page header (6 mm, every page).
TEST(Relatorio, CabecalhoSemEspacoAcimaDoRodapeRecusado)
{
    const QString kRecusa = QString::fromUtf8("O cabeçalho do relatório não deixa espaço na página para as linhas: "
                                              "encurte o título do relatório e imprima novamente.");
    using printing::TipoBanda;
    const struct
    {
        const char *nome;
        TipoBanda banda; // the band made tall
        double altura;
        bool recusado;
    } casos[] = {
        {"titulo 259: a banda termina no rodape", TipoBanda::Titulo, 259, false}, // 259 + 6 + 6 = 271
        {"titulo 262: cabe na pagina, nao acima do rodape", TipoBanda::Titulo, 262, true}, // 274
        {"cabecalho 253: a banda termina no rodape", TipoBanda::Cabecalho, 253, false}, // 12 + 253 + 6 = 271
        {"cabecalho 256: cabe na pagina, nao acima do rodape", TipoBanda::Cabecalho, 256, true}, // 274
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        platform::DataSet ds;
        preenche(ds, linhasNumeradas(4));
        printing::Relatorio r(vendas());
        r.defineDados(&ds);
        ASSERT_EQ(r.layout.banda(TipoBanda::Rodape)->altura, 6);
        r.layout.banda(c.banda)->altura = c.altura;
        const QString pdf = dir.filePath(u"r.pdf"_s);
        QString erro;
        const bool gravado = r.gravaPdf(pdf, &erro);
        const printing::Documento d = r.pagina();
        if (c.recusado) {
            EXPECT_FALSE(gravado);
            EXPECT_EQ(erro, kRecusa);
            EXPECT_EQ(r.confereEspaco(), kRecusa);
            EXPECT_EQ(d.erro, kRecusa);
            EXPECT_TRUE(d.paginas.isEmpty());
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }
        ASSERT_TRUE(gravado) << erro.toStdString();
        EXPECT_TRUE(r.confereEspaco().isEmpty());
        EXPECT_TRUE(d.erro.isEmpty());
        // On the first page: the region's heading in the last 6 mm above the footer's line.
        const QList<caixas::Palavra> ps = caixas::palavras(pdf);
        const auto primeira = [&](const QString &palavra) {
            for (const caixas::Palavra &p : ps)
                if (p.texto == palavra)
                    return p;
            ADD_FAILURE() << palavra.toStdString() << " not printed";
            return caixas::Palavra{};
        };
        const caixas::Palavra regiao = primeira(u"Norte"_s), rodape = primeira(u"ZOLV"_s);
        EXPECT_EQ(regiao.pagina, 1);
        EXPECT_EQ(rodape.pagina, 1);
        EXPECT_GE(regiao.caixa.top(), caixas::pontos(10 + 265) - 0.5);
        EXPECT_LE(regiao.caixa.bottom(), caixas::pontos(10 + 271) + 0.5);
        EXPECT_LT(regiao.caixa.bottom(), rodape.caixa.top());
        // Every row and the total on the pages after it.
        const QString t = texto(pdf);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(t.contains(QStringLiteral("\n%1 Item 1,00").arg(i))) << i;
        EXPECT_TRUE(t.contains(u"Total geral 4,00"_s)) << t.toStdString();
        if (c.banda == TipoBanda::Titulo)
            caixas::pagina(pdf, 1, 60, foto("relatorio-titulo-ate-o-rodape.png"));
    }
}
