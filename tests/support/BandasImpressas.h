#pragma once
// The bands a laid-out report printed, page by page in printing order, the page's own header
// and footer left out: what a test of page breaks reads.
#include "printing/Documento.h"
#include "printing/Layout.h"

#include <QHash>
#include <QList>

namespace bandasimpressas {

inline QList<QList<const printing::Banda *>> porPagina(const printing::Layout &l, const printing::Documento &d)
{
    QHash<const printing::Componente *, const printing::Banda *> banda;
    for (const printing::Banda &b : l.bandas)
        for (const printing::Componente &c : b.componentes)
            banda.insert(&c, &b);
    QList<QList<const printing::Banda *>> r;
    for (const printing::Pagina &p : d.paginas) {
        QList<const printing::Banda *> bandas;
        int ultima = -1;
        for (const printing::Item &it : p.itens)
            if (it.instancia != ultima) {
                ultima = it.instancia;
                const printing::Banda *b = banda.value(it.componente);
                if (b && b->tipo != printing::TipoBanda::Cabecalho && b->tipo != printing::TipoBanda::Rodape)
                    bandas << b;
            }
        r << bandas;
    }
    return r;
}

} // namespace bandasimpressas
