#pragma once
// Test-only answerer for a running program: when the environment variable
// MERAX_TESTE_CAIXAS names a file, every box the program shows is appended there as one
// line "title | text" (line breaks written as \r and \n) and answered at once: with the
// next button of MERAX_TESTE_RESPOSTAS (names such as "Ok,Yes,No", used in order) when
// that offers it, else with the box's default button. Input boxes and file dialogs are
// cancelled, modal forms answer 0. Lets tests that start the real executable read what
// it showed without anyone at the screen. Unset, nothing changes.
#include "platform/ui/Interaction.h"

#include <QString>
#include <QStringList>

namespace core {

class TCaixasTeste : public platform::ui::Interaction
{
public:
    TCaixasTeste(const QString &arquivo, const QStringList &respostas);

    platform::ui::Button message(const platform::ui::MessageRequest &request) override;
    bool input(const QString &title, const QString &prompt, QString *value) override;
    QString openFile(const platform::ui::FileRequest &request) override;
    QString saveFile(const platform::ui::FileRequest &request) override;
    int showModal(QWidget &widget) override;

private:
    void registra(const QString &titulo, const QString &texto);

    QString m_arquivo;
    QStringList m_respostas;
};

// Installs the answerer when MERAX_TESTE_CAIXAS is set; answers whether it did.
bool instalaCaixasTeste();

} // namespace core
