#pragma once
// The entity joins of the generation's expense statements. One exercise database may hold
// several entities, each with its own fichas and categories under its number (DB), so a
// ficha number and a category code repeat in each: a ficha D meets only the levels A of its
// own entity, and the category C of its own entity or, where it has none, the shared one. The levels (DESPESA_NIVEL, or
// the period's copy of them) carry their ficha's entity whenever DESDIS has the column. The field catalogue MERAX_TIPO
// is the module's own, one row per field for the whole database (its rebuild writes no
// entity), so it is joined by its key alone.
#include "data/FDConnection.h"
#include "relations/TabelasEntidade.h"

namespace generation {

// Which of the expense tables carry the column in the connection's database: read once per
// run on each database the run reads.
inline relations::TabelasEntidade entidadesDespesa(TFDConnection &conexao)
{
    return relations::TabelasEntidade::daBase(conexao, {relations::kDesdis, relations::kTabcatec});
}

// " AND <nivel>.DB IS NOT DISTINCT FROM <ficha>.DB" when DESDIS carries the column.
inline QString nivelDaEntidade(const relations::TabelasEntidade &tabelas, const QString &nivel, const QString &ficha)
{
    return tabelas.mesmaEntidade(relations::kDesdis, nivel, relations::kDesdis, ficha);
}

// The category of TABCATEC a ficha meets by its code: its own entity's, else the row without
// an entity number (see TabelasEntidade::daEntidade).
inline QString categoriaDaEntidade(const relations::TabelasEntidade &tabelas, const QString &categoria,
                                   const QString &ficha)
{
    return tabelas.daEntidade(relations::kDesdis, ficha, relations::kTabcatec, categoria, {QStringLiteral("CATEC")});
}

} // namespace generation
