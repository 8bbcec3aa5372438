#pragma once
// The entity rights of the logged-in user (rows of module "CONTAS_ENT" found by the
// scrambled user code): the entities and entity groups the user may see, and whether
// the user sees all of them. The main data module answers them through these.
#include <QString>
#include <QStringList>

namespace platform::db {
class Connection;
}

class TPermissaoEntidades
{
public:
    TPermissaoEntidades() = delete;

    // Developer mode or the master login "MASTER" (the login, never the display name).
    static bool Isento();
    // The session user code in the binary scrambled form stored in PERMISSAO.CODIGO,
    // under the installation's default key.
    static QString CodigoCriptografado();

    static QStringList entidadesPermitidas(platform::db::Connection &conexao);
    // Groups holding a permitted entity and no other entity of TABEMPRESA.
    static QStringList grupoEntPermitidas(platform::db::Connection &conexao);
    // True when the user may see every entity (and there is at least one).
    static bool permissaoConsolidado(platform::db::Connection &conexao);
};
