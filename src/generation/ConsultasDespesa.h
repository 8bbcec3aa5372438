#pragma once
// The expense group queries of a run from 2021, as text: the plans the server picks for
// them are checked against the data sizes and statistics a real installation has.
#include <QStringList>

class TdmGeradorBimestral2021;

// Reads the period's levels (g.DTI..g.DTF) into DESPESA_NIVEL_PERIODO on the main
// connection as a run does and answers the text of every group query over them, in run
// order (the consolidated run: no entity filter). The levels stay loaded.
QStringList consultasGruposDespesa(TdmGeradorBimestral2021 &g);
