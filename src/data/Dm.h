#pragma once
// The main data module: the module's four database connections (current, next and
// previous exercise, chart-of-accounts reference database), the entity row, the entity
// context, the chart-of-accounts engine, the document store and the query services.
// Its scratch datasets (QRAUX, cdsaux, qrAtualiza, QrAux1, CdsAuxiliar4) serve its own
// services only: every other module runs its SQL in datasets of its own on these
// connections, so no routine finds a dataset it holds moved by one it calls. Created first at start-up in the program's
// context (data/Contexto.h), which hands it to the modules that need it.
#include "data/CadCli.h"
#include "data/ClientDataSet.h"
#include "data/Contexto.h"
#include "data/DocumentStore.h"
#include "data/FDConnection.h"
#include "data/FDQuery.h"
#include "pcasp/IPCASP.h"
#include "platform/Decimal.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Tdm : public QObject
{
    Q_OBJECT
public:
    // Registers itself as ctx's main data module; ctx must outlive it.
    explicit Tdm(TContexto &ctx, QObject *parent = nullptr);
    ~Tdm() override;

    TFDConnection Conexao; // current exercise
    TFDConnection ConexaoSeg; // next exercise
    TFDConnection ConexaoAnt; // previous exercise; nothing here opens it
    TFDConnection ConexaoPCASP; // reference database "TCE_PCASP.FDB"

    TClientDataSet *qrCliente; // the entity row
    TClientDataSet *cdscliente; // the entity row with its entity register's name and address
    TClientDataSet *CdsConfig_ZOLV;
    TFDQuery *qrLogo;
    TFDQuery *CdsPCasp;
    TClientDataSet *CdsAssinatura; // report signatures (document "ASSINATURA_RELATORIO.XML")
    TClientDataSet *cdsCABECALHO; // report header

    // The entity's funding-source registries, opened and closed by the screens (the
    // entity filter applies at each open): use indicators, source groups, STN sources,
    // source codes, application codes (ordered by group and code; each open refreshes
    // CdsTipoVinc, the application-code types).
    TClientDataSet *cdsInduso;
    TClientDataSet *cdsfongrupo;
    TClientDataSet *CDSFonteSTN;
    TClientDataSet *cdsfoncodigo;
    TClientDataSet *cdsVinCod;
    TClientDataSet *CdsTipoVinc;

    std::unique_ptr<TCadCli> CadCli;
    std::shared_ptr<IPCASP> PCASP_OBJ;
    QString est;
    QString ANO;
    // Set by getEntidade: the report forms preset their entity with the session's.
    bool vUsaEntidadeSessao = false;

    TContexto &contexto() const { return m_ctx; }

    // The engine for the entity number through the context's factory (empty without one).
    std::shared_ptr<IPCASP> criaPCASP(int db);
    // Opens a closed connection: one of this module's through its own rules (path, checks,
    // the session's entity), any other with a plain attach. What the engines run before a
    // query on a connection they closed.
    void abreConexao(platform::db::Connection &conexao);

    // Before-connect rules of the connections (run by every connect).
    void ConexaoBeforeConnect(TFDConnection &sender);
    void ConexaoSegBeforeConnect(TFDConnection &sender);
    void ConexaoPCASPBeforeConnect(TFDConnection &sender);
    // The previous exercise: the session's entity after each connect; closing it closes
    // the current exercise too.
    void ConexaoAntAfterConnect(TFDConnection &sender);
    void ConexaoAntBeforeDisconnect(TFDConnection &sender);

    // Document store (table XMLFORFILES).
    TDocumentStore &documentos() { return m_documentos; }
    bool LOAD_XML_DB(TClientDataSet &cds, const QString &ARQUIVO);
    void SAVE_XML_DB(TClientDataSet &cds, const QString &ARQUIVO);
    bool XML_DB_EXISTE(const QString &ARQUIVO);

    // Query services.
    static QString RETORNA_FILTROCONTAS_RE(const QString &ESTADO);
    static QString RETORNA_FILTROCONTAS_REF(const QString &ESTADO);
    QString RETORNA_PARAMETRO(const QString &MODULO, const QString &PARAMETRO);
    QString Retorna_Cargo(const QString &Cargo, const QString &Campo, int Entidade, const QString &Data,
                          const QString &CODLO);
    QString Retorna_Autorizador(const QString &Campo, const QString &Data, const QString &CODLO, int Entidade,
                                const platform::Decimal &Valor, const QString &Tipo_Operacao);
    void Cargos_Entidades(const QString &empresa, const QString &Data, const QString &CODLO,
                          const platform::Decimal &Valor, TClientDataSet &cds);
    QString Retorna_Entidade(const QString &Campo, int Entidade);
    bool VerificaAssinatura(const QString &CodEMP);
    int NroScript();
    bool ClienteUsaPCASP();
    static QString GET_MODULO() { return QStringLiteral("MERAX"); }
    bool Habilita_Empenho_Reserva();
    // A form: the main window's active work screen is closed and freed by the main window
    // (the context's IJanelaPrincipalDm), any other form of the form base closes itself
    // (IFormularioDm, data/JanelaDm.h); anything else is left alone.
    void FECHA_FORM(QObject *T);
    // Sets a form's caption to the program's version text (a form of the form base).
    void CaptionForm(QObject *NameForm);
    void getEntidade() { vUsaEntidadeSessao = true; }
    void chamaCadEmpGrupo() { }

    // The entity row's read with the session entity's filter.
    QString sqlCliente(const QString &colunas = QStringLiteral("*")) const;

    // Closes and reopens CdsTipoVinc.
    void cdsVinCodAfterOpen();

private:
    void DataModuleCreate();
    void criaCadastrosFonte();
    void retiraServicos();
    void DataModuleDestroy();
    // The datasets go before the connections they run on.
    void liberaDatasets();
    QString anoIni() const;
    // The period signatory's column; params: the values tipo's condition names.
    QString cargoPorPeriodo(const QString &coluna, const QString &tipo, int entidade, const QString &Data,
                            const QString &CODLO, QVariantMap params = {});
    QString primeiroValor(const QString &sql, const QString &coluna, const QVariantMap &params = {});

    // The services' scratch datasets, on Conexao: private, so that no other module borrows
    // one (a routine holding one would find it moved by any service it calls).
    TFDQuery *QRAUX;
    TFDQuery *cdsaux;
    TFDQuery *qrAtualiza;
    TClientDataSet *QrAux1;
    TClientDataSet *CdsAuxiliar4;

    TContexto &m_ctx;
    TDocumentStore m_documentos;
};
