#pragma once
// For end-to-end tests of the built program only: with MERAX_TESTE_CAIXAS naming a log
// file, every box is appended to it as "título | texto" (carriage returns written as
// "\r") and answered from MERAX_TESTE_RESPOSTAS (one button name a line: Ok, Cancel, Yes,
// No, ...; the box's default once the file runs out) instead of waiting for a user.
// Modal screens are logged as "modal | objectName" and answered with Cancel.
// MERAX_TESTE_ENCERRA=1 presses "Sair" once the main window is up, after logging the
// window's state as "janela | ..." lines.
#include "platform/ui/Interaction.h"

#include <QStringList>

class TInteracaoRegistrada : public platform::ui::Interaction
{
public:
    // Installs the recorder when the environment asks for it; answers whether it did.
    static bool instalaSeSolicitado();
    static bool ativa();
    // Appends one line to the log (no-op when the recorder is not installed).
    static void registra(const QString &titulo, const QString &texto);

    TInteracaoRegistrada(const QString &log, const QString &respostas);

    platform::ui::Button message(const platform::ui::MessageRequest &request) override;
    bool input(const QString &title, const QString &prompt, QString *value) override;
    QString openFile(const platform::ui::FileRequest &request) override;
    QString saveFile(const platform::ui::FileRequest &request) override;
    int showModal(QWidget &widget) override;

private:
    void escreve(const QString &titulo, const QString &texto);

    QString m_log;
    QStringList m_respostas;
};
