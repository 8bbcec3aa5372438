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
namespace platform::ui {
class Interaction;
}

class TFrmPesquisaEmpresa : public QDialog
{
    Q_OBJECT
public:
    // ui: where the errors of its buttons are shown when no handler is installed.
    TFrmPesquisaEmpresa(platform::ui::Interaction &ui, platform::db::Connection &conexao, QWidget *parent = nullptr);
    ~TFrmPesquisaEmpresa() override;

    platform::DataSet cdsLocEmpresa;

    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancela = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    platform::ui::Interaction &m_ui;
    TDataSetModel *m_modelo = nullptr;
};
