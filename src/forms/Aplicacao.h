#pragma once
// The application object: it holds the one exception handler (AtivaTratamentoExcecao), and
// an exception that escapes an event handler reaches it, reported for its program's
// context, instead of ending the program (data::entregaProtegida, data/Aplicacao.h).
#include "data/Aplicacao.h"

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

private:
    const TContexto *m_contexto = nullptr;
};
