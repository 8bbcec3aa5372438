/*
 * Turns a dataset of a run into a report ready to print. The constructor does nearly all the work:
 * it picks a layout from the title and the number of value titles, fills in the labels, copies the
 * rows into a dataset of its own with each group's rows together, and hands that dataset to the
 * report. The output methods then only pass the finished report on, so they read nothing more from
 * the caller's dataset.
 */
#include "generation/RelatorioValores.h"

#include "data/Contexto.h"

#include "platform/ui/Interaction.h"
#include "printing/Formata.h"
#include "printing/FormatoLayout.h"

#include <QPageLayout>

#include <algorithm>
#include <numeric>

namespace {

const QString kAutor = QStringLiteral("Velanori Sociedade Civil Ltda. - Software");

} // namespace

TRelatorioValores::TRelatorioValores(const QString &titulo, platform::DataSet &dados, const QStringList &titulosValores,
                                     const QString &cidade)
    : m_titulo(titulo)
{
    QString arquivo;
    // The first two titles must match exactly; the misses are told apart by the word "Receitas",
    // case included, and any other title falls through to the expense misses.
    if (titulo == QLatin1String("RECEITA")) {
        m_tipo = Tipo::Receita;
        arquivo = QStringLiteral("RelRec");
    } else if (titulo == QLatin1String("DESPESA")) {
        m_tipo = Tipo::Despesa;
        arquivo = QStringLiteral("RelDesp");
    } else if (titulo.contains(QLatin1String("Receitas"))) {
        m_tipo = Tipo::FaltasReceita;
        arquivo = QStringLiteral("RelLog");
    } else {
        m_tipo = Tipo::FaltasDespesa;
        arquivo = QStringLiteral("RelLogDesp");
    }
    const bool receita = m_tipo == Tipo::Receita || m_tipo == Tipo::FaltasReceita;
    // One value column per title given: the layout up to 2020 has three revenue values and
    // five expense values, the layout from 2021 five and four (also without titles).
    const int nValores = !titulosValores.isEmpty() ? int(titulosValores.size()) : receita ? 5 : 4;
    // The count means opposite things by kind: "RECEITA" with three titles loads
    // RelRec2020.layout, while "DESPESA" needs five for RelDesp2020.layout and with four loads
    // RelDesp.layout.
    const bool ate2020 = receita ? nValores == 3 : nValores == 5;
    arquivo += ate2020 ? QStringLiteral("2020.layout") : QStringLiteral(".layout");
    m_relatorio.layout = printing::layoutPadrao(arquivo);
    // A reference, so the labels set below land in the layout the report holds, not in a copy.
    printing::Layout &l = m_relatorio.layout;
    l.titulo = titulo;
    l.defineTexto(QStringLiteral("lblTitulo"), titulo);
    l.defineTexto(QStringLiteral("lblCidade"), cidade);
    // Revenue reports take the value titles; expense reports keep their fixed heads and
    // take the years under them.
    for (int i = 0; i < nValores; ++i)
        l.defineTexto(QString::fromLatin1(receita ? "lblValor%1" : "lblAno%1").arg(i + 1), titulosValores.value(i));
    m_relatorio.tituloDocumento = titulo;
    m_relatorio.autor = kAutor;
    m_relatorio.aplicacao = QStringLiteral("ZOLV 8.0");

    // A copy of the rows with the fields the layouts read, every group's rows together
    // (in the order its key first appears), amounts exact.
    const QStringList textos
        = {QStringLiteral("CODIGO"),       QStringLiteral("DESCRICAO"), QStringLiteral("GRUPO"),
           QStringLiteral("NOME_GRUPO"),   QStringLiteral("PLANILHA"),  QStringLiteral("SUBFUNCAO"),
           QStringLiteral("NOME_PLANILHA")};
    for (const QString &c : textos)
        m_dados.addField(c, platform::FieldType::String, 255);
    // The columns follow the chosen layout, not the titles given: a revenue report with two titles
    // still gets VALOR1 to VALOR5.
    const int nColunas = ate2020 ? nValores : receita ? 5 : 4;
    for (int i = 1; i <= nColunas; ++i)
        m_dados.addField(QStringLiteral("VALOR%1").arg(i), platform::FieldType::Decimal).scale = 2;
    m_dados.createDataSet();
    if (!dados.isActive())
        return;
    QList<QVariantList> linhas;
    for (dados.first(); !dados.eof(); dados.next()) {
        // Values go in the order the fields were added above, texts first and then amounts,
        // because appendRecord takes them as one list. Trimming also makes keys that differ only
        // in outer spaces fall into one group.
        QVariantList linha;
        for (const QString &c : textos)
            linha << (dados.hasField(c) ? dados.value(c).toString().trimmed() : QString());
        for (int i = 1; i <= nColunas; ++i) {
            const QString campo = QStringLiteral("VALOR%1").arg(i);
            linha << QVariant::fromValue(valor(dados.hasField(campo) ? dados.value(campo) : QVariant()));
        }
        linhas << linha;
    }
    // The loop moved the caller's cursor to the end; it goes back to the first row, not to where
    // it stood before.
    dados.first();
    QList<int> chavesQuebra;
    // A break field outside textos gives index -1, which reads as an empty key for every row and
    // so leaves the order unchanged at that level.
    for (const printing::Grupo &g : m_relatorio.layout.grupos)
        chavesQuebra << int(textos.indexOf(g.quebra));
    // Order of first appearance of each level's key, within its enclosing group.
    QHash<QString, int> primeira;
    // The key joins the values of all levels down to nivel, so an inner group is told apart by its
    // outer one. The separator keeps "1" with "23" distinct from "12" with "3", and lets one hash
    // serve every level.
    auto chave = [&](const QVariantList &linha, int nivel) {
        QString k;
        for (int n = 0; n <= nivel; ++n)
            k += linha.value(chavesQuebra.value(n)).toString() + QChar(0x1f);
        return k;
    };
    // A key already present gets its own stored index back, so the first row's index survives
    // later repeats.
    for (int i = 0; i < linhas.size(); ++i)
        for (int n = 0; n < chavesQuebra.size(); ++n)
            primeira.insert(chave(linhas.at(i), n), primeira.value(chave(linhas.at(i), n), i));
    QList<int> ordem(linhas.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // Compares the outermost level first. With one level and keys A, B, A, C the first rows are 0,
    // 1, 0, 3, giving the order 0, 2, 1, 3; the sort must be stable because rows of the same group
    // compare equal and keep their source order.
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        for (int n = 0; n < chavesQuebra.size(); ++n) {
            const int pa = primeira.value(chave(linhas.at(a), n)), pb = primeira.value(chave(linhas.at(b), n));
            if (pa != pb)
                return pa < pb;
        }
        return false;
    });
    for (int i : ordem)
        m_dados.appendRecord(linhas.at(i));
    m_dados.first();
    m_relatorio.defineDados(&m_dados);
}

platform::Decimal TRelatorioValores::valor(const QVariant &v) { return printing::paraDecimal(v); }

QString TRelatorioValores::formata(const platform::Decimal &valor) { return printing::formataValor(valor); }

bool TRelatorioValores::imprime(QPagedPaintDevice &dispositivo) const { return m_relatorio.imprime(dispositivo); }

int TRelatorioValores::visualiza(const TContexto &ctx) const
{
    if (!ctx.visualizaRelatorio)
        return 0;
    return ctx.visualizaRelatorio(m_relatorio, m_titulo, QStringLiteral("RelatorioValores"));
}

bool TRelatorioValores::gravaPdf(const QString &caminho) const { return m_relatorio.gravaPdf(caminho); }
