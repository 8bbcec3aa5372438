#pragma once
// The read-only grid of the look-up dialogs: whole-row single selection, no editing,
// striped rows with black text, the grid's row kept with the dataset's cursor.
#include "components/DataSetModel.h"

#include <QList>

class QTableView;

namespace components {

TDataSetModel *montaGradeConsulta(QTableView *grade, platform::DataSet *dados,
                                  const QList<TDataSetModel::Coluna> &colunas, QObject *dono);

} // namespace components
