/*
 * Drives the "Pesquisa de Vínculos" dialog as a user would, over a fresh database seeded with two
 * groups and four codes, and checks both what the tree shows and which row cdsLocVinculo stands on
 * afterwards. The tests build their dialogs from the fixture's ctx and conn, show them with
 * mostra, act on TreeView1 or a button, then read result() and the data set. Message boxes go to
 * the fixture's ui, so a test that provokes one has to queue the answer beforehand.
 */
#include "AmbienteTeste.h"
#include "CapturaXP.h"
#include "components/EvXPStyle.h"
#include "LookupFixture.h"
#include "usuario/ComoUsuario.h"

#include "components/FrmPesquisaVinculo.h"
#include "data/Funcoes.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

class Vinculos : public LookupFixture
{
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        // The rows go in out of order (002/010 before 001/000 and 002/001), so the positions the
        // tests expect come from the dialog's ordering and not from insertion. Codes sort as text:
        // group 002 lists 001, 010, 7, where a numeric sort would put 7 second.
        db.runSql(
            QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'Geral');"
                           "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('002', 'Educação');"
                           "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('002', '010', 'FUNDEB');"
                           "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '000', 'Livre');"
                           "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('002', '001', 'MDE');"
                           "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('002', '7', 'Curto');"));
    }
};

TEST_F(Vinculos, TreeGroupsTheCodesAndConfirmReturnsThePickedCode)
{
    TFrmPesquisaVinculo dlg(ctx, *conn);
    // Read before the dialog is shown, because showing it replaces the title with the one checked
    // after mostra.
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Pesquisa de Vínculos"));
    mostra(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Diário Razão (") + VersaoExe() + QStringLiteral(")"));
    QTreeWidget *tree = dlg.TreeView1;
    // An ASSERT, since the lines below dereference topLevelItem(1), which is null when there are
    // fewer groups.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("001   Geral"));
    QTreeWidgetItem *educacao = tree->topLevelItem(1);
    EXPECT_EQ(educacao->text(0), QStringLiteral("002   Educação"));
    ASSERT_EQ(educacao->childCount(), 3);
    EXPECT_EQ(educacao->child(0)->text(0), QStringLiteral("002 001   MDE"));
    EXPECT_TRUE(educacao->isExpanded());

    // A click on a group picks its first code.
    comoUsuario::clicaCelula(tree, tree->indexFromItem(educacao));
    // The current node leaves the group for its first leaf, and the data set moves along with it.
    EXPECT_EQ(tree->currentItem(), educacao->child(0));
    EXPECT_EQ(dlg.cdsLocVinculo.value(QStringLiteral("VINCODIGO")).toString(), QStringLiteral("001"));

    // child(1) is 002/010, the second code in text order, so a confirmation that fell back to the
    // group's first code would show up as 001.
    comoUsuario::clicaCelula(tree, tree->indexFromItem(educacao->child(1)));
    comoUsuario::tecla(tree, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.cdsLocVinculo.value(QStringLiteral("VINGRUPO")).toString(), QStringLiteral("002"));
    EXPECT_EQ(dlg.cdsLocVinculo.value(QStringLiteral("VINCODIGO")).toString(), QStringLiteral("010"));
    EXPECT_EQ(dlg.cdsLocVinculo.value(QStringLiteral("VINCODIGONOME")).toString(), QStringLiteral("FUNDEB"));
}

TEST_F(Vinculos, CodeShorterThanThreeIsStillTheOnePicked)
{
    TFrmPesquisaVinculo dlg(ctx, *conn);
    mostra(dlg);
    // The one-character code comes last because '7' sorts after '010' as text; the label shows it
    // without padding to three characters.
    QTreeWidgetItem *curto = dlg.TreeView1->topLevelItem(1)->child(2);
    ASSERT_EQ(curto->text(0), QStringLiteral("002 7   Curto"));
    // Puts the selection on 010 first, so the 7 read at the end has to come from the second click.
    comoUsuario::clicaCelula(dlg.TreeView1, dlg.TreeView1->indexFromItem(dlg.TreeView1->topLevelItem(1)->child(1)));
    comoUsuario::clicaCelula(dlg.TreeView1, dlg.TreeView1->indexFromItem(curto));
    comoUsuario::pressiona(dlg.BtnConfirmar);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.cdsLocVinculo.value(QStringLiteral("VINCODIGO")).toString(), QStringLiteral("7"));
}

TEST_F(Vinculos, NoSelectionAsksForACodeAndCancelReturnsNothing)
{
    TFrmPesquisaVinculo dlg(ctx, *conn);
    mostra(dlg);
    // Gives the tree a current node, so that clearing it below is a real change; Qt signals a
    // current item only when it changes.
    comoUsuario::clicaCelula(dlg.TreeView1, dlg.TreeView1->indexFromItem(dlg.TreeView1->topLevelItem(0)->child(0)));
    // Queued first because the box opens inside the setCurrentItem call.
    ui.answerMessage(platform::ui::Button::Ok);
    // No node current: the tree's handler asks for a code (no click of a user's leaves
    // the tree without a current node).
    dlg.TreeView1->setCurrentItem(nullptr);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).title, QStringLiteral("Atenção"));
    EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"));
    comoUsuario::pressiona(dlg.BtnCancelar);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

} // namespace

// A double click on any node, a group included, confirms: the group's first code is the
// one picked. Enter on a group node confirms too.
TEST_F(Vinculos, DoubleClickOrEnterOnAGroupConfirmsItsFirstCode)
{
    TFrmPesquisaVinculo dlg(ctx, *conn);
    mostra(dlg);
    QTreeWidget *tree = dlg.TreeView1;
    QTreeWidgetItem *educacao = tree->topLevelItem(1);
    comoUsuario::clicaCelula(tree, tree->indexFromItem(educacao));
    // The single click already moved the current node to the first code, so this double click
    // lands on a group that is no longer current.
    comoUsuario::clicaDuploCelula(tree, tree->indexFromItem(educacao));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.cdsLocVinculo.value(QStringLiteral("VINGRUPO")).toString(), QStringLiteral("002"));
    EXPECT_EQ(dlg.cdsLocVinculo.value(QStringLiteral("VINCODIGO")).toString(), QStringLiteral("001"));

    TFrmPesquisaVinculo outro(ctx, *conn);
    mostra(outro);
    comoUsuario::clicaCelula(outro.TreeView1, outro.TreeView1->indexFromItem(outro.TreeView1->topLevelItem(0)));
    comoUsuario::tecla(outro.TreeView1, Qt::Key_Return);
    EXPECT_EQ(outro.result(), QDialog::Accepted);
    // Code 000 is the sole one of group 001, so it can't be confused with the 001 confirmed in the
    // first dialog.
    EXPECT_EQ(outro.cdsLocVinculo.value(QStringLiteral("VINCODIGO")).toString(), QStringLiteral("000"));
}

TEST_F(Vinculos, TheLookUpInTheSuitesLook)
{
    TEvXPStyle estilo;
    // Must equal the 99 given to xpPulado below, so that the check passes over the same controls
    // as the style.
    estilo.setSkipTag(99);
    TFrmPesquisaVinculo dlg(ctx, *conn);
    mostra(dlg);
    int conferidos = 0;
    EXPECT_EQ(capturaxp::botoesForaDoEstilo(
                  &dlg, testsupport::pastaCapturas(), QStringLiteral("xp-pesquisa-vinculo"),
                  [](const QWidget *w) { return xpPulado(w, 99); }, &conferidos),
              QStringList());
    // An empty list of offenders would also result from a check that looked at no control, so at
    // least one has to have been counted.
    EXPECT_GT(conferidos, 0);
}
