#pragma once
// Look-up of an entity group (TABEMPGRUPO), narrowed to the groups the logged-in user of
// its context may see. After OK the caller reads GRUPO and DESCRICAO of cdsLocGrupo's
// current row.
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
class TContexto;

class TFLocalizaEmpGrupo : public TForm
{
    Q_OBJECT
public:
    // The groups of the connection's database, for the user of the context's session.
    TFLocalizaEmpGrupo(const TContexto &ctx, platform::db::Connection &conexao,
                       const components::ServicosPesquisa &servicos = {}, QWidget *parent = nullptr);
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

    const TContexto &m_ctx;
    platform::db::Connection &m_conexao;
    TDataSetModel *m_modelo = nullptr;
};
