#pragma once
// General permission filters of the suite: budget units, entities and action rights of
// the logged-in user. Class methods only; they run on the connection the main data
// module registers. The MODULO names of this module are empty, so the filters find no
// rows and restrict nothing here; a suite module that uses them supplies its own.
#include <QString>

#include <functional>

namespace platform::db {
class Connection;
}

class TPermissaoUsuarioUtils
{
public:
    TPermissaoUsuarioUtils() = delete;

    static void setConexao(platform::db::Connection *conexao);
    // The program's way: the connection is asked for at each use, so it can reconnect
    // first (the engines close it). Takes precedence over setConexao.
    static void setProvedorConexao(std::function<platform::db::Connection *()> provedor);
    static platform::db::Connection &conexao(); // throws core::Exception when none

    // Developer mode, the login "MASTER", or a login beginning with "@".
    static bool Isento();

    static QString getModulo() { return QStringLiteral(""); }
    static QString getModuloEnt() { return QStringLiteral(""); }
    static QString getModuloGrupoEnt() { return QStringLiteral(""); }
    static QString getModuloUni() { return QStringLiteral(""); }

    // The user's key in SENHA, looked up by the scrambled user code; empty when exempt
    // or not found.
    static QString getPK_SENHA();
    // Whether restrictions of that kind ("TABUNIDADE", "TABEMPRESA", "TABEMPGRUPO", or
    // "" for action rights) are in force for the user.
    static bool PermissaoAtivada(const QString &Tabela);
    // SQL conditions for the caller's query ("" when nothing is restricted).
    static QString FiltraEntidades(const QString &Alias, const QString &Entidade, const QString &AndWhere);
    static QString FiltraUnidades(const QString &Alias, const QString &CodLo, const QString &AndWhere);
    // Column CAD/INC/ALT/EXC of the user's row for the action; the right is granted
    // when it is "S" or empty.
    static bool Pode(const QString &ActionName, const QString &coluna);

    // The user id as an integer; a value that is not one raises core::EConvertError.
    static int IdUsuario(const QString &id);
};
