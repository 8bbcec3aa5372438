#include "generation/GeradorBimestral2021.h"

// Not written yet: this group writes nothing.
void TdmGeradorBimestral2021::GERA_CSV_RECEITA() {}
void TdmGeradorBimestral2021::CRIA_CDS_RECEITA() {}
