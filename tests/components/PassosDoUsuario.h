#pragma once
// Steps of a user's hands that usuario/ComoUsuario.h does not take, each refused, as
// those are, where no user's hand can get: a mouse button held down on a control and let
// go later (the pictures of a control in its pressed state); a click with Shift or Ctrl
// held; a text with letters beyond ASCII typed (QTest types ASCII keys only).
#include "usuario/ComoUsuario.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

// The left button pressed at `ponto` of the control and held there.
inline bool segura(QWidget *w, const QPoint &ponto)
{
    const QString motivo = comoUsuario::inalcancavel(w, ponto);
    if (!motivo.isEmpty()) {
        ADD_FAILURE() << motivo.toStdString();
        return false;
    }
    QTest::mousePress(w, Qt::LeftButton, {}, ponto);
    comoUsuario::processa();
    return true;
}

// The button held by segura let go.
inline void solta(QWidget *w, const QPoint &ponto)
{
    QTest::mouseRelease(w, Qt::LeftButton, {}, ponto);
    comoUsuario::processa();
}

// A click at the control's centre with the keys `teclas` held down.
inline bool clicaCom(QWidget *w, Qt::KeyboardModifiers teclas)
{
    const QString motivo = comoUsuario::inalcancavel(w);
    if (!motivo.isEmpty()) {
        ADD_FAILURE() << motivo.toStdString();
        return false;
    }
    QTest::mouseClick(w, Qt::LeftButton, teclas);
    comoUsuario::processa();
    return true;
}

// Types `texto` into the edit over what it held, then leaves it with Tab (`sai` false: the
// focus stays there), as comoUsuario::digita does; a letter beyond ASCII goes as its key
// with its text.
inline bool digitaTexto(QLineEdit *edit, const QString &texto, bool sai = true)
{
    if (!comoUsuario::digita(edit, QString(), {}, false))
        return false;
    for (const QChar c : texto) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    comoUsuario::processa();
    if (!sai)
        return true;
    if (!comoUsuario::tecla(edit, Qt::Key_Tab))
        return false;
    EXPECT_FALSE(edit->hasFocus()) << "the focus did not leave " << edit->objectName().toStdString();
    return !edit->hasFocus();
}

} // namespace testsupport
