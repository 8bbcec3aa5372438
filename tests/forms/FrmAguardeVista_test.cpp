#include "forms/Aguarde.h"
#include "forms/FrmAguardeVista.h"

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
        delete frmAguardeVista;
        EXPECT_EQ(frmAguardeVista, nullptr);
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
    for (const Case c : {Case{99, 1, false}, Case{99, 10, true}, Case{0, 10, false}}) {
        frmAguardeVista = new TfrmAguardeVista;
        frmAguardeVista->lblCaption->setText(QStringLiteral("Gerando"));
        frmAguardeVista->setTag(c.tag);
        frmAguardeVista->Progress->setMaximum(c.maximum);
        frmAguardeVista->show();
        EXPECT_EQ(frmAguardeVista->Progress->isVisible(), c.barVisible) << c.tag << "/" << c.maximum;
        EXPECT_EQ(frmAguardeVista->lblCaption->text(),
                  c.tag == 99 ? QStringLiteral("Aguarde...") : QStringLiteral("Gerando"));
        delete frmAguardeVista;
        EXPECT_EQ(frmAguardeVista, nullptr);
    }
}

TEST_F(WaitWindow, LayoutAndNames)
{
    frmAguardeVista = new TfrmAguardeVista;
    EXPECT_EQ(frmAguardeVista->size(), QSize(400, 100));
    for (const char *name : {"Img", "Image1", "lblCaption", "Lmens1", "Progress"})
        EXPECT_NE(frmAguardeVista->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(frmAguardeVista->lblCaption->text(), QStringLiteral("Aguarde..."));
    EXPECT_EQ(frmAguardeVista->Lmens1->text(), QStringLiteral("..."));
    EXPECT_EQ(frmAguardeVista->Progress->height(), 17);
    EXPECT_EQ(frmAguardeVista->Progress->geometry().bottom(), 99);
    EXPECT_FALSE(frmAguardeVista->Progress->isVisibleTo(frmAguardeVista));
}

TEST_F(WaitWindow, HidingRestoresTheDefaultCursorWhateverTheCallerSet)
{
    frmAguardeVista = new TfrmAguardeVista;
    frmAguardeVista->show();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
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
    MostraAguarde(QStringLiteral("Gerando Receitas"), 10);
    ASSERT_NE(frmAguardeVista, nullptr);
    EXPECT_TRUE(AguardeVisivel());
    EXPECT_EQ(frmAguardeVista->Lmens1->text(), QStringLiteral("Gerando Receitas"));
    EXPECT_TRUE(frmAguardeVista->Progress->isVisible());
    AvancaAguarde();
    AvancaAguarde(2);
    EXPECT_EQ(frmAguardeVista->Progress->value(), 3);
    AvancaAguarde(50);
    EXPECT_EQ(frmAguardeVista->Progress->value(), 10);

    MensagemAguarde(QStringLiteral("Gerando Despesas"));
    EXPECT_EQ(frmAguardeVista->Lmens1->text(), QStringLiteral("Gerando Despesas"));
    // Shown again without a bar: the bar goes.
    MostraAguarde(QStringLiteral("Fechando"));
    EXPECT_FALSE(frmAguardeVista->Progress->isVisible());

    FechaAguarde();
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_FALSE(AguardeVisivel());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Without a window the calls are harmless.
    AvancaAguarde();
    MensagemAguarde(QStringLiteral("x"));
    FechaAguarde();
}
