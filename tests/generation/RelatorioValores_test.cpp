/*
 * Checks the printed revenue and expense reports from the rows handed in to the text and geometry
 * that come out. Most tests load rows into a data set with preenche, build a TRelatorioValores
 * over it and search the report's text for headings, amounts and sums. The title decides whether
 * rows are grouped by group or by sheet and whether sums stand in a "Total" line or in the group
 * heading, while the number of values tells the two yearly layouts apart. The last test also
 * inspects the paginated document through confereTexto and measures the words of the written PDF.
 */
#include "generation/RelatorioValores.h"
#include "AmbienteTeste.h"
#include "CaixasPdf.h"
#include "TextoLongo.h"
#include "TextoPdf.h"

#include "printing/Documento.h"
#include "printing/Metrica.h"

#include "platform/dataset/DataSet.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using platform::Decimal;
using platform::FieldType;

// Rows: code, description, group, group name, sheet, subfunction, sheet name, values.
struct Linha
{
    // Raw pointers that the struct does not own: whatever they point to must live until preenche
    // has copied the row into the data set. The texts are UTF-8.
    const char *codigo, *descricao, *grupo, *nomeGrupo, *planilha, *subfuncao, *nomePlanilha;
    // Element 0 goes to VALOR1, element 1 to VALOR2 and so on, so the list must not be longer than
    // the nValores given to preenche.
    QVariantList valores;
};

// Declares the columns, creates the set and only then appends the rows, in the order given. That
// order matters to the tests that check how the report regroups rows.
void preenche(platform::DataSet &ds, int nValores, const QList<Linha> &linhas)
{
    for (const char *campo : {"CODIGO", "DESCRICAO", "GRUPO", "NOME_GRUPO", "PLANILHA", "SUBFUNCAO", "NOME_PLANILHA"})
        ds.addField(QLatin1String(campo), FieldType::String, 255);
    // The value fields count from 1, so nValores = 3 declares VALOR1 to VALOR3, the revenue shape
    // of the layout up to 2020.
    for (int i = 1; i <= nValores; ++i)
        ds.addField(QStringLiteral("VALOR%1").arg(i), FieldType::Double);
    ds.createDataSet();
    for (const Linha &l : linhas) {
        ds.append();
        ds.setValue(u"CODIGO"_s, QString::fromUtf8(l.codigo));
        ds.setValue(u"DESCRICAO"_s, QString::fromUtf8(l.descricao));
        ds.setValue(u"GRUPO"_s, QString::fromUtf8(l.grupo));
        ds.setValue(u"NOME_GRUPO"_s, QString::fromUtf8(l.nomeGrupo));
        ds.setValue(u"PLANILHA"_s, QString::fromUtf8(l.planilha));
        ds.setValue(u"SUBFUNCAO"_s, QString::fromUtf8(l.subfuncao));
        ds.setValue(u"NOME_PLANILHA"_s, QString::fromUtf8(l.nomePlanilha));
        // The list counts from 0 and the fields from 1, hence the i + 1.
        for (int i = 0; i < l.valores.size(); ++i)
            ds.setValue(QStringLiteral("VALOR%1").arg(i + 1), l.valores.at(i));
        ds.post();
    }
}

// Takes a report still in memory; the last test calls textoDoPdf with the path of a written file
// instead.
QString textoDoPdf(const TRelatorioValores &r) { return textoDoRelatorio(r.relatorio()); }

} // namespace

// Covers the thousands point, the decimal comma, the sign, an empty value and rounding to two
// places. An invalid QVariant must print as 0,00 rather than as a blank.
TEST(RelatorioValores, FormatoBrasileiroComSinal)
{
    const struct
    {
        // The -1000000.005 case is given as a Decimal because a double cannot hold that half cent
        // exactly. It must round away from zero, to -1.000.000,01.
        QVariant v;
        const char *esperado;
    } casos[] = {
        {1234.56, "1.234,56"},
        {-0.5, "-0,50"},
        {QVariant(), "0,00"},
        {1234567.891, "1.234.567,89"},
        {QVariant::fromValue(Decimal::fromString(u"-1000000.005")), "-1.000.000,01"},
        {999.0, "999,00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TRelatorioValores::formata(TRelatorioValores::valor(c.v)), QString::fromUtf8(c.esperado))
            << c.esperado;
}

// Two groups show that sums restart at each group: the first adds 1234.56 - 10.00 = 1224.56, and
// the second holds its single row alone.
TEST(RelatorioValores, ReceitaAgrupadaPorGrupoComTotaisExatos)
{
    platform::DataSet ds;
    // 0.1 + 0.2 in doubles is not 0.3: the totals must still read 0,30.
    preenche(ds, 5,
             {{"11125001001", "IPTU", "1", "Impostos", "", "", "", {1234.56, 0.1, 0, 0, 0}},
              {"11125002001", "ITBI", "1", "Impostos", "", "", "", {-10.0, 0.2, 0, 0, 1}},
              {"17115101001", "FPM", "2", "Transferências", "", "", "", {500.0, 0, -3.25, 0, 0}}});
    // Five titles for the five values of each row, in the order of VALOR1 to VALOR5.
    const TRelatorioValores r(u"RECEITA"_s, ds,
                              {u"Previsão Atualizada"_s, u"Receita Realizada"_s, u"Deduções do FUNDEB"_s,
                               u"Outras Deduções"_s, u"IntraOrçamentaria"_s});
    const QString t = textoDoPdf(r);
    EXPECT_TRUE(t.contains(u"RECEITA"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Codigo Descrição Previsão Atualizada Receita Realizada"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"1 Impostos"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"2 Transferências"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"11125001001 IPTU 1.234,56 0,10 0,00 0,00 0,00"_s)) << t.toStdString();
    // The second amount is the 0.1 + 0.2 case, and the last is 0 + 1, which shows that zero
    // columns are summed and printed too.
    EXPECT_TRUE(t.contains(u"Total 1.224,56 0,30 0,00 0,00 1,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total 500,00 0,00 -3,25 0,00 0,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"ZOLV - Velanori"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Página 1 de 1"_s)) << t.toStdString();
}

// The group fields are left empty on purpose: under this title the rows are gathered by sheet, and
// the total of sheet 1 is 1234.56 + 10.00 = 1244.56.
TEST(RelatorioValores, DespesaAgrupadaPorPlanilha)
{
    platform::DataSet ds;
    preenche(ds, 4,
             {{"33903900000", "Creche", "", "", "1", "365", "Despesas Próprias", {1234.56, 1000.0, 900.0, 800.0}},
              {"33903900001", "Pré-escola", "", "", "1", "365", "Despesas Próprias", {10.0, 1.0, 1.0, 1.0}},
              {"31901100000", "Pessoal", "", "", "2", "361", "Despesas do FUNDEB", {5.0, 5.0, 5.0, 5.0}}});
    const QString t = textoDoPdf(TRelatorioValores(u"DESPESA"_s, ds, {u"2023"_s, u"2023"_s, u"2023"_s, u"2023"_s}));
    EXPECT_TRUE(t.contains(u"DESPESA"_s)) << t.toStdString();
    // These headings are the report's own; the titles passed in print as a separate line, which
    // the next check looks for.
    EXPECT_TRUE(t.contains(u"Descrição da Despesa Dotação Atualizada Desp. Empenhadas Desp. Liquidadas Desp. Pagas"_s))
        << t.toStdString();
    EXPECT_TRUE(t.contains(u"2023 2023 2023 2023"_s)) << t.toStdString();
    // The heading joins the subfunction and the sheet's name with "do"; the sheet's number is not
    // part of it.
    EXPECT_TRUE(t.contains(u"365 do Despesas Próprias"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"361 do Despesas do FUNDEB"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total 1.244,56 1.001,00 901,00 801,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total 5,00 5,00 5,00 5,00"_s)) << t.toStdString();
}

// The lists of rows not imported carry their sums on the group's heading line. Group 1 adds rows
// one and three of the data set: 1.00 + 1234.56 = 1235.56.
TEST(RelatorioValores, FaltasDeDespesaPorNomeDoGrupoEGrupoComSomasNoCabecalhoECidade)
{
    platform::DataSet ds;
    // Rows of one group apart in the dataset's order still print under one heading.
    preenche(ds, 4,
             {{"A1", "Primeira", "1", "Próprios", "", "", "", {1.0, 2.0, 3.0, 4.0}},
              {"B1", "Segunda", "2", "FUNDEB", "", "", "", {7.0, 0, 0, 0}},
              {"A2", "Terceira", "1", "Próprios", "", "", "", {1234.56, 0, 0, 0}}});
    const QString t = textoDoPdf(TRelatorioValores(u"Lista das Despesas que Não Foram Importadas para o MERAX"_s, ds,
                                                   {u"2023"_s, u"2023"_s, u"2023"_s, u"2023"_s}, u"LAVRAS"_s));
    EXPECT_TRUE(t.contains(u"Lista das Despesas que Não Foram Importadas para o MERAX"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"LAVRAS"_s)) << t.toStdString();
    // Matched letter for letter as this list prints it; the DESPESA report words the same columns
    // differently, so the two expectations are not interchangeable.
    EXPECT_TRUE(t.contains(u"Código da Despesa Descrição da Despesa Dotacação Atualizada"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"1 Próprios 1.235,56 2,00 3,00 4,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"2 FUNDEB 7,00 0,00 0,00 0,00"_s)) << t.toStdString();
    // The sums already stand in the headings, so no "Total" line may follow the rows.
    EXPECT_FALSE(t.contains(u"Total"_s)) << t.toStdString();
    // Terceira comes after the FUNDEB row in the data set, yet must print before that group's
    // heading.
    EXPECT_LT(t.indexOf(u"Terceira"_s), t.indexOf(u"2 FUNDEB"_s)) << t.toStdString();
}

// Here the column titles come entirely from the caller, year included. The heading's first sum is
// 1000000.25 + 455000.25 = 1455000.50, large enough to need two thousands points.
TEST(RelatorioValores, FaltasDeReceitaComCidadeTitulosDoExercicioESomasNoCabecalho)
{
    platform::DataSet ds;
    preenche(ds, 5,
             {{"17115101001", "FPM", "7", "Transferências", "", "", "", {1000000.25, 0, 0, 0, 0}},
              {"17115102001", "ITR", "7", "Transferências", "", "", "", {455000.25, 1.0, 0, 0, 0}}});
    const QString t
        = textoDoPdf(TRelatorioValores(u"Lista das Receitas que Não Foram Importadas para o MERAX"_s, ds,
                                       {u"Previsão Atualizada 2023"_s, u"Receitas Realizadas 2023"_s,
                                        u"Deduções do Fundeb 2023"_s, u"Outras Deduções 2023"_s, u"Intra 2023"_s},
                                       u"LAVRAS"_s));
    EXPECT_TRUE(t.contains(u"Lista das Receitas que Não Foram Importadas para o MERAX"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"LAVRAS"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Código da Receita Descrição da Receita Previsão Atualizada 2023"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"7 Transferências 1.455.000,50 1,00 0,00 0,00 0,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"17115102001 ITR 455.000,25 1,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"ZOLV - Velanori"_s)) << t.toStdString();
    EXPECT_FALSE(t.contains(u"Total"_s)) << t.toStdString();
}

// The layout up to 2020: three revenue values, five expense values with "Despesa Orçadas".
TEST(RelatorioValores, LayoutAte2020TresValoresDeReceitaECincoDeDespesa)
{
    platform::DataSet rec;
    preenche(rec, 3,
             {{"11125001001", "IPTU", "1", "Impostos", "", "", "", {1000000.25, 0.1, 2.0}},
              {"11125002001", "ITBI", "1", "Impostos", "", "", "", {455000.25, 0.2, 3.0}}});
    QString t = textoDoPdf(
        TRelatorioValores(u"RECEITA"_s, rec, {u"Orçada 2020"_s, u"Arrecadada 2020"_s, u"Deduções 2020"_s}));
    EXPECT_TRUE(t.contains(u"Codigo Descrição Orçada 2020 Arrecadada 2020 Deduções 2020"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"11125001001 IPTU 1.000.000,25 0,10 2,00"_s)) << t.toStdString();
    // Three columns are summed apart: 1000000.25 + 455000.25, 0.1 + 0.2 and 2 + 3.
    EXPECT_TRUE(t.contains(u"Total 1.455.000,50 0,30 5,00"_s)) << t.toStdString();

    platform::DataSet desp;
    // The row fills both its group and its sheet because the same data set feeds two reports
    // below: DESPESA groups it by sheet, the list of rows not imported by group.
    preenche(
        desp, 5,
        {{"33903900000", "Creche", "1", "Próprios", "1", "365", "Despesas Próprias", {1.0, 2.0, 3.0, 4.0, 1455000.5}}});
    t = textoDoPdf(TRelatorioValores(u"DESPESA"_s, desp, {u"2020"_s, u"2020"_s, u"2020"_s, u"2020"_s, u"2020"_s}));
    EXPECT_TRUE(t.contains(u"Dotação Atualizada Desp. Empenhadas Desp. Liquidadas Desp. Pagas Despesa Orçadas"_s))
        << t.toStdString();
    EXPECT_TRUE(t.contains(u"2020 2020 2020 2020 2020"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total 1,00 2,00 3,00 4,00 1.455.000,50"_s)) << t.toStdString();

    // Same rows and column titles as the report above; the other title moves the sums from the
    // "Total" line to the heading "1 Próprios".
    t = textoDoPdf(TRelatorioValores(u"Lista das Despesas que Não Foram Importadas para o MERAX"_s, desp,
                                     {u"2020"_s, u"2020"_s, u"2020"_s, u"2020"_s, u"2020"_s}, u"LAVRAS"_s));
    EXPECT_TRUE(t.contains(u"Dotacação Atualizada Desp. Empenhadas Desp. Liquidadas Desp. Pagas Despesa Orçadas"_s))
        << t.toStdString();
    EXPECT_TRUE(t.contains(u"1 Próprios 1,00 2,00 3,00 4,00 1.455.000,50"_s)) << t.toStdString();
}

namespace {

// The value of `componente` on the first page: printed at the layout's size (never smaller)
// over the lines it needs, each inside its box, the words whole; the next band starting under
// its last line and the row's amounts on its first. Answers how many lines it took.
int confereTexto(const printing::Documento &d, const QString &componente, const QString &texto)
{
    const printing::Pagina &p = d.paginas.first();
    const printing::Item *it = nullptr;
    for (const printing::Item &o : p.itens)
        if (o.componente->nome == componente && o.texto == texto)
            it = &o;
    // A missing value is recorded as a failure and answered with 0 lines, since everything below
    // dereferences the item.
    if (!it) {
        ADD_FAILURE() << componente.toStdString() << " does not print the value";
        return 0;
    }
    const printing::Componente &c = *it->componente;
    // An item's size of 0 means that the component's own size applies; another number is the size
    // the text was printed at instead.
    EXPECT_EQ(it->tamanhoFonte, 0) << "printed at " << it->tamanhoFonte << " pt, not " << c.tamanhoFonte;
    EXPECT_EQ(it->tipo, printing::Item::Tipo::Memo) << "not wrapped";
    // Joining the lines with single spaces must give the text back, which shows that no word was
    // cut, lost or repeated by the wrapping.
    EXPECT_EQ(it->linhas.join(u' '), texto);
    // Widths and line height are measured with the component's own size, bold and italic, so they
    // match the font the layout asks for.
    const printing::Metrica &m = printing::Metrica::de(c.tamanhoFonte, c.negrito, c.italico);
    for (const QString &l : it->linhas)
        EXPECT_LE(m.largura(l), c.caixa.width() + 1e-9) << l.toStdString();
    const double fim = it->caixa.top() + double(it->linhas.size()) * m.alturaLinha();
    double topoDaBanda = 1e9;
    // Each item's printed top minus its top in the layout gives a candidate for the band's top.
    // The smallest is taken because an item pushed down gives a larger one: tops of 104 and 112
    // with layout tops of 4 and 2 give 100 and 110, so the band starts at 100.
    for (const printing::Item &o : p.itens)
        if (o.instancia == it->instancia)
            topoDaBanda = std::min(topoDaBanda, o.caixa.top() - o.componente->caixa.top());
    for (const printing::Item &o : p.itens) {
        // Instances number the printed bands in sequence, so the next number is the band right
        // below. None of its items may start above the text's last line.
        if (o.instancia == it->instancia + 1) {
            EXPECT_GE(o.caixa.top(), fim - 1e-6)
                << o.componente->nome.toStdString() << " over " << c.nome.toStdString();
        } else if (o.instancia == it->instancia && o.componente->formato == printing::Formato::Valor) {
            // An amount must keep its layout distance from the band's top, however many lines the
            // text beside it takes.
            EXPECT_NEAR(o.caixa.top() - topoDaBanda, o.componente->caixa.top(), 1e-6)
                << o.componente->nome.toStdString() << " left its line";
        }
    }
    return int(it->linhas.size());
}

} // namespace

// The longest description (80 characters), group name (80) and sheet name (120) the
// generation run hands its reports wrap at the layouts' own size, in both layouts of the four
// reports, the rows' amounts on their first line and the next row under their last; on the
// page each word is as tall as that size makes it. The first pages are kept as pictures.
TEST(RelatorioValores, TextosMaisLongosQuebramNoTamanhoDoLayout)
{
    const QString descricao = textoLongo(u"MANUTENCAO DO ENSINO FUNDAMENTAL %1"_s, 80);
    const QString nomeGrupo = textoLongo(u"TRANSFERENCIAS CORRENTES DA UNIAO %1"_s, 80);
    const QString nomePlanilha = textoLongo(u"DESPESAS COM PROFISSIONAIS DA EDUCACAO BASICA %1"_s, 120);
    // The lengths are asserted first because the test means nothing with shorter texts.
    ASSERT_EQ(descricao.size(), 80);
    ASSERT_EQ(nomeGrupo.size(), 80);
    ASSERT_EQ(nomePlanilha.size(), 120);
    const QString faltasReceita = u"Lista das Receitas que Não Foram Importadas para o MERAX"_s;
    const QString faltasDespesa = u"Lista das Despesas que Não Foram Importadas para o MERAX"_s;
    const QStringList cinco = {u"V1"_s, u"V2"_s, u"V3"_s, u"V4"_s, u"V5"_s};
    const struct
    {
        const char *foto;
        QString titulo;
        // Picks the yearly layout: revenue has 5 values or 3 up to 2020, expense 4 or 5 up to
        // 2020.
        int valores;
        QStringList textos; // the wrapped components: the description's, then the group's
    } casos[] = {
        {"geracao-receita", u"RECEITA"_s, 5, {u"dbDescricao"_s, u"dbNomeGrupo"_s}},
        {"geracao-receita-2020", u"RECEITA"_s, 3, {u"dbDescricao"_s, u"dbNomeGrupo"_s}},
        {"geracao-despesa", u"DESPESA"_s, 4, {u"dbDescricao"_s, u"dbNomePlanilha"_s}},
        {"geracao-despesa-2020", u"DESPESA"_s, 5, {u"dbDescricao"_s, u"dbNomePlanilha"_s}},
        {"geracao-faltas-receita", faltasReceita, 5, {u"dbDescricao"_s, u"dbNomeGrupo"_s}},
        {"geracao-faltas-receita-2020", faltasReceita, 3, {u"dbDescricao"_s, u"dbNomeGrupo"_s}},
        {"geracao-faltas-despesa", faltasDespesa, 4, {u"dbDescricao"_s, u"dbNomeGrupo"_s}},
        {"geracao-faltas-despesa-2020", faltasDespesa, 5, {u"dbDescricao"_s, u"dbNomeGrupo"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.foto);
        platform::DataSet ds;
        // Named byte arrays keep the UTF-8 alive while the rows hold bare pointers to it; calling
        // constData() on a temporary would leave them dangling.
        const QByteArray d = descricao.toUtf8(), g = nomeGrupo.toUtf8(), p = nomePlanilha.toUtf8();
        QVariantList valores;
        for (int i = 0; i < c.valores; ++i)
            valores << 1234567.89 * (i + 1);
        // The second row has a short description so that a band follows the long one, giving
        // confereTexto something to compare its last line with. Both rows share group and sheet,
        // so they stand under one heading.
        preenche(ds, c.valores,
                 {{"11125001001", d.constData(), "1", g.constData(), "1", "361", p.constData(), valores},
                  {"11125002001", "ITBI", "1", g.constData(), "1", "361", p.constData(), valores}});
        const TRelatorioValores r(c.titulo, ds, cinco.mid(0, c.valores), u"LAVRAS"_s);
        const printing::Documento doc = r.relatorio().pagina();
        // confereTexto takes the first page without checking, so an empty document has to stop the
        // test here.
        ASSERT_FALSE(doc.paginas.isEmpty());
        // The DESPESA report prints the sheet's name in its heading, the others the group's name,
        // so the expected text follows the component.
        const QString grupo = c.textos.at(1) == u"dbNomePlanilha"_s ? nomePlanilha : nomeGrupo;
        const int linhasDescricao = confereTexto(doc, c.textos.at(0), descricao);
        const int linhasGrupo = confereTexto(doc, c.textos.at(1), grupo);
        EXPECT_GE(linhasDescricao, 1);
        EXPECT_GE(linhasGrupo, 1);
        // Read back from the page: every word of the long texts, each as tall as its size.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"r.pdf"_s);
        ASSERT_TRUE(r.gravaPdf(pdf));
        const QString t = textoDoPdf(pdf).simplified();
        // Words are looked up one by one, since a wrapped text does not come back from the page as
        // one unbroken run.
        for (const QString &texto : {descricao, grupo})
            for (const QString &w : texto.split(u' '))
                EXPECT_TRUE(t.contains(w)) << w.toStdString();
        const QList<caixas::Palavra> ps = caixas::palavras(pdf);
        const QSet<QString> palavras = [&] {
            QSet<QString> s;
            // Keeps words of six characters or more that do not start with a digit: MANUTENCAO is
            // measured, DO is not.
            for (const QString &w : QString(descricao + u' ' + grupo).split(u' '))
                if (w.size() >= 6 && !w.front().isDigit())
                    s.insert(w);
            return s;
        }();
        int achadas = 0;
        for (const caixas::Palavra &w : ps)
            if (palavras.contains(w.texto)) {
                ++achadas;
                // The floor is 0.8 * 8 = 6.4 pt for the height of the word's box, so text shrunk
                // to fit is caught on the page itself and not just in the document.
                EXPECT_GE(w.caixa.height(), 0.8 * 8)
                    << w.texto.toStdString() << " is " << w.caixa.height() << " pt tall";
            }
        // Without a minimum count the height check would pass when no word was matched at all.
        // Occurrences are counted, not distinct words.
        EXPECT_GE(achadas, 10);
        // The picture goes to the captures folder because the PDF's temporary folder is removed at
        // the end of each case.
        caixas::pagina(pdf, 1, 100, QDir(testsupport::pastaCapturas()).filePath(QLatin1String(c.foto) + u".png"_s));
    }
}
