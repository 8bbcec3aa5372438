/*
 * Checks a gauge widget in two ways: the numbers it reports after calls to its setters, and the
 * pixels it paints. The value tests feed it limits and out-of-range input and read back progress,
 * percentage and box count. The painting tests grab the widget into an image and match pixels by
 * exact colour, so the bar colour, background and text must stay distinguishable.
 */
#include "components/EvGauge.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor kTeal(0, 128, 128); // $808000

// The gauge of the generation screens.
void comoNaTela(TEvGauge &g)
{
    g.setBevelStyle(bvNone);
    g.setBoxColor(kTeal);
    g.setGaugeStyle(gsBar);
    g.setShowPercent(true);
    g.setFontColor(Qt::black);
    g.setProgress(0);
    g.resize(200, 17);
}

// Filled columns of the middle row of a grab, counted from the left of the gauge area.
int colunasPreenchidas(TEvGauge &g, int y)
{
    // grab() renders the gauge on demand, so this works before show() too. Only exact matches with
    // the box colour count: glyph pixels lying over the bar would lower the result, so the caller
    // picks a row clear of the percentage.
    const QImage img = g.grab().toImage();
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        if (QColor(img.pixel(x, y)) == g.BoxColor())
            ++n;
    return n;
}

} // namespace

TEST(EvGauge, PadroesERegrasDosValores)
{
    TEvGauge g;
    EXPECT_EQ(g.Progress(), 20);
    EXPECT_EQ(g.MaxValue(), 100);
    // 20 boxes x 20/100 gives 4.
    EXPECT_EQ(g.BoxesDrawn(), 4);
    g.setMaxValue(0); // not above MinValue
    EXPECT_EQ(g.MaxValue(), 100);
    g.setProgress(5);
    EXPECT_EQ(g.PercentText(), u"5%"_s);
    g.setProgress(150);
    EXPECT_EQ(g.Progress(), 100);
    EXPECT_EQ(g.PercentText(), u"100%"_s);
    g.setProgress(-5);
    EXPECT_EQ(g.Progress(), 0);
    g.setProgress(80);
    g.setMaxValue(50); // lowering the maximum keeps the progress
    EXPECT_EQ(g.Progress(), 80);
    EXPECT_EQ(g.PercentText(), u"160%"_s);
    g.setMaxValue(100);
    // The minimum is tested against the maximum still in force (100), not against the 300 arriving
    // in the same call.
    g.Initialize(200, 300); // 200 refused (not below 100), 300 taken
    EXPECT_EQ(g.MinValue(), 0);
    EXPECT_EQ(g.MaxValue(), 300);
    EXPECT_EQ(g.Progress(), 0);
    g.setMaxValue(8);
    g.setProgress(1);
    EXPECT_EQ(g.PercentText(), u"12%"_s); // 12.5 to the even neighbour
    g.Add(3);
    EXPECT_EQ(g.Progress(), 4);
}

TEST(EvGauge, PropriedadesForaDaFaixaIgnoradas)
{
    TEvGauge g;
    // Values outside the range are dropped, not clamped: 101 leaves 20 in place.
    g.setBoxNumber(1);
    g.setBoxNumber(101);
    EXPECT_EQ(g.BoxNumber(), 20);
    g.setBoxSpace(0);
    g.setBoxSpace(11);
    EXPECT_EQ(g.BoxSpace(), 1);
    g.setMargin(10);
    EXPECT_EQ(g.Margin(), 1);
    g.setBoxNumber(5);
    g.setMaxValue(10);
    g.setProgress(5); // 2.5 boxes to the even neighbour
    EXPECT_EQ(g.BoxesDrawn(), 2);
}

TEST(EvGauge, BarraPintadaNaProporcao)
{
    TEvGauge g;
    g.setGaugeStyle(gsBar);
    g.resize(200, 18);
    EXPECT_EQ(g.FrameWidth(), 2);
    EXPECT_EQ(g.BarWidth(), 39); // 196 x 0.2
    EXPECT_EQ(colunasPreenchidas(g, 9), 39);

    comoNaTela(g);
    g.show();
    EXPECT_EQ(colunasPreenchidas(g, 2), 0);
    g.setMaxValue(7);
    // For i = 1, 198 / 7 = 28.29 gives 28 columns; for i = 7 all 198 are filled.
    for (int i = 1; i <= 7; ++i) {
        g.setProgress(i);
        // No bevel, margin 1: the area is 198 pixels wide.
        EXPECT_EQ(colunasPreenchidas(g, 2), int(std::nearbyint(198.0f * (float(i) / 7.0f)))) << i;
    }
    EXPECT_EQ(g.PercentText(), u"100%"_s);
}

TEST(EvGauge, PercentualEscritoNoCentro)
{
    TEvGauge g;
    comoNaTela(g);
    g.setBoxColor(QColor(0, 0, 255));
    g.setColor(Qt::white);
    g.setProgress(0);
    // With no bevel and no progress, any pixel that is not white must come from the text.
    const QImage vazio = g.grab().toImage();
    bool temTexto = false;
    for (int x = 0; x < vazio.width(); ++x)
        for (int y = 0; y < vazio.height(); ++y)
            if (QColor(vazio.pixel(x, y)) != QColor(Qt::white))
                temTexto = true;
    EXPECT_TRUE(temTexto); // "0%" drawn over an empty bar
    g.setShowPercent(false);
    const QImage semTexto = g.grab().toImage();
    for (int x = 0; x < semTexto.width(); ++x)
        for (int y = 0; y < semTexto.height(); ++y)
            ASSERT_EQ(QColor(semTexto.pixel(x, y)), QColor(Qt::white)) << x << "," << y;
}
