#pragma once
// A menu item clicked as a user clicks it: the menu bar's entry clicked (and each parent
// menu's, for a submenu), then the item in its open menu, each step refused as those of
// usuario/ComoUsuario.h are when no user can reach it. comoUsuario::aciona asks the
// visible-area rule of the open menu itself, which walks from that menu (a window of its
// own that has a parent) out of its window; here the rule is asked of the menu bar, and the
// open menu must show the item inside it.
#include "usuario/ComoUsuario.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace testsupport {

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
