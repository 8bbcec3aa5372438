// "Imprimir Relacionamento" at the longest values the entity's row holds: the name (80
// characters) and address (100) wrap at the layout's own size in the title band, the CNPJ and
// the exercise under them, and every page, not the first alone, carries its number and the
// page count. Driven through the screen's button, read back from the PDF and its pictures.
#include "AmbienteTeste.h"
#include "CaixasPdf.h"
#include "ComoUsuario.h"
#include "RelacaoTeste.h"
#include "TextoLongo.h"
#include "TextoPdf.h"

#include "components/VisualizadorRelatorio.h"
#include "printing/Documento.h"
#include "printing/Metrica.h"
#include "printing/Relatorio.h"
#include "relationscreens/FRelacionar2021.h"

#include <QDir>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Revenue fichas enough for three pages.
QString fichasDeReceita(int n)
{
    // One revenue code serves all the fichas, so the page count depends on n alone. With 130 the
    // keys run from 1 to 130 and the fichas from 100 to 229.
    QString sql = u"INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO)"
                  " VALUES (1, '1112.50.0.1.00.01', 'IPTU PRINCIPAL', 'A');\n"_s;
    for (int i = 0; i < n; ++i)
        sql += u"INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (%1, %2, '1112.50.0.1.00.01', 'N');\n"_s
                   .arg(i + 1)
                   .arg(100 + i);
    return sql;
}

// The ficha's separate parts 3, 3, 90 and 30 match those of the TABCATEC row, whose name is the
// expense's description.
const char *const kDespesa
    = "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO) VALUES (1, '3.3.90.30', 'Material de Consumo', 'A', '3', '3', '90', '30', '00');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (1, 1, '12', '3', '3', '90', '30', '00', 'N');\n";

// The deduction shares ficha 10 and its CODRE with the revenue row, and CODRE_REF carries the
// other code.
const char *const kDeducao
    = "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (1, '1112.50.0.1.00', 'IPTU', 'A');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (1, 10, '1112.50.0.1.00', 'N');\n"
      "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
      " VALUES (1, 10, '1112.50.0.1.00', '9511.50.0.1.00');\n";

// The wrapped item of a title-band field, on the first page.
const printing::Item *item(const printing::Pagina &p, const QString &nome)
{
    // The result points into the page's own list, so it is good only while the document lives.
    // Callers must test for null.
    for (const printing::Item &it : p.itens)
        if (it.componente->nome == nome)
            return &it;
    return nullptr;
}

// The title band of the first page: name and address at their sizes over the lines they
// need, inside their boxes; the exercise under the address's last line.
void confereTitulo(const printing::Documento &d, const QString &nome, const QString &endereco)
{
    ASSERT_FALSE(d.paginas.isEmpty());
    const printing::Pagina &p = d.paginas.first();
    // The lower edge of the text placed so far. The name must come before the address in the loop,
    // because each field is held against the edge left by the one before.
    double fim = 0;
    for (const auto &[componente, texto, pontos] :
         {std::tuple{u"dbEntidade"_s, nome, 11.0}, std::tuple{u"dbEndereco"_s, endereco, 8.0}}) {
        const printing::Item *it = item(p, componente);
        ASSERT_TRUE(it) << componente.toStdString();
        EXPECT_EQ(it->componente->tamanhoFonte, pontos);
        // The size 0 on the item means that it carries none of its own and the component's
        // applies, so a long text has not been shrunk to fit.
        EXPECT_EQ(it->tamanhoFonte, 0) << componente.toStdString() << " at " << it->tamanhoFonte << " pt";
        EXPECT_EQ(it->tipo, printing::Item::Tipo::Memo);
        EXPECT_GE(it->linhas.size(), 2);
        // Joining the lines with blanks gives the whole text back, so wrapping has neither cut a
        // word nor lost one.
        EXPECT_EQ(it->linhas.join(u' '), texto);
        const printing::Metrica &m = printing::Metrica::de(pontos, it->componente->negrito, false);
        for (const QString &l : it->linhas)
            EXPECT_LE(m.largura(l), it->caixa.width() + 1e-9);
        EXPECT_GE(it->caixa.top(), fim - 1e-6) << componente.toStdString() << " over the name";
        // Counted from the lines and not from the box height, so text running out of its box would
        // still collide with the next field's check. Two lines give the top plus two line heights.
        fim = it->caixa.top() + double(it->linhas.size()) * m.alturaLinha();
    }
    for (const char *abaixo : {"lblExercicio", "dbExercicio"}) {
        const printing::Item *it = item(p, QLatin1String(abaixo));
        ASSERT_TRUE(it) << abaixo;
        EXPECT_GE(it->caixa.top(), fim - 1e-6) << abaixo;
    }
}

} // namespace

// Each report type is checked twice: the laid-out document inside the preview, then the words and
// positions read from the PDF it writes.
TEST(ImpressaoRelacionamento, NomeEEnderecoLongosQuebramNoSeuTamanhoENumeroEmTodaPagina)
{
    const QString nome = textoLongo(u"FUNDO MUNICIPAL DE PREVIDENCIA SOCIAL %1"_s, 80);
    const QString endereco = textoLongo(u"AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK QUADRA %1"_s, 100);
    // Guards the test data: with a shorter text the wrapping might not be exercised at the full
    // length.
    ASSERT_EQ(nome.size(), 80);
    ASSERT_EQ(endereco.size(), 100);
    const struct
    {
        const char *foto;
        TipoRelacao2021 tipo;
        QString dados;
        int paginas;
    } casos[] = {
        {"relacionamento-receita-longo", TipoRelacao2021::Receita, fichasDeReceita(130), 3},
        {"relacionamento-despesa-longo", TipoRelacao2021::Despesa, QString::fromLatin1(kDespesa), 1},
        {"relacionamento-deducao-longo", TipoRelacao2021::Deducao, QString::fromLatin1(kDeducao), 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.foto);
        // Every case gets a database of its own, since the data sets reuse the same keys. The
        // update has no WHERE, so it applies to every CADCLI row.
        RelacaoTeste t(2023, u"MG"_s,
                       c.dados + u"UPDATE CADCLI SET CLNT1 = '%1', ENDERE = '%2';\n"_s.arg(nome, endereco));
        ScriptedUi ui(t.ctx);
        ui.answerMessage(platform::ui::Button::Ok); // the missing code list's notice
        auto tela = std::make_unique<TFRelacionar2021>(t.ctx);
        tela->preparaTipo(c.tipo, 2023);
        comoUsuario::ativa(*tela);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"relacionamento.pdf"_s);
        bool visto = false;
        // The preview is modal, so its document is examined and its PDF written inside this
        // callback, before the press returns. The cast to a reference throws if some other window
        // opens.
        ui.answerModal([&](QWidget &w) {
            auto &previa = dynamic_cast<TVisualizadorRelatorio &>(w);
            visto = true;
            const printing::Documento d = previa.relatorio().pagina();
            EXPECT_EQ(d.paginas.size(), c.paginas);
            confereTitulo(d, nome, endereco);
            EXPECT_TRUE(previa.relatorio().gravaPdf(pdf));
            return 0;
        });
        comoUsuario::pressiona(tela->BntImprimir);
        // Without this, a button that opened no preview would skip all the checks in the callback
        // unnoticed.
        ASSERT_TRUE(visto);
        // On the paper: "Página n de N" once on every page, at its foot; the name's words
        // as tall as 11 pt makes them, the address's as 8 pt.
        const QList<caixas::Palavra> ps = caixas::palavras(pdf);
        // The limit is 297 - 10 - 8 = 279, converted to the PDF's points. Tops grow down the page,
        // so a page number must lie beyond it.
        const double pe = caixas::pontos(297 - 10 - 8);
        for (int n = 1; n <= c.paginas; ++n) {
            SCOPED_TRACE("page " + std::to_string(n));
            int numeros = 0;
            // Looks for four words in a row, such as "Página", "2", "de", "3". The bound i + 3
            // keeps the last lookup inside the list and skips the loop when there are fewer than
            // four words.
            for (qsizetype i = 0; i + 3 < ps.size(); ++i)
                if (ps[i].pagina == n && ps[i].texto == u"Página"_s && ps[i + 1].texto == QString::number(n)
                    && ps[i + 2].texto == u"de"_s && ps[i + 3].texto == QString::number(c.paginas)) {
                    ++numeros;
                    EXPECT_GT(ps[i].caixa.top(), pe);
                }
            EXPECT_EQ(numeros, 1);
        }
        // Single characters and words starting with a digit are left out, since they could match
        // other text on the page. The length is tested first, so front() is not called on the
        // empty pieces split can return.
        const auto palavras = [](const QString &texto) {
            QSet<QString> s;
            for (const QString &w : texto.split(u' '))
                if (w.size() >= 2 && !w.front().isDigit())
                    s.insert(w);
            return s;
        };
        // Words found in both texts count for the name only, so none is measured against both
        // sizes.
        const QSet<QString> doNome = palavras(nome), doEndereco = palavras(endereco) - palavras(nome);
        // Tops are rounded to whole points so that the words of one line fall on one entry. The
        // size of each set is then the number of lines.
        QSet<double> linhasNome, linhasEndereco;
        for (const caixas::Palavra &w : ps) {
            if (w.pagina != 1)
                continue;
            if (doNome.contains(w.texto)) {
                // The box need only reach 0.8 of the font size: 8.8 points for the name, 6.4 for
                // the address.
                EXPECT_GE(w.caixa.height(), 0.8 * 11) << w.texto.toStdString();
                linhasNome.insert(std::round(w.caixa.top()));
            } else if (doEndereco.contains(w.texto)) {
                EXPECT_GE(w.caixa.height(), 0.8 * 8) << w.texto.toStdString();
                linhasEndereco.insert(std::round(w.caixa.top()));
            }
        }
        EXPECT_GE(linhasNome.size(), 2);
        EXPECT_GE(linhasEndereco.size(), 2);
        const QString pasta = testsupport::pastaCapturas();
        // The pictures are for viewing and no result depends on them. They go to the captures
        // folder because the temporary directory is removed at the end of each round. Three pages
        // give -p1 and -p3.
        caixas::pagina(pdf, 1, 100, QDir(pasta).filePath(QLatin1String(c.foto) + u"-p1.png"_s));
        if (c.paginas > 1)
            caixas::pagina(pdf, c.paginas, 100,
                           QDir(pasta).filePath(QLatin1String(c.foto) + u"-p%1.png"_s.arg(c.paginas)));
    }
}
