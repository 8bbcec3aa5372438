/*
 * Builds the entity condition from its optional parts: entity 5, alias D and connector AND give "
 * AND D.DB = 5 ".
 */
#include "pcasp/FiltroDB.h"

QString FiltroEntidade(int db, const QString &alias, const QString &conector)
{
    if (db < 0)
        return {};
    QString s = QStringLiteral(" ");
    if (!conector.trimmed().isEmpty())
        s += QLatin1Char(' ') + conector.trimmed() + QLatin1Char(' ');
    if (!alias.trimmed().isEmpty())
        s += alias.trimmed() + QLatin1Char('.');
    return s + QStringLiteral("DB = %1 ").arg(db);
}
