#pragma once
// The queries of the account relation screen (2021 on): the rows each tab relates, with
// the relation column first. `estado` is the entity's state, which picks the accounts.
#include <QString>

namespace relations {

QString sqlRelacaoReceita2021(const QString &estado);
QString sqlRelacaoDespesa2021();
QString sqlRelacaoDeducao2021(const QString &estado);

} // namespace relations
