#pragma once
// The rules of the month calendar that picks a date: the 6 x 7 grid of a month (Sunday
// first), the cells of other months, stepping the date by months, years or tens of years,
// and where the calendar window goes beside its edit on the desktop.
#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform::calendario {

inline constexpr int kColunas = 7;
inline constexpr int kLinhas = 6; // rows of days, under the row of day names
inline constexpr int kCelulas = kColunas * kLinhas;

// The Sunday on or before the first day of ativa's month: the date of the first cell.
QDate primeiraCelula(const QDate &ativa);
// The date of cell i (0..41, row by row) of ativa's month.
QDate dataDaCelula(const QDate &ativa, int i);
// The cell of ativa in its own month's grid.
int celulaDe(const QDate &ativa);
// Whether a cell's date lies outside ativa's month (drawn grey).
bool deOutroMes(const QDate &celula, const QDate &ativa);

enum class Passo { Mes, Ano, Decada };
// ativa moved by passo (+1 or -1) months, years or ten years; the day is cut to the new
// month's last day. A result outside the years 1..9999 leaves ativa as it is.
QDate passa(const QDate &ativa, int passo, Passo tipo);

// Top-left corner of the calendar for an edit whose client origin is at origem (screen
// coordinates) on the desktop area: under the edit, or right-aligned with it when it would
// pass the desktop's right edge, above it when it would pass the bottom edge.
QPoint posicao(const QPoint &origem, const QSize &edit, const QSize &calendario, const QRect &desktop);

} // namespace platform::calendario
