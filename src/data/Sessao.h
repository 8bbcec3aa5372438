#pragma once
// The logged-in user's values of one context, received from the suite's main application
// in the hand-off of that context and read by its modules for the whole run. Each context
// owns one (TContexto::sessao): two contexts in one process serve two logins side by side.
#include <QString>

class TSessao
{
public:
    QString vZOLV_Login; // authenticated login: permission exemptions, telemetry user
    QString vZOLV_Usuario; // user name, for display
    QString vZOLV_CodUsuario; // user code (compared scrambled in the permission tables)
    QString vZOLV_DB; // database (entity) number, may be empty
    QString vZOLV_Pk_Senha; // user id, key of SENHA
    QString vCodEmpresa; // session entity code: never filled by this module
    int vNivelReceita = 0; // revenue account level, set by the main window at its show

    bool vModuloLiberado = false; // the reply was accepted
    bool vRespostaRecebida = false; // a reply arrived
    bool vPermissaoModulo = false; // the reply granted this module

    // Developer mode ("design" in a developer build): set by start-up before the hand-off.
    bool vModoDesenvolvedor = false;

    // Clears every value and flag.
    void LimpaSessao() { *this = TSessao(); }

    // The user name and user id (key of SENHA), as the hand-off gave them.
    QString GET_USUARIO() const { return vZOLV_Usuario; }
    QString getZOLV_Pk_Senha() const { return vZOLV_Pk_Senha; }
};
