/*
 * Gives a table view the common look and behaviour of the look-up dialogs and joins it to a
 * dataset through a new model, which is returned to the caller.
 */
#include "components/GradeConsulta.h"

#include "components/CoresGrade.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"

#include <QColor>
#include <QHeaderView>
#include <QTableView>

namespace components {

TDataSetModel *montaGradeConsulta(QTableView *grade, platform::DataSet *dados,
                                  const QList<TDataSetModel::Coluna> &colunas, QObject *dono)
{
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setStretchLastSection(true);
    aplicaCorSelecao(grade);
    auto *modelo = new TDataSetModel(dados, dono);
    modelo->setColunas(colunas);
    modelo->setAparencia([](const platform::Record &, int linha, int papel) -> QVariant {
        // Row 0 asks for corLinha(1), row 1 for corLinha(2), and so on.
        if (papel == Qt::BackgroundRole)
            return corLinha(linha + 1);
        if (papel == Qt::ForegroundRole)
            return QColor(Qt::black);
        // An empty value means that no special look is given for the other roles.
        return {};
    });
    // Comes last, when the columns and the look are already set.
    modelo->ligaGrade(grade);
    return modelo;
}

} // namespace components
