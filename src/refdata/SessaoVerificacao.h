#pragma once
// What every part of the reference-data checker works on: its own connection to the
// exercise database (and, closed until used, to the reference database and a previous
// exercise's), the entity's exercise, state and flags read once, the work datasets and the
// context whose interaction shows the checker's boxes. The checker's parts are given this
// object when they are built; none of them reaches it any other way.
#include "data/ClientDataSet.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "refdata/DataSetProvider.h"

#include <QObject>
#include <QPointer>
#include <QString>

class TContexto;

class TSessaoVerificacao
{
public:
    // dono: the owner of the work datasets. StrConn and StrConnPCASP: database paths of the
    // exercise and reference databases. With a negative _DB and several CNPJs in CADCLI the
    // entity is ambiguous: refused.
    TSessaoVerificacao(QObject *dono, const QString &CodEmpresa, const QString &StrConn, const QString &StrConnPCASP,
                       bool UtilizaPlanoPadrao, int _DB);
    ~TSessaoVerificacao();
    TSessaoVerificacao(const TSessaoVerificacao &) = delete;
    TSessaoVerificacao &operator=(const TSessaoVerificacao &) = delete;

    const QString &empresa() const { return m_empresa; }
    int db() const { return FDB; }
    bool planoPadrao() const { return VUtilizaPlanoPadrao; }
    const QString &mexer() const { return m_mexer; }
    const QString &uf() const { return m_uf; }
    const QString &cgc() const { return m_cgc; }
    const QString &corrExtra() const { return m_corrExtra; }
    const QString &pcasp() const { return m_pcasp; }
    const QString &strConnPCASP() const { return m_strConnPCASP; }

    platform::db::Connection &conexao() { return m_conexao; }
    platform::db::Connection &conexaoPCASP() { return m_conexaoPCASP; }
    platform::db::Connection &conexaoAnt() { return m_conexaoAnt; }
    // The entity connection, reconnected when an operation closed it (each new attachment
    // gets the entity number and the log switch again); the previous exercise's, opened.
    platform::db::Connection &conectada();
    platform::db::Connection &conectadaAnt();
    // Closes the three connections; a closed one is left as it is.
    void fechaConexoes();
    // Counts fechaConexoes: what a part read in one session (a working set) is read again
    // once the number has moved on.
    quint64 geracao() const { return m_geracao; }

    // " [connector ][alias.]DB = n ", empty for a negative entity number.
    QString filtroDB(const QString &alias, const QString &conector) const;

    const TContexto *contexto() const { return m_ctx; }
    void defineContexto(const TContexto *ctx) { m_ctx = ctx; }
    // An error box through the context's interaction; without a context the text goes to
    // the program's log.
    void mensagemErro(const QString &texto) const;

    // A new query owned by the datasets' owner, reconnecting its connection on open.
    platform::DataSet *consulta(const QString &nome, bool anterior);

    platform::DataSet *qrx() const { return m_qrx; }
    platform::DataSet *qra() const { return m_qra; }
    platform::DataSet *qrxGrava() const { return m_qrxGrava; }
    TClientDataSet *cdsAux() const { return m_cdsAux; }
    TDataSetProvider *dspAux() const { return m_dspAux; }
    platform::DataSet *qAux() const { return m_qAux; }
    TClientDataSet *cdsVerifica() const { return m_cdsVerifica; }
    TDataSetProvider *dspVerifica() const { return m_dspVerifica; }
    platform::DataSet *qVerifica() const { return m_qVerifica; }
    TClientDataSet *cdsAnt() const { return m_cdsAnt; }
    TDataSetProvider *dspAnt() const { return m_dspAnt; }
    platform::DataSet *qAnt() const { return m_qAnt; }

private:
    void afterconection();
    struct Triplo
    {
        platform::DataSet *q = nullptr;
        TDataSetProvider *dsp = nullptr;
        TClientDataSet *cds = nullptr;
    };
    // The query, its provider and the client dataset of one triple.
    Triplo triplo(const QString &sufixo, bool anterior);

    platform::db::Connection m_conexao;
    platform::db::Connection m_conexaoPCASP;
    platform::db::Connection m_conexaoAnt;
    QString m_empresa;
    QString m_strConnPCASP;
    int FDB;
    bool VUtilizaPlanoPadrao;
    QString m_mexer, m_uf, m_cgc, m_corrExtra, m_pcasp;
    quint64 m_geracao = 0;

    QObject *m_dono;
    const TContexto *m_ctx = nullptr;
    QPointer<platform::DataSet> m_qrx, m_qra, m_qrxGrava;
    QPointer<TClientDataSet> m_cdsAux, m_cdsVerifica, m_cdsAnt;
    QPointer<TDataSetProvider> m_dspAux, m_dspVerifica, m_dspAnt;
    QPointer<platform::DataSet> m_qAux, m_qVerifica, m_qAnt;
};
