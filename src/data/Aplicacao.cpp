#include "data/Aplicacao.h"

#include "data/Contexto.h"

bool data::entregaProtegida(QObject *receiver, const TContexto *ctx, const std::function<bool()> &entrega)
{
    try {
        return entrega();
    } catch (...) {
        if (ctx)
            ctx->tratadorExcecao().AppException(receiver, std::current_exception(), *ctx);
        else
            throw;
    }
    return false;
}
