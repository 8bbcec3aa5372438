#pragma once
// Steps of a user's hands that usuario/ComoUsuario.h does not take, each refused, as
// those are, where no user's hand can get: a mouse button held down on a control and let
// go later (the pictures of a control in its pressed state); a click with Shift or Ctrl
// held; a text with letters beyond ASCII typed (QTest types ASCII keys only); a list's
// entry unchecked; an entry picked in a combo box whose list is filled as it opens; a
// menu item clicked in its menu (see acionaMenu); the tabs that bring a control's page to
// the front.
#include "usuario/ComoUsuario.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabWidget>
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

// Types `texto` into the edit over what it held and leaves it with Tab, where the screen
// may put the focus back (a check of what was typed that fails and opens a look-up):
// comoUsuario::digita counts a focus that stays as a step not taken.
inline bool digitaESai(QLineEdit *edit, const QString &texto, comoUsuario::Falhas falhas = {})
{
    return comoUsuario::digita(edit, texto, falhas, false) && comoUsuario::tecla(edit, Qt::Key_Tab, falhas);
}

// A list's checked entry unchecked: made the current one and unchecked with the space bar.
inline bool desmarca(QListWidgetItem *item, comoUsuario::Falhas falhas = {})
{
    QListWidget *lista = item ? item->listWidget() : nullptr;
    if (!lista) {
        falhas.anota(QStringLiteral("no list entry to uncheck"));
        return false;
    }
    if (item->checkState() == Qt::Unchecked)
        return true;
    lista->scrollToItem(item);
    comoUsuario::processa();
    const QRect r = lista->visualItemRect(item);
    const QString motivo = r.isEmpty() ? QStringLiteral("\"%1\" is not shown in its list").arg(item->text())
                                       : comoUsuario::inalcancavel(lista->viewport(), r.center());
    if (!motivo.isEmpty()) {
        falhas.anota(motivo);
        return false;
    }
    if (!comoUsuario::ativa(*lista->window(), falhas))
        return false;
    lista->setFocus(Qt::TabFocusReason);
    lista->setCurrentItem(item);
    QTest::keyClick(lista, Qt::Key_Space);
    comoUsuario::processa();
    if (item->checkState() != Qt::Unchecked) {
        falhas.anota(QStringLiteral("the space bar on \"%1\" did not uncheck it").arg(item->text()));
        return false;
    }
    return true;
}

// The entry `texto` of a combo box picked from its list: the list opened with F4 (a list
// filled as it opens is filled then), the entry clicked in it.
inline bool escolheNaLista(QComboBox *combo, const QString &texto, comoUsuario::Falhas falhas = {})
{
    if (!comoUsuario::tecla(combo, Qt::Key_F4, falhas))
        return false;
    if (!QTest::qWaitFor([combo] { return combo->view()->isVisible(); }, 2000)) {
        falhas.anota(QStringLiteral("the list of %1 did not open").arg(combo->objectName()));
        return false;
    }
    const int i = combo->findText(texto);
    if (i < 0) {
        falhas.anota(QStringLiteral("%1 has no entry \"%2\"").arg(combo->objectName(), texto));
        comoUsuario::tecla(combo->view(), Qt::Key_Escape);
        return false;
    }
    // Chosen: the box reports the entry activated, or made current, and the list closes (what
    // the screen then does with its own list, empty it even, is its business).
    bool escolhida = false;
    const auto anota = [&escolhida, i](int indice) { escolhida = escolhida || indice == i; };
    const QMetaObject::Connection ativada = QObject::connect(combo, &QComboBox::activated, combo, anota);
    const QMetaObject::Connection atual = QObject::connect(combo, &QComboBox::currentIndexChanged, combo, anota);
    const bool clicou = comoUsuario::clicaCelula(combo->view(), combo->model()->index(i, combo->modelColumn()), falhas);
    QObject::disconnect(ativada);
    QObject::disconnect(atual);
    if (!clicou)
        return false;
    if (!escolhida || combo->view()->isVisible()) {
        falhas.anota(
            QStringLiteral("the click on \"%1\" in the list of %2 did not choose it").arg(texto, combo->objectName()));
        return false;
    }
    return true;
}

// The tabs a user clicks to bring the page that holds `w` to the front, the outer tab first
// (a page on a page): each one not in front already is clicked on its tab bar.
inline bool mostraPaginaDe(QWidget *w, comoUsuario::Falhas falhas = {})
{
    QList<std::pair<QTabWidget *, QWidget *>> abas;
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto *pilha = qobject_cast<QStackedWidget *>(p->parentWidget()))
            if (auto *tab = qobject_cast<QTabWidget *>(pilha->parentWidget()))
                abas.prepend({tab, p});
    for (const auto &[tab, pagina] : abas)
        if (tab->currentWidget() != pagina && !comoUsuario::escolheAba(tab, pagina, falhas))
            return false;
    return true;
}

namespace detalhe {

inline QString nomeDoItem(const QAction *a) { return QStringLiteral("\"%1\"").arg(a->text().remove(QLatin1Char('&'))); }

template <class T> T *portadorDe(QAction *a)
{
    for (QObject *o : a->associatedObjects())
        if (auto *p = qobject_cast<T *>(o))
            return p;
    return nullptr;
}

inline bool clicaNoMenu(QMenu *menu, QAction *item, comoUsuario::Falhas falhas)
{
    const QRect r = menu->actionGeometry(item);
    if (!menu->isVisible() || r.isEmpty() || !menu->rect().contains(r.center())) {
        falhas.anota(QStringLiteral("the menu item %1 is not shown in its open menu").arg(nomeDoItem(item)));
        return false;
    }
    QTest::mouseMove(menu, r.center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
    comoUsuario::processa();
    return true;
}

inline bool abreMenu(QMenu *menu, comoUsuario::Falhas falhas)
{
    if (menu->isVisible())
        return true;
    QAction *entrada = menu->menuAction();
    if (!entrada->isVisible() || !entrada->isEnabled()) {
        falhas.anota(QStringLiteral("the menu %1 is %2")
                         .arg(nomeDoItem(entrada), entrada->isVisible() ? u"disabled"_qs : u"hidden"_qs));
        return false;
    }
    if (QMenuBar *barra = portadorDe<QMenuBar>(entrada)) {
        const QRect r = barra->actionGeometry(entrada);
        if (r.isEmpty()) {
            falhas.anota(QStringLiteral("the menu %1 is not shown on its menu bar").arg(nomeDoItem(entrada)));
            return false;
        }
        if (!comoUsuario::clica(barra, r.center(), falhas))
            return false;
    } else if (QMenu *pai = portadorDe<QMenu>(entrada)) {
        if (!abreMenu(pai, falhas) || !clicaNoMenu(pai, entrada, falhas))
            return false;
    } else {
        falhas.anota(QStringLiteral("the menu %1 is on no menu bar or menu").arg(nomeDoItem(entrada)));
        return false;
    }
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
        falhas.anota(QStringLiteral("the menu %1 did not open").arg(nomeDoItem(entrada)));
        return false;
    }
    return true;
}

} // namespace detalhe

// A menu item clicked as a user clicks it: its menu, when it is not open already, opened
// by a click on the menu bar's entry (and each parent menu's, for a submenu), then the item
// clicked in the open menu, each step refused as those of usuario/ComoUsuario.h are when
// no user can reach it. (comoUsuario::aciona asks its visible-area rule of the open menu
// itself, and that rule walks from a window that has a parent, as a menu has, out of the
// window; here the rule is asked of the menu bar, and the open menu must show the item.)
inline bool acionaMenu(QAction *item, comoUsuario::Falhas falhas = {})
{
    if (!item) {
        falhas.anota(QStringLiteral("no menu item"));
        return false;
    }
    if (!item->isVisible() || !item->isEnabled()) {
        falhas.anota(QStringLiteral("the menu item %1 is %2")
                         .arg(detalhe::nomeDoItem(item), item->isVisible() ? u"disabled"_qs : u"hidden"_qs));
        return false;
    }
    QMenu *menu = detalhe::portadorDe<QMenu>(item);
    if (!menu) {
        falhas.anota(QStringLiteral("the menu item %1 is in no menu").arg(detalhe::nomeDoItem(item)));
        return false;
    }
    return detalhe::abreMenu(menu, falhas) && detalhe::clicaNoMenu(menu, item, falhas);
}

} // namespace testsupport
