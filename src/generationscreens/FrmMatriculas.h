#pragma once
// The enrolment counts dialog ("Matrículas"): one grid row per teaching modality and the
// totals row, which cannot be typed into. Typed counts stay in the data module until
// Confirmar saves them (recomputing the totals); Sair (Esc) leaves without saving.
// The caller shows it modally and frees it; the data module goes with the form.
#include "forms/Form.h"

class QAbstractTableModel;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class TContexto;
namespace platform::ui {
class Interaction;
}
class TDmMatriculas;

class TfrmMatriculas : public TForm
{
    Q_OBJECT
public:
    // Works on the document store of ctx's main data module, which must exist.
    explicit TfrmMatriculas(TContexto &ctx, QWidget *parent = nullptr);
    ~TfrmMatriculas() override;

    // Grid columns, in order.
    enum Coluna { colModalidade, colRegular, colIndigena, colQuilombola, colCampo, colPrivado, colTempoInt, colTotal };

    TDmMatriculas *_DMMatriculas = nullptr;
    bool FAZENDO_SOMA = false;

    QFrame *RzPanel6 = nullptr;
    QLabel *RzLabel1 = nullptr;
    QTableView *Grid = nullptr;
    QFrame *painelBotoes = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnSair = nullptr;

    void BtnOkClick();
    // Closing with counts typed and not confirmed asks whether to confirm them first.
    void reject() override;
    // Where its boxes go: its context's interaction.
    platform::ui::Interaction &interacao() const;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void GridColEnter(int linha, int coluna);
    void centraliza();

    TContexto &m_ctx;
    QAbstractTableModel *m_modelo = nullptr;
};
