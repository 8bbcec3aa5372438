/*
 * Splits a dotted code by position and joins it again with or without dots. Parts from the sixth
 * on are merged, so 3.3.90.30.01.02.03 keeps Subdesdobro 0203 and its dotted form ends in
 * .01.0203.
 */
#include "pcasp/Catec.h"

#include <QStringList>

TCatec::TCatec(const QString &value)
{
    if (value.isEmpty())
        return;
    const QStringList p = value.split(QLatin1Char('.'));
    // value(i) answers an empty text for a missing part, so short codes are accepted.
    Categoria = p.value(0);
    Grupo = p.value(1);
    Modalidade = p.value(2);
    Elemento = p.value(3);
    Desdobro = p.value(4);
    for (int i = 5; i < p.size(); ++i)
        Subdesdobro += p.at(i);
}

QString TCatec::ToString() const
{
    QString s = Categoria + QLatin1Char('.') + Grupo + QLatin1Char('.') + Modalidade + QLatin1Char('.') + Elemento;
    if (!Desdobro.isEmpty())
        s += QLatin1Char('.') + Desdobro;
    if (!Subdesdobro.isEmpty())
        s += QLatin1Char('.') + Subdesdobro;
    return s;
}

QString TCatec::ToString(int uf, const QString &) const
{
    return Categoria + Grupo + Modalidade + Elemento + Desdobro
           + (Subdesdobro.isEmpty() ? SubdesdobroPadrao(uf) : Subdesdobro);
}
