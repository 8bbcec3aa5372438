/*
 * Loads a client dataset by running its command text and parameters on a borrowed query, and later
 * writes the client's pending changes back on that query's connection. Abre copies the rows and
 * closes the query again; Aplica and AplicaSemReler share one private routine, which may end by
 * calling Abre once more. After Desliga, loading and writing both raise EDatabaseError.
 */
#include "refdata/DataSetProvider.h"

#include "data/ClientDataSet.h"
#include "data/Exception.h"
#include "platform/dataset/DataSet.h"

TDataSetProvider::TDataSetProvider(platform::DataSet *query, std::function<void()> conecta, QObject *parent)
    : QObject(parent)
    , m_query(query)
    , m_conecta(std::move(conecta))
{ }

void TDataSetProvider::Desliga()
{
    m_query = nullptr;
    m_conecta = nullptr;
}

void TDataSetProvider::Abre(TClientDataSet &cliente)
{
    if (!m_query)
        throw data::EDatabaseError(QStringLiteral("Provedor %1 sem consulta.").arg(objectName()));
    if (m_options.testFlag(poAllowCommandText) && !cliente.commandText().trimmed().isEmpty())
        m_query->setCommandText(cliente.commandText());
    m_query->close();
    // Only names the client also has are set here; the query's other parameters are left as they
    // stand.
    for (const QString &nome : m_query->paramNames())
        if (cliente.hasParam(nome))
            m_query->setParam(nome, cliente.param(nome));
    if (m_conecta)
        m_conecta();
    m_query->open();
    try {
        if (cliente.isActive())
            cliente.close();
        cliente.copyFrom(*m_query);
    } catch (...) {
        // A failed copy must not leave the query open. The client, if it was active, has already
        // been closed by then.
        m_query->close();
        throw;
    }
    m_query->close();
    // The client writes its changes where the query read them.
    cliente.platform::DataSet::setConnection(m_query->connection());
}

platform::ApplyResult TDataSetProvider::Aplica(TClientDataSet &cliente) { return aplica(cliente, true); }

platform::ApplyResult TDataSetProvider::AplicaSemReler(TClientDataSet &cliente) { return aplica(cliente, false); }

platform::ApplyResult TDataSetProvider::aplica(TClientDataSet &cliente, bool releitura)
{
    if (!m_query)
        throw data::EDatabaseError(QStringLiteral("Provedor %1 sem consulta.").arg(objectName()));
    cliente.checkBrowseMode();
    // With nothing pending the connection hook is not run and the client is not read again, even
    // with poAutoRefresh.
    if (!cliente.updatesPending())
        return {};
    if (m_conecta)
        m_conecta();
    cliente.platform::DataSet::setConnection(m_query->connection());
    platform::ApplyResult resultado = cliente.applyUpdates();
    if (releitura && resultado.ok() && m_options.testFlag(poAutoRefresh)) {
        // The row number is taken before Abre replaces the rows, then capped: row 8 of a result
        // that now has 5 rows becomes row 5.
        const int posicao = cliente.recNo();
        Abre(cliente);
        if (posicao > 0 && !cliente.isEmpty())
            cliente.setRecNo(std::min(posicao, cliente.recordCount()));
    }
    return resultado;
}
