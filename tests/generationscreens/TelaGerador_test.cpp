/*
 * Drives the generation-screen verbs (MARCADO, LE_COMBO, LE_EDIT, ESCREVE_LABEL, AJUSTA_GAUGE)
 * through a TTelaWidgets over real Qt widgets, then through a TTelaMemoria over values registered
 * in memory. On real widgets the gauge is judged by its painted pixels as well as its properties;
 * in memory, by the stored position and maximum. The gauge calls of a test build on one another,
 * so each expectation depends on the calls before it.
 */
#include "generationscreens/TelaWidgets.h"

#include "components/EvGauge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Measures the bar by painting the gauge and counting the pixels of exactly the box colour in row
// 1, the first row inside the margin of 1. The count is in device pixels, so the expected widths
// hold at a scale of 1.
int preenchidas(TEvGauge &g)
{
    const QImage img = g.grab().toImage();
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        if (QColor(img.pixel(x, 1)) == g.BoxColor())
            ++n;
    return n;
}

} // namespace

TEST(TelaGerador, VerbosSobreWidgetsReais)
{
    QWidget tela;
    auto *ch = new QCheckBox(&tela);
    auto *cbo = new QComboBox(&tela);
    auto *ed = new QLineEdit(&tela);
    auto *lbl = new QLabel(&tela);
    ch->setChecked(true);
    cbo->addItems(
        {QString::fromUtf8("1º Bimestre (Janeiro -  Fevereiro)"), QString::fromUtf8("2º Bimestre (Março - Abril)")});
    cbo->setCurrentIndex(1);
    ed->setText(QString::fromUtf8("/tmp/MERAX Educação.CSV"));
    // The window must be shown: isVisible() of a child is false while its parent is hidden, and
    // the MOSTRAR check below would then pass without the verb doing anything.
    tela.show();

    TTelaWidgets verbos;
    EXPECT_TRUE(MARCADO(verbos, ch));
    ch->setChecked(false);
    EXPECT_FALSE(MARCADO(verbos, ch));
    EXPECT_FALSE(MARCADO(verbos, cbo)); // not a check box
    EXPECT_FALSE(MARCADO(verbos, nullptr));
    EXPECT_EQ(LE_COMBO(verbos, u"PEGA_INDEX"_s, cbo), QVariant(1));
    EXPECT_EQ(LE_COMBO(verbos, u"PEGA_TEXTO"_s, cbo).toString(), QString::fromUtf8("2º Bimestre (Março - Abril)"));
    EXPECT_TRUE(LE_COMBO(verbos, u"OUTRO"_s, cbo).isNull());
    EXPECT_EQ(LE_EDIT(verbos, u"PEGA_TEXTO"_s, ed).toString(), QString::fromUtf8("/tmp/MERAX Educação.CSV"));
    EXPECT_TRUE(LE_EDIT(verbos, u"PEGA_INDEX"_s, ed).isNull());
    ESCREVE_LABEL(verbos, u"TEXTO"_s, lbl, QString::fromUtf8("Balancete da Receita - Exercicio 2023"));
    EXPECT_EQ(lbl->text(), QString::fromUtf8("Balancete da Receita - Exercicio 2023"));
    ESCREVE_LABEL(verbos, u"MOSTRAR"_s, lbl, false);
    EXPECT_FALSE(lbl->isVisible());
    // An unknown action must leave the text as the earlier TEXTO call set it.
    ESCREVE_LABEL(verbos, u"OUTRO"_s, lbl, u"x"_s);
    EXPECT_EQ(lbl->text(), QString::fromUtf8("Balancete da Receita - Exercicio 2023"));
}

TEST(TelaGerador, GaugeConduzidoPeloAjusta)
{
    QWidget tela;
    auto *g = new TEvGauge(&tela);
    g->setBevelStyle(bvNone);
    g->setGaugeStyle(gsBar);
    g->setBoxColor(QColor(0, 128, 128));
    g->setShowPercent(true);
    g->setProgress(0);
    g->resize(200, 17);
    tela.show();
    TTelaWidgets verbos;

    AJUSTA_GAUGE(verbos, g, 0, 4, false);
    EXPECT_EQ(g->MaxValue(), 4);
    EXPECT_EQ(preenchidas(*g), 0);
    // -99 leaves the position and the maximum alone, and the final true advances one step: 0
    // becomes 1 of 4.
    AJUSTA_GAUGE(verbos, g, -99, -99, true);
    EXPECT_EQ(g->Progress(), 1);
    EXPECT_EQ(preenchidas(*g), 50); // margin 1: 198 x 0.25, halves to even
    AJUSTA_GAUGE(verbos, g, 3, -99, false); // -99 keeps the maximum
    EXPECT_EQ(g->MaxValue(), 4);
    EXPECT_EQ(preenchidas(*g), 148); // 148.5
    EXPECT_EQ(g->PercentText(), u"75%"_s);
    AJUSTA_GAUGE(verbos, g, -99, 0, false); // a maximum not above the minimum is refused
    EXPECT_EQ(g->MaxValue(), 4);
    for (int i = 0; i < 3; ++i)
        AJUSTA_GAUGE(verbos, g, -99, -99, true); // kept within the range
    EXPECT_EQ(g->Progress(), 4);
    EXPECT_EQ(preenchidas(*g), 198);
    AJUSTA_GAUGE(verbos, g, 0, -99, false);
    EXPECT_EQ(preenchidas(*g), 0);
    AJUSTA_GAUGE(verbos, nullptr, 1, 1, true); // no gauge: nothing happens
}

#include "generation/TelaMemoria.h"

// The same verbs headless; the gauge follows the rules of the real one.
TEST(TelaGerador, VerbosSemWidgets)
{
    // Plain QObjects suffice here, as they only identify the registered values; outro is never
    // registered and reads as unchecked or null.
    QObject ch, cbo, ed, lbl, gauge, outro;
    TTelaMemoria verbos;
    verbos.defineMarcado(&ch, true);
    verbos.defineCombo(&cbo, 5, QString::fromUtf8("6º Bimestre (Novembro - Dezembro)"));
    verbos.defineEdit(&ed, u"/tmp/M.CSV"_s);
    verbos.defineLabel(&lbl);
    verbos.defineGauge(&gauge);

    EXPECT_TRUE(MARCADO(verbos, &ch));
    EXPECT_FALSE(MARCADO(verbos, &outro));
    EXPECT_EQ(LE_COMBO(verbos, u"PEGA_INDEX"_s, &cbo), QVariant(5));
    EXPECT_TRUE(LE_COMBO(verbos, u"PEGA_INDEX"_s, &outro).isNull());
    EXPECT_EQ(LE_EDIT(verbos, u"PEGA_TEXTO"_s, &ed).toString(), u"/tmp/M.CSV"_s);
    ESCREVE_LABEL(verbos, u"TEXTO"_s, &lbl, u"Gerando"_s);
    ESCREVE_LABEL(verbos, u"MOSTRAR"_s, &lbl, false);
    EXPECT_EQ(verbos.textoDoLabel(&lbl), u"Gerando"_s);
    EXPECT_FALSE(verbos.labelVisivel(&lbl));

    AJUSTA_GAUGE(verbos, &gauge, 0, 2, false);
    AJUSTA_GAUGE(verbos, &gauge, -99, -99, true);
    AJUSTA_GAUGE(verbos, &gauge, -99, -99, true);
    // Third step with a maximum of 2: the position stays at 2.
    AJUSTA_GAUGE(verbos, &gauge, -99, -99, true);
    EXPECT_EQ(verbos.gauge(&gauge).posicao, 2);
    AJUSTA_GAUGE(verbos, &gauge, -99, 0, false);
    EXPECT_EQ(verbos.gauge(&gauge).maximo, 2);
    // The position may thus end above the maximum: 150 is cut to 2, then 1 is accepted as the
    // maximum without cutting the position again.
    AJUSTA_GAUGE(verbos, &gauge, 150, 1, false); // clamped against 2, then the maximum lowered
    EXPECT_EQ(verbos.gauge(&gauge).posicao, 2);
    EXPECT_EQ(verbos.gauge(&gauge).maximo, 1);
}
