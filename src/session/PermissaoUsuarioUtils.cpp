/*
 * Turns the rows of PERMISSAO into SQL conditions and yes/no answers for one user. The exempt test
 * comes first in each check, because getPK_SENHA answers an exempt user with empty text and
 * IdUsuario would throw on it. After that PermissaoAtivada decides whether a restriction applies,
 * and the queries that follow use the SENHA key as FK_SENHA. The connection and the entity filter
 * are callables run at each use, and no result is cached here.
 */
#include "session/PermissaoUsuarioUtils.h"

#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "session/PermissaoEntidades.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"

namespace {

// Keeps the digits 0 to 9 and drops the rest, so "02.01-A" becomes "0201". QChar::isDigit also
// accepts digits of other scripts, which the bound of 128 keeps out.
QString digitos(const QString &s)
{
    QString r;
    for (QChar c : s)
        if (c.isDigit() && c.unicode() < 128)
            r += c;
    return r;
}

} // namespace

qint64 TPermissaoUsuarioUtils::contagem(const QString &sql, const QString &nomeParam, const QVariant &valor) const
{
    platform::db::Query q(conexao(), sql);
    if (!nomeParam.isEmpty())
        q.setParam(nomeParam, valor);
    q.exec();
    const qint64 n = q.next() ? q.asInt64(0) : 0;
    q.close();
    return n;
}

// Both lambdas and m_ctx refer to ctx, so the context must outlive this object and its copies. The
// data module is looked up at each use, so construction succeeds without one and the exception
// comes when a query needs the connection.
TPermissaoUsuarioUtils::TPermissaoUsuarioUtils(TContexto &ctx)
    : m_ctx(&ctx)
    , m_conexao([&ctx]() -> platform::db::Connection & {
        Tdm *dm = ctx.dmOuNulo();
        if (!dm)
            throw data::Exception(QStringLiteral("Conexão das permissões não informada."));
        dm->Conexao.ensureConnected();
        return dm->Conexao.connection();
    })
    , m_filtro([&ctx](const QString &alias, const QString &conector) { return ctx.filtroEmpresa(alias, conector); })
{ }

// The connection is held by reference, so it must outlive this object; it is used as it stands,
// with no reconnection.
TPermissaoUsuarioUtils::TPermissaoUsuarioUtils(const TContexto &ctx, platform::db::Connection &conexao,
                                               FiltroEmpresa filtro)
    : m_ctx(&ctx)
    , m_conexao([&conexao]() -> platform::db::Connection & { return conexao; })
    , m_filtro(std::move(filtro))
{ }

platform::db::Connection &TPermissaoUsuarioUtils::conexao() const { return m_conexao(); }

QString TPermissaoUsuarioUtils::filtroEmpresa(const QString &alias, const QString &conector) const
{
    // Calling an empty std::function would throw, so a missing filter becomes empty text, which
    // leaves a query unchanged when appended.
    return m_filtro ? m_filtro(alias, conector) : QString();
}

bool TPermissaoUsuarioUtils::Isento(const TContexto &ctx)
{
    return TPermissaoEntidades::Isento(ctx) || ctx.sessao().vZOLV_Login.startsWith(QLatin1Char('@'));
}

// toInt gives 0 on failure, so the flag is what keeps bad text from passing as user 0: " 42 "
// gives 42, while "" and "4x" throw.
int TPermissaoUsuarioUtils::IdUsuario(const QString &id)
{
    bool ok = false;
    const int n = id.trimmed().toInt(&ok);
    if (!ok)
        throw data::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(id));
    return n;
}

QString TPermissaoUsuarioUtils::getPK_SENHA() const
{
    if (Isento())
        return {};
    platform::db::Query q(conexao(), QStringLiteral(" SELECT FIRST 1 S.PK_SENHA FROM SENHA S  WHERE S.CODIGO = :CODIGO")
                                         + filtroEmpresa(QStringLiteral("S"), QStringLiteral("AND")));
    q.setParam(QStringLiteral("CODIGO"), TPermissaoEntidades::CodigoCriptografado(*m_ctx));
    q.exec();
    const QString r = q.next() ? q.value(0).toString() : QString();
    q.close();
    return r;
}

// A restriction by table exists only for a partial grant: with 10 units in TABUNIDADE, 3 rows for
// the user answer true, while 0 or 10 rows answer false. An empty Tabela instead asks whether the
// module has rows at all, whoever they belong to.
bool TPermissaoUsuarioUtils::PermissaoAtivada(const QString &Tabela) const
{
    if (Isento())
        return false;
    const QString filtro = filtroEmpresa(QString(), QStringLiteral("WHERE"));
    if (Tabela.isEmpty())
        return contagem(QStringLiteral("SELECT COUNT(*) FROM PERMISSAO P WHERE MODULO = :MODULO")
                            + filtroEmpresa(QStringLiteral("P"), QStringLiteral("AND")),
                        QStringLiteral("MODULO"), getModulo())
               != 0;
    QString total, modulo;
    if (Tabela == QLatin1String("TABUNIDADE")) {
        total = QStringLiteral("SELECT COUNT(PK_TABUNIDADE) FROM TABUNIDADE ");
        modulo = getModuloUni();
    } else if (Tabela == QLatin1String("TABEMPRESA")) {
        total = QStringLiteral("SELECT COUNT(EMPRESA) FROM TABEMPRESA ");
        modulo = getModuloEnt();
    } else if (Tabela == QLatin1String("TABEMPGRUPO")) {
        total = QStringLiteral("SELECT COUNT(GRUPO) FROM TABEMPGRUPO ");
        modulo = getModuloGrupoEnt();
    } else {
        return false;
    }
    const qint64 todos = contagem(total + filtro);
    platform::db::Query q(
        conexao(),
        QStringLiteral(" SELECT COUNT(P.PK_PERMISSAO) FROM PERMISSAO P  WHERE  P.MODULO = :MODULO AND P.FK_SENHA = :ID")
            + filtroEmpresa(QStringLiteral("P"), QStringLiteral("AND")));
    q.setParam(QStringLiteral("MODULO"), modulo);
    q.setParam(QStringLiteral("ID"), IdUsuario(getPK_SENHA()));
    q.exec();
    const qint64 doUsuario = q.next() ? q.asInt64(0) : 0;
    q.close();
    return doUsuario != 0 && doUsuario != todos;
}

// The result is a fragment to append to the caller's query: with AndWhere "AND", Alias "E.EMPRESA"
// and user 7 it begins with AND E.EMPRESA IN ( and its subquery is limited by FK_SENHA = 7. Alias
// and AndWhere are inserted as given, so they must be valid SQL.
QString TPermissaoUsuarioUtils::FiltraEntidades(const QString &Alias, const QString &Entidade,
                                                const QString &AndWhere) const
{
    if (Isento() || !PermissaoAtivada(QStringLiteral("TABEMPRESA")))
        return {};
    QString r = QLatin1Char(' ') + AndWhere + QLatin1Char(' ') + Alias + QStringLiteral(" IN ( ")
                + QStringLiteral(" SELECT P.OPCAO FROM PERMISSAO P WHERE P.MODULO = ")
                + platform::db::quoteLiteral(getModuloEnt()) + QStringLiteral(" AND P.FK_SENHA = ")
                + QString::number(IdUsuario(getPK_SENHA()));
    // OPCAO is text: compared with a text literal, never converted to a number.
    if (!Entidade.trimmed().isEmpty())
        return r + QStringLiteral(" AND P.OPCAO = ") + platform::db::quoteLiteral(digitos(Entidade))
               + QStringLiteral(") ");
    return r + QStringLiteral(" ) ");
}

QString TPermissaoUsuarioUtils::FiltraUnidades(const QString &Alias, const QString &CodLo,
                                               const QString &AndWhere) const
{
    if (Isento() || !PermissaoAtivada(QStringLiteral("TABUNIDADE")))
        return {};
    QString r = QLatin1Char(' ') + AndWhere + QLatin1Char(' ') + Alias + QStringLiteral(" IN ( ")
                + QStringLiteral(" SELECT P.OPCAO FROM PERMISSAO P WHERE P.MODULO = ")
                + platform::db::quoteLiteral(getModuloUni()) + QStringLiteral(" AND P.FK_SENHA = ")
                + QString::number(IdUsuario(getPK_SENHA()));
    // The code is matched as a prefix: "02.01" becomes LIKE '0201%', which accepts an OPCAO
    // beginning with 0201.
    if (!CodLo.isEmpty())
        return r + QStringLiteral(" AND P.OPCAO LIKE ") + platform::db::quoteLiteral(digitos(CodLo) + QLatin1Char('%'))
               + QStringLiteral(") ");
    return r + QStringLiteral(" ) ");
}

// Denial needs a row whose column holds something other than "S"; an action with no row yields
// empty text and is allowed. coluna must be one of the columns selected below.
bool TPermissaoUsuarioUtils::Pode(const QString &ActionName, const QString &coluna) const
{
    if (Isento() || !PermissaoAtivada(QString()) || ActionName.isEmpty())
        return true;
    platform::db::Query q(
        conexao(),
        QStringLiteral(
            " SELECT FIRST 1 P.OPCAO, P.INC, P.ALT, P.EXC, P.CAD FROM PERMISSAO P WHERE  TRIM(P.OPCAO) = :ACAO AND "
            " P.MODULO = :MODULO AND  P.FK_SENHA = :ID")
            + filtroEmpresa(QStringLiteral("P"), QStringLiteral("AND")));
    q.setParam(QStringLiteral("ACAO"), ActionName.trimmed());
    q.setParam(QStringLiteral("MODULO"), getModulo());
    q.setParam(QStringLiteral("ID"), IdUsuario(getPK_SENHA()));
    q.exec();
    const QString valor = q.next() ? q.value(coluna).toString() : QString();
    q.close();
    return valor.isEmpty() || valor == QLatin1String("S");
}
