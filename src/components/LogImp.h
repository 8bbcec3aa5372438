#pragma once
// The suite's print log (LOGIMPRESSAO) of this module, optionally narrowed to the screen
// that opened it (_Origem), filtered by description, user and period.
#include "components/ServicosPesquisa.h"
#include "forms/Form.h"
#include "platform/dataset/DataSet.h"

class QLineEdit;
class QPushButton;
class QTableView;
class TDataSetModel;

namespace platform::db {
class Connection;
}
namespace platform::ui {
class Interaction;
}
namespace data {
struct ConsultaPesquisa;
}

class TfrmLogImp : public TForm
{
    Q_OBJECT
public:
    // ui: where its boxes go (the context's interaction).
    TfrmLogImp(platform::ui::Interaction &ui, platform::db::Connection &conexao,
               components::ServicosPesquisa servicos = {}, QWidget *parent = nullptr);
    ~TfrmLogImp() override;

    QString _Origem; // the calling form's name

    platform::DataSet cdsLog;

    QLineEdit *edUser = nullptr;
    QLineEdit *edDescr = nullptr;
    QLineEdit *mskD1 = nullptr;
    QLineEdit *mskD2 = nullptr;
    QPushButton *BtnLocalizar = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnSair = nullptr;

    void Localizar();

protected:
    void FormShow() override;

private:
    void abre(const data::ConsultaPesquisa &consulta);

    platform::ui::Interaction &m_ui;
    components::ServicosPesquisa m_servicos;
    TDataSetModel *m_modelo = nullptr;
};
