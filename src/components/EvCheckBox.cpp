/*
 * Draws a check box by hand and toggles it from the mouse, the space bar or the caption's
 * mnemonic. All three end in click(), which flips the mark and calls OnClick; setChecked changes
 * the mark without that call. m_pressionado carries a press until its release. When painting,
 * estado() picks the look, shown as a picture from the glyph list or else as a drawn box, and
 * areaGlifo and areaTexto share out the width between picture and caption.
 */
#include "components/EvCheckBox.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

#include <cmath>

TEvCheckBox::TEvCheckBox(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    resize(120, 17);
    setAutoFillBackground(false);
}

void TEvCheckBox::setParentColor(bool doPai)
{
    // An invalid m_cor means the parent's colour. Turning that off stores the colour seen at this
    // moment, so later changes of the parent no longer show.
    if (doPai && m_cor.isValid()) {
        m_cor = QColor();
        update();
    } else if (!doPai && !m_cor.isValid())
        setColor(Color());
}

QColor TEvCheckBox::Color() const
{
    if (m_cor.isValid())
        return m_cor;
    const QWidget *pai = parentWidget();
    return (pai ? pai : this)->palette().color(QPalette::Window);
}

void TEvCheckBox::setColor(const QColor &cor)
{
    m_cor = cor;
    update();
}

void TEvCheckBox::setAlignment(TLeftRight a)
{
    if (a != m_alinhamento) {
        m_alinhamento = a;
        update();
    }
}

void TEvCheckBox::setChecked(bool marcado)
{
    if (marcado != m_marcado) {
        m_marcado = marcado;
        update();
    }
}

void TEvCheckBox::setCaption(const QString &caption)
{
    m_caption = caption;
    setAccessibleName(caption);
    // The letter after "&" clicks the control.
    const QKeySequence tecla = QKeySequence::mnemonic(caption);
    if (!tecla.isEmpty())
        grabShortcut(tecla);
    update();
}

void TEvCheckBox::setGlyphs(const QList<QPixmap> *lista)
{
    // Only the pointer is kept, so the list must outlive its use here. The three looks start with
    // pictures 0, 1 and 2, or -1 for the drawn box.
    m_lista = lista;
    for (int i = 0; i < 3; ++i)
        m_indices[i] = lista ? i : -1;
    ajustaAltura();
    update();
}

void TEvCheckBox::defineIndice(int qual, int valor)
{
    // Without a list, or past its end, -1 selects the drawn box. The caller must pass qual from 0
    // to 2.
    if (!m_lista || valor >= m_lista->size())
        valor = -1;
    m_indices[qual] = valor;
    update();
}

void TEvCheckBox::ajustaAltura()
{
    int h = QFontMetrics(font()).height();
    if (m_lista && !m_lista->isEmpty())
        h = std::max(h, m_lista->first().height());
    // The height only grows; a smaller font or picture does not shrink the control.
    if (h > height())
        resize(width(), h);
}

int TEvCheckBox::estado() const
{
    // The pressed look hides the mark, and appears only while ShowTranslate is on.
    if (m_pressionado && ShowTranslate)
        return Pressionado;
    return m_marcado ? Marcado : Desmarcado;
}

QRect TEvCheckBox::areaGlifo() const
{
    // 13 is the side of the box desenhaCaixa draws.
    const int w = m_lista && !m_lista->isEmpty() ? m_lista->first().width() : 13;
    QRect r = rect();
    // taRightJustify puts the glyph on the left. At width 120 with the drawn box it covers 0 to 12
    // and the text starts at 16; otherwise it covers 107 to 119 and the text runs from 3 to 103.
    if (m_alinhamento == TLeftRight::taRightJustify)
        r.setWidth(w);
    else
        r.setLeft(r.right() - w + 1);
    return r;
}

QRect TEvCheckBox::areaTexto() const
{
    const QRect g = areaGlifo();
    QRect r = rect();
    if (m_alinhamento == TLeftRight::taRightJustify)
        r.setLeft(g.right() + 1 + 3);
    else {
        r.setLeft(3);
        r.setRight(g.left() - 3 - 1);
    }
    return r;
}

QPoint TEvCheckBox::origemCaixa() const
{
    const QRect g = areaGlifo();
    // Rounded half to even, as the drawing does.
    const int dx = int(std::nearbyint((g.width() - 13) / 2.0 + 0.5));
    // A height of 17 gives 2.5, rounded to 2; a height of 19 gives 3.5, rounded to 4.
    const int dy = int(std::nearbyint((g.height() - 13) / 2.0 + 0.5));
    return g.topLeft() + QPoint(dx, dy);
}

void TEvCheckBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // With the parent's colour nothing is filled: the parent has painted its background
    // under the control already, so the control never shows a patch of another colour.
    if (m_cor.isValid())
        p.fillRect(rect(), m_cor);
    const QRect g = areaGlifo();
    const int e = estado();
    // The states must be numbered from 1 for this to land in m_indices.
    const int indice = m_indices[e - 1];
    // The index is checked again because the list belongs to someone else and may have changed
    // size since it was set.
    if (m_lista && indice >= 0 && indice < m_lista->size()) {
        const QPixmap &img = m_lista->at(indice);
        p.drawPixmap((g.left() + g.right() + 1 - img.width()) / 2, (g.top() + g.bottom() + 1 - img.height()) / 2, img);
    } else {
        desenhaCaixa(p, origemCaixa(), e, palette());
    }
    const QRect t = areaTexto();
    const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic | Qt::TextSingleLine;
    if (!isEnabled()) {
        p.setPen(palette().color(QPalette::Light));
        // The light copy, one pixel down and right, goes first so that the disabled text lies over
        // it and looks engraved.
        p.drawText(t.translated(1, 1), flags, m_caption);
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    } else {
        p.setPen(palette().color(QPalette::WindowText));
    }
    p.drawText(t, flags, m_caption);
    if (hasFocus()) {
        const QFontMetrics fm(font());
        QString semAmp = m_caption;
        // The mnemonic mark is not drawn as a character, so it must not count in the frame's
        // width.
        semAmp.remove(QLatin1Char('&'));
        const int w = fm.horizontalAdvance(semAmp);
        const int top = t.top() + (height() - fm.height()) / 2;
        QRect foco(t.left(), top, w, fm.height() + 1);
        foco.adjust(-2, -1, 2, 1);
        desenhaFoco(p, foco, palette());
    }
}

void TEvCheckBox::click()
{
    // The mark flips before OnClick, so the handler reads the new state. Members are used after
    // the call, so the handler must not delete the control.
    m_marcado = !m_marcado;
    if (OnClick)
        OnClick(this);
    if (isVisible() && focusPolicy() != Qt::NoFocus)
        setFocus();
    update();
}

void TEvCheckBox::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    if (isVisible())
        setFocus();
    m_pressionado = true;
    update();
}

void TEvCheckBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_pressionado)
        return;
    // Cleared before click() so the handler and the repaint no longer see a press. A release
    // outside the control cancels the click.
    m_pressionado = false;
    update();
    if (rect().contains(e->position().toPoint()))
        click();
}

void TEvCheckBox::keyPressEvent(QKeyEvent *e)
{
    // Every key is handled here and none is passed on.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && !m_pressionado) {
        m_pressionado = true;
        update();
    }
    e->accept();
}

void TEvCheckBox::keyReleaseEvent(QKeyEvent *e)
{
    // A held key sends repeated presses and releases marked as auto-repeat; skipping them gives
    // one toggle per real keystroke.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && m_pressionado) {
        m_pressionado = false;
        click();
    }
    e->accept();
}

void TEvCheckBox::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange)
        ajustaAltura();
    update();
    QWidget::changeEvent(e);
}

bool TEvCheckBox::event(QEvent *e)
{
    if (e->type() == QEvent::Shortcut) {
        if (isEnabled() && focusPolicy() != Qt::NoFocus)
            click();
        // The key counts as handled even when a disabled or unfocusable control ignores it.
        return true;
    }
    return QWidget::event(e);
}

void TEvCheckBox::desenhaCaixa(QPainter &p, const QPoint &o, int estado, const QPalette &paleta)
{
    const QColor face = paleta.color(QPalette::Button);
    p.setPen(paleta.color(QPalette::Dark));
    p.drawLine(o, o + QPoint(12, 0));
    p.drawLine(o, o + QPoint(0, 12));
    // Dark above and left, light below and right make the box look sunken; the light lines come
    // second and take the shared corners.
    p.setPen(paleta.color(QPalette::Light));
    p.drawLine(o + QPoint(0, 12), o + QPoint(12, 12));
    p.drawLine(o + QPoint(12, 0), o + QPoint(12, 12));
    const QColor preenche = estado == Marcado ? QColor(0x00, 0x80, 0x00) : face;
    // Unmarked, the tick has the same colour as the fill and so cannot be seen.
    const QColor tique = estado == Marcado       ? QColor(Qt::white)
                         : estado == Pressionado ? QColor(0x80, 0x80, 0x80)
                                                 : face;
    const QPoint x = o + QPoint(1, 1);
    p.fillRect(QRect(x, QSize(11, 11)), preenche);
    p.setPen(tique);
    // Three strokes one pixel apart thicken the tick: the first runs (2,4), (4,6), (9,1), the last
    // (2,6), (4,8), (9,3), all within the 11 by 11 inside.
    for (int i = 1; i <= 3; ++i) {
        p.drawLine(x + QPoint(2, i + 3), x + QPoint(4, i + 5));
        p.drawLine(x + QPoint(4, i + 5), x + QPoint(9, i));
    }
}

void TEvCheckBox::desenhaFoco(QPainter &p, const QRect &r, const QPalette &paleta)
{
    // A dotted frame only: some styles' focus frame is a tinted, filled box that would
    // shade the caption.
    p.save();
    p.setPen(QPen(paleta.color(QPalette::WindowText), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so it is
    // reduced to stay within r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}
