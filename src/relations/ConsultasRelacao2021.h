#pragma once
// The queries of the account relation screen (2021 on): the rows each tab relates, with
// the relation column first and the account's type last. `estado` is the entity's state,
// which picks the accounts; `entidade` as in ConsultasRelacao.h. Saved by chavesRelacao.
#include "relations/ConsultasRelacao.h"

namespace relations {

QString sqlRelacaoReceita2021(const QString &estado, const TabelasEntidade &entidade = {});
QString sqlRelacaoDespesa2021(const TabelasEntidade &entidade = {});
QString sqlRelacaoDeducao2021(const QString &estado, const TabelasEntidade &entidade = {});

} // namespace relations
