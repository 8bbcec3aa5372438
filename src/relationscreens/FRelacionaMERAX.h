#pragma once
// Field relation screen: relates each education expense ficha (function 12) to a field
// of the catalogue MERAX_TIPO (DESDIS.MERAX_ID) with the field picker of the exercise
// (F2), clears relations, carries them between databases in exchange files, and keeps
// every change cached until Salvar. The context's main data module gives the connection,
// the entity row and the exercise, and closes the screen.
#include "data/ClientDataSet.h"
#include "forms/Aguarde.h"
#include "forms/Form.h"
#include "relations/TabelasEntidade.h"

#include <QList>
#include <QSet>
#include <QString>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTableView;
class TContexto;
class TDataSetModel;

class TFRelacionaMERAX : public TForm
{
    Q_OBJECT
public:
    explicit TFRelacionaMERAX(TContexto &ctx, QWidget *parent = nullptr);
    ~TFRelacionaMERAX() override;

    // For the generation run: shows the screen modally with only the fichas still without
    // a field (from 2021; up to 2020 the fichas of subfunctions 366, 367 and 368), further
    // narrowed to `fichas` when given. Answers the dialog's result.
    static int RelacionaFichasSemCampo(TContexto &ctx, QWidget *parent = nullptr, const QList<int> &fichas = {});

    // Set by a caller before showing: list only the fichas still to relate (cleared on show).
    bool erro_366 = false;
    // Narrows that list to these fichas (cleared on show with erro_366).
    QList<int> fichasSemCampo;
    // Set by Fechar when changes were pending: Salvar then shows no success message.
    bool PENDENTES = false;
    int indexGrid = 0;

    TClientDataSet cdsDespesa;

    QLabel *lblTitulo = nullptr;
    QTableView *DBGrid1 = nullptr;
    QGroupBox *RzGroupBox1 = nullptr;
    QLabel *DBTextNomeGrupo = nullptr;
    QLabel *DBTextDescricao = nullptr;
    QLabel *DBTextSubfuncao = nullptr;
    QPushButton *BntExportar = nullptr;
    QPushButton *BntImportar = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btncancelar = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QMenu *PopLimpar = nullptr;
    QAction *LimparaCampo1 = nullptr;
    QAction *LimparTodosMERAX1 = nullptr;

    // The query of the fichas for an exercise, on a database whose tables `entidade` carry
    // the entity column.
    static QString RetornaSQLDespesa(int exercicio, const relations::TabelasEntidade &entidade);

    // Handlers (public so the generation screens and tests reach them as the user would).
    void AbreCamposMerax(); // F2 in the grid
    bool btnOKClick(); // Salvar; false when nothing was saved
    void btncancelarClick(); // Fechar
    void LimparaCampo1Click();
    void LimparTodosMERAX1Click();
    void BntExportarClick();
    void BntImportarClick();
    // The wait window this screen shows while it works (hidden between its steps).
    TAguarde &aguarde() { return m_aguarde; }

    // Refreshes the three catalogue columns of the current row from a field.
    void AtualizaCampoMerax(int meraxId);

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

public:
    // Closing with edits cached asks whether to save them first (Yes: saved, and a refused
    // save keeps the screen open; No: they are dropped).
    void reject() override;

private:
    bool podeFechar();
    bool perguntaAoFechar();
    bool m_liberado = false;
    TAguarde m_aguarde;
    void CamposMerax();
    void CamposMerax2021();
    void CamposMerax2025();
    // Shows a picker and puts its choice (when there is one) in the current row.
    void escolheCampo(class TFCamposMeraxBase &picker);
    int exercicio();
    void mostraInformacoes();
    bool salva();
    // The fichas read again after a save: a ficha listed on two rows (its category entered
    // twice) shows on both what was saved from either.
    void releFichas();
    QString nomeDaFicha() const;

    TContexto &m_ctx;
    TDataSetModel *m_modelo = nullptr;
    // The catalogue's fields that give a sheet, read as the fichas are.
    QSet<int> m_comPlanilha;
};
