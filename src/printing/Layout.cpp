/*
 * Lookups and structural edits on a report layout held as plain lists of groups and bands, plus
 * its paper size. Names are compared without regard to case, and the first match in list order
 * wins. Groups and their bands are tied only by name, so adding or removing a group changes both
 * lists together. The pointers and references handed out point into those lists and must not be
 * kept across a change to them.
 */
#include "printing/Layout.h"

#include <QSizeF>

namespace printing {

namespace {

template <typename L> auto *acha(L &layout, const QString &nome)
{
    for (auto &b : layout.bandas)
        for (auto &c : b.componentes)
            if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return &c;
    // Spelled out because both returns must deduce the same pointer type, const or not as the
    // layout is.
    return static_cast<decltype(&layout.bandas.first().componentes.first())>(nullptr);
}

template <typename L> auto *achaBanda(L &layout, TipoBanda tipo, const QString &grupo)
{
    for (auto &b : layout.bandas) {
        // For a band outside the groups the group name is ignored.
        const bool deGrupo = tipo == TipoBanda::CabecalhoGrupo || tipo == TipoBanda::RodapeGrupo;
        if (b.tipo == tipo && (!deGrupo || b.grupo.compare(grupo, Qt::CaseInsensitive) == 0))
            return &b;
    }
    return static_cast<decltype(&layout.bandas.first())>(nullptr);
}

} // namespace

Componente *Layout::componente(const QString &n) { return acha(*this, n); }
const Componente *Layout::componente(const QString &n) const { return acha(*this, n); }
Banda *Layout::banda(TipoBanda tipo, const QString &grupo) { return achaBanda(*this, tipo, grupo); }
const Banda *Layout::banda(TipoBanda tipo, const QString &grupo) const { return achaBanda(*this, tipo, grupo); }

Grupo *Layout::grupo(const QString &n)
{
    const int i = indiceGrupo(n);
    return i < 0 ? nullptr : &grupos[i];
}

// The index is also the nesting depth, 0 being the outermost group.
int Layout::indiceGrupo(const QString &n) const
{
    for (int i = 0; i < grupos.size(); ++i)
        if (grupos.at(i).nome.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Layout::defineTexto(const QString &n, const QString &texto)
{
    Componente *c = componente(n);
    if (!c)
        return false;
    c->texto = texto;
    return true;
}

Grupo &Layout::adicionaGrupo(const QString &n, const QString &quebra)
{
    grupos.append(Grupo{n, quebra});
    Banda cab;
    cab.tipo = TipoBanda::CabecalhoGrupo;
    cab.grupo = n;
    cab.altura = 0;
    // Copied after the name and zero height are set, so header and footer differ only in kind.
    Banda rod = cab;
    rod.tipo = TipoBanda::RodapeGrupo;
    bandas.append(cab);
    bandas.append(rod);
    return grupos.last();
}

void Layout::removeGrupo(const QString &n)
{
    const int i = indiceGrupo(n);
    if (i < 0)
        return;
    grupos.removeAt(i);
    bandas.removeIf([&](const Banda &b) {
        return (b.tipo == TipoBanda::CabecalhoGrupo || b.tipo == TipoBanda::RodapeGrupo)
               && b.grupo.compare(n, Qt::CaseInsensitive) == 0;
    });
}

QSizeF Layout::papel() const
{
    QSizeF retrato(210, 297);
    if (tipoPapel == Papel::Carta)
        retrato = QSizeF(215.9, 279.4);
    else if (tipoPapel == Papel::Proprio && !papelProprio.isEmpty()) {
        // A size of its own lies as given; the orientation only turns a size given the other way.
        const QSizeF s = papelProprio;
        // A 284x216 paper stays so in landscape and becomes 216x284 in portrait.
        const bool deitado = s.width() > s.height();
        return deitado == paisagem ? s : s.transposed();
    }
    // An own paper with an empty size also ends here, as A4.
    return paisagem ? retrato.transposed() : retrato;
}

} // namespace printing
