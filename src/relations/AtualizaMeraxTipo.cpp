#include "relations/AtualizaMeraxTipo.h"

// Not written yet: the catalogue is left as the database holds it.
void AtualizaMeraxTipo(const QString &) {}
