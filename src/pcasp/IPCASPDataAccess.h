#pragma once
// The engine's only road to the databases: SQL text in, rows out.
#include "pcasp/DadosPCASP.h"

#include <QString>

class IPCASPDataAccess
{
public:
    virtual ~IPCASPDataAccess() = default;
    // Runs the SQL on the chart-of-accounts reference database.
    virtual TDadosPCASP ConsultaPCASP(const QString &sql) = 0;
    // Runs the SQL on the entity's accounting database.
    virtual TDadosPCASP ConsultaBase(const QString &sql) = 0;
    // Closes both connections; they reopen on the next query.
    virtual void Desconecta() = 0;
};
