/*
 * Tables of worked dates and points pin down the arithmetic of a month calendar: which date each
 * grid cell shows, how a step by month, year or decade moves a date, and where the calendar is
 * placed beside its edit field. The functions take what they need as arguments, the desktop's
 * rectangle included, so the tests need no window. In the table tests a trace names the failing
 * case.
 */
#include "platform/CalendarioMes.h"

#include <gtest/gtest.h>

namespace cal = platform::calendario;

TEST(CalendarioMes, FirstCellIsTheSundayOnOrBeforeTheFirstDay)
{
    struct Caso
    {
        QDate ativa, primeira;
        int celulaAtiva;
    };
    // The active cell is the weekday of the 1st, Sunday being 0, plus the day less one: Wednesday
    // gives 3, so 30 April sits in cell 3 + 29 = 32.
    const Caso casos[] = {
        {QDate(2026, 4, 30), QDate(2026, 3, 29), 32}, // 1 April 2026 is a Wednesday
        {QDate(2026, 2, 1), QDate(2026, 2, 1), 0}, // a month starting on Sunday
        {QDate(2026, 8, 31), QDate(2026, 7, 26), 36}, // 1 August is a Saturday
        {QDate(2024, 2, 29), QDate(2024, 1, 28), 32}, {QDate(2000, 1, 1), QDate(1999, 12, 26), 6}, // across the year
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ativa.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(cal::primeiraCelula(c.ativa), c.primeira);
        EXPECT_EQ(cal::celulaDe(c.ativa), c.celulaAtiva);
        EXPECT_EQ(cal::dataDaCelula(c.ativa, c.celulaAtiva), c.ativa);
        // Cells run on past the month's end: the grid for February 2026 reaches 14 March.
        EXPECT_EQ(cal::dataDaCelula(c.ativa, 41), c.primeira.addDays(41));
    }
}

TEST(CalendarioMes, DaysOfOtherMonthsAreMarked)
{
    const QDate abril(2026, 4, 15);
    int doMes = 0;
    // The grid must hold the whole month once, so its unmarked cells number exactly April's 30
    // days.
    for (int i = 0; i < cal::kCelulas; ++i)
        if (!cal::deOutroMes(cal::dataDaCelula(abril, i), abril))
            ++doMes;
    EXPECT_EQ(doMes, 30);
    EXPECT_TRUE(cal::deOutroMes(QDate(2026, 3, 31), abril));
    EXPECT_TRUE(cal::deOutroMes(QDate(2026, 5, 1), abril));
    EXPECT_TRUE(cal::deOutroMes(QDate(2025, 4, 15), abril)); // same month, other year
    EXPECT_FALSE(cal::deOutroMes(QDate(2026, 4, 1), abril));
}

TEST(CalendarioMes, SteppingCutsTheDayAndWrapsTheYear)
{
    using P = cal::Passo;
    struct Caso
    {
        QDate de;
        int passo;
        P tipo;
        QDate para;
    };
    // A day the target month lacks becomes that month's last. A step that would leave years 1 to
    // 9999 returns the date untouched instead of stopping at the limit.
    const Caso casos[] = {
        {QDate(2024, 3, 31), -1, P::Mes, QDate(2024, 2, 29)},
        {QDate(2023, 3, 31), -1, P::Mes, QDate(2023, 2, 28)},
        {QDate(2026, 1, 31), +1, P::Mes, QDate(2026, 2, 28)},
        {QDate(2026, 5, 31), +1, P::Mes, QDate(2026, 6, 30)},
        {QDate(2026, 12, 15), +1, P::Mes, QDate(2027, 1, 15)},
        {QDate(2026, 1, 15), -1, P::Mes, QDate(2025, 12, 15)},
        {QDate(2024, 2, 29), +1, P::Ano, QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), -1, P::Ano, QDate(2023, 2, 28)},
        {QDate(2026, 4, 30), +1, P::Ano, QDate(2027, 4, 30)},
        {QDate(2024, 2, 29), +1, P::Decada, QDate(2034, 2, 28)},
        {QDate(2020, 2, 29), -1, P::Decada, QDate(2010, 2, 28)},
        {QDate(2026, 4, 30), -1, P::Decada, QDate(2016, 4, 30)},
        {QDate(9995, 6, 1), +1, P::Decada, QDate(9995, 6, 1)}, // past year 9999: no change
        {QDate(1, 1, 10), -1, P::Mes, QDate(1, 1, 10)}, // before year 1: no change
        {QDate(9999, 12, 31), +1, P::Mes, QDate(9999, 12, 31)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.de.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.passo));
        EXPECT_EQ(cal::passa(c.de, c.passo, c.tipo), c.para);
    }
}

TEST(CalendarioMes, PlacementAtTheDesktopEdges)
{
    const QRect desktop(0, 0, 800, 600);
    const QSize edit(90, 21), calend(179, 131);
    struct Caso
    {
        QPoint origem, esperado;
    };
    // To the right the limit is inclusive: 622 + 179 = 801 passes 800, so x becomes 622 + 90 - 179
    // - 2 = 531.
    const Caso casos[] = {
        {{100, 100}, {98, 118}}, // under the edit
        {{700, 100}, {700 + 90 - 179 - 2, 118}}, // near the right edge: right-aligned
        {{621, 100}, {619, 118}}, // 621 + 179 = 800: still fits
        {{622, 100}, {531, 118}},
        {{100, 500}, {98, 500 - 131 - 2}}, // near the bottom: above
        {{100, 469}, {98, 487}}, // 469 + 131 = 600: still fits
        {{750, 560}, {659, 427}}, // the corner: both
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.origem.x()) + "," + std::to_string(c.origem.y()));
        EXPECT_EQ(cal::posicao(c.origem, edit, calend, desktop), c.esperado);
    }
}
