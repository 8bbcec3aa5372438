#include "components/ListaCategoriasWidget.h"
#include "pcasp/FiltrosFonte.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace FiltrosFonte;

// The engine fills the list form, the widget shows it, the user ticks, the engine combines
// what the widget reads back.
TEST(ListaCategoriasWidget, FillTickAndCombineThroughTheWidget)
{
    QListWidget widget;
    widget.addItem(u"antigo"_s);
    ListaCategorias lista = LeListaCategorias(widget);
    ASSERT_EQ(FiltroFonteCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, grPreencher, &lista), QString());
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
    EXPECT_EQ(FiltroFonteCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, grSelecionados, &lista),
              u"("_s + TextoFiltroCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, 0) + u" OR "_s
                  + TextoFiltroCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, 13) + u")"_s);

    // Shown again, the ticks stay where the list form has them.
    MostraListaCategorias(widget, lista);
    EXPECT_EQ(widget.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(widget.item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(widget.item(13)->checkState(), Qt::Checked);
}
