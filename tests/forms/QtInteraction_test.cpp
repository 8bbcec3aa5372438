// The widget interaction of the program (forms/QtInteraction.h), over real boxes offscreen.
#include "forms/QtInteraction.h"
#include "platform/ui/Interaction.h"
#include "usuario/ComoUsuario.h"
#include "AmbienteTeste.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace platform::ui;

namespace {

// Runs `act` on the next modal window once it is up. A window still open a few seconds
// later is closed (and the test fails), so a broken check never leaves the test waiting.
void whenModal(std::function<void(QWidget *)> act)
{
    // The timer has no parent and the function returns at once, so it must be called before the
    // blocking call that opens the window. The timer then fires inside that window's own event
    // loop, and deletes itself on either way out.
    auto *timer = new QTimer;
    // The counter is shared because the lambda's captured copies are const; through the pointer
    // the count survives from tick to tick. At 10 ms a tick, giving up after 500 tries means about
    // five seconds of waiting.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act]() {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) {
            if (++*tries > 500) {
                timer->deleteLater();
                timer->stop();
                ADD_FAILURE() << "no modal window appeared";
            }
            return;
        }
        // Stopped before `act` runs: the action may process events, and a timer still running
        // could then start the action a second time on the same window.
        timer->stop();
        timer->deleteLater();
        act(w);
        // With `w` as the context object, Qt drops this call if the window is destroyed within the
        // three seconds. A window that was closed but still exists, such as one on a test's stack,
        // is caught by the visibility check instead.
        QTimer::singleShot(3000, w, [w]() {
            if (!w->isVisible())
                return;
            ADD_FAILURE() << "the modal window " << w->metaObject()->className() << " is still open";
            // Rejecting ends a dialog's exec() with a cancelled result; a plain widget has no
            // reject, so closing it is what lets the blocked caller go on.
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
        });
    });
    timer->start(10);
}

// Finds the first visible button, at any depth, whose caption is exactly `text`, so a test presses
// what the user would read. It gives null when there is none, which callers check before pressing.
QAbstractButton *buttonWithText(QWidget *w, const QString &text)
{
    for (auto *b : w->findChildren<QAbstractButton *>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

// A button of a dialog's button box, by its role (a file dialog's own texts are Qt's).
QAbstractButton *standardButton(QWidget *w, QDialogButtonBox::StandardButton which)
{
    // The search goes through all descendants. The result is null both when the window has no
    // button box and when the box lacks that button.
    auto *box = w->findChild<QDialogButtonBox *>();
    return box ? box->button(which) : nullptr;
}

} // namespace

// Every row arms whenModal first and then calls message(), which blocks until the armed action has
// answered the box. The action checks what is shown, and the returned Button is compared
// afterwards.
TEST(QtInteraction, MessageBoxShowsTheCallersTextsAndPortugueseButtons)
{
    // Rows with Button::None pin down the default picked when the caller names none. It is not
    // simply the first caption: yes/no/cancel gives "Sim", but abort/retry/ignore gives "Repetir",
    // the second.
    const struct
    {
        const char *label;
        MessageKind kind;
        Buttons buttons;
        Button defaultButton;
        QMessageBox::Icon icon;
        QStringList captions;
        const char *expectDefault;
        const char *press; // caption to click, or empty: press Escape
        Button expect;
    } cases[] = {
        {"yes/no/cancel",
         MessageKind::Confirmation,
         kYesNoCancel,
         Button::No,
         QMessageBox::Question,
         {u"Sim"_s, u"Não"_s, u"Cancelar"_s},
         "Não",
         "Sim",
         Button::Yes},
        {"escape cancels",
         MessageKind::Question,
         kYesNoCancel,
         Button::None,
         QMessageBox::Question,
         {u"Sim"_s, u"Não"_s, u"Cancelar"_s},
         "Sim",
         "",
         Button::Cancel},
        {"ok", MessageKind::Warning, kOk, Button::None, QMessageBox::Warning, {u"OK"_s}, "OK", "OK", Button::Ok},
        {"ok/cancel escape",
         MessageKind::Information,
         kOkCancel,
         Button::Cancel,
         QMessageBox::Information,
         {u"OK"_s, u"Cancelar"_s},
         "Cancelar",
         "",
         Button::Cancel},
        {"abort/retry/ignore",
         MessageKind::Error,
         kAbortRetryIgnore,
         Button::None,
         QMessageBox::Critical,
         {u"Anular"_s, u"Repetir"_s, u"Ignorar"_s},
         "Repetir",
         "Ignorar",
         Button::Ignore},
        {"plain yes/no",
         MessageKind::Plain,
         kYesNo,
         Button::No,
         QMessageBox::NoIcon,
         {u"Sim"_s, u"Não"_s},
         "Não",
         "Não",
         Button::No},
    };
    const QString title = QStringLiteral("Atenção");
    // The lone carriage return is part of the check: the box must hold the text exactly as the
    // caller passed it.
    const QString text
        = QStringLiteral("Praxel está desatualizado!\rO seguinte erro ocorreu: Arquivo XML não Encontrado");
    QtInteraction qt;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        whenModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            // A failed ASSERT leaves just this lambda, with the box still open; the three-second
            // check in whenModal then rejects it so that message() can return.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), title);
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->icon(), c.icon);
            QStringList shown;
            for (auto *b : box->buttons())
                shown.append(b->text());
            QStringList want = c.captions;
            // Both lists are sorted because the order of buttons() is no part of what is checked;
            // captions missing, extra or repeated still make the lists differ.
            std::sort(shown.begin(), shown.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(shown, want);
            ASSERT_NE(box->defaultButton(), nullptr);
            EXPECT_EQ(box->defaultButton()->text(), QString::fromUtf8(c.expectDefault));
            // An empty string's first character is its terminator, so this is false for the rows
            // that answer with Escape.
            if (*c.press) {
                QAbstractButton *b = buttonWithText(box, QString::fromUtf8(c.press));
                ASSERT_NE(b, nullptr);
                comoUsuario::pressiona(b);
            } else {
                comoUsuario::tecla(box, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(qt.message(MessageRequest{title, text, c.kind, c.buttons, c.defaultButton}), c.expect);
    }
}

// A text of two hundred lines (a refusal naming every ficha it found) is shown whole, in a
// box that stays on the screen: the text scrolls inside it, its last line can be brought into
// view and OK is within reach.
TEST(QtInteraction, LongTextScrollsInsideABoxThatFitsTheScreen)
{
    // The heading takes three lines, and the loop adds the 200 entries, from "Ficha 1001 - ID
    // MERAX 1" to "Ficha 1200 - ID MERAX 200".
    QString text = QStringLiteral("Existem Fichas relacionadas a Campos do MERAX sem Planilha, por favor relacione !"
                                  "\r\n\r\nExercício Atual:");
    for (int i = 1; i <= 200; ++i)
        text += QStringLiteral("\r\nFicha %1 - ID MERAX %2: o campo não tem planilha no catálogo de campos do MERAX.")
                    .arg(1000 + i)
                    .arg(i);
    QtInteraction qt;
    whenModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), text);
        const QRect area = box->screen()->availableGeometry();
        // frameGeometry() includes the window frame, and contains() checks position as well as
        // size: a box that is small enough but partly off the screen fails too.
        EXPECT_TRUE(area.contains(box->frameGeometry())) << box->frameGeometry().height() << " > " << area.height();
        auto *rolagem = box->findChild<QScrollArea *>();
        ASSERT_NE(rolagem, nullptr);
        // The picture is for a person to look at; whether it was saved does not affect the result.
        box->grab().save(testsupport::pastaCapturas() + QStringLiteral("/caixa-texto-longo.png"));
        QScrollBar *barra = rolagem->verticalScrollBar();
        // This shows that there is something to scroll. Without it, a maximum of 0 would satisfy
        // the end-of-list check below with no movement at all.
        EXPECT_GT(barra->maximum(), 0);
        // The user pages down to the end of the list.
        for (int i = 0; i < 100 && barra->value() < barra->maximum(); ++i)
            comoUsuario::tecla(rolagem, Qt::Key_PageDown);
        // The paging loop also stops after 100 presses, so leaving it does not prove that the end
        // was reached.
        EXPECT_EQ(barra->value(), barra->maximum());
        box->grab().save(testsupport::pastaCapturas() + QStringLiteral("/caixa-texto-longo-fim.png"));
        QAbstractButton *ok = buttonWithText(box, QStringLiteral("OK"));
        ASSERT_NE(ok, nullptr);
        comoUsuario::pressiona(ok);
    });
    EXPECT_EQ(qt.message(MessageRequest{QStringLiteral("Aviso"), text, MessageKind::Warning, kOk, Button::None}),
              Button::Ok);

    // A short text keeps the plain box.
    whenModal([](QWidget *w) {
        // The scroll area belongs to long texts alone, so its absence tells the two layouts apart.
        EXPECT_EQ(w->findChild<QScrollArea *>(), nullptr);
        QAbstractButton *ok = buttonWithText(w, QStringLiteral("OK"));
        ASSERT_NE(ok, nullptr);
        comoUsuario::pressiona(ok);
    });
    EXPECT_EQ(qt.message(MessageRequest{QStringLiteral("Aviso"), QStringLiteral("Escolha o Bimestre de Referência !"),
                                        MessageKind::Warning, kOk, Button::None}),
              Button::Ok);
}

// `value` goes both ways: it fills the edit when the box opens and receives the typed text on OK.
TEST(QtInteraction, InputBoxReturnsTheTextOrCancel)
{
    QtInteraction qt;
    QString value = QStringLiteral("2024");
    whenModal([](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Exercício"));
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Informe o ano:"));
        auto *edit = dialog->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("2024"));
        comoUsuario::digita(edit, QStringLiteral("2025"));
        QAbstractButton *ok = buttonWithText(dialog, QStringLiteral("OK"));
        ASSERT_NE(ok, nullptr);
        comoUsuario::pressiona(ok);
    });
    EXPECT_TRUE(qt.input(QStringLiteral("Exercício"), QStringLiteral("Informe o ano:"), &value));
    // "2025", not "20242025": the typed text replaced the one already in the edit.
    EXPECT_EQ(value, QStringLiteral("2025"));

    whenModal([](QWidget *w) {
        QAbstractButton *cancel = buttonWithText(w, QStringLiteral("Cancelar"));
        ASSERT_NE(cancel, nullptr);
        comoUsuario::pressiona(cancel);
    });
    // After Cancel the variable must still hold the "2025" left by the first call.
    EXPECT_FALSE(qt.input(QStringLiteral("Exercício"), QStringLiteral("Informe o ano:"), &value));
    EXPECT_EQ(value, QStringLiteral("2025"));
}

TEST(QtInteraction, FileDialogsTakeTitleFolderAndFilter)
{
    EXPECT_EQ(QtInteraction::qtFilter(QStringLiteral("Arquivos de Exportação|*.xml")),
              QStringLiteral("Arquivos de Exportação (*.xml)"));
    EXPECT_EQ(QtInteraction::qtFilter(QStringLiteral("Texto (*.csv;*.txt)|*.csv;*.txt|Todos|*.*")),
              QStringLiteral("Texto (*.csv;*.txt);;Todos (*.*)"));

    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("REL.xml"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The file must exist for the open dialog to accept its name.
    QFile(existing).open(QIODevice::WriteOnly);
    QtInteraction qt;
    const FileRequest open{QStringLiteral("Importar Arquivos de Relacionamento"), dir.path(), QString(),
                           QStringLiteral("Arquivos de Exportação|*.xml"), QString()};
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), open.title);
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Arquivos de Exportação (*.xml)")});
        // Canonical paths resolve symbolic links, so a temporary folder reached through a link
        // still compares equal.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        // "fileNameEdit" is the object name inside Qt's own widget dialog; a native dialog would
        // have no such child. Just the bare name is typed, so it is resolved against the folder
        // checked above.
        comoUsuario::digita(dialog->findChild<QLineEdit *>(u"fileNameEdit"_s), QFileInfo(existing).fileName());
        comoUsuario::pressiona(standardButton(dialog, QDialogButtonBox::Open));
    });
    EXPECT_EQ(QFileInfo(qt.openFile(open)).canonicalFilePath(), QFileInfo(existing).canonicalFilePath());

    const FileRequest save{QStringLiteral("Exportar Arquivos de Relacionamento"), dir.path(),
                           QStringLiteral("MERAX_RECEITA_2022.xml"), QStringLiteral("Arquivos de Exportação|*.xml"),
                           QString()};
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), save.title);
        // Nothing is typed here, so the name that comes back has to be the one suggested in the
        // request.
        comoUsuario::pressiona(standardButton(dialog, QDialogButtonBox::Save));
    });
    // Saving has created no file, and canonicalFilePath() is empty for a missing one, so the names
    // are compared instead.
    EXPECT_EQ(QFileInfo(qt.saveFile(save)).fileName(), QStringLiteral("MERAX_RECEITA_2022.xml"));

    whenModal([](QWidget *w) { comoUsuario::pressiona(standardButton(w, QDialogButtonBox::Cancel)); });
    EXPECT_TRUE(qt.saveFile(save).isEmpty());
}

// Covers both kinds of window: a QDialog reports its own result code, while a plain widget has
// none and passes it through a property.
TEST(QtInteraction, ShowModalReturnsTheResult)
{
    QtInteraction qt;
    QDialog dialog;
    auto *confirm = new QPushButton(QStringLiteral("Confirmar"), &dialog);
    QObject::connect(confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
    whenModal([](QWidget *w) { comoUsuario::pressiona(buttonWithText(w, QStringLiteral("Confirmar"))); });
    EXPECT_EQ(qt.showModal(dialog), QDialog::Accepted);

    QWidget form;
    form.setObjectName(QStringLiteral("TfrmConverteCSV"));
    whenModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("TfrmConverteCSV"));
        // The number travels in the dynamic property "modalResult". 6 is neither QDialog::Rejected
        // (0) nor QDialog::Accepted (1), so it can't be mistaken for an ordinary dialog result.
        w->setProperty("modalResult", 6);
        w->close();
    });
    EXPECT_EQ(qt.showModal(form), 6);
}
