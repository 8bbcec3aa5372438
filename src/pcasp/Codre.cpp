/*
 * Strips the dots and keeps the leading digits; a code shorter than the limit stays whole.
 */
#include "pcasp/Codre.h"

#include "pcasp/Exercicio.h"
#include "pcasp/UFPCASP.h"

QString TCodre::ToString(int uf, const QString &exerc) const
{
    QString s = Codre;
    s.remove(QLatin1Char('.'));
    const int n = TamanhoReceita(uf, exercicioInteiro(exerc));
    return n > 0 ? s.left(n) : s;
}
