#pragma once
// The frame both code-list pickers share: one MERAX code list shown with a code-prefix
// and a description search, for the account under the cursor of a relation screen.
// What OK, Enter and a double-click accept is each layout's own (TFLista up to 2020,
// TFLista2021 from 2021).
//
//   lista.Arquivo = pasta + "MERAX_DESPESA_2020.XML";  // before anything else
//   lista.pNome->setText("Lista de Códigos da Despesa do MERAX");
//   lista.edCodigo->setText("3339030");                // already searches
//   lista.lblStatus->setText(conta + " - " + descricao);
//   if (ui.showModal(lista) == QDialog::Accepted) codigo = lista.codigoAtual();
#include "forms/Form.h"
#include "relations/ListaMerax.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TContexto;
class TDataSetModel;
namespace platform::ui {
class Interaction;
}

class TFListaCodigos : public TForm
{
    Q_OBJECT
public:
    ~TFListaCodigos() override;

    // Full path of the code-list document; set before anything else.
    QString Arquivo;

    // The list as shown (search in force), ordered by CODIGO.
    platform::DataSet &cdsDados() { return m_lista.dados(); }
    // CODIGO of the grid's current row; empty when nothing is shown.
    QString codigoAtual();
    // A field of the grid's current row, trailing blanks dropped; empty when nothing is shown.
    QString campoAtual(const QString &campo);

    QLabel *pNome = nullptr;
    QLineEdit *edCodigo = nullptr;
    QLineEdit *edPesquisa = nullptr;
    QPushButton *BitPesquisar = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btncancelar = nullptr;
    QPushButton *spHelp = nullptr;

    // Handlers.
    void BitPesquisarClick();
    virtual void btnOKClick() = 0;
    virtual void DBGrid1DblClick() = 0;
    virtual void DBGrid1KeyPress() = 0; // Enter in the grid
    void btncancelarClick();
    void spHelpClick();

protected:
    // ctx: the caller's context; its boxes go through the context's interaction, the errors
    // of its handlers to the context's exception handler.
    TFListaCodigos(const TContexto &ctx, const QString &classe, LayoutListaMerax layout, QWidget *parent);

    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    const TContexto &m_ctx;
    platform::ui::Interaction &m_ui; // m_ctx.interacao()
    TListaMerax m_lista;
    TDataSetModel *m_modelo = nullptr;

private:
    void carregaLista();
    void aplicaPesquisa();

    LayoutListaMerax m_layout;
    QString m_carregado; // path of the document loaded in m_lista
};
