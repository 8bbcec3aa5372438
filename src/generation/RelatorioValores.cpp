#include "generation/RelatorioValores.h"

#include "platform/dataset/DataSet.h"
#include "platform/ui/Interaction.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace {

const QString kRodape = QStringLiteral("ZOLV - Velanori");

QString texto(platform::DataSet &dados, const char *campo)
{
    const QString nome = QLatin1String(campo);
    return dados.hasField(nome) ? dados.value(nome).toString().trimmed() : QString();
}

QString esc(const QString &s) { return s.toHtmlEscaped(); }

struct Grupo {
    QString chave;
    QList<int> linhas;
};

} // namespace

TRelatorioValores::TRelatorioValores(const QString &titulo, platform::DataSet &dados,
                                     const QStringList &titulosValores, const QString &cidade)
    : m_titulo(titulo), m_titulosValores(titulosValores), m_cidade(cidade)
{
    if (titulo == QLatin1String("RECEITA"))
        m_tipo = Tipo::Receita;
    else if (titulo == QLatin1String("DESPESA"))
        m_tipo = Tipo::Despesa;
    else if (titulo.contains(QLatin1String("Receitas")))
        m_tipo = Tipo::FaltasReceita;
    else
        m_tipo = Tipo::FaltasDespesa;

    // One value column per title given (the layout up to 2020 has three revenue values
    // and five expense values); without titles the layout from 2021.
    const int nValores = !titulosValores.isEmpty() ? int(titulosValores.size())
                         : (m_tipo == Tipo::Receita || m_tipo == Tipo::FaltasReceita) ? 5
                                                                                        : 4;
    while (m_titulosValores.size() < nValores)
        m_titulosValores << QString();
    m_titulosValores = m_titulosValores.mid(0, nValores);

    if (!dados.isActive())
        return;
    for (dados.first(); !dados.eof(); dados.next()) {
        Linha l;
        l.codigo = texto(dados, "CODIGO");
        l.descricao = texto(dados, "DESCRICAO");
        l.grupo = texto(dados, "GRUPO");
        l.nomeGrupo = texto(dados, "NOME_GRUPO");
        l.planilha = texto(dados, "PLANILHA");
        l.subfuncao = texto(dados, "SUBFUNCAO");
        l.nomePlanilha = texto(dados, "NOME_PLANILHA");
        for (int i = 1; i <= nValores; ++i) {
            const QString campo = QStringLiteral("VALOR%1").arg(i);
            l.valores << valor(dados.hasField(campo) ? dados.value(campo) : QVariant());
        }
        m_linhas << l;
    }
    dados.first();
}

platform::Decimal TRelatorioValores::valor(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return platform::Decimal(0, 2);
    if (v.userType() == qMetaTypeId<platform::Decimal>())
        return v.value<platform::Decimal>().rescaled(2);
    if (v.userType() == QMetaType::Double || v.userType() == QMetaType::Float)
        return platform::Decimal::fromDouble(v.toDouble(), 2);
    bool ok = false;
    const platform::Decimal d = platform::Decimal::fromString(v.toString().trimmed(), 2, &ok);
    return ok ? d : platform::Decimal(0, 2);
}

QString TRelatorioValores::formata(const platform::Decimal &valor)
{
    QString s = valor.rescaled(2).toString(QLatin1Char(','));
    const bool negativo = s.startsWith(QLatin1Char('-'));
    if (negativo)
        s.remove(0, 1);
    const int virgula = s.indexOf(QLatin1Char(','));
    QString inteiro = s.left(virgula);
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return (negativo ? QStringLiteral("-") : QString()) + inteiro + s.mid(virgula);
}

QString TRelatorioValores::html() const
{
    const bool receita = m_tipo == Tipo::Receita || m_tipo == Tipo::FaltasReceita;
    const bool faltas = m_tipo == Tipo::FaltasReceita || m_tipo == Tipo::FaltasDespesa;
    const int nValores = int(m_titulosValores.size());
    const int colunas = 2 + nValores;

    QStringList titulos;
    switch (m_tipo) {
    case Tipo::Receita: titulos = {QStringLiteral("Codigo"), QStringLiteral("Descrição")}; break;
    case Tipo::Despesa: titulos = {QStringLiteral("Codigo"), QStringLiteral("Descrição da Despesa")}; break;
    case Tipo::FaltasReceita:
        titulos = {QStringLiteral("Código da Receita"), QStringLiteral("Descrição da Receita")};
        break;
    case Tipo::FaltasDespesa:
        titulos = {QStringLiteral("Código da Despesa"), QStringLiteral("Descrição da Despesa")};
        break;
    }
    QStringList cabecalhoValores;
    if (receita) {
        for (const QString &t : m_titulosValores)
            cabecalhoValores << esc(t);
    } else {
        const QStringList fixos = {m_tipo == Tipo::Despesa ? QStringLiteral("Dotação Atualizada")
                                                           : QStringLiteral("Dotacação Atualizada"),
                                   QStringLiteral("Desp. Empenhadas"), QStringLiteral("Desp. Liquidadas"),
                                   QStringLiteral("Desp. Pagas")};
        for (int i = 0; i < nValores; ++i)
            cabecalhoValores << esc(fixos.at(i)) + QStringLiteral("<br>") + esc(m_titulosValores.at(i));
    }

    // One group per key, in the order the keys first appear; the expense misses are grouped
    // by NOME_GRUPO first and by GRUPO within it.
    auto chaveExterna = [&](const Linha &l) { return m_tipo == Tipo::FaltasDespesa ? l.nomeGrupo : QString(); };
    auto chave = [&](const Linha &l) { return m_tipo == Tipo::Despesa ? l.planilha : l.grupo; };
    QList<QString> externas;
    QList<QList<Grupo>> grupos;
    for (int i = 0; i < m_linhas.size(); ++i) {
        const Linha &l = m_linhas.at(i);
        qsizetype e = externas.indexOf(chaveExterna(l));
        if (e < 0) {
            externas << chaveExterna(l);
            grupos << QList<Grupo>();
            e = externas.size() - 1;
        }
        QList<Grupo> &lista = grupos[e];
        auto it = std::find_if(lista.begin(), lista.end(), [&](const Grupo &g) { return g.chave == chave(l); });
        if (it == lista.end()) {
            lista << Grupo{chave(l), {}};
            it = lista.end() - 1;
        }
        it->linhas << i;
    }

    QString h;
    h += QStringLiteral("<html><body><h2 align=\"center\">") + esc(m_titulo) + QStringLiteral("</h2>");
    if (faltas && !m_cidade.isEmpty())
        h += QStringLiteral("<p align=\"center\">") + esc(m_cidade) + QStringLiteral("</p>");
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr>");
    for (const QString &t : titulos)
        h += QStringLiteral("<th align=\"left\">") + esc(t) + QStringLiteral("</th>");
    for (const QString &t : cabecalhoValores)
        h += QStringLiteral("<th align=\"right\">") + t + QStringLiteral("</th>");
    h += QStringLiteral("</tr></thead>");

    auto celulasValores = [&](const QList<platform::Decimal> &v, bool negrito) {
        QString s;
        for (const platform::Decimal &d : v)
            s += QStringLiteral("<td align=\"right\">") + (negrito ? QStringLiteral("<b>") : QString())
                 + formata(d) + (negrito ? QStringLiteral("</b>") : QString()) + QStringLiteral("</td>");
        return s;
    };
    for (const QList<Grupo> &lista : grupos) {
        for (const Grupo &g : lista) {
            QList<platform::Decimal> somas(nValores, platform::Decimal(0, 2));
            for (int i : g.linhas)
                for (int k = 0; k < nValores; ++k)
                    somas[k] += m_linhas.at(i).valores.at(k);
            const Linha &primeira = m_linhas.at(g.linhas.first());
            switch (m_tipo) {
            case Tipo::Receita:
                h += QStringLiteral("<tr><td colspan=\"%1\"><b>").arg(colunas) + esc(primeira.grupo)
                     + QStringLiteral(" ") + esc(primeira.nomeGrupo) + QStringLiteral("</b></td></tr>");
                break;
            case Tipo::Despesa:
                h += QStringLiteral("<tr><td colspan=\"%1\" style=\"border: 1px solid black\"><b>").arg(colunas)
                     + esc(primeira.subfuncao) + QStringLiteral(" do ") + esc(primeira.nomePlanilha)
                     + QStringLiteral("</b></td></tr>");
                break;
            case Tipo::FaltasReceita:
            case Tipo::FaltasDespesa:
                h += QStringLiteral("<tr><td><b>") + esc(primeira.grupo) + QStringLiteral("</b></td><td><b>")
                     + esc(primeira.nomeGrupo) + QStringLiteral("</b></td>") + celulasValores(somas, true)
                     + QStringLiteral("</tr>");
                break;
            }
            for (int i : g.linhas) {
                const Linha &l = m_linhas.at(i);
                h += QStringLiteral("<tr><td>") + esc(l.codigo) + QStringLiteral("</td><td>") + esc(l.descricao)
                     + QStringLiteral("</td>") + celulasValores(l.valores, false) + QStringLiteral("</tr>");
            }
            if (!faltas)
                h += QStringLiteral("<tr><td></td><td align=\"right\"><b>Total</b></td>") + celulasValores(somas, true)
                     + QStringLiteral("</tr>");
        }
    }
    h += QStringLiteral("</table></body></html>");
    return h;
}

bool TRelatorioValores::imprime(QPagedPaintDevice &dispositivo) const
{
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&dispositivo);
    QFont fonte(QStringLiteral("Sans Serif"));
    fonte.setPointSizeF(8);
    doc.setDefaultFont(fonte);
    doc.setHtml(html());

    const QRectF pagina = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiX());
    QPainter p;
    if (!p.begin(&dispositivo))
        return false;
    p.setFont(QFont(fonte, &dispositivo));
    const qreal alturaRodape = QFontMetricsF(p.font()).height() * 2;
    const qreal altura = pagina.height() - alturaRodape;
    doc.setPageSize(QSizeF(pagina.width(), altura));
    const int paginas = std::max(1, doc.pageCount());
    const QString data = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (int n = 0; n < paginas; ++n) {
        if (n > 0)
            dispositivo.newPage();
        p.save();
        p.translate(0, -n * altura);
        doc.drawContents(&p, QRectF(0, n * altura, pagina.width(), altura));
        p.restore();
        const QRectF rodape(0, altura, pagina.width(), alturaRodape);
        p.drawLine(rodape.topLeft(), rodape.topRight());
        p.drawText(rodape, Qt::AlignLeft | Qt::AlignBottom, kRodape);
        p.drawText(rodape, Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("%1   Página %2 de %3").arg(data).arg(n + 1).arg(paginas));
    }
    return p.end();
}

int TRelatorioValores::visualiza() const
{
    QPrintPreviewDialog dlg;
    dlg.setObjectName(QStringLiteral("RelatorioValores"));
    dlg.setWindowTitle(m_titulo);
    dlg.printer()->setPageOrientation(QPageLayout::Landscape);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [this](QPrinter *printer) {
        imprime(*printer);
    });
    return platform::ui::showModal(dlg);
}

bool TRelatorioValores::gravaPdf(const QString &caminho) const
{
    QPdfWriter pdf(caminho);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setTitle(m_titulo);
    pdf.setCreator(kRodape);
    return imprime(pdf);
}
