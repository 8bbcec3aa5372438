/*
 * Keeps one factory per class name in a hash, which has no order, so the name list is sorted at
 * each call.
 */
#include "app/RegistroTelas.h"

void TRegistroTelas::registra(const QString &classe, FabricaTela fabrica)
{
    if (fabrica)
        m_fabricas.insert(classe, std::move(fabrica));
    else
        m_fabricas.remove(classe);
}

FabricaTela TRegistroTelas::fabrica(const QString &classe) const { return m_fabricas.value(classe); }

QStringList TRegistroTelas::classes() const
{
    QStringList r = m_fabricas.keys();
    r.sort();
    return r;
}
