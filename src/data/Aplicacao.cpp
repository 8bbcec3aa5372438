#include "data/Aplicacao.h"

#include "data/AppException.h"

bool data::entregaProtegida(QObject *receiver, const std::function<bool()> &entrega)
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
