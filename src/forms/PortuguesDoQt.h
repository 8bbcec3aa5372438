#pragma once
// Qt's own texts and formats in the Portuguese the program speaks: the Qt translations the
// system installs (qtbase_pt_BR), the few texts of Qt's file dialog those lack, and the
// Brazilian locale as the default one. Installed once for the running application; the
// application installs it at start, and the file dialogs before they show, so that every
// file dialog speaks it whatever application shows it.
#include <QString>

namespace platform::ui {

void instalaPortuguesDoQt();

} // namespace platform::ui
