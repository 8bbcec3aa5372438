/*
 * Holds what the field pickers share: the frame of the dialog, the catalogue dataset cdsCampos,
 * the look of the grids and the check made on OK. Derived classes put their grids into corpo, call
 * montaGrade for each one and narrow the catalogue through aplicaFiltro. The choice is simply the
 * current row of cdsCampos, which accept checks and MERAX_ID reads, so whatever moves that row
 * changes the answer.
 */
#include "relationscreens/FCamposMeraxBase.h"

#include "components/CoresGrade.h"
#include "components/DataSetModel.h"
#include "data/Contexto.h"
#include "data/FDConnection.h"
#include "data/Mensagem.h"
#include "relations/ConsultasCamposMerax.h"
#include "platform/dataset/Record.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFCamposMeraxBase::TFCamposMeraxBase(const TContexto &ctx, const QString &className, TFDConnection &conexao,
                                     QWidget *parent)
    : TForm(className, parent)
    , cdsCampos(&conexao)
    , m_ctx(ctx)
    , m_ui(ctx.interacao())
    , m_conexao(conexao)
{
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    cdsCampos.setObjectName(QStringLiteral("cdsCampos"));

    pNome = new QLabel(QStringLiteral("Listagem dos Campos do MERAX"), this);
    pNome->setObjectName(QStringLiteral("pNome"));
    pNome->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; padding: 6px;"
                                        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                        " stop:0 #408080, stop:1 #53A6A7); }"));
    btnHelp = new QPushButton(QStringLiteral("?"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setAutoDefault(false);
    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(pNome, 1);
    cabecalho->addWidget(btnHelp);

    // Created here but not placed: each derived picker adds it to corpo where its own layout needs
    // it.
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { accept(); });

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    // Keeps Enter from pressing OK or Voltar without the user having chosen it.
    for (QPushButton *b : {btnOK, btncancelar})
        b->setAutoDefault(false);
    // accept is virtual, so connecting to the QDialog slot still runs the override below with its
    // check. The double click on a row takes the same route.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btncancelar, &QPushButton::clicked, this, &QDialog::reject);

    rodape = new QHBoxLayout;
    rodape->addWidget(lblStatus, 1);
    rodape->addWidget(btnOK);
    rodape->addWidget(btncancelar);

    corpo = new QVBoxLayout;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addLayout(corpo, 1);
    layout->addLayout(rodape);
    // The pickers are fixed-size dialogs.
    setFixedSize(980, 600);
}

TFCamposMeraxBase::~TFCamposMeraxBase() = default;

// Returns 0 when the catalogue is not open or the filter leaves no row.
int TFCamposMeraxBase::MERAX_ID() const
{
    if (!cdsCampos.isActive() || cdsCampos.isEmpty())
        return 0;
    return cdsCampos.value(QStringLiteral("MERAX_ID")).toInt();
}

// A current field whose CAMPO_PLANILHA is empty or only spaces keeps the dialog open after a
// warning. With no current row there is nothing to check and the dialog closes as accepted, with
// MERAX_ID giving 0.
void TFCamposMeraxBase::accept()
{
    if (cdsCampos.isActive() && !cdsCampos.isEmpty()
        && cdsCampos.value(QStringLiteral("CAMPO_PLANILHA")).toString().trimmed().isEmpty()) {
        Mensagem(m_ui,
                 QStringLiteral("O campo escolhido não tem planilha no catálogo de campos do MERAX: a despesa da "
                                "ficha ficaria fora do arquivo. Escolha outro campo."),
                 mtWarning);
        return;
    }
    TForm::accept();
}

QColor TFCamposMeraxBase::corLinha(int linha)
{
    // $CEDFDF on odd rows, $F7F9F9 on even ones (1-based).
    return components::corTColor(linha % 2 == 1 ? 0xCEDFDF : 0xF7F9F9);
}

// Reads the catalogue once for each dialog. Later calls return at once, so callers may ask for it
// before every filter without another query.
void TFCamposMeraxBase::abreCampos()
{
    if (cdsCampos.isActive())
        return;
    cdsCampos.setCommandText(relations::sqlCatalogoCampos());
    cdsCampos.open();
}

// The predicate does the narrowing; texto is only kept in Filter. A null predicate shows the whole
// catalogue, and ordena as false leaves the current order alone. Going to the first row last makes
// the selection start at the top of the filtered and sorted list.
void TFCamposMeraxBase::aplicaFiltro(const QString &texto, platform::DataSet::Filter filtro, bool ordena)
{
    Filter = texto;
    abreCampos();
    cdsCampos.setFilter(std::move(filtro));
    if (ordena)
        cdsCampos.setIndexFieldNames(QStringLiteral("DESCRICAO;SUBFUNCAO"));
    cdsCampos.first();
}

QString TFCamposMeraxBase::texto(const platform::Record &r, const char *campo)
{
    return r.text(QString::fromLatin1(campo));
}

// The model is a child of the dialog, not of the grid, and is returned so that callers can change
// its columns later. The appearance callback keeps the dados pointer, so the dataset must exist
// for as long as the grid is drawn.
TDataSetModel *TFCamposMeraxBase::montaGrade(QTableView *grade, platform::DataSet *dados,
                                             const QList<QPair<QString, QString>> &colunas)
{
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->setProperty("Tag", 99);
    components::aplicaCorSelecao(grade, 0x64B1FF);
    components::aplicaTitulosGrade(grade);
    auto *modelo = new TDataSetModel(dados, this);
    QList<TDataSetModel::Coluna> cols;
    for (const auto &[campo, titulo] : colunas)
        cols << TDataSetModel::Coluna{campo, titulo};
    modelo->setColunas(cols);
    modelo->setAparencia([dados](const platform::Record &, int linha, int papel) -> QVariant {
        if (papel == Qt::BackgroundRole)
            return corLinha(linha + 1);
        if (papel == Qt::ForegroundRole)
            return QColor(Qt::black);
        // recNo counts from 1: record 3 is row 2, and only that row turns bold. The test is made
        // at each request, so the bold follows the current record.
        if (papel == Qt::FontRole && dados->recNo() == linha + 1) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    });
    modelo->ligaGrade(grade);
    // The group names and the descriptions read whole, in the bold of the current row too.
    modelo->setLarguraPeloConteudo(true);
    return modelo;
}
