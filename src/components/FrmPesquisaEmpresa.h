#pragma once
// Look-up of an entity (TABEMPRESA), every entity by name. After OK the caller reads
// EMPRESA and NOME of cdsLocEmpresa's current row. A plain dialog: it reports no page view.
#include "platform/dataset/DataSet.h"

#include <QDialog>

class QPushButton;
class QTableView;
class QShowEvent;
class TContexto;
class TDataSetModel;

namespace platform::db {
class Connection;
}

class TFrmPesquisaEmpresa : public QDialog
{
    Q_OBJECT
public:
    // ctx: the caller's context; its boxes go through the context's interaction, the errors
    // of its handlers to the context's exception handler.
    TFrmPesquisaEmpresa(const TContexto &ctx, platform::db::Connection &conexao, QWidget *parent = nullptr);
    ~TFrmPesquisaEmpresa() override;

    platform::DataSet cdsLocEmpresa;

    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancela = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const TContexto &m_ctx;
    TDataSetModel *m_modelo = nullptr;
};
