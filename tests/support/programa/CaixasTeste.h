#pragma once
// Unattended answerer for the test and demo executables: every box the program shows is
// appended to a file as one line "title | text" (line breaks written as \r and \n) and
// answered at once: with the next button of the scripted answers (names such as "Ok",
// "Yes", "No", used in order) when the box offers it, else with its default button. Input
// boxes and file dialogs are cancelled, modal forms answer 0. Lets a run of the real
// program be read afterwards without anyone at the screen.
#include "platform/ui/Interaction.h"

#include <QString>
#include <QStringList>

class TCaixasTeste : public platform::ui::Interaction
{
public:
    TCaixasTeste(const QString &arquivo, const QStringList &respostas);

    platform::ui::Button message(const platform::ui::MessageRequest &request) override;
    bool input(const QString &title, const QString &prompt, QString *value) override;
    QString openFile(const platform::ui::FileRequest &request) override;
    QString saveFile(const platform::ui::FileRequest &request) override;
    int showModal(QWidget &widget) override;

    // One more line in the same file (e.g. the window's state).
    void registra(const QString &titulo, const QString &texto);

private:
    QString m_arquivo;
    QStringList m_respostas;
};
