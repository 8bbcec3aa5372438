#pragma once
// The module's message dialogs, through an interaction of the modal seam (platform::ui):
// the one of the context whose modules show them.
#include "platform/ui/Interaction.h"

#include <QString>

using TMsgDlgType = platform::ui::MessageKind;
using TMsgDlgBtn = platform::ui::Button;
using TMsgDlgButtons = platform::ui::Buttons;

inline constexpr TMsgDlgType mtWarning = platform::ui::MessageKind::Warning;
inline constexpr TMsgDlgType mtError = platform::ui::MessageKind::Error;
inline constexpr TMsgDlgType mtInformation = platform::ui::MessageKind::Information;
inline constexpr TMsgDlgType mtConfirmation = platform::ui::MessageKind::Confirmation;

// The dialog's title by its type, as the class library gives it.
QString tituloDialogo(TMsgDlgType tipo);

// Modal message dialog through a given interaction (a context's: ctx.interacao()); the
// answer is not used.
void Mensagem(platform::ui::Interaction &ui, const QString &msg, TMsgDlgType tipo,
              TMsgDlgButtons botoes = platform::ui::kOk);
// The same with a default button; answers the button pressed.
TMsgDlgBtn MensagemPadrao(platform::ui::Interaction &ui, const QString &msg, TMsgDlgType tipo, TMsgDlgButtons botoes,
                          TMsgDlgBtn padrao);
