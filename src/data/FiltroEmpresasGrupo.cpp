/*
 * Reads the entities of a group from TABEMPREL and writes them as an OR condition for a statement
 * to embed. The global function only takes the connected database from the context; the one in the
 * data namespace runs the query on the connection it is given.
 */
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "data/Funcoes.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace data {

QString filtroEmpresasGrupo(platform::db::Connection &conexao, const QString &campo, const QString &grupo)
{
    platform::db::Query q(conexao, QStringLiteral("SELECT EMPRESA FROM TABEMPREL WHERE GRUPO = :GRUPO"));
    q.setParam(QStringLiteral("GRUPO"), grupo);
    q.exec();
    QString filtro;
    const bool prefixo = campo.isEmpty() || campo.endsWith(QLatin1Char('.'));
    while (q.next())
        filtro += QStringLiteral(" OR ") + campo + (prefixo ? QStringLiteral("EMPRESA=") : QStringLiteral("="))
                  + q.value(0).toString();
    if (filtro.isEmpty())
        return {};
    // Each term was added with " OR " in front, so the first one is cut off: " OR F=3 OR F=7"
    // becomes "F=3 OR F=7".
    return QStringLiteral("(") + filtro.mid(3).trimmed() + QStringLiteral(")");
}

} // namespace data

QString FiltroEmpresasGrupo(const TContexto &ctx, const QString &campo, const QString &grupo)
{
    Tdm *dm = ctx.dmOuNulo();
    if (!dm)
        throw data::Exception(QStringLiteral("Conexão com o banco de dados não disponível."));
    dm->Conexao.ensureConnected();
    return data::filtroEmpresasGrupo(dm->Conexao.connection(), campo, grupo);
}
