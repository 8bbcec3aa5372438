#pragma once
// What the source-complement lists fill: nothing, a combo box holding captions and values,
// a combo box of captions alone, the pick lists of a grid's columns, or a list of values.
// A screen shows each in its own widget; the engine fills the lists only.
#include <QList>
#include <QStringList>

#include <variant>

struct ComboComplementos
{
    QStringList items; // captions, in order
    QStringList values; // the value of each caption
};

struct ComboTextos
{
    QStringList items;
};

struct ColunaGrade
{
    QString fieldName;
    QStringList pickList;
};

struct GradeComplementos
{
    QList<ColunaGrade> colunas;
};

using ControleComplemento
    = std::variant<std::monostate, ComboComplementos *, ComboTextos *, GradeComplementos *, QStringList *>;
