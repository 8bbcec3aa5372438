#pragma once
// The module's data access for the engine: runs its SQL on the accounting database or on
// the chart-of-accounts reference database. The connections are borrowed, never owned;
// whoever builds the adapter keeps them alive as long as the engine.
#include "pcasp/IPCASPDataAccess.h"

#include <functional>

namespace platform::db {
class Connection;
class Query;
} // namespace platform::db

// Sets the SQL text of one of the engine data module's queries; without a query it does
// nothing.
void AtribuiSQL(platform::db::Query *Query, const QString &SQL);

class TPCASPDataZOLV : public IPCASPDataAccess
{
public:
    // How a closed connection is opened again: the program routes it through the
    // connection's own rules (path, checks, the session's entity); without one it is a
    // plain attach.
    using Abertura = std::function<void(platform::db::Connection &)>;

    // mantemConexoes: the connections are a data module's that keeps them attached for its
    // whole life (the engine's construction then leaves them attached: closing them would
    // only make the next query attach again).
    TPCASPDataZOLV(platform::db::Connection *Fdconexao, platform::db::Connection *FdconexaoPCASP,
                   Abertura abertura = {}, bool mantemConexoes = false);

    platform::db::Connection *GetConexao() const { return _conexao; }
    platform::db::Connection *GetConexaoPCASP() const { return _conexaoPCASP; }

    TDadosPCASP ConsultaPCASP(const QString &sql) override;
    TDadosPCASP ConsultaBase(const QString &sql) override;
    // Closes the accounting connection, then the reference one (unless they are kept).
    void Desconecta() override;

    // Runs one query on a connection (opened on demand, through abertura when given) and
    // returns all its rows.
    static TDadosPCASP Consulta(platform::db::Connection *conexao, const QString &sql, const Abertura &abertura = {});

private:
    platform::db::Connection *_conexao;
    platform::db::Connection *_conexaoPCASP;
    Abertura _abertura;
    bool _mantemConexoes;
};
