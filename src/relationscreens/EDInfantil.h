#pragma once
// Day-care and pre-school marks: each early-childhood education expense ficha (function
// 12, subfunction 365) is marked "Creche" or "Pré-Escola" (DESDIS.EDCRECHE and
// EDPREESCOLA, "S" or "N", at most one "S" a ficha). Every click stays cached until
// Confirmar (or Sair, which saves first); a save writes every row or none, and a refused
// save keeps the marks on screen for another attempt.
#include "data/ClientDataSet.h"
#include "forms/Form.h"

#include <QPixmap>
#include <QString>

class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;
class TContexto;
class TDataSetModel;

class TfrmEDInfantil : public TForm
{
    Q_OBJECT
public:
    explicit TfrmEDInfantil(TContexto &ctx, QWidget *parent = nullptr);
    ~TfrmEDInfantil() override;

    // The three pictures of the mark cells: 0 no mark at all, 1 mark not set, 2 mark set.
    static QPixmap imagem(int indice);

    TClientDataSet Q_FICHA;

    QLabel *lblTitulo = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnSair = nullptr;

    // Handlers, public so tests reach them as the user would.
    void DBGrid1CellClick(const QModelIndex &index);
    bool BtnOkClick(); // true when the marks were saved
    void BtnSairClick(); // saves, then closes
    // Any other way of closing: asks about marks still cached (Sim saves, Não drops them).
    void reject() override;

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reabre();
    bool salva();

    TContexto &m_ctx;
    TDataSetModel *m_modelo = nullptr;
};
