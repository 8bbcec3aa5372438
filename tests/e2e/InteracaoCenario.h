#pragma once
// The scripted answerer of a scenario: every box is recorded; a box with an OK button
// alone is pressed OK; a box that offers a choice takes the next answer of [answers]
// (none left, or one the box does not offer, is a failure of the scenario). Forms shown
// modally are recorded and closed with result 0, or, when the scenario's work on one closed
// it (OK pressed in a picker), with the result it was closed with. Input boxes and file
// dialogs are not expected in a scenario and fail it.
#include "platform/ui/ScriptedInteraction.h"

#include <QList>
#include <QStringList>

#include <functional>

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

    // Run on the next form shown modally before it is recorded and closed (the scenario's
    // work on a screen the module opens modally); empty: nothing. It may set the work for
    // a form the screen opens in turn.
    std::function<void(QWidget &)> aoMostrar;

    // "Yes", "Sim", "ok", ... to the button; None when the name is unknown.
    static platform::ui::Button botao(const QString &nome);
    static QString escapa(const QString &texto);

private:
    QList<platform::ui::Button> m_respostas;
    QStringList m_formularios;
    QStringList m_falhas;
    QString m_trabalho;
};
