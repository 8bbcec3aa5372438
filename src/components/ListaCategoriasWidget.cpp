/*
 * Copies a category list to a list widget with check boxes and back again, with marks held as
 * zero-based positions in captions.
 */
#include "components/ListaCategoriasWidget.h"

#include <QListWidget>

void MostraListaCategorias(QListWidget &lista, const ListaCategorias &categorias)
{
    lista.clear();
    for (int i = 0; i < categorias.captions.size(); ++i) {
        auto *item = new QListWidgetItem(categorias.captions.at(i), &lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Set on unmarked items too, because Qt draws no check box for an item without a check
        // state.
        item->setCheckState(categorias.marcados.contains(i) ? Qt::Checked : Qt::Unchecked);
    }
}

ListaCategorias LeListaCategorias(const QListWidget &lista)
{
    ListaCategorias categorias;
    for (int i = 0; i < lista.count(); ++i) {
        categorias.captions << lista.item(i)->text();
        // Positions are added in ascending order.
        if (lista.item(i)->checkState() == Qt::Checked)
            categorias.marcados << i;
    }
    return categorias;
}
