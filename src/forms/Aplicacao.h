#pragma once
// The application object: it holds the one exception handler (AtivaTratamentoExcecao), and
// an exception that escapes an event handler reaches it instead of ending the program
// (data::entregaProtegida, data/Aplicacao.h): reported for the context of the program it
// runs, or, while none runs, shown in a box of its own with no reconnection.
#include "data/Aplicacao.h"
#include "forms/QtInteraction.h"

#include <QApplication>

class TAplicacao : public QApplication
{
    Q_OBJECT
public:
    TAplicacao(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // The context of the program this application runs: the exceptions that escape to the
    // event loop name none and are reported for it. Null while no program runs.
    const TContexto *contexto() const { return m_contexto; }
    void defineContexto(const TContexto *ctx) { m_contexto = ctx; }

    // Where the exceptions that escape while no program runs are shown: the widget boxes,
    // unless a driver gives its own answerer (nullptr: back to the widget boxes).
    platform::ui::Interaction &interacaoSemContexto() { return m_semContexto ? *m_semContexto : m_telas; }
    void defineInteracaoSemContexto(platform::ui::Interaction *ui) { m_semContexto = ui; }

private:
    const TContexto *m_contexto = nullptr;
    platform::ui::QtInteraction m_telas;
    platform::ui::Interaction *m_semContexto = nullptr;
};
