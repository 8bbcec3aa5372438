/*
 * Events are delivered through notify(), which hands an exception escaping a handler to the
 * registered exception handler, or rethrows it when there is none.
 */
#include "core/Aplicacao.h"

#include "core/AppException.h"

TAplicacao::TAplicacao(int &argc, char **argv) : QApplication(argc, argv) {}

bool TAplicacao::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (TfrmAppException *h = TfrmAppException::instancia())
            h->AppException(receiver, std::current_exception());
        else
            throw;
    }
    return false;
}
