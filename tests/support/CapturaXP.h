#pragma once
// A screen's picture in the suite's flat look: saved as <pasta>/<nome>.png for a person to
// look at, with the push buttons whose rounded border is not in the look's button-border
// colour ($743C00) listed by name (the ones the skip rule leaves alone are not asked about).
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace capturaxp {

inline QStringList botoesForaDoEstilo(QWidget *tela, const QString &pasta, const QString &nome,
                                      const std::function<bool(const QWidget *)> &pulado, int *conferidos = nullptr)
{
    QDir().mkpath(pasta);
    tela->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
    QStringList fora;
    int n = 0;
    for (QPushButton *b : tela->findChildren<QPushButton *>()) {
        if (!b->isVisible() || pulado(b) || b->width() < 8 || b->height() < 8)
            continue;
        ++n;
        const QImage img = b->grab().toImage();
        if (img.pixel(0, b->height() / 2) != qRgb(0x00, 0x3C, 0x74))
            fora << (b->objectName().isEmpty() ? b->text() : b->objectName());
    }
    if (conferidos)
        *conferidos = n;
    return fora;
}

} // namespace capturaxp
