/*
 * Runs SQL text on one of two borrowed connections and returns the result as an in-memory table.
 * Both query methods go through one static routine that opens a closed connection on demand, so a
 * query issued after Desconecta opens it again.
 */
#include "pcasp/PCASPDataZOLV.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

void AtribuiSQL(platform::db::Query *Query, const QString &SQL)
{
    if (Query)
        Query->setSql(SQL);
}

TPCASPDataZOLV::TPCASPDataZOLV(platform::db::Connection *Fdconexao, platform::db::Connection *FdconexaoPCASP,
                               Abertura abertura, bool mantemConexoes)
    : _conexao(Fdconexao)
    , _conexaoPCASP(FdconexaoPCASP)
    , _abertura(std::move(abertura))
    , _mantemConexoes(mantemConexoes)
{ }

TDadosPCASP TPCASPDataZOLV::Consulta(platform::db::Connection *conexao, const QString &sql, const Abertura &abertura)
{
    // A null connection returns this empty table, which then lacks column names as well as rows.
    TDadosPCASP dados;
    if (!conexao)
        return dados;
    if (!conexao->isOpen()) {
        if (abertura)
            abertura(*conexao);
        else
            conexao->open();
    }
    platform::db::Query q(*conexao, sql);
    q.exec();
    // The names are taken before the first fetch, so a result without rows still knows its
    // columns.
    for (int i = 0; i < q.columnCount(); ++i)
        dados.campos << q.column(i).name;
    while (q.next()) {
        QVariantList linha;
        linha.reserve(dados.campos.size());
        for (int i = 0; i < dados.campos.size(); ++i)
            linha << q.value(i);
        dados.linhas << linha;
    }
    return dados;
}

TDadosPCASP TPCASPDataZOLV::ConsultaPCASP(const QString &sql) { return Consulta(_conexaoPCASP, sql, _abertura); }

TDadosPCASP TPCASPDataZOLV::ConsultaBase(const QString &sql) { return Consulta(_conexao, sql, _abertura); }

void TPCASPDataZOLV::Desconecta()
{
    if (_mantemConexoes)
        return;
    if (_conexao)
        _conexao->close();
    if (_conexaoPCASP)
        _conexaoPCASP->close();
}
