#pragma once
// The logged-in user's budget-unit restriction and action rights, over
// TPermissaoUsuarioUtils (class methods only).
#include <QString>

class TPermissaoUser
{
public:
    TPermissaoUser() = delete;

    // True when the user is granted some budget units but not all: Filtro receives
    // Alias + " IN ('u1', 'u2', ...)" and, with Alerta, the user is told the report
    // shows only those units. A user id that is not an integer raises core::EConvertError.
    static bool PermissaoUnidadeOrc(const QString &Alias, QString &Filtro, bool Alerta);

    static QString Entidades(const QString &Alias, const QString &Entidade, const QString &AndWhere);
    static QString Unidades(const QString &Alias, const QString &CodLo, const QString &AndWhere);

    static bool PodeVisualizar(const QString &ActionName);
    static bool PodeIncluir(const QString &ActionName);
    static bool PodeAlterar(const QString &ActionName);
    static bool PodeExcluir(const QString &ActionName);
};
