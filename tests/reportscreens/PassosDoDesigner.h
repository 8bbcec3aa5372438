#pragma once
// The layout designer worked as a user works it: a component or a band clicked in its
// tree, a measure typed into its box, each through the steps of usuario/ComoUsuario.h.
#include "reportscreens/FDesignerLayout.h"
#include "usuario/ComoUsuario.h"

#include <QAbstractSpinBox>
#include <QTreeWidget>

namespace testsupport {

// The component named `nome` clicked in the designer's tree (its band opened first when it
// is closed); false when the tree has no such component or the click did not select it.
inline bool clicaComponente(TFDesignerLayout &d, const QString &nome)
{
    for (int b = 0; b < d.arvore->topLevelItemCount(); ++b) {
        QTreeWidgetItem *banda = d.arvore->topLevelItem(b);
        for (int c = 0; c < banda->childCount(); ++c) {
            QTreeWidgetItem *item = banda->child(c);
            if (item->text(0) != nome)
                continue;
            if (!banda->isExpanded() && !comoUsuario::clicaDuploCelula(d.arvore, d.arvore->indexFromItem(banda)))
                return false;
            return comoUsuario::clicaCelula(d.arvore, d.arvore->indexFromItem(item)) && d.arvore->currentItem() == item;
        }
    }
    ADD_FAILURE() << "the designer's tree has no component " << nome.toStdString();
    return false;
}

// The band at `indice` clicked in the designer's tree.
inline bool clicaBanda(TFDesignerLayout &d, int indice)
{
    QTreeWidgetItem *banda = d.arvore->topLevelItem(indice);
    if (!banda) {
        ADD_FAILURE() << "the designer's tree has no band " << indice;
        return false;
    }
    return comoUsuario::clicaCelula(d.arvore, d.arvore->indexFromItem(banda)) && d.arvore->currentItem() == banda;
}

// A measure typed into its box over what it shows (Ctrl+A, the text, then Tab), as the
// module writes it (a comma before the decimals).
inline bool digitaMedida(QAbstractSpinBox *caixa, const QString &texto)
{
    return comoUsuario::tecla(caixa, Qt::Key_A, {}, Qt::ControlModifier) && comoUsuario::teclas(caixa, texto)
           && comoUsuario::tecla(caixa, Qt::Key_Tab);
}

} // namespace testsupport
