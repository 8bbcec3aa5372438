#include "forms/Aplicacao.h"

#include "data/AppException.h"
#include "forms/PortuguesDoQt.h"

TAplicacao::TAplicacao(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The handler is there from the first event on, before any program's start-up.
    AtivaTratamentoExcecao();
    // Qt's own texts (the file dialog's columns and buttons, the print dialogs, the edits'
    // context menus) in Portuguese.
    platform::ui::instalaPortuguesDoQt();
}

bool TAplicacao::notify(QObject *receiver, QEvent *event)
{
    return data::entregaProtegida(receiver, m_contexto, interacaoSemContexto(),
                                  [&] { return QApplication::notify(receiver, event); });
}
