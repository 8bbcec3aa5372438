#pragma once
// The answerer that tests install in place of the program's interaction: it records every
// call and answers from a queue, in order. A call the script does not expect (queue
// empty, or the next answer is for another kind of call, or names a button the box
// does not offer) is reported to the unexpected-call handler and answered as a cancel,
// so the code under test neither hangs nor gets an answer nobody gave. The test
// support turns such reports into test failures (tests/support/ScriptedUi.h).
#include "platform/ui/Interaction.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform::ui {

enum class CallKind { Message, Input, OpenFile, SaveFile, Modal };

QString callKindName(CallKind kind);

struct Call
{
    CallKind kind = CallKind::Message;
    QString title; // box or dialog title, or the window title of a modal widget
    QString text; // message text, input prompt; a modal widget's objectName
    MessageKind messageKind = MessageKind::Information;
    Buttons buttons;
    Button defaultButton = Button::None; // the effective default
    QString value; // input default; file dialog's proposed name
    QString folder;
    QString filter;
};

class ScriptedInteraction : public Interaction
{
public:
    using UnexpectedHandler = std::function<void(const QString &)>;
    using ModalDriver = std::function<int(QWidget &)>;

    ScriptedInteraction &answerMessage(Button button);
    ScriptedInteraction &answerInput(bool accepted, const QString &value = QString());
    ScriptedInteraction &answerOpenFile(const QString &path); // empty: cancelled
    ScriptedInteraction &answerSaveFile(const QString &path); // empty: cancelled
    ScriptedInteraction &answerModal(int result);
    // Gets the widget (already built by the code under test) and returns its result;
    // it may fill in fields or call the widget's own slots first.
    ScriptedInteraction &answerModal(ModalDriver driver);

    void setUnexpectedHandler(UnexpectedHandler handler) { m_onUnexpected = std::move(handler); }

    const QList<Call> &calls() const { return m_calls; }
    const QStringList &failures() const { return m_failures; }
    int pending() const { return int(m_answers.size()); }
    // What is left in the queue, readable, for a failure message.
    QString pendingDescription() const;
    void clear();

    Button message(const MessageRequest &request) override;
    bool input(const QString &title, const QString &prompt, QString *value) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    int showModal(QWidget &widget) override;

private:
    struct Answer
    {
        CallKind kind = CallKind::Message;
        Button button = Button::None;
        bool accepted = false;
        QString text;
        int result = 0;
        ModalDriver driver;
    };

    // The answer for the call just recorded, or false after reporting it unexpected.
    bool take(CallKind kind, Answer *answer);
    void unexpected(const QString &why);
    static QString describe(const Call &call);

    QList<Answer> m_answers;
    QList<Call> m_calls;
    QStringList m_failures;
    UnexpectedHandler m_onUnexpected;
};

} // namespace platform::ui
