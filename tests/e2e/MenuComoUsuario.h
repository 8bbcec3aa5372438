#pragma once
// A menu item of the main window's menus clicked as a user clicks it: its menu opened by a
// click on the menu bar (and on the parent menus that lead to it), then the item clicked in
// its menu, each only while it is shown and enabled.
//
// The user-step library (tests/support/usuario/ComoUsuario.h) has this step as
// comoUsuario::aciona, but it measures an open menu's visible area through the menu's parent
// widget, which is no ancestor of the menu's own window, and fails on every item of a menu;
// the runner takes the same clicks here until it is mended.
#include <QStringList>

class QAction;

namespace menuComoUsuario {

// False (with the reason in `falhas`) when a user could not reach the item.
bool aciona(QAction *item, QStringList &falhas);

} // namespace menuComoUsuario
