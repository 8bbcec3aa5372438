/*
 * Looks up and edits the parts of a report layout: bands, the components in them, and groups.
 * Names match without regard to case, and the first match wins. A group is an entry in `grupos`
 * plus a header and a footer band tied to it by name, so adicionaGrupo and removeGrupo change both
 * lists together.
 */
#include "report/Layout.h"

#include <QSizeF>

namespace report {

namespace {

// One template serves the const and non-const lookups: a const layout gives a pointer to const.
template <typename L>
auto *acha(L &layout, const QString &nome)
{
    for (auto &b : layout.bandas)
        for (auto &c : b.componentes)
            if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return &c;
    // The cast gives the null the same type as the other return, as `auto` requires. decltype does
    // not run its expression, so an empty layout is fine here.
    return static_cast<decltype(&layout.bandas.first().componentes.first())>(nullptr);
}

template <typename L>
auto *achaBanda(L &layout, TipoBanda tipo, const QString &grupo)
{
    for (auto &b : layout.bandas) {
        // The group name counts only for group headers and footers; for other band types it is
        // ignored.
        const bool deGrupo = tipo == TipoBanda::CabecalhoGrupo || tipo == TipoBanda::RodapeGrupo;
        if (b.tipo == tipo && (!deGrupo || b.grupo.compare(grupo, Qt::CaseInsensitive) == 0))
            return &b;
    }
    return static_cast<decltype(&layout.bandas.first())>(nullptr);
}

} // namespace

Componente *Layout::componente(const QString &nome) { return acha(*this, nome); }
const Componente *Layout::componente(const QString &nome) const { return acha(*this, nome); }
Banda *Layout::banda(TipoBanda tipo, const QString &grupo) { return achaBanda(*this, tipo, grupo); }
const Banda *Layout::banda(TipoBanda tipo, const QString &grupo) const { return achaBanda(*this, tipo, grupo); }

Grupo *Layout::grupo(const QString &nome)
{
    const int i = indiceGrupo(nome);
    // Points into the list, so it holds only until `grupos` next changes.
    return i < 0 ? nullptr : &grupos[i];
}

int Layout::indiceGrupo(const QString &nome) const
{
    for (int i = 0; i < grupos.size(); ++i)
        if (grupos.at(i).nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Layout::defineTexto(const QString &nome, const QString &texto)
{
    Componente *c = componente(nome);
    if (!c)
        return false;
    c->texto = texto;
    return true;
}

Grupo &Layout::adicionaGrupo(const QString &nome, const QString &quebra)
{
    grupos.append(Grupo{nome, quebra});
    Banda cab;
    cab.tipo = TipoBanda::CabecalhoGrupo;
    cab.grupo = nome;
    cab.altura = 0;
    // The footer copies the header's group name and zero height; only its type differs.
    Banda rod = cab;
    rod.tipo = TipoBanda::RodapeGrupo;
    bandas.append(cab);
    bandas.append(rod);
    return grupos.last();
}

void Layout::removeGrupo(const QString &nome)
{
    const int i = indiceGrupo(nome);
    if (i < 0)
        return;
    grupos.removeAt(i);
    // The group's bands go with it, or they would be left naming a group that no longer exists.
    bandas.removeIf([&](const Banda &b) {
        return (b.tipo == TipoBanda::CabecalhoGrupo || b.tipo == TipoBanda::RodapeGrupo)
               && b.grupo.compare(nome, Qt::CaseInsensitive) == 0;
    });
}

QSizeF Layout::papel() const
{
    // A4 in millimetres, which also serves when an own size was chosen but is empty.
    QSizeF retrato(210, 297);
    if (tipoPapel == Papel::Carta)
        retrato = QSizeF(215.9, 279.4);
    else if (tipoPapel == Papel::Proprio && !papelProprio.isEmpty()) {
        // A size of its own lies as given; the orientation only turns a size given the other way.
        const QSizeF s = papelProprio;
        const bool deitado = s.width() > s.height();
        // An own size of 100 x 50 without `paisagem` turns to 50 x 100; with it, it stays 100 x
        // 50.
        return deitado == paisagem ? s : s.transposed();
    }
    return paisagem ? retrato.transposed() : retrato;
}

} // namespace report
