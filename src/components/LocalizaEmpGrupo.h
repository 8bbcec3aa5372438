#pragma once
// Look-up of an entity group (TABEMPGRUPO). After OK the caller reads GRUPO and
// DESCRICAO of cdsLocGrupo's current row.
#include "components/ServicosPesquisa.h"
#include "forms/Form.h"
#include "platform/dataset/DataSet.h"

class QLabel;
class QPushButton;
class QTableView;
class TDataSetModel;

namespace platform::db {
class Connection;
}
namespace platform::ui {
class Interaction;
}

class TFLocalizaEmpGrupo : public TForm
{
    Q_OBJECT
public:
    // ui: where the errors of its buttons are shown when no handler is installed.
    TFLocalizaEmpGrupo(platform::ui::Interaction &ui, platform::db::Connection &conexao, const components::ServicosPesquisa &servicos = {},
                                QWidget *parent = nullptr);
    ~TFLocalizaEmpGrupo() override;

    platform::DataSet cdsLocGrupo;

    QLabel *lblTitulo = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *BtnIncluir = nullptr;

protected:
    void FormShow() override;

private:
    void BtnIncluirClick();
    void abreGrupos();

    platform::ui::Interaction &m_ui;
    platform::db::Connection &m_conexao;
    TDataSetModel *m_modelo = nullptr;
};
