// The comparison reports' pages as laid out and as printed: the entity's name of 250
// characters in the page heading wraps at its own size and pushes what stands under it
// down; the revenue report's band descriptions stand under "ESPECIFICAÇÃO" on the page and
// in the spreadsheet; the amounts of one expense line print at one size.
#include "AmbienteTeste.h"
#include "BandasImpressas.h"
#include "CaixasPdf.h"
#include "ComparativoDespesaFixture.h"
#include "ComparativoReceitaFixture.h"
#include "LarguraPlanilha.h"

#include "printing/Documento.h"
#include "printing/Metrica.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString nomeDaEntidade()
{
    QString s;
    for (int i = 1; s.size() < 250; ++i)
        s += QStringLiteral("FUNDO MUNICIPAL DE PREVIDENCIA SOCIAL NUMERO %1 ").arg(i);
    return s.left(250).trimmed();
}

QString foto(const QString &nome) { return QDir(testsupport::pastaCapturas()).filePath(nome); }

const printing::Item *item(const printing::Pagina &p, const QString &nome)
{
    for (const printing::Item &it : p.itens)
        if (it.componente->nome == nome)
            return &it;
    return nullptr;
}

double tamanho(const printing::Item &it) { return it.tamanhoFonte > 0 ? it.tamanhoFonte : it.componente->tamanhoFonte; }

// The page heading of every page: the name over several lines of its own size, each within
// its box, the words whole; nothing of the heading drawn over it; the heading's and the
// page's bands below the name's last line. Answers how many lines the name took.
int confereCabecalho(const printing::Layout &l, const printing::Documento &d, const QString &nome, double pontos)
{
    EXPECT_FALSE(d.paginas.isEmpty());
    int linhas = 0;
    for (qsizetype n = 0; n < d.paginas.size(); ++n) {
        SCOPED_TRACE("page " + std::to_string(n + 1));
        const printing::Pagina &p = d.paginas.at(n);
        const printing::Item *it = item(p, u"NOME_ENTIDADE"_s);
        if (!it) {
            ADD_FAILURE() << "no entity name";
            continue;
        }
        const printing::Componente &c = *it->componente;
        EXPECT_EQ(c.tamanhoFonte, pontos);
        EXPECT_EQ(it->tamanhoFonte, 0) << "the name printed at " << it->tamanhoFonte << " pt";
        EXPECT_EQ(it->tipo, printing::Item::Tipo::Memo);
        EXPECT_EQ(it->linhas.join(u' ').toStdString(), nome.toStdString());
        const printing::Metrica &m = printing::Metrica::de(c.tamanhoFonte, c.negrito, c.italico);
        for (const QString &linha : it->linhas)
            EXPECT_LE(m.largura(linha), c.caixa.width() + 1e-9) << linha.toStdString();
        linhas = int(it->linhas.size());
        const double fim = it->caixa.top() + double(it->linhas.size()) * m.alturaLinha();
        const printing::Banda *cabecalho = l.banda(printing::TipoBanda::Cabecalho);
        double baseDoCabecalho = 0;
        for (const printing::Item &o : p.itens) {
            if (o.instancia != it->instancia)
                continue;
            baseDoCabecalho = std::max(baseDoCabecalho, o.caixa.bottom());
            if (&o == it || o.tipo == printing::Item::Tipo::Imagem)
                continue;
            // What shares the name's column lies under its last line.
            if (o.caixa.right() > it->caixa.left() && o.caixa.left() < it->caixa.right()) {
                EXPECT_GE(o.caixa.top(), fim - 1e-6) << o.componente->nome.toStdString() << " at " << o.caixa.top()
                                                     << " over the name ending at " << fim;
            }
        }
        // The band grew by the name's extra lines, and the page's bands start under it.
        EXPECT_GE(baseDoCabecalho, cabecalho->altura + (fim - c.caixa.bottom()) - 0.5);
        for (const printing::Item &o : p.itens)
            if (o.instancia > it->instancia) {
                EXPECT_GE(o.caixa.top(), baseDoCabecalho - 1e-6) << o.componente->nome.toStdString();
            }
    }
    return linhas;
}

// The printed page: the name's words in the heading (above the report's title) as tall as
// their size makes them, over as many lines; the page's picture saved for a person to look at.
void conferePdf(const QString &pdf, const QString &palavra, int linhas, double pontos, const QString &figura)
{
    const QImage img = caixas::pagina(pdf, 1, 100, foto(figura));
    EXPECT_FALSE(img.isNull());
    const QList<caixas::Palavra> ps = caixas::palavras(pdf);
    double titulo = 1e9;
    for (const caixas::Palavra &p : ps)
        if (p.pagina == 1 && p.texto == QLatin1String("COMPARATIVO"))
            titulo = std::min(titulo, p.caixa.top());
    QList<double> topos;
    int achadas = 0;
    for (const caixas::Palavra &p : ps) {
        // (The entity's band under the title prints the name too.)
        if (p.pagina != 1 || p.texto != palavra || p.caixa.bottom() > titulo)
            continue;
        ++achadas;
        EXPECT_GE(p.caixa.height(), 0.8 * pontos) << "a word of the name is " << p.caixa.height() << " pt tall";
        if (!std::any_of(topos.begin(), topos.end(), [&](double t) { return std::abs(t - p.caixa.top()) < 1; }))
            topos << p.caixa.top();
    }
    EXPECT_GE(achadas, 5);
    EXPECT_EQ(topos.size(), linhas);
}

} // namespace

// The entity's name of 250 characters in either report's page heading (10 pt bold on the
// expense layout, 11 pt on the revenue one) wraps over the lines it needs at its size.
TEST(PaginaDosComparativos, NomeDaEntidadeLongoQuebraNoCabecalhoNoSeuTamanho)
{
    const QString nome = nomeDaEntidade();
    ASSERT_EQ(nome.size(), 250);
    {
        SCOPED_TRACE("despesa");
        comparativo::Ambiente a;
        a.dm->Conexao.execSQL(u"UPDATE TABEMPRESA SET NOME = '%1' WHERE EMPRESA = 1"_s.arg(nome));
        ScriptedUi ui(a.ctx);
        auto m = a.modulo({u"Função"_s});
        m->Parametros.REntidade = 1;
        m->Parametros.editempresa = u"1"_s;
        m->ArquivoImpressao.clear();
        int linhas = 0;
        const QString pdf = a.saida.filePath(u"despesa.pdf"_s);
        a.telas.aoVisualizar = [&](printing::Relatorio &r, int) {
            linhas = confereCabecalho(r.layout, r.pagina(), nome, 10);
            EXPECT_TRUE(r.gravaPdf(pdf));
        };
        ASSERT_TRUE(m->Imprimir());
        ASSERT_EQ(a.telas.visualizacoes, 1);
        EXPECT_GE(linhas, 3);
        conferePdf(pdf, u"PREVIDENCIA"_s, linhas, 10, u"despesa-cabecalho-nome-longo.png"_s);
        QFile::copy(pdf, foto(u"despesa-cabecalho-nome-longo.pdf"_s));
    }
    {
        SCOPED_TRACE("receita");
        comparativoreceita::teste::Ambiente a;
        a.dm->Conexao.execSQL(u"UPDATE TABEMPRESA SET NOME = '%1', MNOME = 'T' WHERE EMPRESA = 1"_s.arg(nome));
        ScriptedUi ui(a.ctx);
        TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
        a.prepara(m, {u"ENTIDADE"_s}, 1, u"1"_s);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"receita.pdf"_s);
        int linhas = 0;
        a.telas.aoVisualizar = [&](printing::Relatorio &r, int) {
            linhas = confereCabecalho(r.layout, r.pagina(), nome, 11);
            EXPECT_TRUE(r.gravaPdf(pdf));
        };
        m.Imprimir();
        ASSERT_EQ(a.telas.visualizacoes, 1);
        EXPECT_GE(linhas, 3);
        conferePdf(pdf, u"PREVIDENCIA"_s, linhas, 11, u"receita-cabecalho-nome-longo.png"_s);
        QFile::copy(pdf, foto(u"receita-cabecalho-nome-longo.pdf"_s));
    }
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
