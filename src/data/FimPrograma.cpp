#include "data/FimPrograma.h"

#include <cstdio>
#include <cstdlib>

void FinalizaPrograma(const data::RotinaFim &rotina, int status)
{
    if (rotina) {
        rotina(status);
        throw EFimPrograma(status);
    }
    // Before the event loop there is nothing of the application to save: flush what was
    // written and leave with the status.
    std::fflush(nullptr);
    std::exit(status);
}
