/*
 * Parses the trimmed exercise text as an integer; sign and range go unchecked, failure throws.
 */
#include "pcasp/Exercicio.h"

#include "pcasp/ErroPCASP.h"

int exercicioInteiro(const QString &exercicio)
{
    bool ok = false;
    const int ano = exercicio.trimmed().toInt(&ok);
    if (!ok)
        throw ErroPCASP(QStringLiteral("'%1' não é um valor inteiro válido").arg(exercicio));
    return ano;
}
