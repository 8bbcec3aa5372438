/*
 * Moves one highlight around the application as the focus changes. QApplication::focusChanged
 * leads to mudaFoco, which first has restaura give the previous control its palette and font back,
 * then saves those of the new control and overrides them. The saved state and the instance in
 * charge are statics shared by every instance, so an older highlighter stays connected but does
 * nothing. Saving must come before changing, or the highlight itself would later be restored as
 * the control's own look.
 */
#include "components/EvFocusColor.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeView>
#include <QVariant>

namespace {

// Shared by every instance: the highlighted control and what it had before.
struct Destaque
{
    // Becomes null when the control is destroyed, so restaura then skips it.
    QPointer<QWidget> controle;
    QPalette paleta;
    QFont fonte;
    bool paletaPropria = false;
    bool fontePropria = false;
};

Destaque &destaque()
{
    static Destaque d;
    return d;
}

QPointer<TEvFocusColor> &ativo()
{
    static QPointer<TEvFocusColor> a;
    return a;
}

void restaura()
{
    Destaque &d = destaque();
    if (d.controle) {
        d.controle->setPalette(d.paleta);
        // setPalette marks the palette as set on the control itself, so the mark is cleared for a
        // control that did not have it before. The font is treated the same way.
        if (!d.paletaPropria)
            d.controle->setAttribute(Qt::WA_SetPalette, false);
        d.controle->setFont(d.fonte);
        if (!d.fontePropria)
            d.controle->setAttribute(Qt::WA_SetFont, false);
        d.controle->update();
    }
    d.controle = nullptr;
}

} // namespace

TEvFocusColor::TEvFocusColor(QObject *owner)
    : QObject(owner)
    , m_color(QApplication::palette().color(QPalette::ToolTipBase))
    , m_font(owner && owner->isWidgetType() ? static_cast<QWidget *>(owner)->font() : QApplication::font())
{
    // The newest highlighter takes over the focus changes; the shared state starts anew.
    restaura();
    destaque() = Destaque{};
    ativo() = this;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *novo) {
        if (ativo() == this)
            mudaFoco(novo);
    });
}

TEvFocusColor::~TEvFocusColor()
{
    // Only the instance in charge may undo the highlight; an older one must leave the newer one's
    // state alone.
    if (ativo() == this) {
        restaura();
        ativo() = nullptr;
    }
}

QWidget *TEvFocusColor::destacado() { return destaque().controle; }

bool TEvFocusColor::elegivel(QWidget *w) const
{
    if (!w)
        return false;
    int tipo = 0;
    if (qobject_cast<QTextEdit *>(w))
        tipo = fcRichEdit;
    else if (qobject_cast<QPlainTextEdit *>(w))
        tipo = fcMemo;
    else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w))
        tipo = fcEdit; // a spin box is an edit with buttons
    else if (qobject_cast<QComboBox *>(w))
        tipo = fcComboBox;
    else if (qobject_cast<QTreeView *>(w))
        tipo = fcTreeView;
    else if (qobject_cast<QListView *>(w))
        tipo = fcListBox;
    // A recognised kind is decided by m_controls alone; m_special is consulted for the others, by
    // whole class name without regard to case.
    if (tipo)
        return (m_controls & tipo) != 0;
    const QString classe = QString::fromLatin1(w->metaObject()->className());
    return m_special.contains(classe, Qt::CaseInsensitive);
}

void TEvFocusColor::mudaFoco(QWidget *novo)
{
    restaura();
    if (!elegivel(novo) || (!m_changeColor && !m_changeFont))
        return;
    // Only the control's own Tag skips it: a container that carries the tag (a grid with
    // its in-place editor, a panel) leaves the controls inside it highlighted.
    const QVariant tag = novo->property("Tag");
    // A skip tag of 0 turns the test off, so controls tagged 0 are still highlighted.
    bool muda = !(m_skipTag != 0 && tag.isValid() && tag.toInt() == m_skipTag);
    if (muda && OnChangeControl)
        muda = OnChangeControl(novo);
    if (!muda)
        return;
    Destaque &d = destaque();
    d.controle = novo;
    d.paleta = novo->palette();
    d.paletaPropria = novo->testAttribute(Qt::WA_SetPalette);
    d.fonte = novo->font();
    d.fontePropria = novo->testAttribute(Qt::WA_SetFont);
    if (m_changeColor) {
        QPalette p = novo->palette();
        p.setColor(QPalette::Base, m_color);
        p.setColor(QPalette::Window, m_color);
        novo->setPalette(p);
    }
    if (m_changeFont)
        novo->setFont(m_font);
    novo->update();
}

void TEvFocusColor::reaplica()
{
    // Running mudaFoco on the focused control restores it before highlighting it again, so the
    // saved look stays the original one; OnChangeControl is asked again too.
    if (ativo() == this)
        mudaFoco(QApplication::focusWidget());
}

void TEvFocusColor::setChangeColor(bool on)
{
    m_changeColor = on;
    reaplica();
}
void TEvFocusColor::setChangeFont(bool on)
{
    m_changeFont = on;
    reaplica();
}
void TEvFocusColor::setColor(const QColor &c)
{
    m_color = c;
    reaplica();
}
void TEvFocusColor::setFont(const QFont &f)
{
    m_font = f;
    reaplica();
}
void TEvFocusColor::setSpecialControls(const QStringList &l)
{
    m_special = l;
    reaplica();
}
