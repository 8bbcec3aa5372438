#pragma once
// The logged-in user's budget-unit restriction and action rights, over the general
// permission filters it is made with.
#include "session/PermissaoUsuarioUtils.h"

#include <QString>

#include <utility>

namespace platform::ui {
class Interaction;
}

class TPermissaoUser
{
public:
    // ui: where the unit-permission notice goes (the context's interaction).
    TPermissaoUser(platform::ui::Interaction &ui, TPermissaoUsuarioUtils utils)
        : m_ui(ui), m_utils(std::move(utils))
    {
    }

    // True when the user is granted some budget units but not all: Filtro receives
    // Alias + " IN ('u1', 'u2', ...)" and, with Alerta, the user is told the report
    // shows only those units. A user id that is not an integer raises core::EConvertError.
    bool PermissaoUnidadeOrc(const QString &Alias, QString &Filtro, bool Alerta);

    QString Entidades(const QString &Alias, const QString &Entidade, const QString &AndWhere);
    QString Unidades(const QString &Alias, const QString &CodLo, const QString &AndWhere);

    bool PodeVisualizar(const QString &ActionName);
    bool PodeIncluir(const QString &ActionName);
    bool PodeAlterar(const QString &ActionName);
    bool PodeExcluir(const QString &ActionName);

private:
    platform::ui::Interaction &m_ui;
    TPermissaoUsuarioUtils m_utils;
};
