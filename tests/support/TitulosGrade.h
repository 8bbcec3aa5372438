#pragma once
// Whether a grid's column titles can be read, judged on a picture of its header: each titled
// section is at least as wide as its title, and the text's pixels stand clearly apart from the
// section's background.
// With MERAX_CAPTURAS set to a folder, the header's picture is saved there as <nome>.png
// for a person to look at.
#include <QAbstractItemModel>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <cmath>

namespace titulos {

inline double luminancia(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// The most frequent colour of a rectangle of the picture.
inline QRgb fundo(const QImage &img, const QRect &r)
{
    QHash<QRgb, int> contagem;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++contagem[img.pixel(x, y) | 0xFF000000u];
    QRgb melhor = 0;
    int vezes = -1;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
        if (it.value() > vezes) {
            vezes = it.value();
            melhor = it.key();
        }
    return melhor;
}

// The titles of the header that cannot be read (empty: all readable).
inline QStringList ilegiveis(QTableView *grade, const QString &nome)
{
    QHeaderView *h = grade->horizontalHeader();
    grade->ensurePolished();
    h->ensurePolished();
    const QImage img = h->grab().toImage();
    const QString pasta = qEnvironmentVariable("MERAX_CAPTURAS");
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        img.save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
        grade->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral("-grade.png"));
    }
    QStringList falhas;
    const int colunas = grade->model() ? grade->model()->columnCount() : 0;
    for (int i = 0; i < colunas; ++i) {
        const QString titulo = grade->model()->headerData(i, Qt::Horizontal).toString();
        if (titulo.isEmpty() || h->isSectionHidden(i))
            continue;
        if (h->sectionSize(i) < h->sectionSizeHint(i)) {
            falhas << titulo + QStringLiteral(" (cortado)");
            continue;
        }
        const QRect r = QRect(h->sectionViewportPosition(i), 0, h->sectionSize(i), h->height())
                            .adjusted(2, 2, -2, -2)
                            .intersected(img.rect());
        if (r.width() < 8 || r.height() < 8)
            continue; // scrolled out of view
        const double base = luminancia(fundo(img, r));
        int texto = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (std::abs(luminancia(img.pixel(x, y)) - base) > 90)
                    ++texto;
        if (texto < 12)
            falhas << titulo;
    }
    return falhas;
}

} // namespace titulos
