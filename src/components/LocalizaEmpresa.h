#pragma once
// Look-up of an entity (TABEMPRESA), every entity by name. After OK the caller reads
// EMPRESA and NOME of cdsLocEmpresa's current row. A plain dialog: it reports no page view.
#include "platform/dataset/DataSet.h"

#include <QDialog>

class QPushButton;
class QTableView;
class QShowEvent;
class TDataSetModel;

namespace platform::db {
class Connection;
}

class TFrmPesquisaEmpresa : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(platform::db::Connection &conexao, QWidget *parent = nullptr);
    ~TFrmPesquisaEmpresa() override;

    platform::DataSet cdsLocEmpresa;

    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancela = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDataSetModel *m_modelo = nullptr;
};
