#pragma once
// Look-up of an application code (vínculo), shown as a tree of groups and codes. After
// OK the caller reads VINGRUPO, VINCODIGO (and VINCODIGONOME) of cdsLocVinculo's
// current row.
#include "forms/Form.h"
#include "platform/dataset/DataSet.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TContexto;

namespace platform::db {
class Connection;
}
namespace platform::ui {
class Interaction;
}

class TFrmPesquisaVinculo : public TForm
{
    Q_OBJECT
public:
    // ctx: the caller's context; its boxes go through the context's interaction, the errors
    // of its handlers to the context's exception handler.
    TFrmPesquisaVinculo(const TContexto &ctx, platform::db::Connection &conexao, QWidget *parent = nullptr);
    ~TFrmPesquisaVinculo() override;

    platform::DataSet cdsLocVinculo;

    QLabel *lblTitulo = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void carregaArvore();
    void TreeView1Click(QTreeWidgetItem *item);
    void TreeView1Change(QTreeWidgetItem *atual);

    const TContexto &m_ctx;
    platform::ui::Interaction &m_ui; // m_ctx.interacao()
    bool m_carregando = false;
};
