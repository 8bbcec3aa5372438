#pragma once
// The budget-unit restriction and action rights of the logged-in user of a context, over
// the general permission filters (of that context) it is made with.
#include "session/PermissaoUsuarioUtils.h"

#include <QString>

#include <utility>

class TPermissaoUser
{
public:
    explicit TPermissaoUser(TPermissaoUsuarioUtils utils)
        : m_utils(std::move(utils))
    { }

    // True when the user is granted some budget units but not all: Filtro receives
    // Alias + " IN ('u1', 'u2', ...)" and, with Alerta, the user is told the report
    // shows only those units. A user id that is not an integer raises data::EConvertError.
    bool PermissaoUnidadeOrc(const QString &Alias, QString &Filtro, bool Alerta);

    QString Entidades(const QString &Alias, const QString &Entidade, const QString &AndWhere);
    QString Unidades(const QString &Alias, const QString &CodLo, const QString &AndWhere);

    bool PodeVisualizar(const QString &ActionName);
    bool PodeIncluir(const QString &ActionName);
    bool PodeAlterar(const QString &ActionName);
    bool PodeExcluir(const QString &ActionName);

private:
    TPermissaoUsuarioUtils m_utils;
};
