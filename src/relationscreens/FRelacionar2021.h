#pragma once
// Account relation screen of the exercises from 2021: one opening relates one kind of
// account (revenue fichas, expense categories used by education expense, or revenue
// deductions) of the current exercise, and of the next one when the Part allows, to the
// codes of the exercise's MERAX code list: by the picker (F2), by the automatic relation,
// by importing a relation file, or cleared. Every change stays cached in the grid's
// dataset until Salvar applies it in one transaction. The context's main data module
// gives the connections, the entity row and the entity's state and exercise.
//
//   auto *tela = new TFRelacionar2021(ctx, principal);
//   tela->preparaTipo(TipoRelacao2021::Despesa, exercicio);
//   platform::ui::showModal(*tela);
//   delete tela;
#include "forms/Form.h"
#include "relations/IndiceCodigos.h"
#include "relations/ListaMerax.h"

#include <QString>

#include <memory>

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

enum class TipoRelacao2021 { Receita, Despesa, Deducao };

class TFRelacionar2021 : public TForm
{
    Q_OBJECT
public:
    explicit TFRelacionar2021(TContexto &ctx, QWidget *parent = nullptr);
    ~TFRelacionar2021() override;

    // What the main window does before showing the screen for a kind: the title, the one
    // page of the kind made active with the page tabs hidden, and the buttons of the kind.
    void preparaTipo(TipoRelacao2021 tipo, int exercicio);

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
    QLabel *StatusPainel = nullptr;   // the status bar's one panel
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
    TipoRelacao2021 tipo() const;
    bool exercicioSeguinte() const;   // the next-exercise tab is in front
    TClientDataSet *dataSetAtivo() const;
    QTableView *gradeAtiva() const;
    int exercicio() const { return m_exercicio; }

    // ---- handlers ----
    void DBGridKeyF2();               // the picker on the active grid's current row
    void LimparaCampo1Click();
    void LimparTodosMERAX1Click();
    // Saves the active grid; false when a row failed (nothing then was written).
    bool btnOKClick();
    void btncancelarClick();
    void BitRelacionarClick();
    bool RelacionaReceitaAutomatico();
    bool RelacionaDespesaAutomatico();
    void BntExportarClick();
    void BntImportarClick();
    void BntImprimirClick();

    // Messages of the screen.
    static QString mensagemPendentes();
    static QString mensagemArquivoInvalido(const QString &arquivo);

public slots:
    void reject() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Grade;
    Grade &grade(TClientDataSet *ds) const;
    Grade *gradeDe(QTableView *view) const;
    Grade &gradeAtivaInfo() const;
    QTabWidget *controleInterno() const;

    void montaTela();
    void montaGrade(Grade &g);
    void abre(Grade &g);
    void mostraContagem(const Grade &g, bool plural);
    void mostraSeguinte();
    bool carregaLista(bool avisaAusente);
    void trocaAba(QTabWidget *controle, int nova);
    bool salva(Grade &g);
    // Closing: asks about every grid with cached changes; false keeps the screen open.
    bool podeFechar();
    QString listaDoTipo() const;
    QString caminhoLista() const;
    void atualizaGrades();
    // The grid's connection (current or next exercise) and query.
    TFDConnection &conexao(const Grade &g) const;
    QString sql(const Grade &g) const;
    // The exercise of the entity context (the code-list picker's rules follow it).
    int exercicioEntidade() const;

    TContexto &m_ctx;
    std::unique_ptr<Grade> m_grades[6];
    TListaMerax m_lista;
    relations::TIndiceCodigos m_indice{QStringList()};
    bool m_listaCarregada = false;
    bool m_indiceCodigo = false;      // the expense run switched the list's order to CODIGO
    int m_exercicio = 0;
    int m_abaAnterior[3] = {0, 0, 0};
    bool m_trocando = false;
    bool m_fechado = false;
};
