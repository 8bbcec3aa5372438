#include "session/PermissaoUsuarioUtils.h"

#include "data/Configuracao.h"
#include "data/Exception.h"
#include "session/PermissaoEntidades.h"
#include "session/Sessao.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"

namespace {

platform::db::Connection *g_conexao = nullptr;
std::function<platform::db::Connection *()> g_provedor;

QString digitos(const QString &s)
{
    QString r;
    for (QChar c : s)
        if (c.isDigit() && c.unicode() < 128)
            r += c;
    return r;
}

qint64 contagem(const QString &sql, const QString &nomeParam = {}, const QVariant &valor = {})
{
    platform::db::Query q(TPermissaoUsuarioUtils::conexao(), sql);
    if (!nomeParam.isEmpty())
        q.setParam(nomeParam, valor);
    q.exec();
    const qint64 n = q.next() ? q.asInt64(0) : 0;
    q.close();
    return n;
}

} // namespace

void TPermissaoUsuarioUtils::setConexao(platform::db::Connection *conexao)
{
    g_conexao = conexao;
}

void TPermissaoUsuarioUtils::setProvedorConexao(std::function<platform::db::Connection *()> provedor)
{
    g_provedor = std::move(provedor);
}

platform::db::Connection &TPermissaoUsuarioUtils::conexao()
{
    if (g_provedor)
        if (platform::db::Connection *c = g_provedor())
            return *c;
    if (!g_conexao)
        throw core::Exception(QStringLiteral("Conexão das permissões não informada."));
    return *g_conexao;
}

bool TPermissaoUsuarioUtils::Isento()
{
    return TPermissaoEntidades::Isento() || vZOLV_Login.startsWith(QLatin1Char('@'));
}

int TPermissaoUsuarioUtils::IdUsuario(const QString &id)
{
    bool ok = false;
    const int n = id.trimmed().toInt(&ok);
    if (!ok)
        throw core::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(id));
    return n;
}

QString TPermissaoUsuarioUtils::getPK_SENHA()
{
    if (Isento())
        return {};
    platform::db::Query q(conexao(), QStringLiteral(" SELECT FIRST 1 S.PK_SENHA FROM SENHA S  WHERE S.CODIGO = :CODIGO")
                                         + FiltroEmpresa(QStringLiteral("S"), QStringLiteral("AND")));
    q.setParam(QStringLiteral("CODIGO"), TPermissaoEntidades::CodigoCriptografado());
    q.exec();
    const QString r = q.next() ? q.value(0).toString() : QString();
    q.close();
    return r;
}

bool TPermissaoUsuarioUtils::PermissaoAtivada(const QString &Tabela)
{
    if (Isento())
        return false;
    const QString filtro = FiltroEmpresa(QString(), QStringLiteral("WHERE"));
    if (Tabela.isEmpty())
        return contagem(QStringLiteral("SELECT COUNT(*) FROM PERMISSAO P WHERE MODULO = :MODULO")
                            + FiltroEmpresa(QStringLiteral("P"), QStringLiteral("AND")),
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
    platform::db::Query q(conexao(), QStringLiteral(" SELECT COUNT(P.PK_PERMISSAO) FROM PERMISSAO P  WHERE  P.MODULO = :MODULO AND P.FK_SENHA = :ID")
                                         + FiltroEmpresa(QStringLiteral("P"), QStringLiteral("AND")));
    q.setParam(QStringLiteral("MODULO"), modulo);
    q.setParam(QStringLiteral("ID"), IdUsuario(getPK_SENHA()));
    q.exec();
    const qint64 doUsuario = q.next() ? q.asInt64(0) : 0;
    q.close();
    return doUsuario != 0 && doUsuario != todos;
}

QString TPermissaoUsuarioUtils::FiltraEntidades(const QString &Alias, const QString &Entidade, const QString &AndWhere)
{
    if (Isento() || !PermissaoAtivada(QStringLiteral("TABEMPRESA")))
        return {};
    QString r = QLatin1Char(' ') + AndWhere + QLatin1Char(' ') + Alias + QStringLiteral(" IN ( ")
        + QStringLiteral(" SELECT P.OPCAO FROM PERMISSAO P WHERE P.MODULO = ") + platform::db::quoteLiteral(getModuloEnt())
        + QStringLiteral(" AND P.FK_SENHA = ") + QString::number(IdUsuario(getPK_SENHA()));
    // OPCAO is text: compared with a text literal, never converted to a number.
    if (!Entidade.trimmed().isEmpty())
        return r + QStringLiteral(" AND P.OPCAO = ") + platform::db::quoteLiteral(digitos(Entidade)) + QStringLiteral(") ");
    return r + QStringLiteral(" ) ");
}

QString TPermissaoUsuarioUtils::FiltraUnidades(const QString &Alias, const QString &CodLo, const QString &AndWhere)
{
    if (Isento() || !PermissaoAtivada(QStringLiteral("TABUNIDADE")))
        return {};
    QString r = QLatin1Char(' ') + AndWhere + QLatin1Char(' ') + Alias + QStringLiteral(" IN ( ")
        + QStringLiteral(" SELECT P.OPCAO FROM PERMISSAO P WHERE P.MODULO = ") + platform::db::quoteLiteral(getModuloUni())
        + QStringLiteral(" AND P.FK_SENHA = ") + QString::number(IdUsuario(getPK_SENHA()));
    if (!CodLo.isEmpty())
        return r + QStringLiteral(" AND P.OPCAO LIKE ") + platform::db::quoteLiteral(digitos(CodLo) + QLatin1Char('%'))
            + QStringLiteral(") ");
    return r + QStringLiteral(" ) ");
}

bool TPermissaoUsuarioUtils::Pode(const QString &ActionName, const QString &coluna)
{
    if (Isento() || !PermissaoAtivada(QString()) || ActionName.isEmpty())
        return true;
    platform::db::Query q(conexao(), QStringLiteral(
        " SELECT FIRST 1 P.OPCAO, P.INC, P.ALT, P.EXC, P.CAD FROM PERMISSAO P WHERE  TRIM(P.OPCAO) = :ACAO AND "
        " P.MODULO = :MODULO AND  P.FK_SENHA = :ID") + FiltroEmpresa(QStringLiteral("P"), QStringLiteral("AND")));
    q.setParam(QStringLiteral("ACAO"), ActionName.trimmed());
    q.setParam(QStringLiteral("MODULO"), getModulo());
    q.setParam(QStringLiteral("ID"), IdUsuario(getPK_SENHA()));
    q.exec();
    const QString valor = q.next() ? q.value(coluna).toString() : QString();
    q.close();
    return valor.isEmpty() || valor == QLatin1String("S");
}
