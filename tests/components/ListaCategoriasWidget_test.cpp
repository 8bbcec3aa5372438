#include "components/ListaCategoriasWidget.h"
#include "pcasp/FiltrosFonte.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace FiltrosFonte;

// The engine fills the list form, the widget shows it, the user ticks, the engine combines
// what the widget reads back.
TEST(ListaCategoriasWidget, FillTickAndCombineThroughTheWidget)
{
    QListWidget widget;
    widget.addItem("antigo");
    ListaCategorias lista = LeListaCategorias(widget);
    ASSERT_EQ(FiltroFonteCategoria("SP", "2024", "D", "", grPreencher, &lista), QString());
    MostraListaCategorias(widget, lista);
    ASSERT_EQ(widget.count(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(widget.item(i)->text(), GrupoRecursoToStr(TGrupoRecurso(i)));
        EXPECT_EQ(widget.item(i)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(widget.item(i)->flags() & Qt::ItemIsUserCheckable);
    }
    EXPECT_EQ(widget.item(0)->text(), QStringLiteral("Ensino Infantil - Creche (R.Próprios-25%)"));

    widget.item(13)->setCheckState(Qt::Checked);
    widget.item(0)->setCheckState(Qt::Checked);
    lista = LeListaCategorias(widget);
    EXPECT_EQ(lista.marcados, (QList<int>{0, 13}));
    EXPECT_EQ(FiltroFonteCategoria("SP", "2024", "D", "", grSelecionados, &lista),
              "(" + TextoFiltroCategoria("SP", "2024", "D", "", 0) + " OR "
                  + TextoFiltroCategoria("SP", "2024", "D", "", 13) + ")");

    // Shown again, the ticks stay where the list form has them.
    MostraListaCategorias(widget, lista);
    EXPECT_EQ(widget.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(widget.item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(widget.item(13)->checkState(), Qt::Checked);
}
