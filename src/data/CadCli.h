#pragma once
// The entity context: which entity of the database this session serves. Reads the
// entity's row of CADCLI, knows the entity number of a multi-entity database (column
// DB of the entity-owned tables), builds the entity filter that queries on those
// tables append, and keeps the session variable "_DB" of every attachment it watches
// set to the entity.
#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

class TFDConnection;

class TCadCli
{
public:
    // _db: entity number, -1 = none. The connection is kept, not owned, and must outlive
    // this object; from now on every (re)connect of it sets "_DB".
    TCadCli(TFDConnection &_Conexao, int _db);
    ~TCadCli();
    TCadCli(const TCadCli &) = delete;
    TCadCli &operator=(const TCadCli &) = delete;

    // Switches to entity _db and reloads the row when the number changed.
    void refreshConnection(int _db);
    // Sets "_DB" on a connection that is connected; errors are ignored.
    void setContextoDB(TFDConnection &_Conexao);
    // Sets "_DB" on every later connect of that connection too (an after-connect rule).
    // A watched connection must outlive this object or be unwatched first.
    void watchConnection(TFDConnection &_Conexao);
    void unwatchConnection(TFDConnection &_Conexao);

    // " [connector ][alias.]DB = n " or empty when the database has no entity column.
    QString FiltraDB(const QString &ALIAS, const QString &TPFILTRO);
    // The text itself, for a given entity number (negative: empty).
    static QString filtroDB(int db, const QString &alias, const QString &connector);

    // Reads of the entity row after the hand-off: "SELECT <columns> FROM CADCLI" with the
    // entity filter, so a multi-entity database gives the session's entity and not
    // whichever row comes first.
    QString sqlCadCli(const QString &columns = QStringLiteral("*"));

    QString RETORNA_PARAMETRO(const QString &MODULO, const QString &PARAMETRO);
    void FECHA_CDS_PARAMETRO();
    // The session's entity code (vCodEmpresa) for the per-entity parameter values.
    void setCodEmpresa(const QString &codEmpresa) { m_codEmpresa = codEmpresa; }

    QString GetCampo(const QString &campo);
    void SetCampo(const QString &campo, const QString &valor);

    QString Exercicio() const { return FExercicio; }
    QString Estado() const { return FEstado; }
    QString CNPJ() const { return FCNPJ; }
    QString Empresa();
    QString EmpresaTipo();
    bool SEMXML() const { return FSEMXML; }
    bool CARREGAXML() const { return FCarregaXML; }
    QString CLNT1() const { return FCLNT1; }
    int CICLO_PPA() const { return FCicloPPA; }
    bool CONTROLE_RESERVA() const { return FCONTROLE_RESERVA; }
    QString CIDADE() const { return FCidade; }
    QString ENDERECO() const { return FENDERECO; }
    QString CHAVE();
    bool PCASP() const { return FPCASP; }
    QString Cidade_IBGE() const { return FCidade_IBGE; }
    bool EstruturaDB();
    int DB();
    int GetDB() { return DB(); }
    bool Implantado();
    QString PKLeiPPAInicial();
    QString PKLeiLDOInicial();
    QString LeiPPAInicial();
    QString LeiLDOInicial();
    QString LeiLOAInicial();
    QString TRAVA();
    void setTRAVA(const QString &valor);
    QString TRAVADIARIO();
    void setTRAVADIARIO(const QString &valor);
    int NROSCRIPT() const { return vNROSCRIPT; }
    bool GeraOrdemCreditoAutomatico() const { return FOrdcre; }
    TFDConnection &GetConnection() const { return *FConexao; }

    // The statements that add what an older entity table lacks, in the order run.
    struct ColunaObrigatoria
    {
        const char *tabela;
        const char *coluna;
        const char *comando;
    };
    static const ColunaObrigatoria *colunasObrigatorias(int *count);

private:
    void CarregaCadCli();
    void atualizaEstrutura();
    QVariant leValor(const QString &sql, const QString &coluna);
    QString leiInicial(const QString &coluna, const QString &tipoLei);
    QString leCampoCache(QString &cache, const QString &coluna);
    void carregaParametros();

    int vNROSCRIPT = -1;
    TFDConnection *FConexao;
    bool FAtualizado = false;
    QString FExercicio;
    QString FEstado;
    QString FCNPJ;
    bool FSEMXML = false;
    QString FCLNT1;
    int FCicloPPA = 0;
    bool FCONTROLE_RESERVA = false;
    QString FCidade;
    QString FENDERECO;
    bool FPCASP = false;
    QString FCidade_IBGE;
    bool FEstruturaDB = false;
    int FDB = -1;
    QString FTRAVA;
    QString FTRAVADIARIO;
    bool FCarregaXML = false;
    bool FOrdcre = false;

    // CONFIG_ZOLV and CONFIG_ZOLV_EMPRESA, loaded on first use.
    struct Parametro
    {
        qint64 pk = 0;
        QString valor;
    };
    bool m_parametrosAbertos = false;
    bool m_porEmpresa = false;
    QHash<QPair<QString, QString>, Parametro> m_parametros;
    QHash<QPair<qint64, qint64>, QString> m_parametrosEmpresa;
    QString m_codEmpresa;

    QHash<TFDConnection *, int> m_watched; // connection -> its after-connect hook id
};
