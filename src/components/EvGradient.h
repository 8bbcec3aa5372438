#pragma once
// The suite's gradient panel: a container that paints its whole area as a two-colour
// gradient in one of four directions, through a palette of 256 entries built from the
// two colours. Entry i runs from BeginColor (0) to EndColor (255); the painting uses
// entries 1 (at the start) to 254 (at the end), one line a pixel row or column.
#include <QColor>
#include <QWidget>

#include <array>

enum TEvFillDirection { fdTopToBottom, fdBottomToTop, fdLeftToRight, fdRightToLeft };

class TEvGradient : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor BeginColor READ BeginColor WRITE setBeginColor)
    Q_PROPERTY(QColor EndColor READ EndColor WRITE setEndColor)
public:
    using Paleta = std::array<QRgb, 256>;

    explicit TEvGradient(QWidget *parent = nullptr);

    QColor BeginColor() const { return m_inicio; }
    void setBeginColor(const QColor &cor); // rebuilds the palette and repaints
    QColor EndColor() const { return m_fim; }
    void setEndColor(const QColor &cor);
    TEvFillDirection Direction() const { return m_direcao; }
    void setDirection(TEvFillDirection direcao); // repaints

    // The palette of two colours: each channel of entry i is begin + i * (end - begin) / 255,
    // rounded to the nearest integer.
    static Paleta montaPaleta(const QColor &inicio, const QColor &fim);
    // The palette entry of line `posicao` (0 to `extensao`, inclusive) across a panel
    // `extensao` pixels long: 253 / extensao * posicao + 1, rounded, halves to the even
    // neighbour. Only for extensao > 0.
    static int entradaDaLinha(int posicao, int extensao);

    const Paleta &paleta() const { return m_paleta; }
    // The gradient over the panel's rectangle (what a paint of the panel draws); nothing
    // when the panel has no length in its direction.
    void pinta(QPainter &p) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_inicio = QColor(0, 0, 255); // clBlue
    QColor m_fim = QColor(0, 0, 0); // clBlack
    TEvFillDirection m_direcao = fdTopToBottom;
    Paleta m_paleta{};
};
