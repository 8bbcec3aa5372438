#pragma once
// The logged-in user's values, received once from the suite's main application in the
// hand-off and read by the rest of the module for the whole run.
#include <QString>

extern QString vZOLV_Login;      // authenticated login: permission exemptions, telemetry user
extern QString vZOLV_Usuario;    // user name, for display
extern QString vZOLV_CodUsuario; // user code (compared scrambled in the permission tables)
extern QString vZOLV_DB;         // database (entity) number, may be empty
extern QString vZOLV_Pk_Senha;   // user id, key of SENHA
extern QString vCodEmpresa;      // session entity code: never filled by this module
extern int vNivelReceita;        // revenue account level, set by the main window at its show

extern bool vModuloLiberado;   // the reply was accepted
extern bool vRespostaRecebida; // a reply arrived
extern bool vPermissaoModulo;  // the reply granted this module

// Developer mode ("design" in a developer build): set by start-up before the hand-off.
extern bool vModoDesenvolvedor;

// Clears every value and flag (at exit, and between tests).
void LimpaSessao();

// The session's user name and user id (key of SENHA), as the hand-off gave them.
QString GET_USUARIO();
QString getZOLV_Pk_Senha();
