/*
 * Gives grids their row, selection and title colours, and runs handler routines so that a throw
 * reaches the context's handler.
 */
#include "components/CoresGrade.h"

#include "data/Contexto.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QPalette>

namespace components {

// Red is the lowest byte: 15134703 is 0xE6EFEF, so red and green are 0xEF and blue is 0xE6.
QColor corTColor(int cor) { return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF); }

QColor corLinha(int recNo) { return corTColor(recNo % 2 == 1 ? kCorLinhaImpar : kCorLinhaPar); }

void aplicaCorSelecao(QAbstractItemView *grade, int cor)
{
    QPalette p = grade->palette();
    // Inactive is set as well, so the selection keeps its colour when the window loses the focus.
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grupo, QPalette::Highlight, corTColor(cor));
        p.setColor(grupo, QPalette::HighlightedText, Qt::black);
    }
    grade->setPalette(p);
}

void aplicaTitulosGrade(QAbstractItemView *grade)
{
    // Only a QTableView has this horizontal header; other views are left as they are.
    auto *tabela = qobject_cast<QTableView *>(grade);
    QHeaderView *titulos = tabela ? tabela->horizontalHeader() : nullptr;
    if (!titulos)
        return;
    titulos->setStyleSheet(QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                          "stop:0 %1, stop:1 %2); color: white; font-weight: bold;"
                                          " border: 0px; border-right: 1px solid %2; padding: 2px 4px; }")
                               .arg(corTColor(0xA7A653).name(), corTColor(0x808040).name()));
}

void executaProtegido(const TContexto &ctx, QWidget *origem, const std::function<void()> &rotina)
{
    try {
        rotina();
    } catch (...) {
        // The exception is captured inside the catch block, the only place where
        // current_exception() still holds it.
        ctx.tratadorExcecao().AppException(origem, std::current_exception(), ctx);
    }
}

} // namespace components
