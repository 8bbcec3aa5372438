#pragma once
// A screen filled as a user fills it, so that every handler a user's hands set off runs:
// the window made the active one (the focus moves only inside an active window); an edit
// entered by the focus, its old text selected and typed over key by key, then left with
// Tab, so its change, exit and on-leave checks run as they do for a user; a button, a
// check box or a radio button pressed with the mouse, and only while it is shown and
// enabled; a list's entry marked with the space bar. What a user could not do (an edit or
// a button hidden or disabled, a focus that will not move, a click that changes nothing)
// is a failure of the scenario, named.
#include <QString>
#include <QStringList>

class QAbstractButton;
class QLineEdit;
class QListWidgetItem;
class QWidget;
class TEvCheckBox;

namespace comoUsuario {

// Events that the last step posted, handled.
void processa();
// Shows the screen and makes it the active window.
bool ativa(QWidget &tela, QStringList &falhas);
// Types `texto` into the edit over what it held; empty: the edit is emptied. The focus
// enters it as with Tab and leaves it with Tab.
void digita(QLineEdit *edit, const QString &texto, QStringList &falhas);
// A mouse click on the button (on the box of a check box or radio button).
bool pressiona(QAbstractButton *botao, QStringList &falhas);
bool pressiona(TEvCheckBox *caixa, QStringList &falhas);
// A check box clicked when its mark is not `marcado`; the click must change it.
void marca(QAbstractButton *caixa, bool marcado, QStringList &falhas);
void marca(TEvCheckBox *caixa, bool marcado, QStringList &falhas);
// A list's entry marked: made the current one and checked with the space bar.
void marca(QListWidgetItem *item, QStringList &falhas);

} // namespace comoUsuario
