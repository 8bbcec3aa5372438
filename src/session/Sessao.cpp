/*
 * Holds the session as process-wide variables that start empty, zero or false.
 */
#include "session/Sessao.h"

QString vZOLV_Login;
QString vZOLV_Usuario;
QString vZOLV_CodUsuario;
QString vZOLV_DB;
QString vZOLV_Pk_Senha;
QString vCodEmpresa;
int vNivelReceita = 0;

bool vModuloLiberado = false;
bool vRespostaRecebida = false;
bool vPermissaoModulo = false;
bool vModoDesenvolvedor = false;

// A variable added above needs its reset here too, or its value would carry over to the next
// session.
void LimpaSessao()
{
    vZOLV_Login.clear();
    vZOLV_Usuario.clear();
    vZOLV_CodUsuario.clear();
    vZOLV_DB.clear();
    vZOLV_Pk_Senha.clear();
    vCodEmpresa.clear();
    vNivelReceita = 0;
    vModuloLiberado = false;
    vRespostaRecebida = false;
    vPermissaoModulo = false;
    vModoDesenvolvedor = false;
}

QString GET_USUARIO()
{
    return vZOLV_Usuario;
}

QString getZOLV_Pk_Senha()
{
    return vZOLV_Pk_Senha;
}
