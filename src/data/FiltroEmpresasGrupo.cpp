#include "data/Exception.h"
#include "data/Funcoes.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <utility>

namespace {

std::function<platform::db::Connection *()> &conexaoRotinas()
{
    static std::function<platform::db::Connection *()> conexao;
    return conexao;
}

} // namespace

namespace core {

std::function<platform::db::Connection *()> setConexaoRotinas(std::function<platform::db::Connection *()> conexao)
{
    return std::exchange(conexaoRotinas(), std::move(conexao));
}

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
    return QStringLiteral("(") + filtro.mid(3).trimmed() + QStringLiteral(")");
}

} // namespace core

QString FiltroEmpresasGrupo(const QString &campo, const QString &grupo)
{
    platform::db::Connection *conexao = conexaoRotinas() ? conexaoRotinas()() : nullptr;
    if (!conexao)
        throw core::Exception(QStringLiteral("Conexão com o banco de dados não disponível."));
    return core::filtroEmpresasGrupo(*conexao, campo, grupo);
}
