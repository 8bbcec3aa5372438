/*
 * Plays the user's part from a script: the answer methods queue replies, and each request the code
 * under test makes takes the one at the front. A request is first recorded as a Call, then take()
 * compares its kind with the next answer. A request that does not fit the script is noted as a
 * failure and gets a result like that of a box closed without a choice, so the code under test
 * carries on. The queue has one order across all kinds, so answers must be queued in the order the
 * requests will come.
 */
#include "platform/ui/ScriptedInteraction.h"

#include <QWidget>

namespace platform::ui {

QString callKindName(CallKind kind)
{
    switch (kind) {
    case CallKind::Message: return QStringLiteral("message box");
    case CallKind::Input: return QStringLiteral("input box");
    case CallKind::OpenFile: return QStringLiteral("open-file dialog");
    case CallKind::SaveFile: return QStringLiteral("save-file dialog");
    case CallKind::Modal: return QStringLiteral("modal window");
    }
    return QString();
}

ScriptedInteraction &ScriptedInteraction::answerMessage(Button button)
{
    Answer a;
    a.kind = CallKind::Message;
    a.button = button;
    m_answers.append(a);
    return *this;
}

ScriptedInteraction &ScriptedInteraction::answerInput(bool accepted, const QString &value)
{
    Answer a;
    a.kind = CallKind::Input;
    a.accepted = accepted;
    a.text = value;
    m_answers.append(a);
    return *this;
}

ScriptedInteraction &ScriptedInteraction::answerOpenFile(const QString &path)
{
    Answer a;
    a.kind = CallKind::OpenFile;
    a.text = path;
    m_answers.append(a);
    return *this;
}

ScriptedInteraction &ScriptedInteraction::answerSaveFile(const QString &path)
{
    Answer a;
    a.kind = CallKind::SaveFile;
    a.text = path;
    m_answers.append(a);
    return *this;
}

ScriptedInteraction &ScriptedInteraction::answerModal(int result)
{
    Answer a;
    a.kind = CallKind::Modal;
    a.result = result;
    m_answers.append(a);
    return *this;
}

// The driver is called with the widget while showModal() is being answered, and its return value
// becomes the modal result, in place of a fixed number.
ScriptedInteraction &ScriptedInteraction::answerModal(ModalDriver driver)
{
    Answer a;
    a.kind = CallKind::Modal;
    a.driver = std::move(driver);
    m_answers.append(a);
    return *this;
}

// The m_onUnexpected callback is kept, so it still applies to the next script.
void ScriptedInteraction::clear()
{
    m_answers.clear();
    m_calls.clear();
    m_failures.clear();
}

// For example, an input box titled Year with the prompt Which? reads: input box "Year": "Which?".
// Message boxes also list their buttons.
QString ScriptedInteraction::describe(const Call &call)
{
    QString s = callKindName(call.kind) + QStringLiteral(" \"") + call.title + QStringLiteral("\"");
    if (!call.text.isEmpty())
        s += QStringLiteral(": \"") + call.text + QLatin1Char('"');
    if (call.kind == CallKind::Message) {
        QStringList names;
        for (Button b : buttonsOf(call.buttons))
            names.append(buttonCaption(b));
        s += QStringLiteral(" [") + names.join(QLatin1Char('/')) + QLatin1Char(']');
    }
    return s;
}

QString ScriptedInteraction::pendingDescription() const
{
    QStringList out;
    for (const Answer &a : m_answers) {
        QString s = callKindName(a.kind);
        // Modal answers, and those with an empty text, show their kind alone.
        if (a.kind == CallKind::Message)
            s += QStringLiteral(" answered ") + buttonCaption(a.button);
        else if (!a.text.isEmpty())
            s += QStringLiteral(" answered \"") + a.text + QLatin1Char('"');
        out.append(s);
    }
    return out.join(QStringLiteral(", "));
}

void ScriptedInteraction::unexpected(const QString &why)
{
    // Recorded before the callback runs, so the failure is kept even if the callback throws.
    m_failures.append(why);
    if (m_onUnexpected)
        m_onUnexpected(why);
}

// The caller must have appended its Call already, because the failure text describes the last one.
// *answer is written only when this returns true.
bool ScriptedInteraction::take(CallKind kind, Answer *answer)
{
    const QString call = describe(m_calls.last());
    if (m_answers.isEmpty()) {
        unexpected(QStringLiteral("Unexpected %1 (no answer left in the script)").arg(call));
        return false;
    }
    // A mismatch leaves the answer in the queue. With Input then Message scripted, an early
    // message box fails, but the input box after it still finds its answer.
    if (m_answers.first().kind != kind) {
        unexpected(QStringLiteral("Unexpected %1 (the script expects a %2 next)")
                       .arg(call, callKindName(m_answers.first().kind)));
        return false;
    }
    *answer = m_answers.takeFirst();
    return true;
}

Button ScriptedInteraction::message(const MessageRequest &request)
{
    Call c;
    c.kind = CallKind::Message;
    c.title = request.title;
    c.text = request.text;
    c.messageKind = request.kind;
    // A request without buttons counts as one with kOk, so the record, the default and the check
    // of the answer all work on the same set.
    c.buttons = request.buttons ? request.buttons : kOk;
    c.defaultButton = effectiveDefault(c.buttons, request.defaultButton);
    m_calls.append(c);
    Answer a;
    if (!take(CallKind::Message, &a))
        return escapeButton(c.buttons);
    // The answer is already consumed here, so the next request goes on with the one after it.
    if (!c.buttons.testFlag(a.button)) {
        unexpected(QStringLiteral("The script answers %1 to %2, which has no such button")
                       .arg(buttonCaption(a.button), describe(c)));
        return escapeButton(c.buttons);
    }
    return a.button;
}

bool ScriptedInteraction::input(const QString &title, const QString &prompt, QString *value)
{
    Call c;
    c.kind = CallKind::Input;
    c.title = title;
    c.text = prompt;
    c.value = value ? *value : QString();
    m_calls.append(c);
    Answer a;
    // A refused input still uses up its answer; in both cases the caller's value stays as it was.
    if (!take(CallKind::Input, &a) || !a.accepted)
        return false;
    if (value)
        *value = a.text;
    return true;
}

QString ScriptedInteraction::openFile(const FileRequest &request)
{
    Call c;
    c.kind = CallKind::OpenFile;
    c.title = request.title;
    c.value = request.fileName;
    c.folder = request.folder;
    c.filter = request.filter;
    m_calls.append(c);
    Answer a;
    // An empty path means cancelled, whether it was scripted so or the script did not fit.
    return take(CallKind::OpenFile, &a) ? a.text : QString();
}

QString ScriptedInteraction::saveFile(const FileRequest &request)
{
    Call c;
    c.kind = CallKind::SaveFile;
    c.title = request.title;
    c.value = request.fileName;
    c.folder = request.folder;
    c.filter = request.filter;
    m_calls.append(c);
    Answer a;
    return take(CallKind::SaveFile, &a) ? a.text : QString();
}

int ScriptedInteraction::showModal(QWidget &widget)
{
    Call c;
    c.kind = CallKind::Modal;
    c.title = widget.windowTitle();
    c.text = widget.objectName();
    m_calls.append(c);
    Answer a;
    if (!take(CallKind::Modal, &a))
        return 0; // as a dialog closed without a choice
    return a.driver ? a.driver(widget) : a.result;
}

} // namespace platform::ui
