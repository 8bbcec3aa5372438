/*
 * Holds the rules about button sets that each Interaction can share: captions, display order, and
 * which button Enter or Escape stands for. A set is a bit mask without order, so buttonsOf
 * supplies one and effectiveDefault falls back on its first entry.
 */
#include "platform/ui/Interaction.h"

namespace platform::ui {

QString buttonCaption(Button button)
{
    switch (button) {
    case Button::Ok: return QStringLiteral("OK");
    case Button::Cancel: return QStringLiteral("Cancelar");
    case Button::Yes: return QStringLiteral("Sim");
    case Button::No: return QStringLiteral("Não");
    case Button::Abort: return QStringLiteral("Anular");
    case Button::Retry: return QStringLiteral("Repetir");
    case Button::Ignore: return QStringLiteral("Ignorar");
    case Button::All: return QStringLiteral("Todos");
    case Button::YesToAll: return QStringLiteral("Sim para Todos");
    case Button::NoToAll: return QStringLiteral("Não para Todos");
    case Button::Close: return QStringLiteral("Fechar");
    case Button::Help: return QStringLiteral("Ajuda");
    // None and a value outside the list both end in the empty string.
    case Button::None: break;
    }
    return QString();
}

} // namespace platform::ui

namespace platform::ui {

QList<Button> buttonsOf(Buttons buttons)
{
    static const Button order[]
        = {Button::Yes,    Button::No,  Button::Ok,      Button::Cancel,   Button::Abort, Button::Retry,
           Button::Ignore, Button::All, Button::NoToAll, Button::YesToAll, Button::Close, Button::Help};
    QList<Button> out;
    for (Button b : order)
        if (buttons.testFlag(b))
            out.append(b);
    return out;
}

// A requested button that the set lacks is ignored rather than added. With kAbortRetryIgnore and
// None requested, Ok and Yes are missing and Retry is chosen, although Abort comes first in
// display order.
Button effectiveDefault(Buttons buttons, Button requested)
{
    if (requested != Button::None && buttons.testFlag(requested))
        return requested;
    for (Button b : {Button::Ok, Button::Yes, Button::Retry})
        if (buttons.testFlag(b))
            return b;
    const QList<Button> all = buttonsOf(buttons);
    return all.isEmpty() ? Button::None : all.first();
}

Button escapeButton(Buttons buttons)
{
    for (Button b : {Button::Cancel, Button::No, Button::Ok})
        if (buttons.testFlag(b))
            return b;
    return Button::None;
}

} // namespace platform::ui
