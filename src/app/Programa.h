#pragma once
// The program's entry routine: the application title, then the data modules in their
// order of creation. Answers the process status (non-zero when start-up had to end
// the program).
#include <QStringList>

class TdmPCASP;

extern const char *const kTituloAplicacao;
// The chart-of-accounts data module created at start-up.
extern TdmPCASP *dmPCASP;

// args: the whole command line, program first. Needs the application object.
int ExecutaPrograma(const QStringList &args);
