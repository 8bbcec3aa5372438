/*
 * Paints a two-colour gradient line by line from a table of 256 precomputed colours. Changing
 * either colour rebuilds the table through montaPaleta and asks for a repaint; changing the
 * direction only repaints, since the table does not depend on it. Painting maps each pixel row or
 * column to a table entry, so no colour is computed while drawing.
 */
#include "components/EvGradient.h"

#include <QPainter>

namespace {

// a / b rounded to the nearest integer, halves to the even neighbour (b > 0).
qint64 divideArredondando(qint64 a, qint64 b)
{
    qint64 q = a / b;
    qint64 r = a % b;
    // C++ division truncates towards zero, so a negative remainder is first brought to floor form:
    // -3 / 2 gives q -1 and r -1, then -2 and 1, and the half stays at the even -2.
    if (r < 0) {
        --q;
        r += b;
    }
    if (2 * r > b || (2 * r == b && (q & 1)))
        ++q;
    return q;
}

int canal(int inicio, int fim, int i)
{
    return int(divideArredondando(qint64(inicio) * 255 + qint64(i) * (fim - inicio), 255));
}

} // namespace

TEvGradient::TEvGradient(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EvGradient"));
    resize(100, 100);
    m_paleta = montaPaleta(m_inicio, m_fim);
}

void TEvGradient::setBeginColor(const QColor &cor)
{
    m_inicio = cor.toRgb();
    m_paleta = montaPaleta(m_inicio, m_fim);
    update();
}

void TEvGradient::setEndColor(const QColor &cor)
{
    m_fim = cor.toRgb();
    m_paleta = montaPaleta(m_inicio, m_fim);
    update();
}

void TEvGradient::setDirection(TEvFillDirection direcao)
{
    m_direcao = direcao;
    update();
}

TEvGradient::Paleta TEvGradient::montaPaleta(const QColor &inicio, const QColor &fim)
{
    const QColor b = inicio.toRgb();
    const QColor e = fim.toRgb();
    Paleta p{};
    for (int i = 0; i < 256; ++i)
        p[size_t(i)] = qRgb(canal(b.red(), e.red(), i), canal(b.green(), e.green(), i), canal(b.blue(), e.blue(), i));
    return p;
}

int TEvGradient::entradaDaLinha(int posicao, int extensao)
{
    return int(divideArredondando(qint64(253) * posicao + extensao, extensao));
}

void TEvGradient::pinta(QPainter &p) const
{
    const bool vertical = m_direcao == fdTopToBottom || m_direcao == fdBottomToTop;
    const int extensao = vertical ? height() : width();
    // An empty panel must stop here, as entradaDaLinha divides by the length.
    if (extensao <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int n = 0; n <= extensao; ++n) {
        p.setPen(QPen(QColor(m_paleta[size_t(entradaDaLinha(n, extensao))]), 0));
        switch (m_direcao) {
        case fdTopToBottom: p.drawLine(0, n, width(), n); break;
        case fdBottomToTop: p.drawLine(0, height() - n, width(), height() - n); break;
        case fdLeftToRight: p.drawLine(n, 0, n, height()); break;
        case fdRightToLeft: p.drawLine(width() - n, 0, width() - n, height()); break;
        }
    }
    p.restore();
}

void TEvGradient::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    pinta(p);
}
