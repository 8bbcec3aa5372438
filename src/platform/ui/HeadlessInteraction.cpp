/*
 * Answers each modal request at once, so a caller gets its result without any event loop or user.
 * Messages are stored and take their answer from escapeButton; the other four calls return the
 * value that stands for a cancelled box. Each call also leaves a line in the log at warning level.
 */
#include "platform/ui/HeadlessInteraction.h"

#include <QDebug>

namespace platform::ui {

Button HeadlessInteraction::message(const MessageRequest &request)
{
    m_messages.append(request);
    const Button answer = escapeButton(request.buttons);
    // None has an empty caption, so it gets its own text here.
    qWarning().noquote() << QStringLiteral("Caixa sem tela [%1] %2 -> %3")
                                .arg(request.title, request.text,
                                     answer == Button::None ? QStringLiteral("(fechada)") : buttonCaption(answer));
    return answer;
}

// The value pointer stays unnamed and untouched.
bool HeadlessInteraction::input(const QString &title, const QString &prompt, QString *)
{
    qWarning().noquote() << QStringLiteral("Entrada sem tela [%1] %2 -> cancelada").arg(title, prompt);
    return false;
}

QString HeadlessInteraction::openFile(const FileRequest &request)
{
    qWarning().noquote() << QStringLiteral("Abrir arquivo sem tela [%1] -> cancelado").arg(request.title);
    return QString();
}

QString HeadlessInteraction::saveFile(const FileRequest &request)
{
    qWarning().noquote() << QStringLiteral("Salvar arquivo sem tela [%1] -> cancelado").arg(request.title);
    return QString();
}

int HeadlessInteraction::showModal(QWidget &)
{
    qWarning().noquote() << QStringLiteral("Janela modal sem tela -> cancelada");
    return 0; // as a dialog closed without a choice (QDialog::Rejected)
}

} // namespace platform::ui
