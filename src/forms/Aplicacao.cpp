#include "forms/Aplicacao.h"

#include "data/AppException.h"

TAplicacao::TAplicacao(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The handler is there from the first event on, before any program's start-up.
    AtivaTratamentoExcecao();
}

bool TAplicacao::notify(QObject *receiver, QEvent *event)
{
    return data::entregaProtegida(receiver, m_contexto, interacaoSemContexto(),
                                  [&] { return QApplication::notify(receiver, event); });
}
