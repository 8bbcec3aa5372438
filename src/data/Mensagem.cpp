/*
 * Turns the module's message calls into requests to the interaction it is given, which shows them
 * and answers the button. Mensagem and MensagemPadrao take their title from the message type
 * through tituloDialogo, while mostraCaixas uses the title each box carries and only maps its icon
 * to a kind.
 */
#include "data/Mensagem.h"

#include "data/Caixa.h"

#include <QCoreApplication>

QString tituloDialogo(TMsgDlgType tipo)
{
    switch (tipo) {
    case platform::ui::MessageKind::Warning: return QStringLiteral("Aviso");
    case platform::ui::MessageKind::Error: return QStringLiteral("Erro");
    case platform::ui::MessageKind::Information: return QStringLiteral("Informação");
    case platform::ui::MessageKind::Confirmation:
    case platform::ui::MessageKind::Question: return QStringLiteral("Confirmação");
    case platform::ui::MessageKind::Plain: break;
    }
    // Plain has no title of its own and leaves the switch to take the application's name.
    return QCoreApplication::applicationName();
}

void Mensagem(platform::ui::Interaction &ui, const QString &msg, TMsgDlgType tipo, TMsgDlgButtons botoes)
{
    // Button::None fills the default-button field, and the answer is dropped.
    ui.message(platform::ui::MessageRequest{tituloDialogo(tipo), msg, tipo, botoes, platform::ui::Button::None});
}

TMsgDlgBtn MensagemPadrao(platform::ui::Interaction &ui, const QString &msg, TMsgDlgType tipo, TMsgDlgButtons botoes,
                          TMsgDlgBtn padrao)
{
    return ui.message(platform::ui::MessageRequest{tituloDialogo(tipo), msg, tipo, botoes, padrao});
}

namespace data {

void mostraCaixas(platform::ui::Interaction &ui, const QList<Caixa> &caixas)
{
    // Boxes go out one by one in list order, each with only the OK button; an empty list shows
    // nothing.
    for (const Caixa &c : caixas) {
        platform::ui::MessageKind tipo = platform::ui::MessageKind::Information;
        switch (c.icone) {
        case Icone::Informacao: tipo = platform::ui::MessageKind::Information; break;
        case Icone::Aviso: tipo = platform::ui::MessageKind::Warning; break;
        case Icone::Erro: tipo = platform::ui::MessageKind::Error; break;
        case Icone::Pergunta: tipo = platform::ui::MessageKind::Question; break;
        }
        ui.message(
            platform::ui::MessageRequest{c.titulo, c.texto, tipo, platform::ui::kOk, platform::ui::Button::None});
    }
}

} // namespace data
