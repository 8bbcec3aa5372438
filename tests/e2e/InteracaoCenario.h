#pragma once
// The scripted answerer of a scenario: every box is recorded; a box with an OK button
// alone is pressed OK; a box that offers a choice takes the next answer of [answers]
// (none left, or one the box does not offer, is a failure of the scenario). Forms shown
// modally are recorded and closed with result 0. Input boxes and file dialogs are not
// expected in a scenario and fail it.
#include "platform/ui/ScriptedInteraction.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class InteracaoCenario : public platform::ui::ScriptedInteraction
{
public:
    explicit InteracaoCenario(QList<platform::ui::Button> respostas);

    platform::ui::Button message(const platform::ui::MessageRequest &request) override;
    int showModal(QWidget &widget) override;

    // "title | text" per box, line breaks inside a text written as \n and the work
    // folder's path as {work} (it changes from run to run).
    QStringList caixas() const;
    void setPastaTrabalho(const QString &pasta) { m_trabalho = pasta; }
    // "objectName | windowTitle" per form shown modally.
    const QStringList &formularios() const { return m_formularios; }
    // Failures: unexpected boxes or dialogs, and answers never asked for.
    QStringList falhas() const;

    // Drives the forms it knows (a report screen filled and printed, its preview written to
    // a file) and answers their result; a form it answers nothing for (nullopt) is closed
    // with result 0 as any other.
    using Condutor = std::function<std::optional<int>(QWidget &)>;
    void setCondutor(Condutor condutor) { m_condutor = std::move(condutor); }

    // "Yes", "Sim", "ok", ... to the button; None when the name is unknown.
    static platform::ui::Button botao(const QString &nome);
    static QString escapa(const QString &texto);

private:
    QList<platform::ui::Button> m_respostas;
    QStringList m_formularios;
    QStringList m_falhas;
    QString m_trabalho;
    Condutor m_condutor;
};
