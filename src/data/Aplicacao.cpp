#include "data/Aplicacao.h"

#include "data/AppException.h"
#include "data/Contexto.h"

bool data::entregaProtegida(QObject *receiver, const TContexto *ctx, platform::ui::Interaction &semContexto,
                            const std::function<bool()> &entrega)
{
    try {
        return entrega();
    } catch (...) {
        if (ctx)
            ctx->tratadorExcecao().AppException(receiver, std::current_exception(), *ctx);
        else {
            // The application object holds the handler from its creation on; should an event
            // still come while it is being destroyed, the handler's rule is applied without it.
            if (TfrmAppException *tratador = TfrmAppException::instancia())
                tratador->AppException(receiver, std::current_exception(), semContexto);
            else
                TfrmAppException::relataSemTratador(std::current_exception(), semContexto);
        }
    }
    return false;
}
