#pragma once
// The auxiliary data module the suite's modules share beside the main one: a second set
// of connections to the current exercise, the previous exercise and the chart-of-accounts
// reference database; the save routines that write the cached changes of queries inside
// one transaction; the parameter look-up of CONFIG_ZOLV; the entity record filled by
// name; a dataset copy; the query factory; and the three report queries (entity header,
// entity register row, logo) with the pipeline names the report layouts use.
#include "data/FDConnection.h"
#include "data/FDQuery.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class TContexto;
namespace platform {
class DataSet;
}

// The entity row as the reports of the suite read it (fields in this order).
struct TCliente
{
    QString CGC;
    QString CLNT1;
    QString CLNT2;
    QString CLNT3;
    QString CID;
    QString ENDERE;
    QString MEXER;
    int EMPRESA = 0;
    int NROSCRIPT = 0;
};

// A report pipeline: the name the layouts give it and the query it reads.
struct TPipelineFD
{
    QString nome;
    TFDQuery *dados = nullptr;
};

class TDmFD : public QObject
{
    Q_OBJECT
public:
    // The main data module of ctx (when it exists) gives the databases and the entity.
    explicit TDmFD(TContexto &ctx, QObject *parent = nullptr);
    ~TDmFD() override;

    TFDConnection FDCnx; // current exercise
    TFDConnection FDCnxAnt; // previous exercise
    TFDConnection FDCnxTcePcasp; // chart-of-accounts reference database

    TFDQuery *QRATUALIZA;
    TFDQuery *qryAux;
    TFDQuery *cdsCliente; // entity header of the reports (parameter EMPRESA)
    TFDQuery *cdsEmpresa; // the TABEMPRESA row of EMPRESA
    TFDQuery *cdsLogo; // the first LOGO row of EMPRESA
    TFDQuery *FDQryTabEmpresaCadCli_consulta; // TABEMPRESA row of PRM_EMPRESA and PRM_DB

    // The client library the Firebird driver loads: the one in the program folder.
    QString FBDriverLinkVendorLib;
    // While 1, FDCnxAnt connects to the database it was given (AbreConexaoAnoAnterior).
    int FDCnxAntTag = 0;

    const TCliente &Cliente() const { return FCliente; }
    // "ppCliente", "ppEmpresa" and "ppLogo" over the three report queries.
    QList<TPipelineFD> pipelines() const;

    // Writes the pending changes of every query in one transaction of Conexao (joining
    // the active one). Any refused row rolls all back and cancels every query's changes;
    // the answer is then false. Any other failure rolls back, cancels and raises with the
    // location of the failure before the message. ApplyUpdates (the error limit of each
    // apply) does not change the outcome: every row is tried, and one refusal fails all.
    bool SalvarQuery(TFDConnection &Conexao, const QList<TFDQuery *> &Querys, int ApplyUpdates);
    // One query: its changes written and committed in its connection's transaction. A
    // failure cancels its changes, rolls back and raises "<query>: <why>", or, with
    // pSilent, answers false. No pending changes: true, nothing committed.
    bool SalvarQuery(TFDQuery *pQuery, int pApplyUpdates = 0, bool pSilent = false);
    // The single form on each query in order. Silent: every query is tried (one that fails
    // has its changes cancelled, the others are saved) and the answer is false when any
    // failed. Not silent: the first failure raises.
    bool SalvarQuery(const QList<TFDQuery *> &pQuerys, int pApplyUpdates = 0, bool pSilent = false);
    // Every query's changes in one new transaction of the first query's connection; one
    // failure rolls all back and cancels every query's changes, then raises or, with
    // pSilent, answers false.
    bool SalvarFDQuery(const QList<TFDQuery *> &pQuerys, bool pSilent = false);
    // One statement on a connection of its own with FDCnx's parameters, committed; a
    // failure is rolled back and raised (EDatabaseError, credentials masked).
    void ExecDireto(const QString &Comando, bool gLog = false);
    // Connects FDCnxAnt to "ZOLV" + AnoANT + ".FDB" in the folder of path code
    // "BA" + PathAnoANT; false when that database does not open.
    bool AbreConexaoAnoAnterior(const QString &AnoANT, const QString &PathAnoANT, bool MostraMSG = false);
    // Fills Cliente from the entity row of CADCLI and the script number of VERSAO.
    void AtualizaCliente();
    // VALOR of CONFIG_ZOLV for the module and parameter (compared upper-cased) when
    // exactly one row has them; otherwise pPadrao.
    QString BuscaParametro(const QString &pModulo, const QString &pParametro, const QString &pPadrao);
    // pTo becomes a copy of pFrom: its fields, and pFrom's rows appended (as new rows of
    // pTo's change log). False on any failure.
    static bool CopyData(platform::DataSet &pFrom, platform::DataSet &pTo);
    // A new query on FDCnx (all rows fetched, cached updates); the caller owns it.
    std::unique_ptr<TFDQuery> CriaFDQuery();

    // Connection rules (run by every connect of the connection).
    void FDCnxBeforeConnect(TFDConnection &sender);
    void FDCnxAntBeforeConnect(TFDConnection &sender);
    void FDCnxTcePcaspBeforeConnect(TFDConnection &sender);
    void FDCnxAfterConnect(TFDConnection &sender);

    // The location text of the connection form's failures.
    static QString textoLugar();

private:
    QString chave(const QString &nome, const QString &padrao = QString()) const;
    // The exercise database composed from the configuration for an exercise year.
    QString caminhoComposto(int ano) const;
    void salvaUma(TFDQuery *pQuery, int pApplyUpdates);

    TContexto &m_ctx;
    TCliente FCliente;
};
