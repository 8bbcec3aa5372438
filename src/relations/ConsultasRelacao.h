#pragma once
// The queries of the account relation screen up to 2020: the rows each tab relates, with
// the relation column first. `estado` is the entity's state, which picks the accounts.
#include <QString>

namespace relations {

QString sqlRelacaoReceita(const QString &estado);
QString sqlRelacaoDespesa();
QString sqlRelacaoDeducao(const QString &estado);

} // namespace relations
