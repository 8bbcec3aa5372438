#pragma once
// What a category filter may be handed to fill or to combine: nothing, a check-list (its
// captions and the indices ticked on it; a screen shows it in a list widget through
// components/ListaCategoriasWidget.h) or a list of category numbers.
#include <QList>
#include <QStringList>
#include <variant>

struct ListaCategorias
{
    QStringList captions;
    QList<int> marcados; // indices into captions the user ticked
};

using ControleCategorias = std::variant<std::monostate, ListaCategorias *, QList<int>>;
