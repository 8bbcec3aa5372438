/*
 * Shows the print log in a read-only grid and narrows it by description, user and period. Showing
 * the form first reads the print-log setting and closes the form again when it is off; otherwise
 * it opens the query for _Origem alone, so a caller that wants one screen's entries sets _Origem
 * before showing. The search button builds a new query from the filter fields. Both paths end in
 * abre, which reloads cdsLog, and the grid follows through the model bound to it. Both also run
 * inside executaProtegido, which is where a mistyped date thrown by the field readers ends up.
 */
#include "components/LogImp.h"

#include "components/CoresGrade.h"
#include "data/Contexto.h"
#include "components/DataSetModel.h"
#include "components/ServicosPesquisa.h"
#include "data/ConsultasPesquisa.h"
#include "data/Exception.h"
#include "data/Mensagem.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The mask keeps both slashes in text() even when nothing was typed, so isEmpty cannot tell a
// blank field; dataPreenchida looks for a digit instead. The mask admits digits only but does not
// check the date, which is left to dataDigitada.
QLineEdit *editData(const QString &nome, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setInputMask(QStringLiteral("00/00/0000;_"));
    return e;
}

// An untouched date edit reads "/  /" once trimmed; anything typed must be a date.
bool dataPreenchida(const QLineEdit *e)
{
    for (QChar c : e->text())
        if (c.isDigit())
            return true;
    return false;
}

// Throws when the text is no complete calendar date: 31/02/2024 passes the mask but not
// fromString. The message takes displayText, which still shows the unfilled places as "_", so the
// user reads the field as it stands on the screen.
QDate dataDigitada(const QLineEdit *e)
{
    const QDate d = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw data::EConvertError(QStringLiteral("'") + e->displayText() + QStringLiteral("' não é uma data válida"));
    return d;
}

} // namespace

// The context is kept by reference and the connection by address, so both must outlive the dialog.
TfrmLogImp::TfrmLogImp(const TContexto &ctx, platform::db::Connection &conexao, components::ServicosPesquisa servicos,
                       QWidget *parent)
    : TForm(QStringLiteral("TfrmLogImp"), parent,
            Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ctx(ctx)
    , m_ui(ctx.interacao())
    , m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("frmLogImp"));
    setWindowTitle(QStringLiteral("Log de impressão de documentos"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, components::corTColor(14215660));
    setPalette(p);
    cdsLog.setObjectName(QStringLiteral("cdsLog"));
    cdsLog.setConnection(&conexao);

    edUser = new QLineEdit(this);
    edUser->setObjectName(QStringLiteral("edUser"));
    edDescr = new QLineEdit(this);
    edDescr->setObjectName(QStringLiteral("edDescr"));
    auto *periodo = new QGroupBox(QStringLiteral(" Período "), this);
    mskD1 = editData(QStringLiteral("mskD1"), periodo);
    mskD2 = editData(QStringLiteral("mskD2"), periodo);
    auto *linhaPeriodo = new QHBoxLayout(periodo);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("De"), periodo));
    linhaPeriodo->addWidget(mskD1);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("até"), periodo));
    linhaPeriodo->addWidget(mskD2);
    BtnLocalizar = new QPushButton(QStringLiteral("&Localizar"), this);
    BtnLocalizar->setObjectName(QStringLiteral("BtnLocalizar"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_modelo = new TDataSetModel(&cdsLog, this);
    m_modelo->setColunas({{QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                          {QStringLiteral("PROTOCOLO"), QStringLiteral("Protocolo")},
                          {QStringLiteral("DATA"), QStringLiteral("Data")},
                          {QStringLiteral("IDCERT"), QStringLiteral("Certificado Digital")}});
    m_modelo->ligaGrade(DBGrid1);

    BtnSair = new QPushButton(QStringLiteral("Sair (Esc)"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    // Push buttons in a dialog are auto-default, and Enter in a filter field would press one of
    // them.
    for (QPushButton *b : {BtnLocalizar, BtnSair})
        b->setAutoDefault(false);
    connect(BtnLocalizar, &QPushButton::clicked, this,
            [this] { components::executaProtegido(m_ctx, this, [this] { Localizar(); }); });
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Usuário"), this));
    topo->addWidget(edUser);
    topo->addWidget(new QLabel(QStringLiteral("Descrição"), this));
    topo->addWidget(edDescr, 1);
    topo->addWidget(periodo);
    topo->addWidget(BtnLocalizar);
    auto *base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(BtnSair);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(base);
    resize(900, 500);
}

// The data set is closed while the grid and its model still exist: both are children of the
// dialog, deleted by the base class after this body.
TfrmLogImp::~TfrmLogImp() { cdsLog.close(); }

void TfrmLogImp::FormShow()
{
    // Any value but "S", an empty one included, counts as switched off.
    if (m_servicos.parametroAtual(*cdsLog.connection(), QStringLiteral("CONTAS"), QStringLiteral("UTILIZA_LOG_IMP"))
        != QLatin1String("S")) {
        Mensagem(m_ui, QStringLiteral("O log de impressão esta desativado nas Configurações Gerais!"), mtInformation);
        setResult(QDialog::Rejected);
        // The form is still being shown here, so the closing waits for the next turn of the event
        // loop.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // The origin is the calling form's name; it enters as a bound value.
    components::executaProtegido(m_ctx, this, [&] { abre(data::consultaLogImpressao(_Origem)); });
}

void TfrmLogImp::Localizar()
{
    // The end date is read only together with a start date: with "De" blank both stay empty,
    // whatever "até" holds.
    std::optional<QDate> de, ate;
    if (dataPreenchida(mskD1)) {
        de = dataDigitada(mskD1);
        if (dataPreenchida(mskD2))
            ate = dataDigitada(mskD2);
    }
    abre(data::consultaLogImpressao(_Origem, edDescr->text(), edUser->text(), de, ate));
}

void TfrmLogImp::abre(const data::ConsultaPesquisa &consulta)
{
    // Closed before its command changes; the parameters follow the text that names them, and the
    // opening comes last.
    cdsLog.close();
    cdsLog.setCommandText(consulta.sql);
    for (auto it = consulta.parametros.begin(); it != consulta.parametros.end(); ++it)
        cdsLog.setParam(it.key(), it.value());
    cdsLog.open();
}
