#pragma once
// The suite's flat look: one proxy style over the application's own style paints the
// frames, faces and parts of the standard controls and the menus (flat 1-pixel borders,
// buttons with a soft gradient and an orange frame when hot, green check marks, light tabs,
// grid titles with a gradient and an underline), and an application event filter keeps,
// per control, whether the mouse is over it, the left button is down on it or the space
// bar holds it. A control or menu whose Tag is SkipTag keeps the default look, together
// with everything inside it.
//
// A picture button (a push button or a tool button) may carry a strip of pictures side by
// side in its property "Glyph" (a QPixmap) and their count in "NumGlyphs" (when absent, the
// strip's width over its height when that divides evenly, else 1); "Layout" ("blGlyphLeft",
// "blGlyphRight", "blGlyphTop", "blGlyphBottom") and "Spacing" (4) place it beside the
// caption. The picture of the button's state is taken from the strip.
#include "platform/ui/CoresXP.h"

#include <QColor>
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QProxyStyle>

class QWidget;

// Whether w is left alone under the skip tag: w itself, or a container of it up to its form
// (a pop-up menu counts as inside the control that owns it), carries the tag. A skip tag of
// 0 skips nothing. The focus highlighter follows the same rule.
bool xpPulado(const QWidget *w, int skipTag);

// A colour of the table as Qt takes it.
QColor xpCor(platform::ui::xp::Cor c);
QColor xpCor(const char *chave);

// The states the restyler keeps for one control (one per control, owned by it).
class THookWindowProc : public QObject
{
    Q_OBJECT
public:
    explicit THookWindowProc(QWidget *control);
    QWidget *FControl = nullptr;
    bool FMouseOver = false; // hot
    bool FLButtonDown = false; // left button went down on it and has not come up
    bool FPressed = false; // space bar held down on it
    QEvent::Type FMsg = QEvent::None;
    QPoint FPosMouse{-1, -1}; // where the mouse last went down or moved over it

    // The control's hook, or nullptr when it has none.
    static THookWindowProc *de(const QWidget *control);
};

// The painters, over the application's own style.
class TEvXPProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit TEvXPProxyStyle(QStyle *base, int skipTag);
    int skipTag() const { return m_skipTag; }
    void setSkipTag(int tag) { m_skipTag = tag; }

    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p,
                       const QWidget *w = nullptr) const override;
    void drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p,
                     const QWidget *w = nullptr) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                            const QWidget *w = nullptr) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption *opt, const QSize &size,
                           const QWidget *w = nullptr) const override;

private:
    bool pula(const QWidget *w) const { return xpPulado(w, m_skipTag); }
    int m_skipTag;
};

class TEvXPStyle : public QObject
{
    Q_OBJECT
public:
    // Active from the start: the application's screens take the look at once.
    explicit TEvXPStyle(QObject *owner = nullptr);
    ~TEvXPStyle() override;

    bool Active() const { return m_active; }
    // True restyles every existing screen at once; False stops the restyling of controls
    // not yet hooked (those hooked keep their look).
    void setActive(bool on);
    int SkipTag() const { return m_skipTag; }
    void setSkipTag(int tag);

    // Sets the colour whose key equals id exactly; an unknown key changes nothing. Every
    // control takes it at its next painting.
    void ChangeColor(const QString &id, const QColor &color);
    // Hooks every eligible control below container (skipped ones and what is inside them
    // are left alone); a control is never hooked twice.
    void InitControls(QWidget *container);
    // Makes the menus of the form owner-drawn (those not skipped repaint in the look).
    void InitMenus(QWidget *form);

    // Whether the restyler hooks a control of this kind.
    static bool elegivel(const QWidget *w);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void instala();
    THookWindowProc *engancha(QWidget *w);
    bool pintaMolduraProgresso(QWidget *w, QEvent *event);

    bool m_active = false;
    int m_skipTag = 0;
    QPointer<TEvXPProxyStyle> m_estilo;
    QString m_estiloAnterior;
};
