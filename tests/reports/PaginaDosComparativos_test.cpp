// The comparison reports' pages as laid out and as printed: the page heading's texts at
// their longest (the entity's name and address, the group's description, a typed title)
// wrap at their own size, each pushing what stands under it down; the revenue report's band
// descriptions stand under "ESPECIFICAÇÃO" on the page and in the spreadsheet; the amounts
// of one expense line print at one size.
#include "AmbienteTeste.h"
#include "BandasImpressas.h"
#include "CaixasPdf.h"
#include "ComparativoDespesaFixture.h"
#include "ComparativoReceitaFixture.h"
#include "LarguraPlanilha.h"
#include "TextoLongo.h"
#include "TextoPdf.h"

#include "data/Exception.h"
#include "printing/Documento.h"
#include "printing/Metrica.h"
#include "reports/ImprimeRelatorio.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString foto(const QString &nome) { return QDir(testsupport::pastaCapturas()).filePath(nome); }

const printing::Item *item(const printing::Pagina &p, const QString &nome)
{
    for (const printing::Item &it : p.itens)
        if (it.componente->nome == nome)
            return &it;
    return nullptr;
}

double tamanho(const printing::Item &it) { return it.tamanhoFonte > 0 ? it.tamanhoFonte : it.componente->tamanhoFonte; }

// One text of the page heading at its longest: the component, the value and the size the
// layout gives it. The values of one print share no word of four letters or more, so each
// word found on the page tells which text it belongs to.
struct TextoLongo
{
    QString componente, texto;
    double pontos;
    bool quebra; // longer than its box at that size: it takes several lines
};

// Where an item's ink lies: a wrapped text's lines from its box's top, a one-line text's
// line centred in its box, anything else its box.
QRectF tinta(const printing::Item &o)
{
    const printing::Componente &c = *o.componente;
    const double linha = printing::Metrica::de(tamanho(o), c.negrito, c.italico).alturaLinha();
    if (o.tipo == printing::Item::Tipo::Memo)
        return QRectF(o.caixa.left(), o.caixa.top(), o.caixa.width(), double(o.linhas.size()) * linha);
    if (o.tipo == printing::Item::Tipo::Texto && linha < o.caixa.height())
        return QRectF(o.caixa.left(), o.caixa.center().y() - linha / 2, o.caixa.width(), linha);
    return o.caixa;
}

// The text on every page's heading: at its own size, over the lines it needs, each within
// its box, the words whole; what the layout puts under it in its column printed under its
// last line, what it puts above it over its first; the page's bands below the heading.
// Answers how many lines the text took.
int confereCabecalho(const printing::Documento &d, const TextoLongo &t)
{
    EXPECT_FALSE(d.paginas.isEmpty());
    int linhas = 0;
    for (qsizetype n = 0; n < d.paginas.size(); ++n) {
        SCOPED_TRACE("page " + std::to_string(n + 1));
        const printing::Pagina &p = d.paginas.at(n);
        const printing::Item *it = item(p, t.componente);
        if (!it) {
            ADD_FAILURE() << "no " << t.componente.toStdString();
            continue;
        }
        const printing::Componente &c = *it->componente;
        EXPECT_EQ(c.tamanhoFonte, t.pontos);
        EXPECT_EQ(it->tamanhoFonte, 0) << "printed at " << it->tamanhoFonte << " pt";
        EXPECT_EQ(it->tipo, printing::Item::Tipo::Memo);
        EXPECT_EQ(it->linhas.join(u' ').toStdString(), t.texto.toStdString());
        const printing::Metrica &m = printing::Metrica::de(c.tamanhoFonte, c.negrito, c.italico);
        for (const QString &linha : it->linhas)
            EXPECT_LE(m.largura(linha), c.caixa.width() + 1e-9) << linha.toStdString();
        linhas = int(it->linhas.size());
        const double fim = it->caixa.top() + double(it->linhas.size()) * m.alturaLinha();
        double baseDoCabecalho = 0;
        for (const printing::Item &o : p.itens) {
            if (o.instancia != it->instancia)
                continue;
            baseDoCabecalho = std::max(baseDoCabecalho, o.caixa.bottom());
            if (&o == it || o.tipo == printing::Item::Tipo::Imagem)
                continue;
            const QRectF &l = o.componente->caixa; // where the layout puts it
            const QRectF onde = tinta(o);
            if (o.caixa.right() <= it->caixa.left() || o.caixa.left() >= it->caixa.right())
                continue; // another column
            if (l.top() >= c.caixa.center().y()) {
                EXPECT_GE(onde.top(), fim - 1e-6)
                    << o.componente->nome.toStdString() << " at " << onde.top() << " over the text ending at " << fim;
            } else if (l.center().y() <= c.caixa.top()) {
                EXPECT_LE(onde.bottom(), it->caixa.top() + 1e-6)
                    << o.componente->nome.toStdString() << " down to " << onde.bottom()
                    << " under the text starting at " << it->caixa.top();
            }
        }
        EXPECT_GE(baseDoCabecalho, fim - 1e-6);
        for (const printing::Item &o : p.itens)
            if (o.instancia > it->instancia) {
                EXPECT_GE(o.caixa.top(), baseDoCabecalho - 1e-6) << o.componente->nome.toStdString();
            }
    }
    return linhas;
}

// The printed page: each text's words in the heading (above the column captions) as tall
// as its size makes them, over as many lines as it was laid out on; no word of the heading
// over another.
void conferePdf(const QString &pdf, const QList<TextoLongo> &textos, const QList<int> &linhas)
{
    const QList<caixas::Palavra> ps = caixas::palavras(pdf);
    double captions = 1e9;
    for (const caixas::Palavra &p : ps)
        if (p.pagina == 1 && p.texto == QStringLiteral("ESPECIFICAÇÃO"))
            captions = std::min(captions, p.caixa.top());
    ASSERT_LT(captions, 1e9) << "no column captions";
    QList<caixas::Palavra> cabecalho;
    for (const caixas::Palavra &p : ps)
        if (p.pagina == 1 && p.caixa.bottom() <= captions + 0.5)
            cabecalho << p;
    for (qsizetype k = 0; k < textos.size(); ++k) {
        const TextoLongo &t = textos.at(k);
        SCOPED_TRACE(t.componente.toStdString());
        QSet<QString> palavras;
        for (const QString &w : t.texto.split(u' '))
            if (w.size() >= 4 && !w.front().isDigit())
                palavras.insert(w);
        QList<double> topos;
        int achadas = 0;
        for (const caixas::Palavra &p : cabecalho) {
            if (!palavras.contains(p.texto))
                continue;
            ++achadas;
            EXPECT_GE(p.caixa.height(), 0.8 * t.pontos) << "a word is " << p.caixa.height() << " pt tall";
            if (!std::any_of(topos.begin(), topos.end(), [&](double y) { return std::abs(y - p.caixa.top()) < 1; }))
                topos << p.caixa.top();
        }
        EXPECT_GE(achadas, 2 * linhas.at(k));
        EXPECT_EQ(topos.size(), linhas.at(k));
    }
    for (qsizetype i = 0; i < cabecalho.size(); ++i)
        for (qsizetype j = i + 1; j < cabecalho.size(); ++j) {
            const QRectF x = cabecalho[i].caixa.intersected(cabecalho[j].caixa);
            EXPECT_FALSE(x.width() > 0.5 && x.height() > 0.5)
                << cabecalho[i].texto.toStdString() << " over " << cabecalho[j].texto.toStdString();
        }
}

// Every text of the heading that holds a registry's value, and the typed title, at the
// longest the value runs: one print per report and scope, each text's lines, words and page
// checked, and the page's picture saved for a person to look at.
struct Impressao
{
    const char *nome;
    bool despesa;
    int escopo; // 1 entity 1, 2 entity group 7
    QList<TextoLongo> textos;
    QStringList sql; // puts the values into the registries
};

void confereImpressao(const Impressao &i)
{
    SCOPED_TRACE(i.nome);
    QString titulo, grupo;
    for (const TextoLongo &t : i.textos) {
        if (t.componente == u"TIT"_s)
            titulo = t.texto;
        if (t.componente.startsWith(u"ppLabel"_s))
            grupo = t.texto;
    }
    QList<int> linhas;
    const auto confere = [&](printing::Relatorio &r, const QString &pdf) {
        const printing::Documento d = r.pagina();
        for (const TextoLongo &t : i.textos) {
            SCOPED_TRACE(t.componente.toStdString());
            linhas << confereCabecalho(d, t);
            if (t.quebra) {
                EXPECT_GE(linhas.last(), 2);
            } else {
                EXPECT_EQ(linhas.last(), 1);
            }
        }
        EXPECT_TRUE(r.gravaPdf(pdf));
    };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"cabecalho.pdf"_s);
    if (i.despesa) {
        comparativo::Ambiente a;
        for (const QString &comando : i.sql)
            a.dm->Conexao.execSQL(comando);
        a.dm->qrCliente->close();
        ScriptedUi ui(a.ctx);
        auto m = a.modulo({u"Função"_s});
        m->Parametros.REntidade = i.escopo;
        m->Parametros.editempresa = i.escopo == 1 ? u"1"_s : QString();
        m->Parametros.edgrupo = i.escopo == 2 ? u"7"_s : QString();
        m->Parametros.LBLGRUPO = grupo;
        m->Parametros.EDIT1 = titulo;
        m->ArquivoImpressao.clear();
        a.telas.aoVisualizar = [&](printing::Relatorio &r, int) { confere(r, pdf); };
        ASSERT_TRUE(m->Imprimir());
        ASSERT_EQ(a.telas.visualizacoes, 1);
    } else {
        comparativoreceita::teste::Ambiente a;
        for (const QString &comando : i.sql)
            a.dm->Conexao.execSQL(comando);
        if (i.escopo == 2) { // group 7 holds entity 2
            a.dm->Conexao.execSQL(
                u"INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, DB, GRUPO, DESCRICAO) VALUES (1, 1, 7, '%1')"_s.arg(grupo));
            a.dm->Conexao.execSQL(u"INSERT INTO TABEMPREL (PK_TABEMPREL, DB, GRUPO, EMPRESA) VALUES (1, 1, 7, 2)"_s);
        }
        a.dm->qrCliente->close();
        ScriptedUi ui(a.ctx);
        TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
        a.prepara(m, {u"ENTIDADE"_s}, i.escopo, i.escopo == 1 ? u"1"_s : QString());
        m.Parametros.edgrupo = i.escopo == 2 ? u"7"_s : QString();
        m.Parametros.LBLGRUPO = grupo;
        m.Parametros.EDIT1 = titulo;
        a.telas.aoVisualizar = [&](printing::Relatorio &r, int) { confere(r, pdf); };
        m.Imprimir();
        ASSERT_EQ(a.telas.visualizacoes, 1);
    }
    ASSERT_EQ(linhas.size(), i.textos.size());
    const QImage img = caixas::pagina(pdf, 1, 100, foto(QLatin1String(i.nome) + u".png"_s));
    EXPECT_FALSE(img.isNull());
    conferePdf(pdf, i.textos, linhas);
    QFile::remove(foto(QLatin1String(i.nome) + u".pdf"_s));
    QFile::copy(pdf, foto(QLatin1String(i.nome) + u".pdf"_s));
}

} // namespace

// The texts of either report's page heading at the longest their columns hold (the entity's
// name of 250 characters, its address of 120, the consolidated heading's name of 80 and
// address of 100, the entity group's description of 100) and a typed title of 150, each at
// its layout's size (the expense layout's 10 pt name and 7 pt address and group, the revenue
// one's 11 pt name and 8 pt address and group), wrap over the lines they need, one under the
// other, the heading growing with them (the consolidated address just fits the expense
// layout's line).
TEST(PaginaDosComparativos, TextosLongosDoCabecalhoQuebramNoSeuTamanho)
{
    const QString nome = textoLongo(u"FUNDO MUNICIPAL DE PREVIDENCIA SOCIAL NUMERO %1"_s, 250);
    const QString endereco = textoLongo(u"AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK QUADRA %1"_s, 120);
    const QString nomeConsolidado = textoLongo(u"PREFEITURA DE SAO JOAO DO PARAISO DAS PALMEIRAS %1"_s, 80);
    const QString enderecoConsolidado = textoLongo(u"RUA CORONEL JOAQUIM DE OLIVEIRA BARBOSA %1"_s, 100);
    const QString grupo = textoLongo(u"CONSORCIO INTERMUNICIPAL DE SAUDE E SANEAMENTO %1"_s, 100);
    const QString titulo = textoLongo(u"DEMONSTRATIVO PARA A AUDIENCIA PUBLICA DO ORCAMENTO %1"_s, 150);
    ASSERT_EQ(nome.size(), 250);
    ASSERT_EQ(endereco.size(), 120);
    ASSERT_EQ(nomeConsolidado.size(), 80);
    ASSERT_EQ(enderecoConsolidado.size(), 100);
    ASSERT_EQ(grupo.size(), 100);
    // The entity 1's row shows its own name; the consolidated and group headings show the
    // installation's (CADCLI).
    const QString daEntidade
        = u"UPDATE TABEMPRESA SET NOME = '%1', ENDERECO = '%2', MNOME = 'T' WHERE EMPRESA = 1"_s.arg(nome, endereco);
    const QString doConsolidado
        = u"UPDATE CADCLI SET CLNT1 = '%1', ENDERE = '%2'"_s.arg(nomeConsolidado, enderecoConsolidado);
    const QString despesaGrupo = u"UPDATE TABEMPGRUPO SET DESCRICAO = '%1' WHERE GRUPO = 7"_s.arg(grupo);
    const Impressao impressoes[] = {
        {"despesa-cabecalho-entidade",
         true,
         1,
         {{u"NOME_ENTIDADE"_s, nome, 10, true},
          {u"ENDERECO_ENTIDADE"_s, endereco, 7, true},
          {u"TIT"_s, titulo, 10, true}},
         {daEntidade}},
        {"despesa-cabecalho-grupo",
         true,
         2,
         {{u"NOME_ENTIDADE"_s, nomeConsolidado, 10, true},
          {u"ENDERECO_ENTIDADE"_s, enderecoConsolidado, 7, false},
          {u"ppLabel2"_s, grupo, 7, true}},
         {doConsolidado, despesaGrupo}},
        {"receita-cabecalho-entidade",
         false,
         1,
         {{u"NOME_ENTIDADE"_s, nome, 11, true},
          {u"ENDERECO_ENTIDADE"_s, endereco, 8, true},
          {u"TIT"_s, titulo, 11, true}},
         {daEntidade}},
        {"receita-cabecalho-grupo",
         false,
         2,
         {{u"NOME_ENTIDADE"_s, nomeConsolidado, 11, true},
          {u"ENDERECO_ENTIDADE"_s, enderecoConsolidado, 8, true},
          {u"ppLabel1"_s, grupo, 8, true}},
         {doConsolidado}},
    };
    for (const Impressao &i : impressoes)
        confereImpressao(i);
}

// The descriptions of the entity's, the application code's and the sources' bands start
// where the detail's and the levels' do, under "ESPECIFICAÇÃO", their codes under
// "CODIGO"; in the spreadsheet they share the column "ESPECIFICAÇÃO" heads.
TEST(PaginaDosComparativos, DescricoesDasBandasDaReceitaSobEspecificacao)
{
    comparativoreceita::teste::Ambiente a;
    a.inst.exercicio.runSql(
        u"UPDATE RECDIS SET FONCODIGO = '0001', FONGRUPO = '001', FONINDUSO = 1, FONRO = 7;\n"
        "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
        " VALUES (1, 1, '001', '0001', 'RECURSOS PROPRIOS DO TESOURO');\n"
        "INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONGRUPODESC) VALUES (1, 1, '001', 'RECURSOS DO EXERCICIO');\n"
        "INSERT INTO FONINDUSO (PK_FONINDUSO, DB, FONINDUSO, DESCRICAO) VALUES (1, 1, 1, 'NAO DESTINADO A CONTRAPARTIDA');\n"
        "INSERT INTO FONRO (PK_FONRO, DB, FONRO, DESCRICAO) VALUES (1, 1, 7, 'DETALHAMENTO SETE');\n"
        "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (1, 1, '1500000', 'RECURSOS NAO VINCULADOS');\n"
        "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (1, 1, '001', 'RECURSOS ORDINARIOS');\n"
        "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME)"
        " VALUES (1, 1, '001', '0001', 'TRANSFERENCIAS DO FNDE');\n"
        "COMMIT;\n"_s);
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    const QStringList bandas = {u"ENTIDADE"_s,  u"VINGRUPO"_s,  u"VINCODIGO"_s, u"FONINDUSO"_s, u"FONGRUPO"_s,
                                u"FONCODIGO"_s, u"FONTE_STN"_s, u"FONRO"_s,     u"N1"_s};
    a.prepara(m, bandas, 1, u"1"_s);
    m.Parametros.MostrarDetalhe = true;
    // band -> (code, description)
    const std::map<QString, std::pair<QString, QString>> componentes = {
        {u"ENTIDADE"_s, {u"pEMPRESA"_s, u"pNOMEENTIDADE"_s}},
        {u"VINGRUPO"_s, {u"pVINGRUPO"_s, u"pNOMEVINGRUPO"_s}},
        {u"VINCODIGO"_s, {u"pVINCODIGO"_s, u"pNOMEVINCODIGO"_s}},
        {u"FONINDUSO"_s, {u"pFONINDUSO"_s, u"pNOMEFONINDUSO"_s}},
        {u"FONGRUPO"_s, {u"pFONGRUPO"_s, u"pNOMEFONGRUPO"_s}},
        {u"FONCODIGO"_s, {u"pFONCODIGO"_s, u"pNOMEFONCODIGO"_s}},
        {u"FONTE_STN"_s, {u"pFONTE_STN"_s, u"pNOMEFONTE_STN"_s}},
        {u"FONRO"_s, {u"pFONRO"_s, u"pNOMEFONRO"_s}},
    };
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(u"receita.xlsx"_s), pdf = dir.filePath(u"receita.pdf"_s);
    bool visto = false;
    a.telas.aoVisualizar = [&](printing::Relatorio &r, int) {
        visto = true;
        const printing::Documento d = r.pagina();
        ASSERT_FALSE(d.paginas.isEmpty());
        const printing::Pagina &p = d.paginas.first();
        const printing::Item *codigo = item(p, u"pcodigo"_s), *especificacao = item(p, u"ppLabel3"_s);
        const printing::Item *detalhe = item(p, u"pNOME11det"_s), *nivel = item(p, u"pNOME1"_s);
        ASSERT_TRUE(codigo && especificacao && detalhe && nivel);
        EXPECT_NEAR(detalhe->caixa.left(), especificacao->caixa.left(), 0.01);
        EXPECT_NEAR(nivel->caixa.left(), especificacao->caixa.left(), 0.01);
        for (const auto &[banda, nomes] : componentes) {
            SCOPED_TRACE(banda.toStdString());
            const printing::Item *cod = item(p, nomes.first), *desc = item(p, nomes.second);
            ASSERT_TRUE(cod && desc);
            EXPECT_FALSE(desc->texto.isEmpty());
            EXPECT_NEAR(desc->caixa.left(), especificacao->caixa.left(), 0.01);
            EXPECT_NEAR(desc->caixa.right(), especificacao->caixa.right(), 0.01);
            EXPECT_NEAR(cod->caixa.left(), codigo->caixa.left(), 0.01);
            EXPECT_LE(cod->caixa.right(), especificacao->caixa.left() + 0.01);
        }
        EXPECT_TRUE(r.gravaPdf(pdf));
        r.exportaPlanilha(xlsx);
    };
    m.Imprimir();
    ASSERT_TRUE(visto);
    caixas::pagina(pdf, 1, 100, foto(u"receita-descricoes-sob-especificacao.png"_s));

    // The sheet: each description in the column of "ESPECIFICAÇÃO", its code in that of "CODIGO".
    const planilha::Planilha s = planilha::le(xlsx);
    const auto coluna = [&](const QString &texto) {
        for (const planilha::Celula &c : s.celulas)
            if (!c.linhas.isEmpty() && c.linhas.join(u' ').trimmed() == texto)
                return c.coluna;
        ADD_FAILURE() << texto.toStdString() << " not in the sheet";
        return -1;
    };
    const int especificacao = coluna(u"ESPECIFICAÇÃO"_s);
    for (const char *descricao :
         {"PREFEITURA DE AURORA", "RECURSOS ORDINARIOS", "TRANSFERENCIAS DO FNDE", "NAO DESTINADO A CONTRAPARTIDA",
          "RECURSOS DO EXERCICIO", "RECURSOS PROPRIOS DO TESOURO", "RECURSOS NAO VINCULADOS", "DETALHAMENTO SETE",
          "RECEITAS CORRENTES", "IPTU PRINCIPAL"})
        EXPECT_EQ(coluna(QString::fromLatin1(descricao)), especificacao) << descricao;
    EXPECT_EQ(coluna(u"1500000"_s), coluna(u"CODIGO"_s));
    EXPECT_NE(coluna(u"CODIGO"_s), especificacao);
}

// A ficha's or level's line of the expense report whose dotation needs a smaller size to fit
// its column prints all its amounts at that size; a line whose amounts all fit keeps 6.5 pt.
TEST(PaginaDosComparativos, ValoresDeUmaLinhaDaDespesaNumSoTamanho)
{
    comparativo::Ambiente a;
    a.dm->Conexao.execSQL(u"UPDATE DESDIS SET DOTAC = 1234567890123.45 WHERE FICHA = 1"_s);
    ScriptedUi ui(a.ctx);
    auto m = a.modulo({u"Função"_s});
    m->Parametros.REntidade = 1;
    m->Parametros.editempresa = u"1"_s;
    m->ArquivoImpressao.clear();
    const QString pdf = a.saida.filePath(u"despesa.pdf"_s);
    int menores = 0, inteiras = 0;
    a.telas.aoVisualizar = [&](printing::Relatorio &r, int) {
        const printing::Documento d = r.pagina();
        std::map<int, QList<const printing::Item *>> porLinha;
        for (const printing::Pagina &p : d.paginas)
            for (const printing::Item &it : p.itens)
                if (it.componente->tipo == printing::TipoComponente::Calculo && !it.texto.isEmpty()
                    && it.componente->nome.startsWith(u'p') && !it.componente->nome.endsWith(u"13"_s))
                    porLinha[it.instancia] << &it;
        ASSERT_GE(porLinha.size(), 3u); // the function's line and both fichas'
        for (const auto &[instancia, valores] : porLinha) {
            const double primeiro = tamanho(*valores.first());
            for (const printing::Item *v : valores)
                EXPECT_EQ(tamanho(*v), primeiro) << v->componente->nome.toStdString() << " " << v->texto.toStdString()
                                                 << " beside " << valores.first()->texto.toStdString();
            if (primeiro < 6.5)
                ++menores;
            else if (primeiro == 6.5)
                ++inteiras;
        }
        EXPECT_TRUE(r.gravaPdf(pdf));
    };
    ASSERT_TRUE(m->Imprimir());
    EXPECT_EQ(menores, 2); // the function 12 and ficha 1
    EXPECT_EQ(inteiras, 1); // ficha 2
    caixas::pagina(pdf, 1, 150, foto(u"despesa-linha-num-so-tamanho.png"_s));
    // On the page: the amounts of ficha 1's line, as tall as each other.
    const QList<caixas::Palavra> ps = caixas::palavras(pdf);
    const auto linha = std::find_if(ps.begin(), ps.end(),
                                    [](const caixas::Palavra &p) { return p.texto == u"1.234.567.890.323,45"_s; });
    ASSERT_NE(linha, ps.end());
    int vizinhos = 0;
    for (const caixas::Palavra &p : ps)
        if (p.pagina == linha->pagina && caixas::ehValor(p.texto)
            && std::abs(p.caixa.top() - linha->caixa.top()) < 1.5) {
            ++vizinhos;
            EXPECT_NEAR(p.caixa.height(), linha->caixa.height(), 0.05) << p.texto.toStdString();
        }
    EXPECT_EQ(vizinhos, 9);
}

// The expense report's level labels that just fill their column ("Proj.Atividade",
// "Categoria STN") keep clear of their code beside them, wrapping where they must ("Proj."
// over "Atividade"); the programme's 21-character functional code still prints at its size.
TEST(PaginaDosComparativos, RotuloDoNivelLongeDoSeuCodigo)
{
    comparativo::Ambiente a;
    ScriptedUi ui(a.ctx);
    a.acrescentaContrastes(); // the fichas' programme, project-activity and functional codes
    auto m = a.modulo({u"Proj.Atividade"_s, u"Func. Prog."_s, u"Categoria STN"_s});
    m->Parametros.REntidade = 1;
    m->Parametros.editempresa = u"1"_s;
    m->ArquivoImpressao.clear();
    const QString pdf = a.saida.filePath(u"niveis.pdf"_s);
    QSet<QString> rotulos;
    a.telas.aoVisualizar = [&](printing::Relatorio &r, int) {
        const printing::Documento d = r.pagina();
        for (const printing::Pagina &p : d.paginas)
            for (const printing::Item &rotulo : p.itens) {
                if (!rotulo.componente->nome.startsWith(u"DESC"_s))
                    continue;
                const QString n = rotulo.componente->nome.mid(4);
                const printing::Item *codigo = nullptr;
                for (const printing::Item &o : p.itens)
                    if (o.instancia == rotulo.instancia && o.componente->nome == u"COD"_s + n)
                        codigo = &o;
                ASSERT_TRUE(codigo) << n.toStdString();
                const printing::Componente &c = *rotulo.componente;
                const printing::Metrica &fonte = printing::Metrica::de(tamanho(rotulo), c.negrito, c.italico);
                double largura = 0;
                for (const QString &l : rotulo.linhas.isEmpty() ? QStringList{rotulo.texto} : rotulo.linhas)
                    largura = std::max(largura, fonte.largura(l));
                rotulos.insert(rotulo.linhas.join(u'|'));
                EXPECT_EQ(rotulo.tamanhoFonte, 0) << rotulo.texto.toStdString();
                EXPECT_LE(rotulo.caixa.left() + largura, codigo->caixa.left() - 0.8)
                    << rotulo.texto.toStdString() << " runs up to its code " << codigo->texto.toStdString();
                EXPECT_EQ(codigo->tamanhoFonte, 0) << codigo->texto.toStdString();
            }
        EXPECT_TRUE(r.gravaPdf(pdf));
    };
    ASSERT_TRUE(m->Imprimir());
    EXPECT_TRUE(rotulos.contains(u"Proj.|Atividade"_s)) << QStringList(rotulos.values()).join(u", "_s).toStdString();
    EXPECT_TRUE(rotulos.contains(u"Categoria|STN"_s)) << QStringList(rotulos.values()).join(u", "_s).toStdString();
    EXPECT_TRUE(rotulos.contains(u"Func. Prog."_s)) << QStringList(rotulos.values()).join(u", "_s).toStdString();
    caixas::pagina(pdf, 1, 200, foto(u"despesa-rotulos-dos-niveis.png"_s));
    // On the page: the project-activity's code stands clear of "Proj." on its line.
    const QList<caixas::Palavra> ps = caixas::palavras(pdf);
    int vistos = 0;
    for (const caixas::Palavra &p : ps) {
        if (p.texto != u"Proj."_s)
            continue;
        for (const caixas::Palavra &o : ps)
            if (o.pagina == p.pagina && (o.texto == u"2001"_s || o.texto == u"2002"_s)
                && std::abs(o.caixa.top() - p.caixa.top()) < 1.5) {
                ++vistos;
                EXPECT_GE(o.caixa.left() - p.caixa.right(), 2) << o.texto.toStdString();
            }
    }
    EXPECT_GE(vistos, 1);
}

// A typed title of the longest the screens take (1,500 characters) prints on either report
// with its rows and "TOTAL" under it; one of 6,000 (stored or given by code, past what the
// screens take) makes a heading with no room for a row: the print is refused with its
// message, no preview and no file, instead of pages of heading alone ending as a success.
TEST(PaginaDosComparativos, TituloSemEspacoParaAsLinhasRecusado)
{
    const QString kRecusa = QString::fromUtf8("O cabeçalho do relatório não deixa espaço na página para as linhas: "
                                              "encurte o título do relatório e imprima novamente.");
    EXPECT_EQ(kTamanhoMaximoTitulo, 1500);
    const struct
    {
        bool despesa;
        int caracteres;
        bool recusado;
    } casos[] = {{true, 1500, false}, {true, 6000, true}, {false, 1500, false}, {false, 6000, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE((c.despesa ? "despesa " : "receita ") + std::to_string(c.caracteres));
        const QString titulo = textoLongo(u"DEMONSTRATIVO PARA A AUDIENCIA PUBLICA DO ORCAMENTO %1"_s, c.caracteres);
        QString erro, texto;
        int visualizacoes = 0;
        if (c.despesa) {
            comparativo::Ambiente a;
            ScriptedUi ui(a.ctx);
            auto m = a.modulo({u"Função"_s});
            m->Parametros.EDIT1 = titulo;
            try {
                EXPECT_TRUE(m->Imprimir());
            } catch (const data::Exception &e) {
                erro = e.message();
            }
            if (QFile::exists(a.pdf()))
                texto = textoDoPdf(a.pdf());
            if (!c.recusado)
                caixas::pagina(a.pdf(), 1, 60, foto(u"despesa-titulo-1500.png"_s));
            EXPECT_EQ(QDir(a.saida.path()).entryList(QDir::Files).size(), c.recusado ? 0 : 1);
        } else {
            comparativoreceita::teste::Ambiente a;
            ScriptedUi ui(a.ctx);
            TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
            a.prepara(m, {u"ENTIDADE"_s});
            m.Parametros.EDIT1 = titulo;
            QTemporaryDir dir;
            const QString pdf = dir.filePath(u"receita.pdf"_s);
            a.telas.aoVisualizar = [&](printing::Relatorio &r, int) { EXPECT_TRUE(r.gravaPdf(pdf)); };
            try {
                m.Imprimir();
            } catch (const data::Exception &e) {
                erro = e.message();
            }
            visualizacoes = a.telas.visualizacoes;
            if (QFile::exists(pdf)) {
                texto = textoDoPdf(pdf);
                caixas::pagina(pdf, 1, 60, foto(u"receita-titulo-1500.png"_s));
            }
        }
        if (c.recusado) {
            EXPECT_EQ(erro, kRecusa);
            EXPECT_EQ(visualizacoes, 0);
            EXPECT_TRUE(texto.isEmpty());
            continue;
        }
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        // The title's last words, then a row's figures and the report's total.
        EXPECT_TRUE(texto.simplified().contains(titulo.right(40).simplified())) << texto.toStdString();
        EXPECT_TRUE(texto.contains(u"TOTAL"_s)) << texto.toStdString();
        EXPECT_LT(texto.indexOf(titulo.right(12)), texto.indexOf(u"TOTAL"_s));
    }
}
