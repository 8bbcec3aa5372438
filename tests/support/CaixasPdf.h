#pragma once
// Where a PDF's words sit and what its pages look like: the words' boxes as pdftotext
// reads them (-bbox, in points from the page's top-left corner), the pages painted by
// pdftoppm, the page size pdfinfo reports. A figure is checked on the picture: the ink
// of its row inside its column must span its whole box, so a figure cut at its column's
// edge (whose text still reads whole) shows.
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace caixas {

struct Palavra
{
    QString texto;
    QRectF caixa; // points
    int pagina = 0; // from 1
};

inline QString rodaFerramenta(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << programa.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << programa.toStdString() << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QList<Palavra> palavras(const QString &pdf)
{
    const QString html
        = rodaFerramenta(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression pagina(QStringLiteral("<page "));
    static const QRegularExpression palavra(QStringLiteral(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"));
    QList<Palavra> r;
    int n = 0;
    const QList<qsizetype> paginas = [&] {
        QList<qsizetype> l;
        for (auto m = pagina.globalMatch(html); m.hasNext();)
            l << m.next().capturedStart();
        return l;
    }();
    for (auto m = palavra.globalMatch(html); m.hasNext();) {
        const auto p = m.next();
        while (n < paginas.size() && paginas.at(n) < p.capturedStart())
            ++n;
        QString t = p.captured(5);
        t.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"));
        r.append({t,
                  QRectF(QPointF(p.captured(1).toDouble(), p.captured(2).toDouble()),
                         QPointF(p.captured(3).toDouble(), p.captured(4).toDouble())),
                  n});
    }
    return r;
}

// The page as a picture of `dpi` dots per inch, saved as `foto` (PNG) too.
inline QImage pagina(const QString &pdf, int numero, int dpi, const QString &foto)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("p"));
    rodaFerramenta(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                                QStringLiteral("-f"), QString::number(numero), QStringLiteral("-l"),
                                                QString::number(numero), QStringLiteral("-singlefile"), pdf, base});
    QImage img(base + QStringLiteral(".png"));
    EXPECT_FALSE(img.isNull()) << pdf.toStdString();
    if (!foto.isEmpty())
        img.save(foto);
    return img;
}

// "Page size: 805.04 x 612.28 pts" of the first page, and the name pdfinfo gives it.
inline QString tamanho(const QString &pdf)
{
    const QString info = rodaFerramenta(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression linha(QStringLiteral("Page size:\\s+([^\\n]+)"));
    return linha.match(info).captured(1).trimmed();
}

// The same as millimetres (width x height).
inline QSizeF tamanhoMm(const QString &pdf)
{
    static const QRegularExpression numeros(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts"));
    const auto m = numeros.match(tamanho(pdf));
    return QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72);
}

inline bool ehValor(const QString &t)
{
    static const QRegularExpression valor(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d\\d$"));
    return valor.match(t).hasMatch();
}

// The columns of ink (dark pixels) in a band of rows of the picture, between two x's (points).
struct Tinta
{
    double esquerda = -1, direita = -1; // points; -1: none
};

inline Tinta tinta(const QImage &img, double escala, const QRectF &faixa, double de, double ate)
{
    Tinta t;
    const int y0 = int(faixa.top() * escala), y1 = int(faixa.bottom() * escala);
    const int x0 = std::max(0, int(de * escala)), x1 = std::min(img.width() - 1, int(ate * escala));
    for (int x = x0; x <= x1; ++x)
        for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
            if (qGray(img.pixel(x, y)) < 110) {
                if (t.esquerda < 0)
                    t.esquerda = x / escala;
                t.direita = x / escala;
                break;
            }
    return t;
}

// The box test of one figure (or code) against its column [de, ate] (points): the word's
// box lies inside the column, and the picture's ink of its row within the column spans the
// box (a glyph cut off or painted elsewhere leaves its end bare). Failures name the word.
inline void confereFigura(const QImage &img, double escala, const Palavra &p, double de, double ate,
                          const std::string &onde)
{
    EXPECT_GE(p.caixa.left(), de - 0.3) << onde << ": " << p.texto.toStdString() << " starts left of its column";
    EXPECT_LE(p.caixa.right(), ate + 0.3) << onde << ": " << p.texto.toStdString() << " ends right of its column";
    // The middle of the line only: the rules above and under a row stay out of it.
    const QRectF faixa(p.caixa.left(), p.caixa.top() + p.caixa.height() * 0.3, p.caixa.width(), p.caixa.height() * 0.4);
    // Within the column only (its neighbours' figures end and start at its edges).
    const Tinta t = tinta(img, escala, faixa, de + 0.5, ate - 0.5);
    ASSERT_GE(t.esquerda, 0) << onde << ": no ink for " << p.texto.toStdString();
    const double glifo = p.caixa.height() * 0.6; // about one digit's width
    EXPECT_NEAR(t.esquerda, p.caixa.left(), glifo) << onde << ": " << p.texto.toStdString() << " drawn cut on the left";
    EXPECT_NEAR(t.direita, p.caixa.right(), glifo)
        << onde << ": " << p.texto.toStdString() << " drawn cut on the right";
}

inline double pontos(double mm) { return mm * 72.0 / 25.4; }

} // namespace caixas
