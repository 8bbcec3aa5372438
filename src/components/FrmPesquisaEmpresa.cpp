/*
 * Shows the entities in a read-only grid and lets the user accept one row. The constructor
 * prepares the query and the widgets, while the rows are fetched when the dialog is shown. The
 * result is the current row of cdsLocEmpresa, which follows the grid's selection.
 */
#include "components/FrmPesquisaEmpresa.h"

#include "components/CoresGrade.h"
#include "components/GradeConsulta.h"
#include "components/DataSetModel.h"
#include "data/ConsultasPesquisa.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(const TContexto &ctx, platform::db::Connection &conexao, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    // m_ctx is kept as a reference, so the context must outlive the dialog.
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    cdsLocEmpresa.setObjectName(QStringLiteral("cdsLocEmpresa"));
    cdsLocEmpresa.setConnection(&conexao);
    cdsLocEmpresa.setCommandText(data::sqlEmpresas());

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // White titles need the dark title ground.
    components::aplicaTitulosGrade(DBGrid1);
    m_modelo = components::montaGradeConsulta(DBGrid1, &cdsLocEmpresa,
                                              {{QStringLiteral("EMPRESA"), {}}, {QStringLiteral("NOME"), {}}}, this);
    // A double-click on a row ends the dialog just as Ok does.
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);

    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    BtnCancela->setObjectName(QStringLiteral("BtnCancela"));
    // Without this, Cancela would become the default button when focused, and Enter would then
    // press it instead of Ok.
    BtnCancela->setAutoDefault(false);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancela, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancela);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(botoes);
    resize(520, 380);
}

TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa() { cdsLocEmpresa.close(); }

void TFrmPesquisaEmpresa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; reloading then would lose the chosen row.
    if (event->spontaneous())
        return;
    components::executaProtegido(m_ctx, this, [this] {
        // Closed first so that showing the dialog again runs the query anew.
        cdsLocEmpresa.close();
        cdsLocEmpresa.open();
    });
}
