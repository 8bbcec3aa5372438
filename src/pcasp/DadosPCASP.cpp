/*
 * Looks up cells by position or by column name; a missing name becomes column -1, which the
 * positional lookup answers with a null value, as for short rows.
 */
#include "pcasp/DadosPCASP.h"

int TDadosPCASP::coluna(const QString &campo) const
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TDadosPCASP::valor(int linha, const QString &campo) const { return valor(linha, coluna(campo)); }

QVariant TDadosPCASP::valor(int linha, int col) const
{
    if (linha < 0 || linha >= linhas.size() || col < 0)
        return {};
    const QVariantList &l = linhas.at(linha);
    return col < l.size() ? l.at(col) : QVariant();
}
