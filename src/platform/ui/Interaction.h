#pragma once
// The one seam for modal interaction. Every message box, input box, file dialog and
// modal form of the module goes through an Interaction: the one of the context whose
// modules show it (TContexto::interacao), handed to the classes that show boxes, so a test
// installs a scripted answerer on the context it drives and no code path opens a box the
// test does not expect; two contexts in one process answer their boxes each on its own.
// There is no process-wide one. The seam itself links no widgets: the widget
// implementation lives with the screens (forms/QtInteraction.h), the headless one here
// (HeadlessInteraction.h: a context's default).
#include <QFlags>
#include <QList>
#include <QString>

class QWidget;

namespace platform::ui {

enum class MessageKind { Plain, Information, Warning, Error, Question, Confirmation };

enum class Button {
    None = 0,
    Ok = 0x001,
    Cancel = 0x002,
    Yes = 0x004,
    No = 0x008,
    Abort = 0x010,
    Retry = 0x020,
    Ignore = 0x040,
    All = 0x080,
    YesToAll = 0x100,
    NoToAll = 0x200,
    Close = 0x400,
    Help = 0x800,
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

// The usual sets.
inline constexpr Buttons kOk = Button::Ok;
inline constexpr Buttons kOkCancel = Buttons(Button::Ok) | Button::Cancel;
inline constexpr Buttons kYesNo = Buttons(Button::Yes) | Button::No;
inline constexpr Buttons kYesNoCancel = Buttons(Button::Yes) | Button::No | Button::Cancel;
inline constexpr Buttons kAbortRetryIgnore = Buttons(Button::Abort) | Button::Retry | Button::Ignore;
inline constexpr Buttons kRetryCancel = Buttons(Button::Retry) | Button::Cancel;

struct MessageRequest
{
    QString title;
    QString text;
    MessageKind kind = MessageKind::Information;
    Buttons buttons = kOk;
    Button defaultButton = Button::None; // None: the first button of the set
};

struct FileRequest
{
    QString title;
    QString folder; // starting folder; empty: the current one
    QString fileName; // proposed name
    QString filter; // "Arquivos de Exportação|*.xml" or Qt's "Texto (*.txt);;Todos (*)"
    QString defaultSuffix; // appended by the save dialog to a name without one
};

class Interaction
{
public:
    virtual ~Interaction() = default;

    // The button pressed; Button::None when the box was closed without one.
    virtual Button message(const MessageRequest &request) = 0;
    // True when confirmed; value holds the default on entry and the text typed on return.
    virtual bool input(const QString &title, const QString &prompt, QString *value) = 0;
    // The chosen path, or empty when cancelled.
    virtual QString openFile(const FileRequest &request) = 0;
    virtual QString saveFile(const FileRequest &request) = 0;
    // Shows a dialog or form modally and returns its result: QDialog::exec()'s for a
    // dialog, the int property "modalResult" (0 when unset) for any other widget.
    virtual int showModal(QWidget &widget) = 0;

    // message() with the request's fields as arguments.
    Button messageBox(const QString &title, const QString &text, MessageKind kind = MessageKind::Information,
                      Buttons buttons = kOk, Button defaultButton = Button::None)
    {
        return message(MessageRequest{title, text, kind, buttons, defaultButton});
    }
};

// "Sim", "Não", "OK", "Cancelar" ...
QString buttonCaption(Button button);
// The buttons of a set, in the order the boxes show them.
QList<Button> buttonsOf(Buttons buttons);
// The default button of a box: the one asked for when the set has it, else OK, Yes or
// Retry, else the first.
Button effectiveDefault(Buttons buttons, Button requested);
// The button Escape presses: Cancel, else No, else OK; None when the set has none of them.
Button escapeButton(Buttons buttons);

} // namespace platform::ui
