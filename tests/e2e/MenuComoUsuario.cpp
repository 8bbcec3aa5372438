/*
 * Chooses a menu item with mouse clicks, opening on the way each menu that leads to it. aciona
 * finds a menu that holds the item and has abre open it; abre works upwards, from parent menu to
 * parent menu, until it meets an open menu or a visible menu bar, and then clicks its way back
 * down. A step that a user could not perform ends the attempt with a named failure in the caller's
 * list.
 */
#include "MenuComoUsuario.h"

#include "ComoUsuario.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace menuComoUsuario {

namespace {

QString nome(const QAction *a)
{
    // The & that marks the shortcut letter is removed, so the name reads as it does on screen.
    const QString texto = a->text().remove(QLatin1Char('&')).trimmed();
    return a->objectName().isEmpty() ? QStringLiteral("\"%1\"").arg(texto)
                                     : QStringLiteral("%1 (\"%2\")").arg(a->objectName(), texto);
}

// The item clicked where the open menu shows it: the mouse moved there first, as a hand
// moves it, so the menu marks the item before the click.
bool clicaNoMenu(QMenu *menu, QAction *item, QStringList &falhas)
{
    const QRect r = menu->actionGeometry(item);
    // The click needs a point inside the visible menu: an item without a rectangle, or with its
    // centre outside the menu, is refused.
    if (!menu->isVisible() || r.isEmpty() || !menu->rect().contains(r.center())) {
        falhas << QStringLiteral("%1 is not shown in its menu").arg(nome(item));
        return false;
    }
    QTest::mouseMove(menu, r.center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
    comoUsuario::processa();
    return true;
}

// The menu opened from what shows it: the menu bar, or its parent menu.
bool abre(QMenu *menu, QStringList &falhas)
{
    // An open menu must not be clicked again, as a second click on its title in the bar would
    // close it.
    if (menu->isVisible())
        return true;
    QAction *acao = menu->menuAction();
    if (!acao->isVisible() || !acao->isEnabled()) {
        falhas << QStringLiteral("the menu %1 is %2")
                      .arg(nome(acao), acao->isVisible() ? QStringLiteral("disabled") : QStringLiteral("hidden"));
        return false;
    }
    // Remembered so that the general message below is added only if no step has given a more exact
    // one.
    const qsizetype antes = falhas.size();
    bool clicou = false;
    for (QObject *o : acao->associatedObjects()) {
        if (auto *barra = qobject_cast<QMenuBar *>(o); barra && barra->isVisible()) {
            const QRect r = barra->actionGeometry(acao);
            if (r.isEmpty()) {
                falhas << QStringLiteral("the menu %1 is not shown on its menu bar").arg(nome(acao));
                return false;
            }
            // The menu bar is a control of its window: the library's click checks it.
            clicou = comoUsuario::clica(barra, r.center(), falhas);
            // A visible menu bar decides the matter, whether its click worked or not; no other
            // route is tried after it.
            break;
        }
        if (auto *pai = qobject_cast<QMenu *>(o); pai && pai != menu) {
            // A parent that cannot be opened is not yet a failure, since another one may lead
            // here. Its reasons go to this separate list and are dropped.
            QStringList porque;
            if (abre(pai, porque)) {
                clicou = clicaNoMenu(pai, acao, falhas);
                break;
            }
        }
    }
    if (!clicou) {
        if (falhas.size() == antes)
            falhas << QStringLiteral("the menu %1 is on no menu bar or menu a user can open").arg(nome(acao));
        return false;
    }
    // A submenu may appear only after a short delay, so its opening is awaited for up to two
    // seconds.
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
        falhas << QStringLiteral("the menu %1 did not open").arg(nome(acao));
        return false;
    }
    return true;
}

} // namespace

bool aciona(QAction *item, QStringList &falhas)
{
    if (!item) {
        falhas << QStringLiteral("no menu item");
        return false;
    }
    if (!item->isVisible() || !item->isEnabled()) {
        falhas << QStringLiteral("the menu item %1 is %2")
                      .arg(nome(item), item->isVisible() ? QStringLiteral("disabled") : QStringLiteral("hidden"));
        return false;
    }
    // An action can sit in several widgets, such as a tool bar; only menus count here.
    for (QObject *o : item->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(o)) {
            const qsizetype antes = falhas.size();
            // When abre returns false it has added at least one failure, so the first menu that
            // holds the item decides the result.
            if (abre(menu, falhas))
                return clicaNoMenu(menu, item, falhas);
            if (falhas.size() > antes)
                return false;
        }
    // Reached when the item belongs to no menu at all.
    falhas << QStringLiteral("the menu item %1 is in no menu a user can open").arg(nome(item));
    return false;
}

} // namespace menuComoUsuario
