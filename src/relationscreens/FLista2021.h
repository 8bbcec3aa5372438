#pragma once
// Code-list picker of the layout from 2021: shows one MERAX code list with a code-prefix
// and a description search and lets the user choose one code for the account under the
// cursor of the relation screen. It refuses codes no account may be related to:
// synthetic revenue codes, and expense codes with more detailed codes below them (by the
// rule of the entity's exercise, given at creation).
//
//   TFLista2021 lista(exercicio, this);
//   lista.Arquivo = pasta + "MERAX_DESPESA_2024.XML";
//   lista.setTipoArquivo("DESPESA");          // revenue and deductions leave it empty
//   lista.pNome->setText("Lista de Códigos da Despesa do MERAX");
//   lista.edCodigo->setText("339030");        // already searches
//   lista.lblStatus->setText(conta + " - " + descricao);
//   if (platform::ui::showModal(lista) == QDialog::Accepted)
//       codigo = lista.codigoAtual();
#include "forms/Form.h"
#include "relations/ListaMerax.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDataSetModel;

class TFLista2021 : public TForm
{
    Q_OBJECT
public:
    explicit TFLista2021(int exercicio, QWidget *parent = nullptr);
    ~TFLista2021() override;

    // Full path of the code-list document; set before anything else.
    QString Arquivo;

    QString TipoArquivo() const { return FTipoArquivo; }
    void setTipoArquivo(const QString &tipo) { SetTipoArquivo(tipo); }
    void SetTipoArquivo(const QString &tipo) { FTipoArquivo = tipo; }

    // The list as shown (search in force), ordered by CODIGO.
    platform::DataSet &cdsDados() { return m_lista.dados(); }
    // CODIGO of the grid's current row; empty when nothing is shown.
    QString codigoAtual();

    // Refusal rules of OK; each shows its message when it refuses.
    bool CodigoSintetico(const QString &codigo);
    bool DespesaNaoAnalitica(const QString &codigo);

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
    void btnOKClick();
    void btncancelarClick();
    void spHelpClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void carregaLista();
    void aplicaPesquisa();
    int exercicio() const { return m_exercicio; }

    int m_exercicio = 0;
    QString FTipoArquivo;
    TListaMerax m_lista;
    QString m_carregado; // path of the document loaded in m_lista
    TDataSetModel *m_modelo = nullptr;
};
