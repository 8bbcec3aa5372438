#pragma once
// A screen worked as a user works it, so that every handler a user's hands set off runs,
// and only where a user's hands can get: every step here first asks whether the control can
// be reached, and refuses it, naming the control and why, when it cannot:
// - it is not shown (itself or a parent hidden), or its window is not shown;
// - it has no size, or the point the step acts on lies outside its window's visible area
//   (clipped away by a parent, scrolled out of a viewport);
// - it is disabled, or a modal window other than its own stands in front of it.
// Then the step is taken with QTest's mouse and keyboard events: the window made the active
// one (the focus moves only inside an active window); a click (with Shift or Ctrl held, even),
// or a mouse button or a key held down and let go later; a row or a cell scrolled to and clicked;
// an edit entered by the focus, its old text selected and typed over key by key (a letter
// beyond ASCII as the key event with its text), then left with Tab; a button, a check box or
// a radio button clicked; a tab clicked on its tab bar, or the tabs that bring a control's
// page to the front; a menu item clicked in its menu, opened from the menu bar or from the
// parent menu, or its button on a tool bar; a combo box's list opened and its entry taken; a
// list's entry marked or unmarked with the space bar. A step whose effect a user would see
// (a mark that does not change, a tab that does not come to the front, a focus that will not
// move) fails too.
//
// A failure goes to the list the caller passes, or, with none (`{}`), to the running test
// (GoogleTest's ADD_FAILURE). Each step returns whether it was taken.
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QComboBox;
class QLineEdit;
class QListWidgetItem;
class QTabWidget;
class QWidget;
class TEvCheckBox;

namespace comoUsuario {

// Where a step's failures go: a list, or the running test at the line of the test that
// took the step (the default argument is made where the step is called).
class Falhas
{
public:
    Falhas(const char *arquivo = __builtin_FILE(), int linha = __builtin_LINE())
        : m_arquivo(arquivo)
        , m_linha(linha)
    { }
    Falhas(QStringList &lista) // NOLINT: a list passed as it is
        : m_lista(&lista)
    { }
    void anota(const QString &falha) const;

private:
    QStringList *m_lista = nullptr;
    const char *m_arquivo = nullptr;
    int m_linha = 0;
};

// Why a user cannot reach the control, at `ponto` of it (its centre when omitted); empty
// when a user can. Disabled controls count as unreachable only when `habilitado` is asked.
QString inalcancavel(const QWidget *w, bool habilitado = true);
QString inalcancavel(const QWidget *w, const QPoint &ponto, bool habilitado = true);

// Events that the last step posted, handled.
void processa();
// Shows the screen and makes it the active window.
bool ativa(QWidget &tela, Falhas falhas = {});

// A mouse click (or a double click) at `ponto` of the control (its centre when omitted).
bool clica(QWidget *w, Falhas falhas = {}, Qt::MouseButton botao = Qt::LeftButton);
bool clica(QWidget *w, const QPoint &ponto, Falhas falhas = {}, Qt::MouseButton botao = Qt::LeftButton);
bool clicaDuplo(QWidget *w, const QPoint &ponto, Falhas falhas = {});
// A click at the control's centre with the keys `modificadores` (Shift, Ctrl) held down.
bool clicaCom(QWidget *w, Qt::KeyboardModifiers modificadores, Falhas falhas = {});
// The mouse button pressed at `ponto` of the control and held there (a control seen in its
// pressed state), then let go at `ponto` (of the same control or another); letting go fails
// when the button is not held.
bool segura(QWidget *w, const QPoint &ponto, Falhas falhas = {}, Qt::MouseButton botao = Qt::LeftButton);
bool solta(QWidget *w, const QPoint &ponto, Falhas falhas = {}, Qt::MouseButton botao = Qt::LeftButton);
// The item of a grid or list scrolled into view and clicked (double-clicked).
bool clicaCelula(QAbstractItemView *grade, const QModelIndex &celula, Falhas falhas = {});
bool clicaCelula(QAbstractItemView *grade, int linha, int coluna, Falhas falhas = {});
bool clicaDuploCelula(QAbstractItemView *grade, const QModelIndex &celula, Falhas falhas = {});
// The context menu of the control asked for at `ponto` (a right click), and of a cell.
bool menuDeContexto(QWidget *w, const QPoint &ponto, Falhas falhas = {});
bool menuDeContexto(QAbstractItemView *grade, const QModelIndex &celula, Falhas falhas = {});

// A key pressed (and its text typed) in the control, the focus put there first as a click or
// Tab puts it; the key of a grid goes to its current cell.
bool tecla(QWidget *w, int tecla, Falhas falhas = {}, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
bool teclas(QWidget *w, const QString &texto, Falhas falhas = {});
// A key pressed in the control and held (pressed again: as the keyboard repeats it), then
// let go; letting go fails where the focus is not, as the key goes there.
bool seguraTecla(QWidget *w, int tecla, Falhas falhas = {});
bool soltaTecla(QWidget *w, int tecla, Falhas falhas = {});

// Types `texto` into the edit over what it held; empty: the edit is emptied. The focus
// enters it as with Tab and leaves it with Tab (`sai` false: it stays there).
bool digita(QLineEdit *edit, const QString &texto, Falhas falhas = {}, bool sai = true);
// The same, left with Tab where the screen may put the focus back (a check of what was typed
// that fails and opens a look-up, or says so and returns to the edit): the Tab is pressed,
// where the focus goes then is the screen's.
bool digitaESai(QLineEdit *edit, const QString &texto, Falhas falhas = {});

// A mouse click on the button (on the box of a check box or radio button).
bool pressiona(QAbstractButton *botao, Falhas falhas = {});
bool pressiona(TEvCheckBox *caixa, Falhas falhas = {});
// A check box clicked when its mark is not `marcado`; the click must change it.
bool marca(QAbstractButton *caixa, bool marcado, Falhas falhas = {});
bool marca(TEvCheckBox *caixa, bool marcado, Falhas falhas = {});
// A list's entry marked (unmarked): made the current one and its mark turned with the space
// bar, when it is not so already.
bool marca(QListWidgetItem *item, Falhas falhas = {});
bool desmarca(QListWidgetItem *item, Falhas falhas = {});

// The tab of `pagina` (or at `indice`) clicked on its tab bar; it must come to the front.
bool escolheAba(QTabWidget *abas, QWidget *pagina, Falhas falhas = {});
bool escolheAba(QTabWidget *abas, int indice, Falhas falhas = {});
// The tabs a user clicks to bring the page that holds `w` to the front, the outer tab first
// (a page on a page): each one not in front already is clicked as escolheAba clicks it.
bool mostraPaginaDe(QWidget *w, Falhas falhas = {});
// The entry `indice` (or of the text `texto`) of a combo box chosen as a user chooses it:
// the list opened by a click on the box's arrow (a list the box fills as it drops down is
// filled then), the entry reached with Home and Down, taken with Enter: the box must report
// it chosen (activated, or made the current one) and close its list; what the screen does
// with the box then is its own. Nothing is done when the entry is already the chosen one.
bool escolhe(QComboBox *combo, int indice, Falhas falhas = {});
bool escolhe(QComboBox *combo, const QString &texto, Falhas falhas = {});
// A menu item clicked in its menu: a menu already open (a context menu), or opened by the
// clicks on the menu bar and the parent menus that lead to it; or the button that shows the
// item on a tool bar, clicked.
bool aciona(QAction *item, Falhas falhas = {});
// The window closed from its title bar (the window system asks it to close; it may refuse).
bool fecha(QWidget *janela, Falhas falhas = {});

} // namespace comoUsuario
