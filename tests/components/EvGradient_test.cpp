/*
 * Checks a gradient widget from its arithmetic up to its pixels. Two colours are expanded into a
 * palette, a row or column position is mapped to a palette entry, and painting joins the two
 * according to the direction. The first tests pin the palette and the mapping with worked numbers;
 * the later ones use those same functions to predict grabbed pixels, so a mistake in the
 * arithmetic shows up in the earlier tests first. Degenerate sizes and a child label over the
 * gradient are covered last.
 */
#include "AmbienteTeste.h"
#include "components/EvGradient.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives "#rrggbb" without alpha, so comparisons ignore the alpha byte and a failure prints
// readable colours.
QString rgb(QRgb c) { return QColor(c).name(); }

} // namespace

TEST(EvGradient, DefaultsAndTheTitleBandPalette)
{
    TEvGradient g;
    EXPECT_EQ(g.size(), QSize(100, 100));
    EXPECT_EQ(g.BeginColor(), QColor(0, 0, 255));
    EXPECT_EQ(g.EndColor(), QColor(0, 0, 0));
    EXPECT_EQ(g.Direction(), fdTopToBottom);

    // Begin and end, the middle entries and their neighbours: each channel
    // begin + i * (end - begin) / 255, rounded to the nearest.
    const struct
    {
        QColor inicio, fim;
        int entrada;
        const char *cor;
    } casos[] = {
        {QColor(0, 0, 255), QColor(0, 0, 0), 0, "#0000ff"},
        {QColor(0, 0, 255), QColor(0, 0, 0), 1, "#0000fe"},
        {QColor(0, 0, 255), QColor(0, 0, 0), 127, "#000080"},
        {QColor(0, 0, 255), QColor(0, 0, 0), 128, "#00007f"},
        {QColor(0, 0, 255), QColor(0, 0, 0), 254, "#000001"},
        {QColor(0, 0, 255), QColor(0, 0, 0), 255, "#000000"},
        // The export error list's band: clTeal ($808000) to $B3B364.
        {QColor(0x00, 0x80, 0x80), QColor(0x64, 0xB3, 0xB3), 0, "#008080"},
        {QColor(0x00, 0x80, 0x80), QColor(0x64, 0xB3, 0xB3), 1, "#008080"}, // 0.39, 128.2
        {QColor(0x00, 0x80, 0x80), QColor(0x64, 0xB3, 0xB3), 127, "#329999"}, // 49.8, 153.4
        {QColor(0x00, 0x80, 0x80), QColor(0x64, 0xB3, 0xB3), 128, "#329a9a"}, // 50.2, 153.6
        {QColor(0x00, 0x80, 0x80), QColor(0x64, 0xB3, 0xB3), 254, "#64b3b3"}, // 99.6, 178.8
        {QColor(0x00, 0x80, 0x80), QColor(0x64, 0xB3, 0xB3), 255, "#64b3b3"},
        // Falling and rising channels at once.
        {QColor(200, 10, 90), QColor(10, 200, 90), 128, "#69695a"}, // 200 - 95.4, 10 + 95.4
        {QColor(7, 7, 7), QColor(7, 7, 7), 200, "#070707"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(rgb(TEvGradient::montaPaleta(c.inicio, c.fim)[size_t(c.entrada)]), QString::fromLatin1(c.cor));
    }

    // Both setters run before the read, so entry 128 must reflect the new pair; it is the same
    // value the table above expects for these colours.
    g.setBeginColor(QColor(0x00, 0x80, 0x80));
    g.setEndColor(QColor(0x64, 0xB3, 0xB3));
    EXPECT_EQ(rgb(g.paleta()[128]), u"#329a9a"_s) << "a colour change rebuilds the palette";
}

// The expected entries follow 1 + 253 * position / extent, with halves going to the even
// neighbour. Position 1 of 254 gives 1.996, so 2; position 50 of 100 gives 127.5, so 128.
// Positions run from 0 to the extent inclusive, which keeps the result within 1 to 254 and leaves
// palette entries 0 and 255 unused by the lines.
TEST(EvGradient, LineEntriesRunFromOneToTwoFiftyFour)
{
    const struct
    {
        int posicao, extensao, entrada;
    } casos[] = {
        {0, 254, 1},     {127, 254, 128}, // 127.5: halves to the even neighbour
        {254, 254, 254}, {1, 254, 2},     {0, 1, 1}, {1, 1, 254}, {50, 100, 128}, // 127.5 again
        {1, 2, 128}, // 127.5
        {3, 506, 2}, // 1.5 + 1 = 2.5: to 2
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 de %2").arg(c.posicao).arg(c.extensao).toStdString());
        EXPECT_EQ(TEvGradient::entradaDaLinha(c.posicao, c.extensao), c.entrada);
    }
}

TEST(EvGradient, PaintsEachRowOrColumnInItsEntry)
{
    TEvGradient g;
    g.setBeginColor(QColor(0x00, 0x80, 0x80));
    g.setEndColor(QColor(0x64, 0xB3, 0xB3));
    // With 254 rows the entry moves by almost one per row: row 127 gives 127.5, so entry 128,
    // while the last row, 253, gives 253.004, so entry 253 and not 254.
    g.resize(120, 254);
    const QImage img = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture is only kept for viewing; the result of save() is not checked, so a failed write
    // does not fail the test.
    img.save(testsupport::pastaCapturas() + QStringLiteral("/EvGradient.png"));
    // This reference is used only while the colours stay as set above; the flat-colour part at the
    // end changes them after its last use.
    const TEvGradient::Paleta &p = g.paleta();
    EXPECT_EQ(rgb(img.pixel(60, 0)), rgb(p[1]));
    EXPECT_EQ(rgb(img.pixel(0, 127)), rgb(p[128]));
    EXPECT_EQ(rgb(img.pixel(119, 253)), rgb(p[TEvGradient::entradaDaLinha(253, 254)]));

    // The other directions: the same entries from the other end, or across.
    const struct
    {
        // Reversed directions count the position as extent minus coordinate, so they run from 1 to
        // the full extent rather than from 0. In 254 rows, row 253 is position 1 and row 0 is
        // position 254, which reaches entry 254. Right to left in 120 columns, column 119 is
        // position 1: 1 + 253 / 120 = 3.1, so entry 3.
        TEvFillDirection direcao;
        QPoint ponto;
        int entrada;
    } casos[] = {
        {fdBottomToTop, {60, 253}, TEvGradient::entradaDaLinha(1, 254)},
        {fdBottomToTop, {60, 0}, 254},
        {fdLeftToRight, {0, 100}, 1},
        {fdLeftToRight, {60, 100}, TEvGradient::entradaDaLinha(60, 120)},
        {fdRightToLeft, {119, 100}, TEvGradient::entradaDaLinha(1, 120)},
        {fdRightToLeft, {0, 100}, 254},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.direcao));
        g.setDirection(c.direcao);
        const QImage i = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(rgb(i.pixel(c.ponto)), rgb(p[size_t(c.entrada)]));
    }

    // Equal colours: one flat colour.
    g.setDirection(fdTopToBottom);
    g.setBeginColor(QColor(0x80, 0x80, 0x40));
    g.setEndColor(QColor(0x80, 0x80, 0x40));
    const QImage plano = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Samples a diagonal, one pixel in every seventh row; the remainder keeps x inside the
    // 120-pixel width when y goes beyond it.
    for (int y = 0; y < plano.height(); y += 7)
        ASSERT_EQ(rgb(plano.pixel(y % plano.width(), y)), u"#808040"_s) << y;
}

TEST(EvGradient, NoLengthInItsDirectionPaintsNothing)
{
    const struct
    {
        // The size is zero only along the gradient; the other side stays at 40, so a fill that
        // ignored the missing length could still leave marks.
        TEvFillDirection direcao;
        QSize tamanho;
    } casos[] = {
        {fdTopToBottom, {40, 0}},
        {fdBottomToTop, {40, 0}},
        {fdLeftToRight, {0, 40}},
        {fdRightToLeft, {0, 40}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.direcao));
        TEvGradient g;
        g.setDirection(c.direcao);
        g.resize(c.tamanho);
        // pinta() is called directly on a separate white image, because a widget with a zero side
        // has no pixels of its own to grab.
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        g.pinta(p);
        // The painter is ended before the image's pixels are read.
        p.end();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    }
}

TEST(EvGradient, HoldsControlsOverTheGradient)
{
    // The title band of the export error list: teal to $B3B364, left to right, with its
    // white title.
    TEvGradient g;
    g.setBeginColor(QColor(0x00, 0x80, 0x80));
    g.setEndColor(QColor(0x64, 0xB3, 0xB3));
    g.setDirection(fdLeftToRight);
    g.resize(400, 40);
    auto *titulo = new QLabel(QStringLiteral("Relação de Erros da Exportação"), &g);
    titulo->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; }"));
    auto *lay = new QHBoxLayout(&g);
    // Centre alignment keeps the label at its own size instead of stretching it over the band,
    // which leaves the left and right edges free for the gradient checks below.
    lay->addWidget(titulo, 0, Qt::AlignCenter);
    g.show();
    const QImage img = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
    img.save(testsupport::pastaCapturas() + QStringLiteral("/EvGradientTitulo.png"));
    EXPECT_EQ(rgb(img.pixel(0, 2)), rgb(g.paleta()[1]));
    // Column 399 of 400 gives 1 + 253 * 399 / 400 = 253.4, so entry 253.
    EXPECT_EQ(rgb(img.pixel(399, 2)), rgb(g.paleta()[size_t(TEvGradient::entradaDaLinha(399, 400))]));
    int brancos = 0;
    // The geometry is read after show() and grab(), once the layout has placed the label. The
    // gradient between these two teals contains no pure white, so a white pixel inside this
    // rectangle can only come from the title.
    const QRect r = titulo->geometry();
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            brancos += img.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(brancos, 0) << "the title is drawn over the gradient";
}
