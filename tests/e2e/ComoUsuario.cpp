/*
 * Drives widgets through simulated keys and mouse clicks instead of setting their values, so that
 * the screen's own handlers run. The actions first ask alcanca whether the control is shown,
 * enabled and in an active window, which it tries to activate through ativa if needed. After each
 * input processa lets the posted events run before the result is checked. Failures are appended to
 * the caller's list, while a null control is passed over without one.
 */
#include "ComoUsuario.h"

#include "components/EvCheckBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace comoUsuario {

namespace {

QString nome(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Whether a user can reach the control: shown, enabled, in an active window.
bool alcanca(QWidget *w, QStringList &falhas)
{
    // Visibility is tested first, so a control both hidden and disabled is reported once, as not
    // shown.
    if (!w->isVisible()) {
        falhas << QStringLiteral("%1 is not shown").arg(nome(w));
        return false;
    }
    if (!w->isEnabled()) {
        falhas << QStringLiteral("%1 is disabled").arg(nome(w));
        return false;
    }
    return w->window()->isActiveWindow() || ativa(*w->window(), falhas);
}

} // namespace

void processa()
{
    // Handling events can post new ones, hence several rounds; each has a limit of 50 ms so that a
    // steady stream of events cannot hold the run.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool ativa(QWidget &tela, QStringList &falhas)
{
    tela.show();
    tela.raise();
    tela.activateWindow();
    // The window system grants activation later, not inside activateWindow, so the focus can be
    // relied on only after this wait.
    if (!QTest::qWaitForWindowActive(&tela)) {
        falhas << QStringLiteral("%1 did not become the active window").arg(nome(&tela));
        return false;
    }
    processa();
    return true;
}

void digita(QLineEdit *edit, const QString &texto, QStringList &falhas)
{
    if (!edit || !alcanca(edit, falhas))
        return;
    if (edit->isReadOnly()) {
        falhas << QStringLiteral("%1 takes no typing").arg(nome(edit));
        return;
    }
    edit->setFocus(Qt::TabFocusReason);
    processa();
    // A handler run by the move may send the focus elsewhere; typing is given up then.
    if (!edit->hasFocus()) {
        falhas << QStringLiteral("the focus did not enter %1").arg(nome(edit));
        return;
    }
    // What it held goes, as when the user selects it all and types over it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Deleting is a step of its own because an empty texto types nothing, and the old text would
    // otherwise stay.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, texto);
    processa();
    QTest::keyClick(edit, Qt::Key_Tab);
    processa();
    // The focus can remain when an exit check takes it back, or when Tab has no other control to
    // go to.
    if (edit->hasFocus())
        falhas << QStringLiteral("the focus did not leave %1").arg(nome(edit));
}

bool pressiona(QAbstractButton *botao, QStringList &falhas)
{
    if (!botao || !alcanca(botao, falhas))
        return false;
    // A check box or radio button takes the click on its box.
    QPoint onde = botao->rect().center();
    const bool radio = qobject_cast<QRadioButton *>(botao) != nullptr;
    // On a wide check box the centre may lie past the label, where a click does nothing, so the
    // style is asked where the indicator is drawn.
    if (radio || qobject_cast<QCheckBox *>(botao)) {
        QStyleOptionButton opcao;
        opcao.initFrom(botao);
        opcao.text = botao->text();
        onde = botao->style()
                   ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opcao,
                                    botao)
                   .center();
    }
    QTest::mouseClick(botao, Qt::LeftButton, {}, onde);
    processa();
    // True says that the click was delivered, not that it changed anything; marca checks the
    // effect itself.
    return true;
}

bool pressiona(TEvCheckBox *caixa, QStringList &falhas)
{
    if (!caixa || !alcanca(caixa, falhas))
        return false;
    // Without a position the click lands on the centre of the control.
    QTest::mouseClick(caixa, Qt::LeftButton);
    processa();
    return true;
}

void marca(QAbstractButton *caixa, bool marcado, QStringList &falhas)
{
    // A box already in the wanted state is not clicked, so its click handlers do not run.
    if (!caixa || caixa->isChecked() == marcado)
        return;
    // When pressiona returns false it has already named the reason, so nothing is added. A checked
    // radio button of a group cannot be unmarked by a click and ends up as a failure here.
    if (pressiona(caixa, falhas) && caixa->isChecked() != marcado)
        falhas << QStringLiteral("the click on %1 did not change its mark").arg(nome(caixa));
}

void marca(TEvCheckBox *caixa, bool marcado, QStringList &falhas)
{
    if (!caixa || caixa->Checked() == marcado)
        return;
    if (pressiona(caixa, falhas) && caixa->Checked() != marcado)
        falhas << QStringLiteral("the click on %1 did not change its mark").arg(nome(caixa));
}

void marca(QListWidgetItem *item, QStringList &falhas)
{
    QListWidget *lista = item ? item->listWidget() : nullptr;
    // Works in one direction only: an entry already checked is left as it is, and there is no way
    // here to uncheck one.
    if (!lista || item->checkState() == Qt::Checked || !alcanca(lista, falhas))
        return;
    lista->setFocus(Qt::TabFocusReason);
    // The space bar acts on the list's current entry, so this has to come before the key.
    lista->setCurrentItem(item);
    lista->scrollToItem(item);
    QTest::keyClick(lista, Qt::Key_Space);
    processa();
    // Also catches entries that are disabled or cannot be checked by the user, on which the key
    // has no effect.
    if (item->checkState() != Qt::Checked)
        falhas << QStringLiteral("the space bar on \"%1\" of %2 did not check it").arg(item->text(), nome(lista));
}

} // namespace comoUsuario
