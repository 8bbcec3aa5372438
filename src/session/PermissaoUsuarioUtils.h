#pragma once
// General permission filters of the suite: budget units, entities and action rights of
// a context's logged-in user (its session values), on the connection and with the entity
// filter they are made with (by default the context's main data module's). The MODULO names of this module are empty,
// so the filters find no rows and restrict nothing here; a suite module that uses them supplies its own.
#include <QString>
#include <QVariant>

#include <functional>

namespace platform::db {
class Connection;
}
class TContexto;

class TPermissaoUsuarioUtils
{
public:
    using FiltroEmpresa = std::function<QString(const QString &alias, const QString &conector)>;

    // On the context's main data module's current-exercise connection, asked for at each
    // use so it can reconnect first (the engines close it), with the context's filter.
    explicit TPermissaoUsuarioUtils(TContexto &ctx);
    // For the context's user on a connection of the caller's, with an entity filter or none.
    TPermissaoUsuarioUtils(const TContexto &ctx, platform::db::Connection &conexao, FiltroEmpresa filtro = {});

    platform::db::Connection &conexao() const; // throws data::Exception when none
    // The context whose user the filters answer for.
    const TContexto &contexto() const { return *m_ctx; }

    // Developer mode, the login "MASTER", or a login beginning with "@", of the context's
    // session; the second, of this object's context.
    static bool Isento(const TContexto &ctx);
    bool Isento() const { return Isento(*m_ctx); }

    static QString getModulo() { return QStringLiteral(""); }
    static QString getModuloEnt() { return QStringLiteral(""); }
    static QString getModuloGrupoEnt() { return QStringLiteral(""); }
    static QString getModuloUni() { return QStringLiteral(""); }

    // The user's key in SENHA, looked up by the scrambled user code; empty when exempt
    // or not found.
    QString getPK_SENHA() const;
    // Whether restrictions of that kind ("TABUNIDADE", "TABEMPRESA", "TABEMPGRUPO", or
    // "" for action rights) are in force for the user.
    bool PermissaoAtivada(const QString &Tabela) const;
    // SQL conditions for the caller's query ("" when nothing is restricted).
    QString FiltraEntidades(const QString &Alias, const QString &Entidade, const QString &AndWhere) const;
    QString FiltraUnidades(const QString &Alias, const QString &CodLo, const QString &AndWhere) const;
    // Column CAD/INC/ALT/EXC of the user's row for the action; the right is granted
    // when it is "S" or empty.
    bool Pode(const QString &ActionName, const QString &coluna) const;

    // The user id as an integer; a value that is not one raises data::EConvertError.
    static int IdUsuario(const QString &id);

private:
    QString filtroEmpresa(const QString &alias, const QString &conector) const;
    qint64 contagem(const QString &sql, const QString &nomeParam = {}, const QVariant &valor = {}) const;

    const TContexto *m_ctx;
    std::function<platform::db::Connection &()> m_conexao;
    FiltroEmpresa m_filtro;
};
