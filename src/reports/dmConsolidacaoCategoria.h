#pragma once
// The expense comparison report ("COMPARATIVO DA DESPESA AUTORIZADA/REALIZADA"): for a
// period it compares, per grouping level, the current budget of the expense fichas with
// what was committed, liquidated and paid in the period and up to its end, from the
// accounting database's DESPESA_NIVEL. The parameter screen makes one module per print,
// fills Parametros and calls Imprimir; it keeps one more for the category lists and the
// layout button. No widgets: the screen hands over what its controls hold.
//
// The reservation choice ("Cons. Emp. de Reserva") reaches DESPESA_NIVEL through the
// entity's CADCLI.RD_DESPESANIVEL ("T" or "F"), switched only inside the transaction that
// runs the query and rolled back at its end: another connection never sees this print's
// choice, and a failure or a crash leaves the stored value as it was.
#include "reports/FiltroRelatorio.h"

#include "data/FiltroCodigos.h"
#include "pcasp/ControleCategorias.h"
#include "platform/dataset/DataSet.h"
#include "printing/Relatorio.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class IAguarde;
class TContexto;
class TdmRelatorios;
class TFDQuery;
class TClientDataSet;

// What the parameter screen hands to the report module. Check lists come as the texts of
// their checked items, in the list's order.
struct TParametros
{
    int REntidade = 0; // 0 consolidated, 1 one entity, 2 one entity group
    QString editempresa;
    QString edgrupo;
    QString datainicial; // dd/mm/yyyy
    QString datafinal;
    bool chficha = true; // "Mostrar Fichas"
    bool chDestaque = true; // "Destacar Agrupamento"
    bool chprocessado = false; // "Separar a pagar proc. e não proc."
    QString EDLOCAL;
    QString EDFUNCIONAL;
    QString EDCATEGORIA;
    QString edtCategoriaSTN;
    // The codes of the three code-filter edits; the module builds their conditions over
    // A.CATEC_STN, A.CATEC and DESDIS.CFPRO.
    TCodigosFiltro FiltroCatecSTN;
    TCodigosFiltro FiltroCatecEcon;
    TCodigosFiltro FiltroFuncional;
    QString FiltroFonteSTN;
    QString EDFONRO;
    bool ckIntra = false;
    bool ckCreche = false;
    bool ckPreEscola = false;
    int CbClassZOLV = 0;
    int CbClassMSC = 0;
    QString CbClassZOLVValue;
    QString CbClassMSCValue;
    QString EDVINGRUPO;
    QString EDVINCODIGO;
    QStringList ckIduso;
    QStringList ckGrupo;
    QStringList ckFonteRecurso;
    QStringList ckFonCodigo;
    QStringList ckVinculo;
    QStringList ckComplementoSTN;
    ListaCategorias clFiltroPadronizado;
    QStringList ENS;
    bool CKRESERVA = true;
    QString EDIT1;
    std::array<QString, 12> CboAgrupa;
    QString LBLGRUPO;
    bool ckPessoal = false;
};

class TdmConsolidacaoCategoria : public QObject
{
    Q_OBJECT
public:
    // relatorios: the report-layout data module (stored default layouts); may be null.
    TdmConsolidacaoCategoria(TContexto &ctx, TdmRelatorios *relatorios, QObject *parent = nullptr);
    ~TdmConsolidacaoCategoria() override;

    TParametros Parametros;
    // The entity's CADCLI.RD_DESPESANIVEL (first character) found by the last print.
    QString PARAMRD;
    // Where the print goes: empty, the print routine's own choice (the screen preview);
    // a path, that PDF file without any dialog.
    QString ArquivoImpressao;
    // The wait window of the screen that prints (shown while the data are read, closed
    // before the report shows); null: no window.
    IAguarde *Aguarde = nullptr;

    // Checks rights and inputs (each refusal shown as a warning), loads the layout,
    // queries and prints. Answers whether the report was handed to the print routine.
    bool Imprimir();

    // The entity's stored reservation default as the screen opens with it: the first
    // character of CADCLI.RD_DESPESANIVEL, "T" when it is empty, null or the row is missing.
    QString LeReserva();
    // The screen's closing write-back: the entity's CADCLI.RD_DESPESANIVEL set to valor
    // where the stored value (empty text when null) differs; any error is ignored.
    void GravaReserva(const QString &valor);

    // The category lists of the screen's two code-filter edits ("Todos" first); false
    // when the commitments hold no category (the lists are then left as they are).
    bool _CarregaCatec(QStringList *CatecEco, QStringList *CatecSTN);

    // The text without blanks, dots, underscores, hyphens, commas and slashes, trimmed.
    static QString LimpaCodigo(const QString &texto);
    // A grouping label as the combos show it -> the report field; empty for none.
    static QString CampoAgrupamento(const QString &rotulo);
    // The thirty grouping labels in the combos' order.
    static const QStringList &RotulosAgrupamento();

    // The report and its rows (query2: the statement's fields and the calculated ones).
    printing::Relatorio Relatorio;
    platform::DataSet &query2() { return m_query2; }
    // The main statement and its parameters of the last print (the benchmark runs it).
    const QString &SqlPrincipal() const { return m_sqlPrincipal; }
    const QVariantMap &ParametrosPrincipal() const { return m_parametrosPrincipal; }
    // Builds the filter and the statement of the current Parametros (the entity checks of
    // the restriction show their messages); false when one refuses.
    bool MontaConsulta();
    // Opens query2 over the statement built (the sort order given), as the print does.
    void abreDados(const QStringList &ordem);
    // The layout button's design data: query2 over the report's columns with no row (every
    // field for the designer and the manager's preview), the signatories' pipeline empty
    // with its fields; FechaDadosDesenho closes query2 again.
    void AbreDadosDesenho();
    void FechaDadosDesenho();

    // The built-in layout's file.
    static QString ArquivoLayout() { return QStringLiteral("ConsolidacaoDespesa.layout"); }

private:
    bool verificaDireitos();
    void configuraGrupos(const QStringList &campos);
    void configuraColunas();
    void preencheCabecalho(const QString &empresa);
    void montaFiltro(relatorios::FiltroRelatorio &f, bool &restricaoGrupo, bool &ok);
    void aviso(const QString &texto);
    // Step 5 inside its own transaction: the entity's flag switched to the choice, the data
    // read, the switch rolled back. False (with the warning shown) when another
    // connection holds the row past the lock time-out.
    bool abreComReserva(const QStringList &ordem);
    // The signatories' dataset (made on first use).
    TClientDataSet &cargos();

    TContexto &m_ctx;
    TdmRelatorios *m_relatorios;
    platform::DataSet m_query2;
    TClientDataSet *m_cargosCds = nullptr;
    bool m_restricaoGrupo = false;
    QString m_sqlPrincipal;
    QVariantMap m_parametrosPrincipal;
    QString m_filtroTexto;
    QVariantMap m_filtroParametros;
};
