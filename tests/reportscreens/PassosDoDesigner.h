#pragma once
// The layout designer worked as a user works it: a component or a band clicked in its
// tree, a measure typed into its box, each through the steps of usuario/ComoUsuario.h (their
// failures go where those steps send them).
#include "reportscreens/FDesignerLayout.h"
#include "usuario/ComoUsuario.h"

#include <QAbstractSpinBox>
#include <QTreeWidget>

namespace testsupport {

namespace detalhe {

// The item of the designer's tree clicked; the click must select it.
inline bool clicaItem(TFDesignerLayout &d, QTreeWidgetItem *item, const QString &qual, comoUsuario::Falhas falhas)
{
    if (!comoUsuario::clicaCelula(d.arvore, d.arvore->indexFromItem(item), falhas))
        return false;
    if (d.arvore->currentItem() != item) {
        falhas.anota(QStringLiteral("the click on %1 in the designer's tree did not select it").arg(qual));
        return false;
    }
    return true;
}

} // namespace detalhe

// The component named `nome` clicked in the designer's tree (its band opened first when it
// is closed); false when the tree has no such component or the click did not select it.
inline bool clicaComponente(TFDesignerLayout &d, const QString &nome, comoUsuario::Falhas falhas = {})
{
    for (int b = 0; b < d.arvore->topLevelItemCount(); ++b) {
        QTreeWidgetItem *banda = d.arvore->topLevelItem(b);
        for (int c = 0; c < banda->childCount(); ++c) {
            QTreeWidgetItem *item = banda->child(c);
            if (item->text(0) != nome)
                continue;
            if (!banda->isExpanded()
                && !comoUsuario::clicaDuploCelula(d.arvore, d.arvore->indexFromItem(banda), falhas))
                return false;
            return detalhe::clicaItem(d, item, nome, falhas);
        }
    }
    falhas.anota(QStringLiteral("the designer's tree has no component %1").arg(nome));
    return false;
}

// The band at `indice` clicked in the designer's tree.
inline bool clicaBanda(TFDesignerLayout &d, int indice, comoUsuario::Falhas falhas = {})
{
    QTreeWidgetItem *banda = d.arvore->topLevelItem(indice);
    if (!banda) {
        falhas.anota(QStringLiteral("the designer's tree has no band %1").arg(indice));
        return false;
    }
    return detalhe::clicaItem(d, banda, QStringLiteral("band %1").arg(indice), falhas);
}

// A measure typed into its box over what it shows (Ctrl+A, the text, then Tab), as the
// module writes it (a comma before the decimals).
inline bool digitaMedida(QAbstractSpinBox *caixa, const QString &texto, comoUsuario::Falhas falhas = {})
{
    return comoUsuario::tecla(caixa, Qt::Key_A, falhas, Qt::ControlModifier)
           && comoUsuario::teclas(caixa, texto, falhas) && comoUsuario::tecla(caixa, Qt::Key_Tab, falhas);
}

} // namespace testsupport
