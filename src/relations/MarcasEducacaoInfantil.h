#pragma once
// The day-care and pre-school marks of the early-childhood education expense fichas
// (function 12, subfunction 365): DESDIS.EDCRECHE and EDPREESCOLA, "S" or "N", at most one
// "S" a ficha. The fichas are read into a dataset whose cached updates write the two marks
// alone, as an update of DESDIS found by its ficha; nothing is saved here.
#include "relations/TabelasEntidade.h"

#include <QString>
#include <QStringList>

class TFDDataSet;
namespace platform {
class DataSet;
}

namespace relations {

extern const QString kMarcaCreche; // EDCRECHE
extern const QString kMarcaPreEscola; // EDPREESCOLA

// Whether a column is one of the two marks.
bool ehMarcaEducacaoInfantil(const QString &campo);

// The fichas listed: distinct, ordered by ficha, with their programme and project names;
// where the tables carry the entity column (`entidade`, of the tables below) each ficha is
// joined to the names of its own entity and comes with its entity's number (DB).
QString sqlFichasEducacaoInfantil(const TabelasEntidade &entidade = {});
QStringList tabelasFichasEducacaoInfantil();

// Reads the fichas into `fichas` (on its connection) and makes its cached updates write
// the two marks alone, found by FICHA (and DB, in a database of several entities) and by
// both marks as read (a ficha whose marks another session saved since is refused,
// RowError::changedByOther).
void abreFichasEducacaoInfantil(TFDDataSet &fichas);

// A click on a mark of the current ficha, as a cached edit: a mark set goes off; a mark
// not set goes on and the other one off. Any other column changes nothing.
void alternaMarcaEducacaoInfantil(platform::DataSet &fichas, const QString &campo);

} // namespace relations
