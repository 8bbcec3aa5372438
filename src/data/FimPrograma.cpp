#include "data/FimPrograma.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

core::RotinaFim &rotinaFim()
{
    static core::RotinaFim rotina;
    return rotina;
}

} // namespace

namespace core {

RotinaFim setRotinaFim(RotinaFim rotina)
{
    RotinaFim anterior = std::move(rotinaFim());
    rotinaFim() = std::move(rotina);
    return anterior;
}

} // namespace core

void FinalizaPrograma(int status)
{
    if (const core::RotinaFim &rotina = rotinaFim()) {
        rotina(status);
        throw EFimPrograma(status);
    }
    // Before the event loop there is nothing of the application to save: flush what was
    // written and leave with the status.
    std::fflush(nullptr);
    std::exit(status);
}
