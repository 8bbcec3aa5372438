#pragma once
// Colours of the suite's look-up grids, given as the class library's colour numbers
// (0x00BBGGRR).
#include <QColor>
#include <QString>
#include <QVariant>

#include <functional>

class QAbstractItemView;
class QWidget;
class TContexto;

namespace components {

QColor corTColor(int cor);

inline constexpr int kCorLinhaImpar = 15134703; // E6EFEF
inline constexpr int kCorLinhaPar = 15726583; // EFF7F7
inline constexpr int kCorSelecao = 10280695;

// Background of a row by its record number (1-based): odd and even shades.
QColor corLinha(int recNo);
// The selected or focused row in the given colour with black text.
void aplicaCorSelecao(QAbstractItemView *grade, int cor = kCorSelecao);
// Column titles of the suite's grids: white bold on the teal gradient from $A7A653 (top)
// to $808040 (bottom), so the white text is always on a dark ground.
void aplicaTitulosGrade(QAbstractItemView *grade);
// Runs a routine of a button or key handler, handing an exception to the exception handler
// of the screen's (or dialog's) context instead of the event loop; its boxes go through the
// context's interaction.
void executaProtegido(const TContexto &ctx, QWidget *origem, const std::function<void()> &rotina);

} // namespace components
