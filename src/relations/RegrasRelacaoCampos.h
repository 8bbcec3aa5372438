#pragma once
// The rules of the field relation screen that need no screen: which fichas it lists for an
// exercise, the period its query reads, and how an exchange file's relations are applied
// to the listed fichas.
#include "relations/ConsultasRelacaoCampos.h"

#include <QDate>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>
#include <utility>

namespace platform {
class DataSet;
class Record;
} // namespace platform

namespace relations {

// Up to 2024 the fichas' query reads the exercise's period (:DATAINI, :DATAFIM): the first
// and the last day of the exercise; from 2025 it takes no dates.
std::optional<std::pair<QDate, QDate>> periodoFichasRelacaoCampos(int exercicio);

// The fichas the screen shows when the generator sent the user there to relate the fichas
// it found without a field: from 2021 the fichas without a field, up to 2020 the fichas of
// subfunctions 366 to 368; either way only the fichas named (all of them when none is).
std::function<bool(const platform::Record &)> filtroFichasSemCampo(int exercicio, const QList<int> &fichas);

// A ficha's columns of its field (DESCRICAOMERAX, SUBFUNCAOMERAX and, when the list names
// it, NOMEGRUPO) on the current row of `fichas` being edited; nothing for a field the
// catalogue lacks.
void gravaCampoCatalogo(platform::DataSet &fichas, const std::optional<CampoCatalogo> &campo);

// Applies an exchange file's relations (FICHA, MERAX_ID) to the fichas listed: each row
// whose ficha is listed sets its MERAX_ID (an empty one clears it) and, for a field, the
// field's columns as campoDe answers them (asked once per field). A row without a ficha,
// or whose ficha is not listed, is passed over. Answers the fichas changed.
int aplicaRelacoesCampos(platform::DataSet &fichas, const platform::DataSet &troca,
                         const std::function<std::optional<CampoCatalogo>(int meraxId)> &campoDe);

} // namespace relations
