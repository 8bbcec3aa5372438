#include "data/Contexto.h"

#include "data/Exception.h"

Tdm &TContexto::dm() const
{
    if (!m_dm)
        throw core::Exception(QStringLiteral("O módulo de dados principal ainda não foi criado."));
    return *m_dm;
}
