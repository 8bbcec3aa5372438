// The logged-in user's accessors of the main data module: the session lives above the data
// modules, so they are defined here, beside it.
#include "data/Dm.h"
#include "session/Sessao.h"

QString Tdm::GET_USUARIO()
{
    return vZOLV_Usuario;
}

QString Tdm::getZOLV_Pk_Senha()
{
    return vZOLV_Pk_Senha;
}
