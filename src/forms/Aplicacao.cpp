#include "forms/Aplicacao.h"

TAplicacao::TAplicacao(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool TAplicacao::notify(QObject *receiver, QEvent *event)
{
    return data::entregaProtegida(receiver, m_contexto, [&] { return QApplication::notify(receiver, event); });
}
