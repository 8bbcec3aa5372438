#pragma once
// The check-list box of a category filter: shows the engine's list form (captions, ticked
// indices) in a list widget of checkable items, and reads back what the user ticked.
#include "pcasp/ControleCategorias.h"

class QListWidget;

// Replaces the widget's items with the captions, ticked where the list says.
void MostraListaCategorias(QListWidget &lista, const ListaCategorias &categorias);
// The widget's items as the engine takes them: every text, and the indices ticked.
ListaCategorias LeListaCategorias(const QListWidget &lista);
