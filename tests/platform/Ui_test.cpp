/*
 * Exercises the interaction seam, through which code asks for message boxes, text input, file
 * paths and modal dialogs, in its non-interactive forms. The scripted form takes its answers from
 * a queue filled beforehand, logs the calls and reports those that do not fit. ScriptedUi turns
 * such reports, and answers left over, into test failures. The headless form has no queue: it
 * refuses what it is asked and keeps the messages for later reading. In both, a refusal leaves the
 * caller's input text unchanged.
 */
#include "ScriptedUi.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/HeadlessInteraction.h"
#include "platform/ui/ScriptedInteraction.h"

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
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace platform::ui;

TEST(ScriptedInteraction, RecordsEveryCallAndAnswersInOrder)
{
    ScriptedInteraction script;
    QStringList reported;
    // Collecting the reports in a list lets the test check both that there were none and,
    // elsewhere, what they said.
    script.setUnexpectedHandler([&](const QString &why) { reported.append(why); });
    QWidget *driven = nullptr;
    // The answers must be queued in the order of the calls below, since each call is matched
    // against the front of the queue.
    script.answerMessage(Button::No)
        .answerInput(true, QStringLiteral("São João"))
        .answerSaveFile(QStringLiteral("/tmp/x.xml"))
        .answerOpenFile(QString())
        .answerModal([&](QWidget &w) {
            // The callback gets the dialog passed to showModal, and the number it returns becomes
            // the modal result, here 2. A test can use this to operate the dialog's controls; the
            // plain answerModal(1) only supplies the result.
            driven = &w;
            return 2;
        })
        .answerModal(1);
    // Driven as the code drives it: through the seam's interface.
    Interaction &seam = script;

    EXPECT_EQ(seam.messageBox(QStringLiteral("Confirmação"), QStringLiteral("Deseja gerar?"), MessageKind::Confirmation,
                              kYesNo, Button::No),
              Button::No);
    // The text serves as both input and output: it goes in as the default and is replaced when the
    // answer accepts.
    QString city = QStringLiteral("padrão");
    EXPECT_TRUE(seam.input(QStringLiteral("Cidade"), QStringLiteral("Nome:"), &city));
    EXPECT_EQ(city, QStringLiteral("São João"));
    EXPECT_EQ(seam.saveFile({QStringLiteral("Salvar"), QStringLiteral("/dados"), QStringLiteral("A.xml"),
                             QStringLiteral("XML|*.xml"), QString()}),
              QStringLiteral("/tmp/x.xml"));
    // The empty path queued above is what a cancelled file dialog gives, so callers must test for
    // it before using the result.
    EXPECT_TRUE(seam.openFile({QStringLiteral("Abrir"), QString(), QString(), QString(), QString()}).isEmpty());
    // Qt requires a QApplication to exist before a widget is constructed, so one must be running
    // before this test starts.
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("TfrmEscolha"));
    dialog.setWindowTitle(QStringLiteral("Escolha"));
    EXPECT_EQ(seam.showModal(dialog), 2);
    EXPECT_EQ(driven, &dialog);
    EXPECT_EQ(seam.showModal(dialog), 1);

    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(script.pending(), 0);
    const auto &calls = script.calls();
    // An assertion rather than an expectation, because the indexing below would run past the end
    // of a shorter list. Six calls: message, input, save, open and two modals.
    ASSERT_EQ(calls.size(), 6);
    EXPECT_EQ(calls[0].kind, CallKind::Message);
    EXPECT_EQ(calls[0].title, QStringLiteral("Confirmação"));
    EXPECT_EQ(calls[0].text, QStringLiteral("Deseja gerar?"));
    EXPECT_EQ(calls[0].messageKind, MessageKind::Confirmation);
    EXPECT_EQ(calls[0].buttons, kYesNo);
    EXPECT_EQ(calls[0].defaultButton, Button::No);
    EXPECT_EQ(calls[1].kind, CallKind::Input);
    // The log holds the default offered to the user, not the answer that later replaced it in
    // city.
    EXPECT_EQ(calls[1].value, QStringLiteral("padrão"));
    EXPECT_EQ(calls[2].kind, CallKind::SaveFile);
    EXPECT_EQ(calls[2].value, QStringLiteral("A.xml"));
    EXPECT_EQ(calls[2].folder, QStringLiteral("/dados"));
    EXPECT_EQ(calls[2].filter, QStringLiteral("XML|*.xml"));
    EXPECT_EQ(calls[3].kind, CallKind::OpenFile);
    EXPECT_EQ(calls[4].kind, CallKind::Modal);
    EXPECT_EQ(calls[4].title, QStringLiteral("Escolha"));
    // A modal call is logged with its window title as title and its object name as text, which
    // lets a test tell dialogs apart even when their titles match.
    EXPECT_EQ(calls[4].text, QStringLiteral("TfrmEscolha"));
}

TEST(ScriptedInteraction, UnexpectedCallsAreReportedAndAnsweredAsCancel)
{
    ScriptedInteraction script;
    QStringList reported;
    script.setUnexpectedHandler([&](const QString &why) { reported.append(why); });

    // Queue empty.
    EXPECT_EQ(script.message({QStringLiteral("Atenção"), QStringLiteral("Sair?"), MessageKind::Question, kYesNoCancel,
                              Button::Yes}),
              Button::Cancel);
    // With nothing queued the call still returns, and the default Yes is passed over for Cancel,
    // so an unplanned question never confirms anything.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(
        reported[0].contains(QStringLiteral("Unexpected message box \"Atenção\": \"Sair?\" [Sim/Não/Cancelar]")))
        << reported[0].toStdString();

    // The next answer is for another kind of call: it stays queued.
    script.answerSaveFile(QStringLiteral("/tmp/a.xml"));
    QString v = QStringLiteral("x");
    EXPECT_FALSE(script.input(QStringLiteral("Ano"), QStringLiteral("Ano:"), &v));
    EXPECT_EQ(v, QStringLiteral("x"));
    ASSERT_EQ(reported.size(), 2);
    EXPECT_TRUE(reported[1].contains(QStringLiteral("expects a save-file dialog")));
    // A mismatch does not use up the answer, so the save-file path is still waiting for a later
    // saveFile call.
    EXPECT_EQ(script.pending(), 1);

    // An answer the box does not offer.
    script.clear();
    // The script was cleared too, which drops the leftover save-file answer and the earlier
    // failures; otherwise the message below would meet the wrong answer, and failures() would not
    // equal this emptied list.
    reported.clear();
    script.answerMessage(Button::Ok);
    // Ok is not among Yes and No, so it is reported and not returned. Without a Cancel button the
    // refusal falls to No.
    EXPECT_EQ(script.message(
                  {QStringLiteral("Atenção"), QStringLiteral("Gerar?"), MessageKind::Question, kYesNo, Button::None}),
              Button::No);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("no such button")));
    EXPECT_EQ(script.failures(), reported);
}

TEST(ScriptedUi, TurnsUnexpectedAndUnusedAnswersIntoTestFailures)
{
    const auto unexpectedBox = []() {
        ScriptedUi ui;
        ui.messageBox(QStringLiteral("Erro"), QStringLiteral("Falhou"), MessageKind::Error);
    };
    // The macro passes only if the statement raises exactly one non-fatal failure whose message
    // contains this text.
    EXPECT_NONFATAL_FAILURE(unexpectedBox(), "Unexpected message box \"Erro\"");

    // Nothing is asked here, so the leftover answer can be noticed only when ui is destroyed.
    // Keeping it local to the lambda makes that happen inside the macro, which can then catch the
    // failure.
    const auto unusedAnswer = []() {
        ScriptedUi ui;
        ui.answerMessage(Button::Yes);
    };
    EXPECT_NONFATAL_FAILURE(unusedAnswer(), "never asked for: message box answered Sim");
}

TEST(HeadlessInteraction, RefusesEveryBoxAndKeepsTheMessages)
{
    HeadlessInteraction headless;
    struct Caso
    {
        Buttons buttons;
        Button defaultButton;
        // Cancel wins where offered, then No, and a lone Ok is returned as it is. Abort, Retry and
        // Ignore include no way to back out, so the result is None, which callers must be ready
        // for.
        Button answer;
    };
    // The button Escape would press, whatever the default: nothing is confirmed unasked.
    const Caso casos[] = {
        {kOk, Button::None, Button::Ok},
        {kYesNo, Button::Yes, Button::No},
        {kOkCancel, Button::Ok, Button::Cancel},
        {kYesNoCancel, Button::Yes, Button::Cancel},
        {kRetryCancel, Button::Retry, Button::Cancel},
        {kAbortRetryIgnore, Button::Retry, Button::None},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(headless.message({QStringLiteral("Confirmação"), QStringLiteral("Deseja excluir?"),
                                    MessageKind::Confirmation, c.buttons, c.defaultButton}),
                  c.answer)
            << int(c.buttons);
    // Refused boxes are still recorded, one entry per call, so their text is not lost.
    ASSERT_EQ(headless.messages().size(), int(std::size(casos)));
    EXPECT_EQ(headless.messages().at(0).title, QStringLiteral("Confirmação"));
    EXPECT_EQ(headless.messages().at(0).text, QStringLiteral("Deseja excluir?"));

    QString valor = QStringLiteral("padrão");
    EXPECT_FALSE(headless.input(QStringLiteral("Cidade"), QStringLiteral("Nome:"), &valor));
    EXPECT_EQ(valor, QStringLiteral("padrão"));
    EXPECT_TRUE(headless.openFile({QStringLiteral("Abrir"), QString(), QString(), QString(), QString()}).isEmpty());
    EXPECT_TRUE(headless.saveFile({QStringLiteral("Salvar"), QString(), QStringLiteral("A.xml"), QString(), QString()})
                    .isEmpty());
    QDialog dialogo;
    // The dialog is refused without being opened; running it here would wait for a user who is not
    // there.
    EXPECT_EQ(headless.showModal(dialogo), QDialog::Rejected);
    EXPECT_FALSE(dialogo.isVisible());
}
