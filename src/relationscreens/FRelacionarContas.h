#pragma once
// The frame both account relation screens share (TFRelacionar up to 2020, TFRelacionar2021
// from 2021): one opening relates one kind of account (revenue fichas, expense categories
// used by education expense, or revenue deductions) of the current exercise, and of the next
// one when its database is there, to the codes of a MERAX code list: by the picker (F2), by
// the automatic relation, by importing a relation file, or cleared. Every change stays
// cached in the grid's dataset until Salvar applies it in one transaction; closing (Fechar,
// Esc or the border) asks about unsaved changes. The context's main data module gives the
// connections, the entity row and the entity's state and exercise. Each layout gives its
// queries, its code lists, its picker and its automatic relation.
//
//   auto *tela = new TFRelacionar2021(ctx, principal);
//   tela->preparaTipo(TipoRelacao::Despesa, exercicio);
//   ctx.interacao().showModal(*tela);
//   delete tela;
#include "components/DataSetModel.h"
#include "forms/Aguarde.h"
#include "forms/Form.h"
#include "relations/IndiceCodigos.h"
#include "relations/ListaMerax.h"
#include "relations/TabelasEntidade.h"
#include "relations/TipoRelacao.h"

#include <QString>

#include <memory>

class TModeloRelacaoContas;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QWidget;
class TClientDataSet;
class TContexto;
class TFDConnection;

class TFRelacionarContas : public TForm
{
    Q_OBJECT
public:
    ~TFRelacionarContas() override;

    // What the main window does before showing the screen for a kind: the title, the one
    // page of the kind made active with the page tabs hidden, and the buttons of the kind.
    void preparaTipo(TipoRelacao tipo, int exercicio);

    // ---- widgets (objectName as the field name) ----
    QWidget *PnTitulo = nullptr;
    QLabel *lblTitulo = nullptr;
    QPushButton *BitRelacionar = nullptr;
    QTabWidget *RzPageControlTipo = nullptr;
    QWidget *TabSheetReceita = nullptr;
    QWidget *TabSheetDespesa = nullptr;
    QWidget *TabSheetDeduz = nullptr;
    QTabWidget *RzPageControlR = nullptr;
    QTabWidget *RzPageControlD = nullptr;
    QTabWidget *RzPageControlA = nullptr;
    QWidget *TabSheetR_BIM = nullptr;
    QWidget *TabSheetR_ANU = nullptr;
    QWidget *TabSheetD_BIM = nullptr;
    QWidget *TabSheetD_ANU = nullptr;
    QWidget *TabSheetA_BIM = nullptr;
    QWidget *TabSheetA_ANU = nullptr;
    QTableView *DBGridR_BIM = nullptr;
    QTableView *DBGridR_ANU = nullptr;
    QTableView *DBGridD_BIM = nullptr;
    QTableView *DBGridD_ANU = nullptr;
    QTableView *DBGridDEDUZ = nullptr;
    QTableView *DBGridDEDUZ_ANU = nullptr;
    QLabel *lblContadorDespesa = nullptr;
    QLabel *lblContadorReceita = nullptr;
    QPushButton *BntImportar = nullptr;
    QPushButton *BntExportar = nullptr;
    QPushButton *BntImprimir = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btncancelar = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPainel = nullptr; // the status bar's one panel
    QMenu *PopLimpar = nullptr;
    QAction *LimparaCampo1 = nullptr;
    QAction *LimparTodosMERAX1 = nullptr;

    // ---- datasets ----
    TClientDataSet *cdsRECEITA = nullptr;
    TClientDataSet *cdsRECEITA_S = nullptr;
    TClientDataSet *cdsDESPESA = nullptr;
    TClientDataSet *cdsDESPESA_S = nullptr;
    TClientDataSet *cdsDEDUZ = nullptr;
    TClientDataSet *cdsDEDUZ_S = nullptr;
    // The kind's code list (inactive when its document was not found).
    platform::DataSet &cdsXML() { return m_lista.dados(); }

    // Set while a tab change or the closing found unsaved changes.
    bool PENDENTES = false;
    // The two code-list documents of the exercise, chosen at show.
    QString ARQUIVO_MERAX_DESPESA;
    QString ARQUIVO_MERAX_RECEITA;

    // ---- state ----
    TipoRelacao tipo() const;
    bool exercicioSeguinte() const; // the next-exercise tab is in front
    TClientDataSet *dataSetAtivo() const;
    QTableView *gradeAtiva() const;
    int exercicio() const { return m_exercicio; }

    // ---- handlers ----
    virtual void DBGridKeyF2() = 0; // the picker on the active grid's current row
    void LimparaCampo1Click();
    void LimparTodosMERAX1Click();
    // Saves the active grid; false when a row failed (nothing then was written).
    bool btnOKClick();
    void btncancelarClick();
    virtual void BitRelacionarClick() = 0;
    void BntExportarClick();
    void BntImportarClick();
    void BntImprimirClick();

    // The wait window this screen shows while it works (hidden between its steps).
    TAguarde &aguarde() { return m_aguarde; }

    // Messages of the screen.
    static QString mensagemPendentes();
    static QString mensagemArquivoInvalido(const QString &arquivo);

public slots:
    void reject() override;

protected:
    TFRelacionarContas(TContexto &ctx, const QString &classe, QWidget *parent);

    // One grid of the screen and its dataset.
    struct Grade
    {
        TClientDataSet *ds = nullptr;
        QTableView *view = nullptr;
        TModeloRelacaoContas *modelo = nullptr;
        TipoRelacao tipo = TipoRelacao::Receita;
        bool seguinte = false;
        QString campoCodigo; // CODRE, CATEC or CODRE_REF
        QString campoDescricao; // NOMRE or NOME
        QString tabela; // the table saving writes
        QString indice; // client order; empty keeps the query's
        QList<TDataSetModel::Coluna> colunas;
    };

    // ---- what each layout gives ----
    // lblTitulo of a kind.
    virtual QString titulo(TipoRelacao tipo, int exercicio) const = 0;
    // The query of a kind (the same for both exercises); `estado` is the entity's state,
    // `entidade` the tables of the exercise's database that carry the entity column.
    virtual QString sqlDoTipo(TipoRelacao tipo, const QString &estado,
                              const relations::TabelasEntidade &entidade) const = 0;
    // Whether the exercise may show the next exercise's tabs (its database is tested apart).
    virtual bool seguintePermitido() const { return true; }
    // The code lists of the exercise and their layout.
    virtual ArquivosMerax arquivosLista() const = 0;
    virtual LayoutListaMerax layoutLista() const = 0;
    // The order the loaded list is kept in.
    virtual QString indiceLista() const { return QStringLiteral("CODIGO"); }
    // The codes a relation may begin to be left unflagged, from the loaded list.
    virtual relations::TIndiceCodigos codigosQueAceitam() = 0;
    // Whether an imported line's MERAX code must be a code of the list.
    virtual bool importaSoCodigosDaLista() const { return false; }
    // The end of FormShow (after the list is loaded).
    virtual void aoMostrar() { }

    // ---- shared steps ----
    Grade &gradeAtivaInfo() const;
    // The missing-list message; the path of the kind's list, empty when it is not there.
    QString caminhoLista() const;
    static QString mensagemSemLista();
    // The account code and description of the current row of a grid (empty without one).
    QString codigoDaConta(const Grade &g) const;
    QString descricaoDaConta(const Grade &g) const;
    // Writes a chosen code into the grid's rows: on the current revenue tab the row and its
    // sub-accounts still unrelated, on the deduction tabs the row alone, elsewhere the row
    // and all its sub-accounts; the cursor stays on the row.
    void aplicaEscolha(Grade &g, const QString &codigo);
    // Reloads the kind's list; false (and the message when asked) when it is missing.
    bool carregaLista(bool avisaAusente);
    void atualizaGrades();
    // The exercise of the entity context (the code-list picker's rules follow it).
    int exercicioEntidade() const;
    QString estadoEntidade() const;

    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    TContexto &m_ctx;
    TListaMerax m_lista;
    relations::TIndiceCodigos m_indice{QStringList()};
    bool m_listaCarregada = false;
    int m_exercicio = 0;

private:
    TAguarde m_aguarde;
    Grade &grade(TClientDataSet *ds) const;
    Grade *gradeDe(QTableView *view) const;
    QTabWidget *controleInterno() const;

    void montaTela();
    void montaGrade(Grade &g);
    void abre(Grade &g);
    void larguraDosCodigos(Grade &g);
    void mostraContagem(const Grade &g, bool plural);
    void mostraSeguinte();
    void trocaAba(QTabWidget *controle, int nova);
    bool salva(Grade &g);
    // Closing: asks about every grid with cached changes; false keeps the screen open.
    bool podeFechar();
    QString listaDoTipo() const;
    // The grid's connection (current or next exercise).
    TFDConnection &conexao(const Grade &g) const;

    std::unique_ptr<Grade> m_grades[6];
    int m_abaAnterior[3] = {0, 0, 0};
    bool m_trocando = false;
    bool m_fechado = false;
};
