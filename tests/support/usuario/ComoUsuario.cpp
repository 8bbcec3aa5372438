/*
 * Drives Qt widgets through QTest the way a mouse and keyboard would, and turns what such input
 * could not do into failure notes. An action first asks inalcancavel whether the control is shown,
 * uncovered and, where it matters, enabled, then sees that its window is active, sends the events
 * and lets processa run what they caused. Small actions are the base of larger ones: choosing a
 * tab or marking a box is a click followed by a look at the resulting state. A bool result tells
 * the caller whether to go on, while the note itself goes to the Falhas passed along. Presses and
 * releases sent apart share QTest's record of held mouse buttons, so they have to come in pairs.
 */
#include "ComoUsuario.h"

#include "components/EvCheckBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QtTest/qtestspontaneevent.h>

#include <optional>
#include <utility>

namespace comoUsuario {

// With a list the note is only collected, which lets aciona try several menus before deciding that
// anything failed. Without one it becomes a non-fatal GoogleTest failure at the file and line held
// here, so the test runs on and must look at the returned bool.
void Falhas::anota(const QString &falha) const
{
    if (m_lista)
        *m_lista << falha;
    else
        ADD_FAILURE_AT(m_arquivo, m_linha) << falha.toStdString();
}

namespace {

QString nome(const QWidget *w)
{
    // Null is accepted because failure messages are built for missing widgets too, as in
    // escolheAba with no tab widget.
    if (!w)
        return QStringLiteral("(none)");
    if (!w->objectName().isEmpty())
        return w->objectName();
    // An unnamed page of a tab widget: by its tab's text.
    const QWidget *pilha = w->parentWidget();
    // QTabWidget keeps its pages inside an inner QStackedWidget, so the tab widget is the page's
    // grandparent. indexOf then confirms that w really is a page and not some other child at that
    // depth.
    const auto *abas = pilha ? qobject_cast<const QTabWidget *>(pilha->parentWidget()) : nullptr;
    const int i = abas ? abas->indexOf(w) : -1;
    if (i >= 0)
        return QStringLiteral("the page \"%1\" of %2").arg(abas->tabText(i).trimmed(), nome(abas));
    return QString::fromLatin1(w->metaObject()->className());
}

QString nome(const QAction *a)
{
    // The & marks the shortcut letter and is not seen as text: "&File" is reported as "File".
    const QString texto = a->text().remove(QLatin1Char('&'));
    return a->objectName().isEmpty() ? QStringLiteral("\"%1\"").arg(texto)
                                     : QStringLiteral("%1 (\"%2\")").arg(a->objectName(), texto);
}

// The part of the control its window shows: its rectangle cut by every parent's.
QRect parteVisivel(const QWidget *w)
{
    const QWidget *janela = w->window();
    const QPoint origem = w->mapTo(janela, QPoint(0, 0));
    // Worked in window coordinates, so that every parent's rectangle can be cut against the same
    // origin. A control 100 wide at x 150 in a parent 200 wide keeps 150 to 199.
    QRect r(origem, w->size());
    // A window (a menu, a dialog) is cut by none: its parent is another window.
    for (const QWidget *p = w; p != janela && r.isValid();) {
        p = p->parentWidget();
        r &= QRect(p->mapTo(janela, QPoint(0, 0)), p->size());
    }
    // Back to the control's own coordinates, the ones its click points use: the 150 to 199 above
    // becomes 0 to 49. A control cut away entirely gives an empty rectangle.
    return r.translated(-origem);
}

// Whether a modal window other than the control's own (or one of its parents) stands in
// front of it. A popup (a menu, a list opened from a combo box) is above every window.
const QWidget *modalNaFrente(const QWidget *w)
{
    // Qt::Popup is made of several bits, one of them shared with plain windows, so the flags are
    // masked and compared with the whole value; a bare & would be true for ordinary windows as
    // well.
    const QWidget *modal = QApplication::activeModalWidget();
    if (!modal || (w->window()->windowFlags() & Qt::Popup) == Qt::Popup)
        return nullptr;
    // Climbs from window to owning window. A dialog opened from the modal one finds it on the way
    // up and is not blocked; a window that never meets it is.
    for (const QWidget *j = w->window(); j; j = j->parentWidget() ? j->parentWidget()->window() : nullptr)
        if (j == modal)
            return nullptr;
    return modal;
}

// The gate before input is sent. QTest hands its events straight to the widget it is given, so a
// control that is hidden or behind a modal window would react to them as well if this did not
// refuse first.
bool alcanca(QWidget *w, const QPoint &ponto, Falhas falhas, bool habilitado = true)
{
    const QString motivo = inalcancavel(w, ponto, habilitado);
    if (!motivo.isEmpty()) {
        falhas.anota(motivo);
        return false;
    }
    QWidget *janela = w->window();
    // A popup is used as it stands, since activating some window could close it. Any other window
    // that is not active yet is brought to the front, which can wait on the window system.
    if ((janela->windowFlags() & Qt::Popup) == Qt::Popup || janela->isActiveWindow())
        return true;
    return ativa(*janela, falhas);
}

bool alcanca(QWidget *w, Falhas falhas, bool habilitado = true)
{
    // Aims at the centre of the control. Null gives false with no note, so a caller that wants a
    // message tests for null beforehand.
    return w && alcanca(w, w->rect().center(), falhas, habilitado);
}

// The focus put into the control as a user's click or Tab puts it.
bool foco(QWidget *w, Falhas falhas)
{
    // Keys meant for a window as a whole, such as Escape on a dialog, are sent to it directly and
    // need no focus moved.
    if (w->isWindow() || w->hasFocus())
        return true;
    w->setFocus(Qt::MouseFocusReason);
    // Handlers of the focus change run here and may send the focus elsewhere, so it is checked
    // only afterwards.
    processa();
    if (!w->hasFocus()) {
        falhas.anota(QStringLiteral("the focus did not enter %1").arg(nome(w)));
        return false;
    }
    return true;
}

// The control reached and the focus put there (`semControle`: the failure when there is none).
bool alcancaComFoco(QWidget *w, const QString &semControle, Falhas falhas)
{
    if (!w) {
        falhas.anota(semControle);
        return false;
    }
    return alcanca(w, falhas) && foco(w, falhas);
}

// The cell scrolled into view, and its centre in the viewport.
std::optional<QPoint> pontoDaCelula(QAbstractItemView *grade, const QModelIndex &celula, Falhas falhas)
{
    if (!grade) {
        falhas.anota(QStringLiteral("no grid"));
        return std::nullopt;
    }
    // An index of another model is refused, for example one from the source model when the view
    // shows a proxy: its row number would point at a different entry.
    if (!celula.isValid() || celula.model() != grade->model()) {
        falhas.anota(QStringLiteral("%1 has no such row or cell").arg(nome(grade)));
        return std::nullopt;
    }
    const QString motivo = inalcancavel(grade);
    if (!motivo.isEmpty()) {
        falhas.anota(motivo);
        return std::nullopt;
    }
    // A user scrolls to the row before clicking it.
    grade->scrollTo(celula);
    // Lets the scroll and any pending layout take effect before the cell's position is read.
    processa();
    const QRect r = grade->visualRect(celula);
    // A hidden row or column, or an entry under a collapsed parent, has an empty rectangle even
    // after scrolling.
    if (r.isEmpty()) {
        falhas.anota(QStringLiteral("row %1, column %2 of %3 is not shown")
                         .arg(celula.row())
                         .arg(celula.column())
                         .arg(nome(grade)));
        return std::nullopt;
    }
    // The centre of the whole cell, not of its visible part. A cell 1000 wide starting at x 0 in a
    // viewport 400 wide gives x 499, which clique then reports as outside the visible area.
    return r.center();
}

// The common path of the clicking functions. True means that the events were delivered, not that
// the control did anything with them; marca and escolheAba look at the outcome themselves.
bool clique(QWidget *w, const QPoint &ponto, Falhas falhas, Qt::MouseButton botao, bool duplo,
            Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    if (!w) {
        falhas.anota(QStringLiteral("no control to click"));
        return false;
    }
    if (!alcanca(w, ponto, falhas))
        return false;
    // A double click as a mouse gives it: pressed and let go, then the second press (the
    // double-click event) and its release. QTest's double click alone sends only the
    // double-click event, which no view takes for a double click on a row it did not see
    // pressed first.
    if (duplo) {
        QTest::mouseClick(w, botao, modificadores, ponto);
        QTest::mouseDClick(w, botao, modificadores, ponto);
        QTest::mouseRelease(w, botao, modificadores, ponto);
    } else
        QTest::mouseClick(w, botao, modificadores, ponto);
    // From here on w is not used again, because the click may have closed or deleted the window
    // that holds it.
    processa();
    return true;
}

// The text typed key by key: a character of no key of QTest's keyboard (beyond ASCII) goes
// as the key event with that text that a keyboard or an input method sends.
void escreve(QWidget *w, const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, char(c.unicode()));
            continue;
        }
        // A character beyond U+FFFF takes two QChars and has to go as one event, or the widget
        // would get two broken halves. For U+1F600 n is 2, mid takes both, and i moves on by 1
        // here and 1 in the loop; for é n is 1.
        const qsizetype n = c.isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, texto.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

bool abreMenu(QMenu *menu, Falhas falhas);

// The menu bar or open menu that shows `item`, and where.
bool clicaItemDe(QWidget *portador, QAction *item, Falhas falhas)
{
    QRect r;
    if (auto *barra = qobject_cast<QMenuBar *>(portador))
        r = barra->actionGeometry(item);
    else if (auto *menu = qobject_cast<QMenu *>(portador))
        r = menu->actionGeometry(item);
    // Empty when the carrier is neither a menu bar nor a menu, or when it gives the item no place,
    // as with a hidden action.
    if (r.isEmpty()) {
        falhas.anota(QStringLiteral("%1 is not shown in %2").arg(nome(item), nome(portador)));
        return false;
    }
    if (!alcanca(portador, r.center(), falhas))
        return false;
    // The move makes the item under the pointer the current one, as on a real menu, before the
    // press and release choose it.
    QTest::mouseMove(portador, r.center());
    QTest::mouseClick(portador, Qt::LeftButton, {}, r.center());
    processa();
    return true;
}

// The menu opened from what shows its menu item: the menu bar, or its parent menu.
bool abreMenu(QMenu *menu, Falhas falhas)
{
    // Opens the chain from the outside in by calling itself for the parent. For Export inside
    // File, File is first opened by a click on the menu bar, then Export's entry is clicked in
    // File. A menu already open ends the climb.
    if (menu->isVisible())
        return true;
    QAction *acao = menu->menuAction();
    if (!acao->isVisible() || !acao->isEnabled()) {
        falhas.anota(
            QStringLiteral("the menu %1 is %2").arg(nome(acao), acao->isVisible() ? u"disabled"_qs : u"hidden"_qs));
        return false;
    }
    QWidget *portador = nullptr;
    for (QObject *o : acao->associatedObjects()) {
        if (auto *barra = qobject_cast<QMenuBar *>(o); barra && barra->isVisible()) {
            portador = barra;
            break;
        }
        // A parent menu counts only if it can be opened itself, and trying it opens it. Notes from
        // a failed try go to falhas even if a later carrier works.
        if (auto *pai = qobject_cast<QMenu *>(o); pai && pai != menu && abreMenu(pai, falhas)) {
            portador = pai;
            break;
        }
    }
    if (!portador) {
        falhas.anota(QStringLiteral("the menu %1 is on no menu bar or menu a user can open").arg(nome(acao)));
        return false;
    }
    if (!clicaItemDe(portador, acao, falhas))
        return false;
    // A submenu may appear after a short delay, so its visibility is polled for up to two seconds.
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
        falhas.anota(QStringLiteral("the menu %1 did not open").arg(nome(acao)));
        return false;
    }
    return true;
}

} // namespace

QString inalcancavel(const QWidget *w, bool habilitado)
{
    return w ? inalcancavel(w, w->rect().center(), habilitado) : QStringLiteral("no control");
}

// The checks run from the general to the particular, so the message names the first cause: the
// window, a hidden parent, the size, the visible area, the enabled state, then a modal window in
// front. An empty string means that the point can be reached.
QString inalcancavel(const QWidget *w, const QPoint &ponto, bool habilitado)
{
    if (!w)
        return QStringLiteral("no control");
    const QWidget *janela = w->window();
    if (!janela->isVisible())
        return QStringLiteral("%1 is in a window that is not shown (%2)").arg(nome(w), nome(janela));
    if (!w->isVisible()) {
        // The last match wins, so the outermost hidden parent below the window is named. If both a
        // group and the page around it are hidden, the message blames the page, since showing the
        // group alone would not help.
        const QWidget *oculto = w;
        for (const QWidget *p = w; p && p != janela; p = p->parentWidget())
            if (p->isHidden())
                oculto = p;
        return oculto == w ? QStringLiteral("%1 is not shown").arg(nome(w))
                           : QStringLiteral("%1 is not shown (%2 is hidden)").arg(nome(w), nome(oculto));
    }
    if (w->width() <= 0 || w->height() <= 0)
        return QStringLiteral("%1 has no size").arg(nome(w));
    const QRect visivel = parteVisivel(w);
    if (visivel.isEmpty())
        return QStringLiteral("%1 lies outside the visible area of its window (%2)").arg(nome(w), nome(janela));
    if (!visivel.contains(ponto))
        return QStringLiteral("the point (%1, %2) of %3 lies outside the visible area of its window (%4)")
            .arg(ponto.x())
            .arg(ponto.y())
            .arg(nome(w), nome(janela));
    // Skipped when the caller only asks whether the control can be seen, as escolheAba does for a
    // page that may be disabled.
    if (habilitado && !w->isEnabled())
        return QStringLiteral("%1 is disabled").arg(nome(w));
    if (const QWidget *modal = modalNaFrente(w))
        return QStringLiteral("%1 is behind the modal window %2").arg(nome(w), nome(modal));
    return {};
}

// Handlers may post further events, so the queue is run three times. Each round ends early when
// nothing is waiting and starts no new work after 50 ms, which bounds the wait at about 150 ms
// unless a single handler takes longer.
void processa()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool ativa(QWidget &tela, Falhas falhas)
{
    tela.show();
    tela.raise();
    tela.activateWindow();
    // The window system grants activation in its own time, and keyboard focus depends on it, so
    // the result is awaited and not assumed.
    if (!QTest::qWaitForWindowActive(&tela)) {
        falhas.anota(QStringLiteral("%1 did not become the active window").arg(nome(&tela)));
        return false;
    }
    processa();
    return true;
}

bool clica(QWidget *w, Falhas falhas, Qt::MouseButton botao)
{
    // Null is passed on so that clique writes the note, and rect() is not called on it.
    return w ? clique(w, w->rect().center(), falhas, botao, false) : clique(nullptr, {}, falhas, botao, false);
}

bool clica(QWidget *w, const QPoint &ponto, Falhas falhas, Qt::MouseButton botao)
{
    return clique(w, ponto, falhas, botao, false);
}

bool clicaDuplo(QWidget *w, const QPoint &ponto, Falhas falhas)
{
    return clique(w, ponto, falhas, Qt::LeftButton, true);
}

bool clicaCelula(QAbstractItemView *grade, const QModelIndex &celula, Falhas falhas)
{
    const auto ponto = pontoDaCelula(grade, celula, falhas);
    // Item views take mouse input on their viewport, and pontoDaCelula answers in the viewport's
    // coordinates. Sent to the view itself, the same point would be off by the frame and headers.
    return ponto && clique(grade->viewport(), *ponto, falhas, Qt::LeftButton, false);
}

bool clicaCelula(QAbstractItemView *grade, int linha, int coluna, Falhas falhas)
{
    if (!grade || !grade->model()) {
        falhas.anota(QStringLiteral("no grid"));
        return false;
    }
    // Without a parent index this addresses top-level rows only. An index the model returns as
    // invalid is reported by pontoDaCelula.
    return clicaCelula(grade, grade->model()->index(linha, coluna), falhas);
}

bool clicaDuploCelula(QAbstractItemView *grade, const QModelIndex &celula, Falhas falhas)
{
    const auto ponto = pontoDaCelula(grade, celula, falhas);
    return ponto && clique(grade->viewport(), *ponto, falhas, Qt::LeftButton, true);
}

bool clicaCom(QWidget *w, Qt::KeyboardModifiers modificadores, Falhas falhas)
{
    return w ? clique(w, w->rect().center(), falhas, Qt::LeftButton, false, modificadores)
             : clique(nullptr, {}, falhas, Qt::LeftButton, false);
}

// Presses without letting go, for drags or buttons that repeat while held. QTest remembers the
// button as down until solta, so the pair has to be completed.
bool segura(QWidget *w, const QPoint &ponto, Falhas falhas, Qt::MouseButton botao)
{
    if (!w) {
        falhas.anota(QStringLiteral("no control to hold the mouse button on"));
        return false;
    }
    if (!alcanca(w, ponto, falhas))
        return false;
    QTest::mousePress(w, botao, {}, ponto);
    processa();
    return true;
}

bool solta(QWidget *w, const QPoint &ponto, Falhas falhas, Qt::MouseButton botao)
{
    if (!w) {
        falhas.anota(QStringLiteral("no control to let the mouse button go on"));
        return false;
    }
    // QTest keeps the buttons its events hold down.
    if (!QTestPrivate::qtestMouseButtons.testFlag(botao)) {
        falhas.anota(QStringLiteral("no mouse button is held down to let go on %1").arg(nome(w)));
        return false;
    }
    // The release point is checked afresh, as it may lie on another widget or the press may have
    // changed what is shown.
    if (!alcanca(w, ponto, falhas))
        return false;
    QTest::mouseRelease(w, botao, {}, ponto);
    processa();
    return true;
}

bool menuDeContexto(QWidget *w, const QPoint &ponto, Falhas falhas)
{
    if (!w || !alcanca(w, ponto, falhas))
        return false;
    // The right click, then the event the window system sends for it.
    QTest::mouseClick(w, Qt::RightButton, {}, ponto);
    QContextMenuEvent pedido(QContextMenuEvent::Mouse, ponto, w->mapToGlobal(ponto));
    // If the widget runs its menu with exec(), this call returns only when that menu closes.
    // Whatever picks an entry must then be scheduled before menuDeContexto is called.
    QApplication::sendEvent(w, &pedido);
    processa();
    return true;
}

bool menuDeContexto(QAbstractItemView *grade, const QModelIndex &celula, Falhas falhas)
{
    const auto ponto = pontoDaCelula(grade, celula, falhas);
    if (!ponto)
        return false;
    // A user's right click first makes the row the current one.
    if (!clique(grade->viewport(), *ponto, falhas, Qt::LeftButton, false))
        return false;
    return menuDeContexto(grade->viewport(), *ponto, falhas);
}

bool tecla(QWidget *w, int t, Falhas falhas, Qt::KeyboardModifiers modificadores)
{
    if (!alcancaComFoco(w, QStringLiteral("no control for the key"), falhas))
        return false;
    QTest::keyClick(w, Qt::Key(t), modificadores);
    processa();
    return true;
}

// Types at the cursor and keeps the text already there, apart from any selection. digita is the
// one that replaces the content.
bool teclas(QWidget *w, const QString &texto, Falhas falhas)
{
    if (!alcancaComFoco(w, QStringLiteral("no control to type into"), falhas))
        return false;
    escreve(w, texto);
    processa();
    return true;
}

// The press half of a key stroke; soltaTecla sends the release. In between, the test can look at
// the state while the key is down.
bool seguraTecla(QWidget *w, int t, Falhas falhas)
{
    if (!alcancaComFoco(w, QStringLiteral("no control to hold the key on"), falhas))
        return false;
    QTest::keyPress(w, Qt::Key(t));
    processa();
    return true;
}

bool soltaTecla(QWidget *w, int t, Falhas falhas)
{
    if (!w) {
        falhas.anota(QStringLiteral("no control to let the key go on"));
        return false;
    }
    if (!alcanca(w, falhas))
        return false;
    // The focus is checked and not set: the press may have moved it, and a real key release goes
    // to the widget that has it by then.
    if (!w->hasFocus()) {
        falhas.anota(QStringLiteral("the key is let go where the focus is, not on %1").arg(nome(w)));
        return false;
    }
    QTest::keyRelease(w, Qt::Key(t));
    processa();
    return true;
}

namespace {

// The focus put into the edit as with Tab, what it held selected and typed over.
bool digitaSobre(QLineEdit *edit, const QString &texto, Falhas falhas)
{
    if (!edit) {
        falhas.anota(QStringLiteral("no edit to type into"));
        return false;
    }
    if (!alcanca(edit, falhas))
        return false;
    // A read-only edit would swallow the keys without a sign, and the test would blame the wrong
    // thing later.
    if (edit->isReadOnly()) {
        falhas.anota(QStringLiteral("%1 takes no typing").arg(nome(edit)));
        return false;
    }
    edit->setFocus(Qt::TabFocusReason);
    processa();
    if (!edit->hasFocus()) {
        falhas.anota(QStringLiteral("the focus did not enter %1").arg(nome(edit)));
        return false;
    }
    // What it held goes, as when the user selects it all and types over it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Deleted before typing, so that an empty texto clears the edit. Handlers of the text change
    // therefore see an empty edit before the first character.
    QTest::keyClick(edit, Qt::Key_Delete);
    escreve(edit, texto);
    processa();
    return true;
}

} // namespace

// With sai the Tab key moves on, which makes the edit report that editing finished. Without it the
// focus stays, and code that waits for the edit to be left has not run yet.
bool digita(QLineEdit *edit, const QString &texto, Falhas falhas, bool sai)
{
    if (!digitaSobre(edit, texto, falhas))
        return false;
    if (!sai)
        return true;
    QTest::keyClick(edit, Qt::Key_Tab);
    processa();
    if (edit->hasFocus()) {
        falhas.anota(QStringLiteral("the focus did not leave %1").arg(nome(edit)));
        return false;
    }
    return true;
}

// Like digita with sai, but where the focus ends up is not judged. It suits an edit whose leaving
// handler takes the focus back, and the edit is not touched after the Tab.
bool digitaESai(QLineEdit *edit, const QString &texto, Falhas falhas)
{
    if (!digitaSobre(edit, texto, falhas))
        return false;
    QTest::keyClick(edit, Qt::Key_Tab);
    processa();
    return true;
}

bool pressiona(QAbstractButton *botao, Falhas falhas)
{
    if (!botao) {
        falhas.anota(QStringLiteral("no button to press"));
        return false;
    }
    // A check box or radio button takes the click on its box.
    QPoint onde = botao->rect().center();
    // The centre of a stretched box can miss its clickable part: in one 400 wide with a short
    // label, x 199 lies beyond the text. The style is asked where the indicator is, with the
    // widget's own size and layout direction.
    const bool radio = qobject_cast<QRadioButton *>(botao) != nullptr;
    if (radio || qobject_cast<QCheckBox *>(botao)) {
        QStyleOptionButton opcao;
        opcao.initFrom(botao);
        opcao.text = botao->text();
        onde = botao->style()
                   ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opcao,
                                    botao)
                   .center();
    }
    return clique(botao, onde, falhas, Qt::LeftButton, false);
}

bool pressiona(TEvCheckBox *caixa, Falhas falhas)
{
    return caixa ? clique(caixa, caixa->rect().center(), falhas, Qt::LeftButton, false)
                 : clique(nullptr, {}, falhas, Qt::LeftButton, false);
}

bool marca(QAbstractButton *caixa, bool marcado, Falhas falhas)
{
    if (!caixa) {
        falhas.anota(QStringLiteral("no check box to mark"));
        return false;
    }
    // A click turns the mark over, so clicking a box that is already right would spoil it.
    if (caixa->isChecked() == marcado)
        return true;
    if (!pressiona(caixa, falhas))
        return false;
    // The click may have had no lasting effect: a handler can undo it, and a checked radio button
    // in an exclusive group cannot be cleared by clicking it.
    if (caixa->isChecked() != marcado) {
        falhas.anota(QStringLiteral("the click on %1 did not change its mark").arg(nome(caixa)));
        return false;
    }
    return true;
}

bool marca(TEvCheckBox *caixa, bool marcado, Falhas falhas)
{
    if (!caixa) {
        falhas.anota(QStringLiteral("no check box to mark"));
        return false;
    }
    if (caixa->Checked() == marcado)
        return true;
    if (!pressiona(caixa, falhas))
        return false;
    if (caixa->Checked() != marcado) {
        falhas.anota(QStringLiteral("the click on %1 did not change its mark").arg(nome(caixa)));
        return false;
    }
    return true;
}

namespace {

// A list's entry made the current one and its mark turned with the space bar, when it is
// not `marcado` already; the key must turn it.
bool marcaItem(QListWidgetItem *item, bool marcado, Falhas falhas)
{
    // An entry that was never added to a list, or was taken out of it, has no list and is reported
    // like a null one.
    QListWidget *lista = item ? item->listWidget() : nullptr;
    if (!lista) {
        falhas.anota(QStringLiteral("no list entry to mark"));
        return false;
    }
    const Qt::CheckState alvo = marcado ? Qt::Checked : Qt::Unchecked;
    if (item->checkState() == alvo)
        return true;
    lista->scrollToItem(item);
    processa();
    const QRect r = lista->visualItemRect(item);
    if (r.isEmpty() || !alcanca(lista->viewport(), r.center(), falhas))
        return false;
    lista->setFocus(Qt::TabFocusReason);
    // The space bar acts on the current entry, so this one is made current first. It is set
    // directly because a click could hit the check mark and turn it once already.
    lista->setCurrentItem(item);
    QTest::keyClick(lista, Qt::Key_Space);
    processa();
    // An entry that is disabled or not checkable ignores the key and keeps its state.
    if (item->checkState() != alvo) {
        falhas.anota(
            QStringLiteral("the space bar on \"%1\" of %2 did not %3 it")
                .arg(item->text(), nome(lista), marcado ? QStringLiteral("check") : QStringLiteral("uncheck")));
        return false;
    }
    return true;
}

} // namespace

bool marca(QListWidgetItem *item, Falhas falhas) { return marcaItem(item, true, falhas); }

bool desmarca(QListWidgetItem *item, Falhas falhas) { return marcaItem(item, false, falhas); }

bool escolheAba(QTabWidget *abas, QWidget *pagina, Falhas falhas)
{
    if (!abas || abas->indexOf(pagina) < 0) {
        falhas.anota(QStringLiteral("%1 has no page %2").arg(nome(abas), nome(pagina)));
        return false;
    }
    return escolheAba(abas, abas->indexOf(pagina), falhas);
}

bool escolheAba(QTabWidget *abas, int indice, Falhas falhas)
{
    if (!abas || indice < 0 || indice >= abas->count()) {
        falhas.anota(QStringLiteral("%1 has no tab %2").arg(nome(abas)).arg(indice));
        return false;
    }
    const QString rotulo = QStringLiteral("the tab \"%1\" of %2").arg(abas->tabText(indice), nome(abas));
    // Indices count hidden tabs too, so a valid index may still have nothing to click on.
    if (!abas->isTabVisible(indice)) {
        falhas.anota(rotulo + QStringLiteral(" is hidden"));
        return false;
    }
    if (!abas->isTabEnabled(indice)) {
        falhas.anota(rotulo + QStringLiteral(" is disabled"));
        return false;
    }
    QTabBar *barra = abas->tabBar();
    // When the tabs do not fit, one that is scrolled away has a rectangle outside the bar, and
    // clique reports it as out of view.
    const QRect r = barra->tabRect(indice);
    if (r.isEmpty()) {
        falhas.anota(rotulo + QStringLiteral(" is not shown on its tab bar"));
        return false;
    }
    if (!clique(barra, r.center(), falhas, Qt::LeftButton, false))
        return false;
    // A handler of the page change may have sent the tabs back to the former page.
    if (abas->currentIndex() != indice) {
        falhas.anota(QStringLiteral("the click on %1 did not bring it to the front").arg(rotulo));
        return false;
    }
    const QString motivo = inalcancavel(abas->currentWidget(), false);
    if (!motivo.isEmpty()) {
        falhas.anota(QStringLiteral("%1 in front, its page is not seen: %2").arg(rotulo, motivo));
        return false;
    }
    return true;
}

bool mostraPaginaDe(QWidget *w, Falhas falhas)
{
    if (!w) {
        falhas.anota(QStringLiteral("no control whose page to show"));
        return false;
    }
    // The pages that hold it, the outer one first.
    QList<std::pair<QTabWidget *, QWidget *>> paginas;
    // Climbs from the control to its window and notes each tab page on the way. Prepending puts
    // the outer page first, which matters because an inner tab bar cannot be clicked until the
    // page around it is in front.
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto *pilha = qobject_cast<QStackedWidget *>(p->parentWidget()))
            if (auto *abas = qobject_cast<QTabWidget *>(pilha->parentWidget()))
                paginas.prepend({abas, p});
    // Pages already in front are left alone, so no needless click is sent.
    for (const auto &[abas, pagina] : paginas)
        if (abas->currentWidget() != pagina && !escolheAba(abas, pagina, falhas))
            return false;
    return true;
}

namespace {

// The combo box's list opened by a click on its arrow, as a user opens it: a list the box
// fills as it drops down is filled then.
QAbstractItemView *abreLista(QComboBox *combo, Falhas falhas)
{
    if (!combo) {
        falhas.anota(QStringLiteral("no combo box"));
        return nullptr;
    }
    QAbstractItemView *lista = combo->view();
    if (lista && lista->isVisible())
        return lista;
    QStyleOptionComboBox opcao;
    opcao.initFrom(combo);
    // The style may place the arrow differently in an editable box. There the centre belongs to
    // the edit field, so a click on it would not open the list.
    opcao.editable = combo->isEditable();
    const QRect seta = combo->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxArrow, combo);
    if (!clique(combo, seta.isEmpty() ? combo->rect().center() : seta.center(), falhas, Qt::LeftButton, false))
        return nullptr;
    // Asked for again, because code that runs as the list drops down may give the box another
    // view.
    lista = combo->view();
    if (!lista || !QTest::qWaitFor([lista] { return lista->isVisible(); }, 2000)) {
        falhas.anota(QStringLiteral("the list of %1 did not open").arg(nome(combo)));
        return nullptr;
    }
    return lista;
}

// In the open list, the entry reached with Home and Down, then taken with Enter.
bool escolheNaLista(QComboBox *combo, QAbstractItemView *lista, int indice, Falhas falhas)
{
    // The list opens on the current entry, which may lie below the wanted one, and the loop only
    // goes down. Disabled entries are stepped over: for a disabled entry 2, the keys go 0, 1, 3,
    // the loop stops there, and the mismatch is reported.
    QTest::keyClick(lista, Qt::Key_Home);
    for (int passos = 0; lista->currentIndex().row() < indice && passos < combo->count(); ++passos)
        QTest::keyClick(lista, Qt::Key_Down);
    if (lista->currentIndex().row() != indice) {
        falhas.anota(QStringLiteral("the keys in the list of %1 did not reach its entry \"%2\"")
                         .arg(nome(combo), combo->itemText(indice)));
        // Closes the list, which would otherwise stay open over the window for the next action.
        QTest::keyClick(lista, Qt::Key_Escape);
        processa();
        return false;
    }
    // Chosen: the box reports the entry activated or made the current one, and the list
    // closes. What the screen then does with its own list (empties it, even) is its business.
    const QString texto = combo->itemText(indice);
    bool escolhida = false;
    // Once seen, the choice stays seen. If the box reports 3 and a handler then empties it,
    // reporting -1, escolhida remains true for indice 3.
    const auto anota = [&escolhida, indice](int i) { escolhida = escolhida || i == indice; };
    const QMetaObject::Connection ativada = QObject::connect(combo, &QComboBox::activated, combo, anota);
    const QMetaObject::Connection atual = QObject::connect(combo, &QComboBox::currentIndexChanged, combo, anota);
    QTest::keyClick(lista, Qt::Key_Return);
    processa();
    // The lambda refers to a local variable, so both connections must be gone before this function
    // returns.
    QObject::disconnect(ativada);
    QObject::disconnect(atual);
    if (!escolhida || combo->view()->isVisible()) {
        falhas.anota(QStringLiteral("Enter on the entry \"%1\" of %2 did not choose it").arg(texto, nome(combo)));
        return false;
    }
    return true;
}

} // namespace

bool escolhe(QComboBox *combo, int indice, Falhas falhas)
{
    // An entry that is already current counts as chosen without opening the list, so the box sends
    // no activated signal in that case.
    if (combo && indice >= 0 && indice < combo->count() && combo->currentIndex() == indice)
        return true;
    QAbstractItemView *lista = abreLista(combo, falhas);
    if (!lista)
        return false;
    // Checked only after the list has opened, since a box that fills itself on dropping down may
    // have no entries before that.
    if (indice < 0 || indice >= combo->count()) {
        falhas.anota(QStringLiteral("%1 has no entry %2").arg(nome(combo)).arg(indice));
        QTest::keyClick(lista, Qt::Key_Escape);
        processa();
        return false;
    }
    return escolheNaLista(combo, lista, indice, falhas);
}

bool escolhe(QComboBox *combo, const QString &texto, Falhas falhas)
{
    // Without the test for 0 or more, an empty box asked for an absent text would pass, as both
    // sides are -1. findText gives the first match, so if a later duplicate is current the list is
    // opened and the first one taken.
    if (combo && combo->currentIndex() >= 0 && combo->currentIndex() == combo->findText(texto))
        return true;
    QAbstractItemView *lista = abreLista(combo, falhas);
    if (!lista)
        return false;
    const int i = combo->findText(texto);
    if (i < 0) {
        falhas.anota(QStringLiteral("%1 has no entry \"%2\"").arg(nome(combo), texto));
        QTest::keyClick(lista, Qt::Key_Escape);
        processa();
        return false;
    }
    return escolheNaLista(combo, lista, i, falhas);
}

// Looks for the item where it takes the least to reach: an open menu, a visible menu bar, a tool
// bar button, and last a closed menu that has to be opened.
bool aciona(QAction *item, Falhas falhas)
{
    if (!item) {
        falhas.anota(QStringLiteral("no menu item"));
        return false;
    }
    if (!item->isVisible() || !item->isEnabled()) {
        falhas.anota(QStringLiteral("the menu item %1 is %2")
                         .arg(nome(item), item->isVisible() ? u"disabled"_qs : u"hidden"_qs));
        return false;
    }
    const QList<QObject *> portadores = item->associatedObjects();
    // A menu already open (a context menu) first.
    for (QObject *o : portadores)
        if (auto *menu = qobject_cast<QMenu *>(o); menu && menu->isVisible())
            return clicaItemDe(menu, item, falhas);
    for (QObject *o : portadores) {
        if (auto *barra = qobject_cast<QMenuBar *>(o); barra && barra->isVisible())
            return clicaItemDe(barra, item, falhas);
    }
    // A tool bar's button.
    for (QObject *o : portadores)
        if (auto *barra = qobject_cast<QToolBar *>(o); barra && barra->isVisible())
            if (auto *botao = qobject_cast<QAbstractButton *>(barra->widgetForAction(item)))
                return pressiona(botao, falhas);
    // Notes of menus that would not open are kept apart, so one dead end does not fail the test
    // when another menu works. If none does, they are joined into the single note below.
    QStringList porque;
    for (QObject *o : portadores)
        if (auto *menu = qobject_cast<QMenu *>(o); menu && abreMenu(menu, porque))
            return clicaItemDe(menu, item, falhas);
    falhas.anota(QStringLiteral("the menu item %1 is in no menu a user can open%2")
                     .arg(nome(item), porque.isEmpty() ? QString() : QStringLiteral(": ") + porque.join(u"; ")));
    return false;
}

bool fecha(QWidget *janela, Falhas falhas)
{
    if (!janela) {
        falhas.anota(QStringLiteral("no window to close"));
        return false;
    }
    // Any control will do as the argument: the window that holds it is the one closed.
    QWidget *w = janela->window();
    if (!alcanca(w, falhas))
        return false;
    // What the window manager sends for the title bar's close button.
    QCloseEvent pedido;
    // Marks the event as coming from the window system, so a closeEvent that tells a user's close
    // from a call to close() sees the former. It goes through notify because sendEvent would clear
    // the mark.
    QSpontaneKeyEvent::setSpontaneous(&pedido);
    QCoreApplication::instance()->notify(w, &pedido);
    // The bare event only asks; hiding is normally done by QWidget::close. A window that refuses
    // stays open, and the function still returns true, so a test that cares must check whether it
    // is visible.
    if (pedido.isAccepted() && w->isVisible())
        w->hide();
    processa();
    return true;
}

} // namespace comoUsuario
