#pragma once
// The field catalogue MERAX_TIPO of the exercises from 2021: rebuilt from the rows the
// program carries for the exercise when the marker row is missing or the settings hold
// another catalogue version. Called by the main window at every show with the value of
// [MERAX] PLANILHA of MERAXZOLV.INI (empty when absent). Works on the entity and the
// current-exercise connection of the context's main data module.
#include <QString>

class TContexto;

void AtualizaMeraxTipo(TContexto &ctx, const QString &planilhaIni);
