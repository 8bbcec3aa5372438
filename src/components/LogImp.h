#pragma once
// The suite's print log (LOGIMPRESSAO) of this module, optionally narrowed to the screen
// that opened it (_Origem), filtered by description, user and period.
#include "components/ServicosPesquisa.h"
#include "forms/Form.h"
#include "platform/dataset/DataSet.h"

class QLineEdit;
class QPushButton;
class QTableView;
class TContexto;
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
    // ctx: the caller's context; its boxes go through the context's interaction, the errors
    // of its handlers to the context's exception handler.
    TfrmLogImp(const TContexto &ctx, platform::db::Connection &conexao, components::ServicosPesquisa servicos = {},
               QWidget *parent = nullptr);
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

    const TContexto &m_ctx;
    platform::ui::Interaction &m_ui; // m_ctx.interacao()
    components::ServicosPesquisa m_servicos;
    TDataSetModel *m_modelo = nullptr;
};
