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

struct Janela
{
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

// Only a control's own Tag skips it: an edit inside a container that carries the tag is
// highlighted like any other; the container's tag reaches none of its controls.
TEST(EvFocusColor, AContainersTagDoesNotSkipTheControlsInside)
{
    QWidget w;
    auto *l = new QVBoxLayout(&w);
    auto *painel = new QWidget(&w);
    painel->setProperty("Tag", 99);
    auto *dentro = new QLineEdit(painel);
    (new QVBoxLayout(painel))->addWidget(dentro);
    auto *marcado = new QLineEdit(&w);
    marcado->setProperty("Tag", 99);
    l->addWidget(painel);
    l->addWidget(marcado);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    foca(marcado);
    TEvFocusColor foco(&w);
    foco.setChangeFont(false);
    foco.setColor(kVerde);
    foco.setSkipTag(99);
    EXPECT_EQ(QApplication::focusWidget(), marcado);
    int perguntas = 0;
    foco.OnChangeControl = [&](QWidget *) {
        ++perguntas;
        return true;
    };
    foca(dentro);
    EXPECT_EQ(TEvFocusColor::destacado(), dentro);
    EXPECT_EQ(dentro->palette().color(QPalette::Base), kVerde);
    EXPECT_EQ(perguntas, 1);
    foca(marcado);
    EXPECT_EQ(TEvFocusColor::destacado(), nullptr);
    EXPECT_NE(marcado->palette().color(QPalette::Base), kVerde);
    EXPECT_EQ(perguntas, 1); // not asked for a control skipped on its own tag
}
