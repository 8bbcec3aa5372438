#pragma once
// The expense group queries of a run, as text: the plans the server picks for
// them are checked against the data sizes and statistics a real installation has.
#include <QStringList>

class TdmGeradorBimestral2021;
class TdmGeradorBimestral;

// Reads the period's levels (g.DTI..g.DTF) into DESPESA_NIVEL_PERIODO on the main
// connection as a run does and answers the text of the statement that reads them for the
// four groups (the consolidated run: no entity filter). The levels stay loaded.
QStringList consultasGruposDespesa(TdmGeradorBimestral2021 &g);

// The same for the layout up to 2020: every sheet call of the four phases (the
// consolidated run), over the period's levels read once on the main connection.
QStringList consultasGruposDespesa(TdmGeradorBimestral &g);
