#pragma once
// The program's entry routine: the application title, the data modules in their order of
// creation, then the main window with the hand-off and its show steps.
#include <QStringList>

class TdmPCASP;
class TfrmPrincipalMERAX;

extern const char *const kTituloAplicacao;
// The chart-of-accounts data module created at start-up.
extern TdmPCASP *dmPCASP;
// The main window (app/FrmPrincipalMERAX.h); nullptr when none.
extern TfrmPrincipalMERAX *frmPrincipalMERAX;

// The whole start-up. Answers -1 when the main window is up and the event loop should
// run, else the exit status (non-zero when start-up refused or ended the program).
// args: the whole command line, program first. Needs the application object.
int IniciaPrograma(const QStringList &args);
// IniciaPrograma, then the event loop; answers the exit status.
int ExecutaPrograma(const QStringList &args);
// Frees the main window and the data modules and clears the session values (at exit;
// tests call it between runs).
void EncerraPrograma();
