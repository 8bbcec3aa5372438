#pragma once
// What a category filter may be handed to fill or to combine: nothing, a check-list box
// (a list widget with checkable items) or a list of category numbers.
#include <QList>
#include <variant>

class QListWidget;

using ControleCategorias = std::variant<std::monostate, QListWidget *, QList<int>>;
