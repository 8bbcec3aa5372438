#pragma once
// The queries of the account relation screen up to 2020: the rows each tab relates, with
// the relation column first. `estado` is the entity's state, which picks the accounts.
#include "relations/TipoRelacao.h"

#include <QString>

namespace relations {

QString sqlRelacaoReceita(const QString &estado);
QString sqlRelacaoDespesa();
QString sqlRelacaoDeducao(const QString &estado);

// The columns that name one row of a tab's query when its relation is saved (";" between).
QString chavesRelacao(TipoRelacao tipo);

} // namespace relations
