#pragma once
// An expense nature C.G.MM.EE.DD[.further parts] split into its parts.
#include "pcasp/UFPCASP.h"

#include <QString>

class TCatec
{
public:
    explicit TCatec(const QString &value);

    QString Categoria, Grupo, Modalidade, Elemento, Desdobro, Subdesdobro;

    // Dotted form.
    QString ToString() const;
    // Undotted form of a state's chart, with the state's default sub-detail when the code
    // has none. The exercise plays no part.
    QString ToString(int uf, const QString &exerc) const;
};
