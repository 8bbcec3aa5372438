/*
 * Checks the wait window on its own and through the objects that drive it. The first tests build
 * the window directly and look at its layout, its progress bar rule and the override cursor it
 * sets while shown. The later ones go through TAguarde, which creates, updates and closes a window
 * of its own, and TAguardeAberto, which ties a wait to a scope. The override cursor is shared by
 * the whole application, so the fixture clears it after each test and also checks that no wait
 * window remains.
 */
#include "forms/Aguarde.h"
#include "forms/FrmAguardeVista.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class WaitWindow : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // No wait window outlives its test.
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TfrmAguardeVista *>(w), nullptr);
        // Override cursors form a stack, so one restore could leave an earlier entry to leak into
        // the next test.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
};
} // namespace

TEST_F(WaitWindow, ProgressBarShowsOnlyWithTag99AndAMaximumAboveOne)
{
    struct Case
    {
        int tag;
        int maximum;
        bool barVisible;
    };
    // The bar needs both conditions: 99 with maximum 1 fails on the maximum, 0 with maximum 10
    // fails on the tag.
    for (const Case c : {Case{99, 1, false}, Case{99, 10, true}, Case{0, 10, false}}) {
        auto *frmAguardeVista = new TfrmAguardeVista;
        frmAguardeVista->lblCaption->setText(QStringLiteral("Gerando"));
        frmAguardeVista->setTag(c.tag);
        frmAguardeVista->Progress->setMaximum(c.maximum);
        frmAguardeVista->show();
        EXPECT_EQ(frmAguardeVista->Progress->isVisible(), c.barVisible) << c.tag << "/" << c.maximum;
        // Showing with tag 99 puts the default caption back over the "Gerando" set before; any
        // other tag here keeps the caller's text.
        EXPECT_EQ(frmAguardeVista->lblCaption->text(),
                  c.tag == 99 ? QStringLiteral("Aguarde...") : QStringLiteral("Gerando"));
        delete frmAguardeVista;
    }
}

TEST_F(WaitWindow, LayoutAndNames)
{
    TfrmAguardeVista janela;
    TfrmAguardeVista *frmAguardeVista = &janela;
    EXPECT_EQ(frmAguardeVista->size(), QSize(400, 100));
    for (const char *name : {"Img", "Image1", "lblCaption", "Lmens1", "Progress"})
        EXPECT_NE(frmAguardeVista->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(frmAguardeVista->lblCaption->text(), QStringLiteral("Aguarde..."));
    EXPECT_EQ(frmAguardeVista->Lmens1->text(), QStringLiteral("..."));
    EXPECT_EQ(frmAguardeVista->Progress->height(), 17);
    // QRect::bottom() is top + height - 1, so 99 is the last row of the 100 pixel window, and a 17
    // pixel bar starts at row 83.
    EXPECT_EQ(frmAguardeVista->Progress->geometry().bottom(), 99);
    // The window is never shown here, so isVisible() would be false regardless; isVisibleTo()
    // tests the bar's own hidden state.
    EXPECT_FALSE(frmAguardeVista->Progress->isVisibleTo(frmAguardeVista));
}

TEST_F(WaitWindow, HidingRestoresTheDefaultCursorWhateverTheCallerSet)
{
    auto *frmAguardeVista = new TfrmAguardeVista;
    frmAguardeVista->show();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // This stacks a second cursor over the wait cursor; hiding has to pop both, since a single
    // restore would leave Qt::WaitCursor active.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    frmAguardeVista->hide();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Freed while shown: the cursor comes back too.
    frmAguardeVista->show();
    delete frmAguardeVista;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(WaitWindow, DataModuleSeamShowsAdvancesAndCloses)
{
    TAguarde aguarde;
    aguarde.mostra(QStringLiteral("Gerando Receitas"), 10);
    ASSERT_NE(aguarde.janela(), nullptr);
    EXPECT_TRUE(aguarde.visivel());
    EXPECT_EQ(aguarde.janela()->Lmens1->text(), QStringLiteral("Gerando Receitas"));
    EXPECT_TRUE(aguarde.janela()->Progress->isVisible());
    aguarde.avanca();
    aguarde.avanca(2);
    EXPECT_EQ(aguarde.janela()->Progress->value(), 3);
    // 3 + 50 would pass the maximum of 10, so the bar stops there.
    aguarde.avanca(50);
    EXPECT_EQ(aguarde.janela()->Progress->value(), 10);

    aguarde.mensagem(QStringLiteral("Gerando Despesas"));
    EXPECT_EQ(aguarde.janela()->Lmens1->text(), QStringLiteral("Gerando Despesas"));
    // Shown again without a bar: the bar goes.
    aguarde.mostra(QStringLiteral("Fechando"));
    EXPECT_FALSE(aguarde.janela()->Progress->isVisible());

    aguarde.fecha();
    EXPECT_EQ(aguarde.janela(), nullptr);
    EXPECT_FALSE(aguarde.visivel());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Without a window the calls are harmless.
    aguarde.avanca();
    aguarde.mensagem(QStringLiteral("x"));
    aguarde.fecha();
}

// Each owner has its own window: two screens (or two contexts) working at once never close
// or write into the other's, and the window goes with its owner.
TEST_F(WaitWindow, EachOwnerHasItsOwnWindow)
{
    TAguarde primeira;
    {
        TAguarde segunda;
        primeira.mostra(QStringLiteral("Entidade 1"));
        segunda.mostra(QStringLiteral("Entidade 2"), 5);
        ASSERT_NE(primeira.janela(), segunda.janela());
        segunda.mensagem(QStringLiteral("Despesas 2"));
        EXPECT_EQ(primeira.janela()->Lmens1->text(), QStringLiteral("Entidade 1"));
        segunda.fecha();
        EXPECT_TRUE(primeira.visivel());
        segunda.mostra(QStringLiteral("De novo 2"));
        // A null owner is accepted: nothing is shown, and leaving the scope has nothing to close.
        const TAguardeAberto nenhuma(nullptr, QStringLiteral("sem janela"));
    } // the second owner goes, and its window with it
    EXPECT_TRUE(primeira.visivel());
    // topLevelWidgets() lists hidden windows too, so a count of 1 proves the second window was
    // destroyed, not merely hidden.
    int janelas = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        janelas += qobject_cast<TfrmAguardeVista *>(w) != nullptr;
    EXPECT_EQ(janelas, 1);
    {
        // The guard needs a name: a temporary would end with its statement and close the window
        // before the text is checked.
        const TAguardeAberto aberto(&primeira, QStringLiteral("Passo"));
        EXPECT_EQ(primeira.janela()->Lmens1->text(), QStringLiteral("Passo"));
    }
    EXPECT_FALSE(primeira.visivel());
}
