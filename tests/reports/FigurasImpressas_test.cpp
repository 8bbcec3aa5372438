// Both comparison reports printed over real exercise databases whose amounts run to 15 and
// 16 digits, whose source name runs to 250 characters and whose codes are the longest their
// columns hold (a 21-character programme code, a 25-character revenue account), in every
// scope: each figure and code is checked on the page's picture to lie whole inside its
// column, the long name to wrap inside its own with nothing drawn over it, and the paper
// read back from the PDF.
#include "AmbienteTeste.h"
#include "ComparativoDespesaFixture.h"

#include "CaixasPdf.h"

#include "printing/FormatoLayout.h"
#include "reports/dmConsolidacaoReceitaComparativo.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString nomeLongo()
{
    QString s;
    for (int i = 1; s.size() < 250; ++i)
        s += QStringLiteral("RECURSOS VINCULADOS DE TRANSFERENCIA NUMERO %1 ").arg(i);
    return s.left(250);
}

QString foto(const QString &nome) { return QDir(testsupport::pastaCapturas()).filePath(nome); }

struct Coluna
{
    double de, ate; // points from the page's left edge
};

// The amount columns of a layout: the room of the components named (their boxes, and the
// room beside them a staggered total may take), after the margin.
QList<Coluna> colunas(const printing::Layout &l, const QStringList &nomes)
{
    QList<Coluna> r;
    for (const QString &n : nomes) {
        const printing::Componente *c = l.componente(n);
        EXPECT_NE(c, nullptr) << n.toStdString();
        if (c)
            r.append(
                {caixas::pontos(l.margem + c->caixa.left() - c->estende), caixas::pontos(l.margem + c->caixa.right())});
    }
    return r;
}

// A code that must print whole inside its column.
struct Codigo
{
    QString texto;
    Coluna coluna;
};

// Every figure of every page, on the picture, inside the column its right edge falls in
// (a staggered total of the report's line, from "TOTAL" down, inside its room in `totais`,
// listed as `cols`); no word over another;
// the long name whole, inside [de, ate] of its column; each code whole, inside its column.
// Answers how many figures were checked.
int confere(const QString &pdf, const QList<Coluna> &cols, const QList<Coluna> &totais, const Coluna &nome,
            const QString &prefixoFoto, const QStringList &deveTer, const QList<Codigo> &codigos = {})
{
    const QList<caixas::Palavra> ps = caixas::palavras(pdf);
    const double dpi = 200, escala = dpi / 72;
    int paginas = 0;
    for (const caixas::Palavra &p : ps)
        paginas = std::max(paginas, p.pagina);
    int figuras = 0;
    QStringList lidas;
    for (int n = 1; n <= paginas; ++n) {
        const QImage img = caixas::pagina(pdf, n, int(dpi), foto(QStringLiteral("%1-p%2.png").arg(prefixoFoto).arg(n)));
        double linhaDoTotal = 1e9;
        for (const caixas::Palavra &p : ps)
            if (p.pagina == n && p.texto == QLatin1String("TOTAL"))
                linhaDoTotal = p.caixa.top() - 1;
        for (const Codigo &k : codigos)
            for (const caixas::Palavra &p : ps)
                if (p.pagina == n && p.texto == k.texto)
                    caixas::confereFigura(img, escala, p, k.coluna.de, k.coluna.ate, prefixoFoto.toStdString());
        for (const caixas::Palavra &p : ps) {
            if (p.pagina != n || !caixas::ehValor(p.texto))
                continue;
            lidas << p.texto;
            // The column whose right edge is the first at or after the figure's. A total of
            // the report's line that starts left of its column was staggered: its room
            // (totais, in the same order) reaches into the column beside it.
            const Coluna *c = nullptr;
            for (qsizetype k = 0; k < cols.size(); ++k)
                if (p.caixa.right() - 1 > cols[k].de && p.caixa.right() - 1 < cols[k].ate
                    && (!c || cols[k].ate < c->ate))
                    c = p.caixa.top() >= linhaDoTotal && p.caixa.left() < cols[k].de - 0.3 ? &totais[k] : &cols[k];
            if (!c) {
                ADD_FAILURE() << p.texto.toStdString() << " outside every amount column";
                continue;
            }
            caixas::confereFigura(img, escala, p, c->de, c->ate, prefixoFoto.toStdString());
            ++figuras;
        }
    }
    for (const QString &v : deveTer)
        EXPECT_TRUE(lidas.contains(v)) << v.toStdString() << " not printed; read: " << lidas.join(u' ').toStdString();
    for (const Codigo &k : codigos)
        EXPECT_TRUE(std::any_of(ps.begin(), ps.end(), [&](const caixas::Palavra &p) { return p.texto == k.texto; }))
            << k.texto.toStdString() << " not printed whole";
    // Nothing overprinted.
    for (qsizetype i = 0; i < ps.size(); ++i)
        for (qsizetype j = i + 1; j < ps.size(); ++j) {
            const QRectF x = ps[i].caixa.intersected(ps[j].caixa);
            EXPECT_FALSE(ps[i].pagina == ps[j].pagina && x.width() > 0.5 && x.height() > 0.5)
                << ps[i].texto.toStdString() << " over " << ps[j].texto.toStdString();
        }
    // The long name: every word of it printed, in its column, over several lines.
    QList<double> linhas;
    int palavrasDoNome = 0;
    for (const caixas::Palavra &p : ps)
        if (p.texto == QLatin1String("TRANSFERENCIA")) {
            ++palavrasDoNome;
            EXPECT_GE(p.caixa.left(), nome.de - 0.5);
            EXPECT_LE(p.caixa.right(), nome.ate + 0.5);
            if (!linhas.contains(p.caixa.top()))
                linhas << p.caixa.top();
        }
    EXPECT_GE(palavrasDoNome, 5) << "the long name is not whole";
    EXPECT_GE(linhas.size(), 3) << "the long name did not wrap";
    return figuras;
}

const char *kDespesaGrande = "UPDATE DESDIS SET DOTAC = 1234567890123.45, FONCODIGO = '0001', FK_FONCODIGO = 1;\n"
                             "UPDATE DESMOV SET VALOR = 99999999999.99 WHERE FICHA IN (1, 2) AND TIPO IN ('L', 'P');\n"
                             "UPDATE DESMOV SET VALOR = 49999999999.99 WHERE FICHA = 1 AND TIPO = 'E';\n"
                             "UPDATE DESMOV SET VALOR = 99999999999.99 WHERE FICHA = 2 AND TIPO = 'E';\n"
                             "UPDATE DESMOV SET VALOR = 98765432109.87 WHERE FICHA = 3 AND TIPO IN ('E', 'L', 'P');\n"
                             "UPDATE DESDIS SET CFPRO = '12.361.0002.2010.0000';\n";

} // namespace

TEST(FigurasImpressas, ComparativoDaDespesaEmCadaEscopo)
{
    comparativo::Ambiente a;
    a.inst.exercicio.runSql(
        QString::fromLatin1(kDespesaGrande)
        + QStringLiteral("INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
                         " VALUES (1, 1, '001', '0001', '%1');\n")
              .arg(nomeLongo()));
    ScriptedUi ui(a.ctx);
    const struct
    {
        const char *nome;
        int escopo;
        const char *codigo;
        QStringList deveTer;
    } casos[] = {
        // Budgets of 1.234.567.890.123,45 a ficha (plus 200 and less 100 of changes), movements of
        // 99.999.999.999,99 (fichas 1 and 2) and 98.765.432.109,87 (ficha 3).
        {"despesa-consolidado", 0, "", {u"3.703.703.670.470,35"_s, u"2.469.135.780.346,90"_s, u"298.765.432.109,85"_s}},
        {"despesa-entidade", 1, "1", {u"2.469.135.780.346,90"_s, u"199.999.999.999,97"_s, u"199.999.999.999,98"_s}},
        {"despesa-grupo", 2, "7", {u"1.234.567.890.123,45"_s, u"98.765.432.109,87"_s, u"1.135.802.458.013,58"_s}},
    };
    for (const auto &c : casos) {
        auto m = a.modulo({QStringLiteral("Fonte Codigo"), QStringLiteral("Função"), QStringLiteral("Func. Prog.")});
        m->Parametros.REntidade = c.escopo;
        if (c.escopo == 1)
            m->Parametros.editempresa = QLatin1String(c.codigo);
        if (c.escopo == 2) {
            m->Parametros.edgrupo = QLatin1String(c.codigo);
            m->Parametros.LBLGRUPO = QStringLiteral("LEGISLATIVO");
        }
        QFile::remove(a.pdf());
        ASSERT_TRUE(m->Imprimir()) << c.nome;
        // The paper of the expense report: 284 mm by 216 mm, lying.
        const QSizeF mm = caixas::tamanhoMm(a.pdf());
        EXPECT_NEAR(mm.width(), 284, 0.4) << c.nome;
        EXPECT_NEAR(mm.height(), 216, 0.4) << c.nome;
        const printing::Layout &l = m->Relatorio.layout;
        QList<Coluna> cols, totais;
        for (const char *n : {"pdotacao", "pempmes", "pempatual", "pliqmes", "pliqatual", "ppagomes", "ppagoatual",
                              "papagar", "pasaldo"}) {
            cols += colunas(l, {QLatin1String(n) + QStringLiteral("0")});
            totais += colunas(l, {QLatin1String(n) + QStringLiteral("13")});
        }
        const Coluna nome = colunas(l, {QStringLiteral("NOME0")}).first();
        // The programme code of the third level.
        const Codigo programa{u"12.361.0002.2010.0000"_s, colunas(l, {QStringLiteral("COD2")}).first()};
        const int n = confere(a.pdf(), cols, totais, nome, QLatin1String(c.nome), c.deveTer, {programa});
        EXPECT_GE(n, 9 * 3) << c.nome; // a level line, a ficha line and the total at least
        QFile::copy(a.pdf(), foto(QLatin1String(c.nome) + QStringLiteral(".pdf")));
    }
}

namespace {

QList<comparativoreceita::TParametros::Totalizador> totalizadores(const QStringList &marcados)
{
    QList<comparativoreceita::TParametros::Totalizador> l;
    for (const QString &t : TdmConsolidacaoReceitaComparativo::Totalizadores())
        l.append({t, marcados.contains(t)});
    return l;
}

QString fixtureReceita()
{
    QFile f(testsupport::pastaDados() + QStringLiteral("/receita_comparativo.sql"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("{ANO}"), QStringLiteral("2024"));
}

} // namespace

TEST(FigurasImpressas, ComparativoDaReceitaEmCadaEscopo)
{
    InstalacaoTeste inst(2024);
    inst.exercicio.runSql(
        fixtureReceita()
        + QStringLiteral(
              "UPDATE RECDIS SET ORCADA_INICIAL = 1234567890123.45, ORCADA_ATUAL = 9876543210987.65,"
              " FONCODIGO = '0001';\n"
              "UPDATE RECEIT SET VAREC = 99999999999.99 WHERE FICHADEDUZ IS NULL;\n"
              "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
              " VALUES (1, 1, '001', '0001', '%1');\n"
              "INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, DB, GRUPO, DESCRICAO) VALUES (1, 1, 7, 'LEGISLATIVO');\n"
              "INSERT INTO TABEMPREL (PK_TABEMPREL, DB, GRUPO, EMPRESA) VALUES (1, 1, 7, 2);\n"
              "UPDATE RECDIS SET CODRE = '1.1.1.2.50.0.1.01.01.0001' WHERE FICHA = 1;\n"
              "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE) VALUES (7, 1, '1.1.1.2.50.0.1.01.01.0001',"
              " 'IPTU PRINCIPAL');\n"
              "COMMIT;\n")
              .arg(nomeLongo()));
    TContexto ctx;
    inst.instala(ctx);
    ctx.sessao().vZOLV_Login = QStringLiteral("MASTER");
    Tdm dm(ctx);
    dm.CadCli->refreshConnection(1);
    TdmRelatorios relatorios(dm.Conexao, nullptr, &ctx);
    TelasGravadas telas;
    relatorios.defineTelas(&telas);
    ScriptedUi ui(ctx);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receita.pdf"));
    // The preview's report written out as its export does.
    telas.aoVisualizar = [&pdf](printing::Relatorio &r, int) { EXPECT_TRUE(r.gravaPdf(pdf)); };
    const struct
    {
        const char *nome;
        int escopo;
        const char *codigo;
        bool detalhe;
        bool conta; // the account level's headings (N11) shown too
        QStringList deveTer;
    } casos[] = {
        // Forecasts of 1.234.567.890.123,45 and 9.876.543.210.987,65 a ficha, entries of
        // 99.999.999.999,99: five up to the period's end, three in it.
        {"receita-consolidado",
         0,
         "",
         false,
         true,
         {u"3.703.703.670.370,35"_s, u"29.629.629.632.962,95"_s, u"299.999.999.999,97"_s, u"499.999.999.999,95"_s}},
        {"receita-entidade",
         1,
         "1",
         true,
         false,
         {u"2.469.135.780.246,90"_s, u"19.753.086.421.975,30"_s, u"399.999.999.999,96"_s, u"1.234.567.890.123,45"_s}},
        {"receita-grupo",
         2,
         "7",
         false,
         false,
         {u"1.234.567.890.123,45"_s, u"9.876.543.210.987,65"_s, u"9.776.543.210.987,66"_s}},
    };
    for (const auto &c : casos) {
        TdmConsolidacaoReceitaComparativo m(ctx, &relatorios);
        auto &p = m.Parametros;
        p.rentidade = c.escopo;
        p.editempresa = c.escopo == 1 ? QLatin1String(c.codigo) : QString();
        p.edgrupo = c.escopo == 2 ? QLatin1String(c.codigo) : QString();
        p.LBLGRUPO = QStringLiteral("LEGISLATIVO");
        p.DATAINICIAL = QStringLiteral("01/03/2024");
        p.DATAFINAL = QStringLiteral("30/04/2024");
        p.NivelReceita = c.conta ? 11 : 6;
        p.zolv_db = QStringLiteral("1");
        p.MostrarDetalhe = c.detalhe;
        p.lista = c.conta ? totalizadores({u"ENTIDADE"_s, u"FONCODIGO"_s, u"N11"_s})
                          : totalizadores({u"ENTIDADE"_s, u"FONCODIGO"_s});
        QFile::remove(pdf);
        m.Imprimir();
        ASSERT_TRUE(QFile::exists(pdf)) << c.nome;
        // The revenue report's paper: Letter, lying.
        EXPECT_EQ(caixas::tamanho(pdf), u"792 x 612 pts (letter)"_s) << c.nome;
        const printing::Layout &l = m.relatorio2.layout;
        const QList<Coluna> cols = colunas(
            l, {u"sPFONCODIGO_1"_s, u"sPFONCODIGO_2"_s, u"sPFONCODIGO_3"_s, u"sPFONCODIGO_4"_s, u"sPFONCODIGO_5"_s});
        const Coluna nome = colunas(l, {QStringLiteral("pNOMEFONCODIGO")}).first();
        // The detail lines print the 25-character account code of ficha 1, and so, in bold,
        // does its account level's heading. The page's margin of 10 mm lands on whole points
        // (28 pt): everything sits 0.35 pt left of where the millimetres put it, which a
        // left-aligned code shows.
        QList<Codigo> codigos;
        if (c.detalhe || c.conta) {
            Coluna k = colunas(l, {c.detalhe ? u"pN11det"_s : u"pN11"_s}).first();
            k.de -= 0.4;
            k.ate -= 0.4;
            codigos.append({u"1.1.1.2.50.0.1.01.01.0001"_s, k});
        }
        const int n = confere(pdf, cols, cols, nome, QLatin1String(c.nome), c.deveTer, codigos);
        EXPECT_GE(n, 5 * 3) << c.nome;
        QFile::copy(pdf, foto(QLatin1String(c.nome) + QStringLiteral(".pdf")));
    }
}
