#pragma once
// The entity rights of a context's logged-in user (its session values; rows of module
// "CONTAS_ENT" found by the scrambled user code): the entities and entity groups the user
// may see, and whether the user sees all of them. The main data module answers them
// through these.
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::db {
class Connection;
}
class TContexto;

class TPermissaoEntidades
{
public:
    TPermissaoEntidades() = delete;

    // Developer mode or the master login "MASTER" (the login, never the display name) of
    // the context's session.
    static bool Isento(const TContexto &ctx);
    // The context's session user code in the binary scrambled form stored in
    // PERMISSAO.CODIGO, under the default key of the installation the context serves.
    static QString CodigoCriptografado(const TContexto &ctx);

    // On the given connection, for the context's user.
    static QStringList entidadesPermitidas(const TContexto &ctx, platform::db::Connection &conexao);
    // Groups holding a permitted entity and no other entity of TABEMPRESA.
    static QStringList grupoEntPermitidas(const TContexto &ctx, platform::db::Connection &conexao);
    // True when the user may see every entity (and there is at least one).
    static bool permissaoConsolidado(const TContexto &ctx, platform::db::Connection &conexao);
    // The user's insert right on the entity groups of the accounting module; nullopt when
    // no row grants or refuses it.
    static std::optional<bool> podeIncluirGrupo(const TContexto &ctx, platform::db::Connection &conexao);
};
