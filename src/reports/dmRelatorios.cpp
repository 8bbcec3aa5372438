#include "reports/dmRelatorios.h"

TdmRelatorios::TdmRelatorios(TFDConnection &conexao, QObject *owner)
    : QObject(owner), m_conexao(conexao)
{
    setObjectName(QStringLiteral("dmRelatorios"));
}

TdmRelatorios::~TdmRelatorios() = default;
