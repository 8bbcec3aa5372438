/*
 * Draws a progress gauge as boxes, a bar or a picture revealed from the left, with an optional
 * percentage on top. Ratio sets the filled length in every style, and paintEvent draws the frame
 * directly and the area inside it through an off-screen image. A progress change repaints just
 * that area, while a change of look calls update for the whole control. Setters that affect the
 * measurements also call ajustaTamanho, which resizes the control when automatic size is on.
 */
#include "components/EvGauge.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace {

// Nearest integer, halves to the even neighbour.
int arredonda(float v) { return int(std::nearbyint(v)); }

} // namespace

TEvGauge::TEvGauge(QWidget *parent)
    : QWidget(parent)
{
    m_color = palette().color(QPalette::Button); // clBtnFace
    resize(200, 18);
}

// A single border, a bevel and a margin of 2 give 1 + 1 + 2 = 4 pixels on each side.
int TEvGauge::FrameWidth() const { return (m_border == bsSingle ? 1 : 0) + (m_bevel != bvNone ? 1 : 0) + m_margin; }

int TEvGauge::BoxWidth() const
{
    const int w = std::max(0, width() - 2 * FrameWidth() - m_boxSpace * (m_boxNumber - 1));
    // Rounded up: at width 204 with a frame of 2, 20 boxes and a space of 2, w = 204 - 4 - 38 =
    // 162, and 162 / 20 gives 8, remainder 2, so each box is 9 wide.
    const int bw = w / m_boxNumber + (w % m_boxNumber > 0 ? 1 : 0);
    return std::min(bw, 255); // an 8-bit quantity: wider boxes stop at 255 instead of wrapping
}

float TEvGauge::Ratio() const { return float(m_progress) / float(m_max - m_min); }

QString TEvGauge::PercentText() const { return QString::number(arredonda(Ratio() * 100.0f)) + QLatin1Char('%'); }

int TEvGauge::BarWidth() const { return arredonda(float(std::max(0, width() - 2 * FrameWidth())) * Ratio()); }

// Halves go to the even count: with 20 boxes, 12.5% is 2.5 and draws 2, while 37.5% is 7.5 and
// draws 8.
int TEvGauge::BoxesDrawn() const { return arredonda(Ratio() * float(m_boxNumber)); }

QRect TEvGauge::areaRect() const
{
    const int fw = FrameWidth();
    return QRect(fw, fw, std::max(0, width() - 2 * fw), std::max(0, height() - 2 * fw));
}

void TEvGauge::pintaArea()
{
    // Only the gauge area changes with the progress: the frame is left alone.
    if (isVisible()) {
        // repaint runs paintEvent before it returns, so the flag covers exactly that call; update
        // would paint after the flag was cleared.
        m_soArea = true;
        repaint(areaRect());
        m_soArea = false;
    }
}

void TEvGauge::setProgress(int value)
{
    const int v = std::clamp(value, m_min, m_max);
    if (v == m_progress)
        return;
    m_progress = v;
    pintaArea();
}

void TEvGauge::setMaxValue(int value)
{
    // A maximum at or below the minimum is refused without notice, which keeps Ratio's divisor
    // above zero and the bounds of clamp in order. setMinValue guards the other side.
    if (value == m_max || value <= m_min)
        return;
    m_max = value;
    update();
}

void TEvGauge::setMinValue(int value)
{
    if (value == m_min || value >= m_max)
        return;
    m_min = value;
    update();
}

void TEvGauge::Add(int value)
{
    setProgress(m_progress + value);
    if (isVisible())
        repaint();
}

void TEvGauge::Initialize(int min, int max)
{
    setMinValue(min);
    setMaxValue(max);
    setProgress(0);
    if (isVisible())
        repaint();
}

void TEvGauge::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        ajustaTamanho();
}

void TEvGauge::setBevelStyle(TEvGaugeBevel b)
{
    if (b == m_bevel)
        return;
    m_bevel = b;
    ajustaTamanho();
    update();
}

void TEvGauge::setBorderStyle(TEvGaugeBorder b)
{
    if (b == m_border)
        return;
    m_border = b;
    ajustaTamanho();
    update();
}

void TEvGauge::setBoxColor(const QColor &c)
{
    if (c == m_boxColor)
        return;
    m_boxColor = c;
    update();
}

void TEvGauge::setBoxNumber(int n)
{
    if (n < 2 || n > 100 || n == m_boxNumber)
        return;
    m_boxNumber = n;
    if (m_autoSize) {
        ajustaTamanho();
    } else {
        // Fit the count to the control with the box width just worked out.
        const float x = float(width() - 2 * FrameWidth()) / float(BoxWidth() + m_boxSpace);
        // Rounded up as well: asking for 30 boxes in 204 pixels, with a frame of 2 and a space of
        // 2, gives a box width of 5, then 200 / 7 = 28.57, so 29 boxes are kept.
        int conta = int(x) + (x > float(int(x)) ? 1 : 0);
        m_boxNumber = std::clamp(conta, 2, 100); // a very narrow gauge keeps at least two boxes
    }
    update();
}

void TEvGauge::setBoxSpace(int n)
{
    if (n < 1 || n > 10 || n == m_boxSpace)
        return;
    m_boxSpace = n;
    ajustaTamanho();
    update();
}

void TEvGauge::setGaugeStyle(TEvGaugeStyle s)
{
    if (s == m_style)
        return;
    m_style = s;
    ajustaTamanho();
    update();
}

void TEvGauge::setImage(const QImage &image)
{
    m_image = image;
    ajustaTamanho();
    update();
}

void TEvGauge::setMargin(int n)
{
    if (n < 0 || n > 9 || n == m_margin)
        return;
    m_margin = n;
    ajustaTamanho();
    update();
}

void TEvGauge::setShowPercent(bool on)
{
    if (on == m_showPercent)
        return;
    m_showPercent = on;
    update();
}

void TEvGauge::setColor(const QColor &c)
{
    if (c == m_color)
        return;
    m_color = c;
    update();
}

void TEvGauge::setFontColor(const QColor &c)
{
    if (c == m_fontColor)
        return;
    m_fontColor = c;
    update();
}

void TEvGauge::setAlign(TEvGaugeAlign a)
{
    m_align = a;
    ajustaTamanho();
}

void TEvGauge::ajustaTamanho()
{
    // resize leads back here through resizeEvent, and m_ajustando stops that second pass.
    if (!m_autoSize || m_ajustando)
        return;
    m_ajustando = true;
    // A gauge of boxes takes the width its whole boxes need: 20 boxes of 9 with a frame of 2 and a
    // space of 2 make 180 + 4 + 38 = 222.
    const int fw = FrameWidth();
    if (m_style == gsBoxes && (m_align == alNone || m_align == alLeft || m_align == alRight))
        resize(BoxWidth() * m_boxNumber + 2 * fw + m_boxSpace * (m_boxNumber - 1), height());
    else if (m_style == gsImage && !m_image.isNull())
        resize(m_image.width() + 2 * fw, m_image.height() + 2 * fw);
    m_ajustando = false;
}

void TEvGauge::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ajustaTamanho();
}

void TEvGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // After a progress change the frame is already on screen, so its drawing is skipped.
    if (!m_soArea) {
        QRect r = rect();
        p.fillRect(r, m_color);
        if (m_border == bsSingle) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            // Shrunk by the border so that the bevel is drawn inside it.
            r.adjust(1, 1, -1, -1);
        }
        if (m_bevel != bvNone) {
            const QColor sombra = palette().color(QPalette::Dark);
            const QColor luz = palette().color(QPalette::Light);
            const QColor &cimaEsq = m_bevel == bvLowered ? sombra : luz;
            const QColor &baixoDir = m_bevel == bvLowered ? luz : sombra;
            p.setPen(cimaEsq);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(baixoDir);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
    }

    // The area is composed off screen and then copied, so it never flickers.
    const QRect area = areaRect();
    ++m_areaPaints;
    if (area.isEmpty())
        return;
    QImage img(area.size(), QImage::Format_RGB32);
    img.fill(m_color);
    {
        // q ends with this block, so drawing on img is finished before img is copied to the
        // control.
        QPainter q(&img);
        const int w = img.width();
        const int h = img.height();
        const float ratio = Ratio();
        switch (m_style) {
        case gsBoxes: {
            const int n = BoxesDrawn();
            const int bw = BoxWidth();
            int x = 0;
            for (int i = 0; i < n; ++i) {
                // Since the box width is rounded up, the boxes together can be wider than the
                // area; the image's edge cuts what runs over.
                q.fillRect(QRect(x, 0, bw, h), m_boxColor);
                x += bw + m_boxSpace;
            }
            break;
        }
        case gsBar: q.fillRect(QRect(0, 0, arredonda(float(w) * ratio), h), m_boxColor); break;
        case gsImage:
            if (!m_image.isNull()) {
                const QRect alvo(0, 0, arredonda(float(w) * ratio), h);
                // Source and target are cut by the same ratio, so the picture is revealed rather
                // than squeezed: at 25%, the first 25 columns of a 100-pixel image fill 50 of 200.
                const QRect fonte(0, 0, arredonda(float(m_image.width()) * ratio), m_image.height());
                q.drawImage(alvo, m_image, fonte);
            }
            break;
        }
        if (m_showPercent) {
            const QString texto = PercentText();
            q.setFont(font());
            q.setPen(m_fontColor);
            const QFontMetrics fm(font());
            const int x = (w - fm.horizontalAdvance(texto)) / 2;
            const int y = (h - fm.height()) / 2;
            q.drawText(QRect(x, y, fm.horizontalAdvance(texto), fm.height()), Qt::AlignLeft | Qt::AlignTop, texto);
        }
    }
    p.drawImage(area.topLeft(), img);
}
