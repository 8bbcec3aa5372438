#include "reports/dmRelatorios.h"

TdmRelatorios *dmRelatorios = nullptr;

TdmRelatorios::TdmRelatorios(TFDConnection &conexao, QObject *owner)
    : QObject(owner), m_conexao(conexao)
{
    dmRelatorios = this;
}

TdmRelatorios::~TdmRelatorios()
{
    if (dmRelatorios == this)
        dmRelatorios = nullptr;
}
