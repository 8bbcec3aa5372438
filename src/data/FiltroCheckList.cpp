/*
 * Turns a list of chosen texts into one parenthesised SQL condition on a single column, with its
 * terms joined by "or".
 */
#include "data/Funcoes.h"

#include "platform/db/SqlText.h"

QString FiltroCheckList(const QStringList &marcados, const QString &campo)
{
    QStringList condicoes;
    for (int i = 0; i < marcados.size() && condicoes.size() < 15; ++i) {
        const QString &texto = marcados.at(i);
        condicoes << (texto.isEmpty()
                          ? QString(QStringLiteral(" ") + campo + QStringLiteral(" IS NULL"))
                          : QStringLiteral(" ") + campo + QStringLiteral(" = ") + platform::db::quoteLiteral(texto));
    }
    // Stops here because an empty list would otherwise give "()", which is not valid SQL.
    if (condicoes.isEmpty())
        return {};
    QString junto;
    for (int i = 0; i < condicoes.size(); ++i)
        junto += (i ? QStringLiteral(" or ") : QString()) + QStringLiteral(" ") + condicoes.at(i);
    return QStringLiteral("(") + junto + QStringLiteral(")");
}
