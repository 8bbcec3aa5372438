#include "generation/GeradorBimestral2021.h"

// Not written yet: this group writes nothing.
void TdmGeradorBimestral2021::MONTA_FILTROS_DESPESA() {}
void TdmGeradorBimestral2021::GERA_CSV_DESPESA() {}
void TdmGeradorBimestral2021::CRIA_CDS_DESPESA() {}
