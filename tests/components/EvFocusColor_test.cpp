#include "components/EvFocusColor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QColor kVerde(0xC0, 0xDC, 0xC0);

struct Janela {
    QWidget w;
    QLineEdit *edit = new QLineEdit(&w);
    QLineEdit *pulado = new QLineEdit(&w);
    QComboBox *combo = new QComboBox(&w);
    QPushButton *botao = new QPushButton(&w);
    Janela()
    {
        auto *l = new QVBoxLayout(&w);
        for (QWidget *c : std::initializer_list<QWidget *>{edit, pulado, combo, botao})
            l->addWidget(c);
        pulado->setProperty("Tag", 99);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

void foca(QWidget *c)
{
    c->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

} // namespace

TEST(EvFocusColor, HighlightsTheFocusedEditAndGivesItsColourBack)
{
    Janela j;
    const QColor original = j.edit->palette().color(QPalette::Base);
    TEvFocusColor foco(&j.w);
    foco.setChangeFont(false);
    foco.setColor(kVerde);
    foco.setSkipTag(99);

    foca(j.edit);
    EXPECT_EQ(TEvFocusColor::destacado(), j.edit);
    EXPECT_EQ(j.edit->palette().color(QPalette::Base), kVerde);

    // Tag 99 keeps its own look; the edit left behind gets its colour back.
    foca(j.pulado);
    EXPECT_EQ(TEvFocusColor::destacado(), nullptr);
    EXPECT_EQ(j.edit->palette().color(QPalette::Base), original);
    EXPECT_NE(j.pulado->palette().color(QPalette::Base), kVerde);

    foca(j.combo);
    EXPECT_EQ(TEvFocusColor::destacado(), j.combo);
    // A button is no input control.
    foca(j.botao);
    EXPECT_EQ(TEvFocusColor::destacado(), nullptr);
    EXPECT_NE(j.combo->palette().color(QPalette::Base), kVerde);
}

TEST(EvFocusColor, SettingsApplyAtOnceAndTheHandlerCanRefuse)
{
    Janela j;
    TEvFocusColor foco(&j.w);
    foco.setChangeFont(false);
    foca(j.edit);
    foco.setColor(kVerde); // re-runs the focus change on the focused control
    EXPECT_EQ(j.edit->palette().color(QPalette::Base), kVerde);

    foco.OnChangeControl = [&](QWidget *c) { return c != j.combo; };
    foca(j.combo);
    EXPECT_EQ(TEvFocusColor::destacado(), nullptr);

    // A control destroyed while highlighted is only forgotten.
    foca(j.edit);
    delete j.edit;
    j.edit = nullptr;
    EXPECT_EQ(TEvFocusColor::destacado(), nullptr);
}
