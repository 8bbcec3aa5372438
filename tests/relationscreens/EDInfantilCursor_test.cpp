// Day-care and pre-school marks screen: after a save of several rows the list is read again
// and the cursor is back on the row the user stood on, whichever row that is.
#include "AmbienteTeste.h"
#include "relationscreens/EDInfantil.h"

#include "../relations/MarcasFixture.h"
#include "ComoUsuario.h"
#include "ScriptedUi.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The grid's row showing the ficha, as the user finds it by its FICHA column.
int linhaDaFichaNaGrade(QTableView *grade, int ficha)
{
    const QAbstractItemModel *m = grade->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (m->headerData(c, Qt::Horizontal).toString() != u"FICHA"_s)
            continue;
        for (int l = 0; l < m->rowCount(); ++l)
            if (m->index(l, c).data().toString().trimmed() == QString::number(ficha))
                return l;
    }
    return -1;
}

} // namespace

// Fichas 1, 2, 3, 6 and 7 listed (2 day care, 3 pre-school, the others unmarked). The user
// marks several of them, the last click on the row the case names, and confirms: every mark
// is saved, and the grid's cursor (its current and selected row) is on that ficha again in
// the list read anew: the first row, one in the middle, the last.
TEST(EDInfantilCursor, AfterASaveTheCursorIsBackOnTheRowTheUserStoodOn)
{
    const struct
    {
        const char *caso;
        std::initializer_list<std::pair<int, int>> cliques; // ficha, column (0 Creche, 1 Pré-Escola)
        int ficha; // the ficha of the last click
        int linha; // its row in the list
    } casos[] = {
        {"primeira linha", {{7, 0}, {3, 0}, {1, 0}}, 1, 0},
        {"linha do meio", {{1, 0}, {7, 1}, {3, 0}}, 3, 2},
        {"ultima linha", {{1, 1}, {2, 1}, {7, 0}}, 7, 4},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        MarcasFixture f;
        f.ficha(6, "12.365.0002.2010.0004", "EI", "NULL", "NULL");
        f.ficha(7, "12.365.0002.2010.0005", "QE", "NULL", "NULL");
        ScriptedUi ui(f.ctx);
        TfrmEDInfantil tela(f.ctx);
        ASSERT_TRUE(comoUsuario::ativa(tela));
        QTableView *grade = tela.DBGrid1;
        for (const auto &[ficha, coluna] : c.cliques)
            ASSERT_TRUE(comoUsuario::clicaCelula(grade, linhaDaFichaNaGrade(grade, ficha), coluna));
        ASSERT_EQ(grade->currentIndex().row(), c.linha);
        ASSERT_TRUE(comoUsuario::pressiona(tela.BtnOk));
        EXPECT_TRUE(ui.calls().isEmpty());
        for (const auto &[ficha, coluna] : c.cliques)
            EXPECT_EQ(f.marcas(ficha), coluna == 0 ? u"SN"_s : u"NS"_s) << "ficha " << ficha;
        EXPECT_FALSE(tela.Q_FICHA.updatesPending());
        // The list read anew, the cursor on the ficha the user stood on.
        EXPECT_EQ(linhaDaFichaNaGrade(grade, c.ficha), c.linha);
        EXPECT_EQ(grade->currentIndex().row(), c.linha);
        EXPECT_TRUE(grade->selectionModel()->isRowSelected(c.linha, QModelIndex()));
        EXPECT_EQ(tela.Q_FICHA.recNo(), c.linha + 1);
        tela.grab().save(testsupport::pastaCapturas() + u"/edinfantil-cursor-"_s + QString::number(c.linha)
                         + u".png"_s);
    }
}
