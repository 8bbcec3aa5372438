#pragma once
// The bands a laid-out report printed, page by page in printing order, the page's own header
// and footer left out: what a test of page breaks reads.
#include "report/Documento.h"
#include "report/Layout.h"

#include <QHash>
#include <QList>

namespace bandasimpressas {

inline QList<QList<const report::Banda *>> porPagina(const report::Layout &l, const report::Documento &d)
{
    QHash<const report::Componente *, const report::Banda *> banda;
    for (const report::Banda &b : l.bandas)
        for (const report::Componente &c : b.componentes)
            banda.insert(&c, &b);
    QList<QList<const report::Banda *>> r;
    for (const report::Pagina &p : d.paginas) {
        QList<const report::Banda *> bandas;
        int ultima = -1;
        for (const report::Item &it : p.itens)
            if (it.instancia != ultima) {
                ultima = it.instancia;
                const report::Banda *b = banda.value(it.componente);
                if (b && b->tipo != report::TipoBanda::Cabecalho && b->tipo != report::TipoBanda::Rodape)
                    bandas << b;
            }
        r << bandas;
    }
    return r;
}

} // namespace bandasimpressas
