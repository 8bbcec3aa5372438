#pragma once
// Previous revenue-code table: revenue codes of the 14-character form
// (NNNN.NN.N.N.NN) and the 11-character code (NNNN.NN.N.N) paired with each.
// The automatic relation uses it for the exercise 2022 to key revenue accounts
// against that year's code list.
#include <QString>

#include <span>

namespace relations {

struct ParCodreAnterior
{
    const char *chave; // 14 characters
    const char *codigo; // 11 characters
};

// The table in its fixed order (376 entries, 375 distinct keys).
std::span<const ParCodreAnterior> TabelaCodreAnterior();

// The code paired with the first 14 characters of CODRE (all of it when shorter);
// CODRE itself, whole, when no key equals them.
QString RETORNA_CODRE_ANTERIOR(const QString &CODRE);

} // namespace relations
