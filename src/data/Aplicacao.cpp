#include "data/Aplicacao.h"

#include "data/AppException.h"

TAplicacao::TAplicacao(int &argc, char **argv) : QApplication(argc, argv) {}

bool TAplicacao::notify(QObject *receiver, QEvent *event)
{
    return core::entregaProtegida(receiver, [&] { return QApplication::notify(receiver, event); });
}

bool core::entregaProtegida(QObject *receiver, const std::function<bool()> &entrega)
{
    try {
        return entrega();
    } catch (...) {
        if (TfrmAppException *h = TfrmAppException::instancia())
            h->AppException(receiver, std::current_exception());
        else
            throw;
    }
    return false;
}
