#pragma once
// A provider between a query and a client dataset, in the manner of the checker's work
// triples: the client gives the command text, the provider runs it on its query and
// hands the client the fields and rows; the client's changes are written back, with
// bound values, to the table its command text selects, on the query's connection.
#include "platform/dataset/ApplyResult.h"

#include <QObject>

#include <functional>

namespace platform {
class DataSet;
}
class TClientDataSet;

class TDataSetProvider : public QObject
{
    Q_OBJECT
public:
    enum Option {
        poIncFieldProps = 0x1, // the client gets the query's field properties
        poAutoRefresh = 0x2, // the client is read again once its changes are written
        poPropogateChanges = 0x4, // what the database did while writing (keys, triggers) reaches the client
        poAllowCommandText = 0x8, // the client's command text replaces the query's
    };
    Q_DECLARE_FLAGS(Options, Option)

    // Conecta: what makes the query's connection usable before the provider runs or
    // writes (reconnecting a connection an operation closed).
    TDataSetProvider(platform::DataSet *query, std::function<void()> conecta, QObject *parent = nullptr);

    platform::DataSet *DataSet() const { return m_query; }
    Options options() const { return m_options; }
    void setOptions(Options options) { m_options = options; }

    // The client's command text (when allowed) and parameters run on the query; the
    // client is opened on the result, the query closed again.
    void Abre(TClientDataSet &cliente);
    // Writes the client's pending changes in one transaction; with poAutoRefresh the
    // client is read again after a complete write.
    platform::ApplyResult Aplica(TClientDataSet &cliente);
    // The same write, never followed by a reading: for a client that is closed once written.
    platform::ApplyResult AplicaSemReler(TClientDataSet &cliente);

    // Leaves the query and the connection hook: the provider outlives what it served.
    void Desliga();

private:
    platform::ApplyResult aplica(TClientDataSet &cliente, bool releitura);
    platform::DataSet *m_query;
    std::function<void()> m_conecta;
    Options m_options;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TDataSetProvider::Options)
