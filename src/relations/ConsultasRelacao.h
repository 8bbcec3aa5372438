#pragma once
// The queries of the account relation screen up to 2020: the rows each tab relates, with
// the relation column first. `estado` is the entity's state, which picks the accounts;
// `entidade` the tables that carry the entity column: each row is joined to the rows of its
// own entity and comes with its entity's number (DB) after the columns the grid shows.
#include "relations/TabelasEntidade.h"
#include "relations/TipoRelacao.h"

#include <QString>
#include <QStringList>

namespace relations {

QString sqlRelacaoReceita(const QString &estado, const TabelasEntidade &entidade = {});
QString sqlRelacaoDespesa(const TabelasEntidade &entidade = {});
QString sqlRelacaoDeducao(const QString &estado, const TabelasEntidade &entidade = {});

// The condition on an expense category T that education expense (function 12) of its own
// entity uses it, by budget record or by commitment; in parentheses. The expense tab lists
// those categories, and a generation run counts the unrelated ones among them.
QString condicaoCategoriaDaEducacao(const TabelasEntidade &entidade);

// The tables a tab's query reads (the one saved first).
QStringList tabelasRelacao(TipoRelacao tipo);

// The columns that name one row of a tab's query when its relation is saved (";" between),
// in both layouts and exercises: a revenue ficha may hold several codes, a deduction is of
// one of them, and in a database of several entities each has its own fichas and codes.
QString chavesRelacao(TipoRelacao tipo, const TabelasEntidade &entidade = {});

} // namespace relations
