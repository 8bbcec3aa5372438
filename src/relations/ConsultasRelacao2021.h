#pragma once
// The queries of the account relation screen (2021 on): the rows each tab relates, with
// the relation column first. `estado` is the entity's state, which picks the accounts.
#include "relations/TipoRelacao.h"

#include <QString>

namespace relations {

QString sqlRelacaoReceita2021(const QString &estado);
QString sqlRelacaoDespesa2021();
QString sqlRelacaoDeducao2021(const QString &estado);

// The columns that name one row of a tab's query when its relation is saved (";" between);
// seguinte: the next exercise's revenue tab, whose rows are one per ficha.
QString chavesRelacao2021(TipoRelacao tipo, bool seguinte);

} // namespace relations
