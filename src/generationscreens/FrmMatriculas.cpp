/*
 * Shows the enrolment counts in an editable grid and saves them on request. ModeloMatriculas keeps
 * no counts of its own: it reads and writes cdsMatricula, the dataset of the form's TDmMatriculas,
 * and repaints on that dataset's signals. FormShow loads the data, setData validates and posts
 * each typed cell, and BtnOkClick saves through Gravar. reject asks about unsaved counts before
 * the dialog may go. FAZENDO_SOMA links the save with the painting of the totals row.
 */
#include "generationscreens/FrmMatriculas.h"

#include "components/CoresGrade.h"
#include "data/ClientDataSet.h"
#include "data/Contexto.h"
#include "data/Caixa.h"
#include "data/Dm.h"
#include "data/GravacaoCache.h"
#include "data/Mensagem.h"
#include "generation/DmMatriculas.h"
#include "platform/dataset/Record.h"
#include "platform/db/DbError.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <iterator>
#include <limits>

namespace {

constexpr int kCorDestaque = 0xA7A653; // modality names, totals column and totals row
constexpr int kCorPainelBotoes = 0xD8E9EC;

struct ColunaGrade
{
    const char *campo;
    const char *titulo;
};

// The position is the column number, so the order has to match TfrmMatriculas::Coluna: colIndigena
// is 2 and must find INDIGENA at index 2. campo is the dataset field read and written, titulo the
// heading in UTF-8.
const ColunaGrade kColunas[] = {
    {"MODALIDADE", "Modalidade de Ensino"}, {"REGULAR", "Regular"}, {"INDIGENA", "Indígena"},
    {"QUILOMBOLA", "Quilombola"},           {"CAMPO", "Campo"},     {"PRIVADO", "Privado de Liberdade"},
    {"TEMPOINT", "Tempo Integral"},         {"TOTAL", "Total"},
};
constexpr int kNumColunas = int(std::size(kColunas));

// The grid's model over the enrolment document. Every accepted value is posted at once,
// so the view never holds a half-edited row; nothing reaches the store before Confirmar.
class ModeloMatriculas : public QAbstractTableModel
{
public:
    ModeloMatriculas(TfrmMatriculas &form, TDmMatriculas &dados, QObject *parent)
        : QAbstractTableModel(parent)
        , m_form(form)
        , m_dados(dados)
    {
        // dataChanged can come with another number of rows, so it goes through recarrega;
        // fieldChanged concerns values and only repaints. The direct call at the end picks up a
        // dataset that is already open.
        TClientDataSet *cds = dados.cdsMatricula;
        QObject::connect(cds, &platform::DataSet::dataChanged, this, &ModeloMatriculas::recarrega);
        QObject::connect(cds, &platform::DataSet::fieldChanged, this, [this](int) { repinta(); });
        recarrega();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_linhas; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : kNumColunas; }

    // Goes by CODIGO and not by position, so it holds wherever the totals row sits. It makes no
    // bounds check: callers test existe first.
    bool linhaTotal(int linha) const
    {
        return registro(linha).value(QStringLiteral("CODIGO")).toInt() == TDmMatriculas::kCodigoTotal;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !existe(index.row()))
            return {};
        const QString campo = QString::fromLatin1(kColunas[index.column()].campo);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const QVariant v = registro(index.row()).value(campo);
            if (index.column() == TfrmMatriculas::colModalidade)
                return v.toString();
            // A null count is shown, and offered for editing, as 0.
            return v.isNull() ? QVariant(0) : QVariant(v.toInt());
        }
        case Qt::TextAlignmentRole:
            return index.column() == TfrmMatriculas::colModalidade ? QVariant()
                                                                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (linhaTotal(index.row()) || index.column() == TfrmMatriculas::colModalidade
                || index.column() == TfrmMatriculas::colTotal)
                return components::corTColor(kCorDestaque);
            return {};
        case Qt::ForegroundRole: return QColor(Qt::black);
        case Qt::FontRole: {
            // The totals row is bold except while a save is running; an empty answer leaves the
            // view's own font.
            if (m_form.FAZENDO_SOMA || !linhaTotal(index.row()))
                return {};
            QFont f;
            f.setBold(true);
            return f;
        }
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kNumColunas)
            return {};
        return QString::fromUtf8(kColunas[section].titulo);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid() || !existe(index.row()))
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        // The totals row and the computed columns take no typing.
        if (!linhaTotal(index.row()) && index.column() != TfrmMatriculas::colModalidade
            && index.column() != TfrmMatriculas::colTotal)
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Works in a fixed order: parse, check the range, move to the row, edit, set, post. A refused
    // value returns false before the dataset is touched, so the cell keeps its old count.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        bool ok = false;
        const QString texto = value.toString().trimmed();
        // Empty text counts as 0 and skips the test of ok, which stays false when nothing is
        // parsed. Parsing in 64 bits lets a number too big for int be caught: 3000000000 parses
        // but exceeds 2147483647 and is refused here, while -5 parses and is refused by the next
        // test.
        const qlonglong n = texto.isEmpty() ? 0 : texto.toLongLong(&ok);
        if (!texto.isEmpty() && (!ok || n > std::numeric_limits<int>::max())) {
            Mensagem(m_form.interacao(), QStringLiteral("Informe a quantidade de matrículas como um número inteiro."),
                     mtWarning);
            return false;
        }
        if (n < 0) {
            Mensagem(m_form.interacao(), QStringLiteral("A quantidade de matrículas não pode ser negativa."),
                     mtWarning);
            return false;
        }
        TClientDataSet *cds = m_dados.cdsMatricula;
        // recNo counts from 1 and model rows from 0, so row 3 is record 4. The dataset has to
        // stand on that record before Editar and setValue, which name no row.
        if (cds->recNo() != index.row() + 1)
            cds->setRecNo(index.row() + 1);
        m_dados.Editar();
        cds->setValue(QString::fromLatin1(kColunas[index.column()].campo), int(n));
        cds->post();
        repinta();
        return true;
    }

private:
    // m_linhas is the count the view was told, recordCount what the dataset has now. Both are
    // tested because the dataset may shrink or close before recarrega has run, while the view can
    // still ask for the old rows.
    bool existe(int linha) const
    {
        const TClientDataSet *cds = m_dados.cdsMatricula;
        return linha >= 0 && linha < m_linhas && cds->isActive() && linha < cds->recordCount();
    }
    platform::Record registro(int linha) const { return m_dados.cdsMatricula->recordAt(linha); }

    // With an unchanged number of rows a repaint is enough and keeps the current cell; a model
    // reset would drop the selection and any open editor. That matters because values are posted
    // while the user moves from cell to cell.
    void recarrega()
    {
        const TClientDataSet *cds = m_dados.cdsMatricula;
        const int linhas = cds->isActive() ? cds->recordCount() : 0;
        if (linhas == m_linhas) {
            repinta();
            return;
        }
        beginResetModel();
        m_linhas = linhas;
        endResetModel();
    }

    // The test avoids building an index for row -1 when the grid is empty.
    void repinta()
    {
        if (m_linhas > 0)
            emit dataChanged(index(0, 0), index(m_linhas - 1, kNumColunas - 1));
    }

    TfrmMatriculas &m_form;
    TDmMatriculas &m_dados;
    int m_linhas = 0;
};

} // namespace

TfrmMatriculas::TfrmMatriculas(TContexto &ctx, QWidget *parent)
    : TForm(QStringLiteral("TfrmMatriculas"), parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmMatriculas"));
    setWindowTitle(QStringLiteral("Matrículas"));
    setModal(true);

    // FormCreate: the data module belongs to the form.
    _DMMatriculas = new TDmMatriculas(ctx.dm().documentos(), this);
    // Registered before Grid is created, hence the null test. True stops the grid's painting and
    // false resumes it.
    _DMMatriculas->setCongela([this](bool congela) {
        if (Grid)
            Grid->setUpdatesEnabled(!congela);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    RzPanel6 = new QFrame(this);
    RzPanel6->setObjectName(QStringLiteral("RzPanel6"));
    const QColor de = components::corTColor(0x808040);
    const QColor ate = components::corTColor(0xA7A653);
    RzPanel6->setStyleSheet(QStringLiteral("QFrame#RzPanel6 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                           "stop:0 %1, stop:1 %2); }")
                                .arg(de.name(), ate.name()));
    auto *cabecalho = new QVBoxLayout(RzPanel6);
    RzLabel1
        = new QLabel(QStringLiteral("PÚBLICO ALVO\r\nInforme a quantidade de matrículas por modalidade"), RzPanel6);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    RzLabel1->setAlignment(Qt::AlignCenter);
    QFont fonte = RzLabel1->font();
    fonte.setBold(true);
    RzLabel1->setFont(fonte);
    cabecalho->addWidget(RzLabel1);
    layout->addWidget(RzPanel6);

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    Grid->verticalHeader()->hide();
    Grid->setTabKeyNavigation(true);
    m_modelo = new ModeloMatriculas(*this, *_DMMatriculas, this);
    Grid->setModel(m_modelo);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The mode of a single column can only be set once that section exists, so this has to follow
    // setModel.
    Grid->horizontalHeader()->setSectionResizeMode(colModalidade, QHeaderView::Stretch);
    Grid->installEventFilter(this);
    // The selection model comes with setModel, so the connection is made after it. Setting another
    // model later would bring a new selection model without this connection.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &atual) {
        if (atual.isValid())
            GridColEnter(atual.row(), atual.column());
    });
    layout->addWidget(Grid, 1);

    painelBotoes = new QFrame(this);
    painelBotoes->setObjectName(QStringLiteral("painelBotoes"));
    painelBotoes->setAutoFillBackground(true);
    QPalette paleta = painelBotoes->palette();
    paleta.setColor(QPalette::Window, components::corTColor(kCorPainelBotoes));
    painelBotoes->setPalette(paleta);
    auto *botoes = new QHBoxLayout(painelBotoes);
    botoes->addStretch(1);
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), painelBotoes);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // Buttons in a QDialog are auto-default, so Enter pressed in the grid could trigger one; both
    // buttons give that up.
    BtnOk->setAutoDefault(false);
    BtnSair = new QPushButton(QStringLiteral("Sair (Esc)"), painelBotoes);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    BtnSair->setAutoDefault(false);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnSair);
    layout->addWidget(painelBotoes);

    // BtnOkClick lets most errors out as exceptions, and these must not escape from a slot into
    // Qt's event loop, so it is called through executaProtegido.
    connect(BtnOk, &QPushButton::clicked, this,
            [this] { components::executaProtegido(m_ctx, this, [this] { BtnOkClick(); }); });
    // Sair: leaves, asking first about counts typed and not confirmed.
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);

    resize(900, 420);
}

platform::ui::Interaction &TfrmMatriculas::interacao() const { return m_ctx.interacao(); }

TfrmMatriculas::~TfrmMatriculas()
{
    // A dialog still shown hides as its base class goes away, and the grid then asks the
    // model for data; the model reads this form and its data module, gone by then: the
    // grid lets go of the model first.
    Grid->setModel(nullptr);
}

// The load comes first because the cursor can only be put on an existing row; with no rows it is
// left alone. It starts on the first category column, the same one GridColEnter sends it to.
void TfrmMatriculas::FormShow()
{
    components::executaProtegido(m_ctx, this, [this] { _DMMatriculas->Show(); });
    centraliza();
    if (m_modelo->rowCount() > 0)
        Grid->setCurrentIndex(m_modelo->index(0, colIndigena));
}

void TfrmMatriculas::centraliza()
{
    // Centres on the parent's window, or on the primary screen without a parent; with neither,
    // area stays invalid and the dialog is not moved. For a 900 by 420 dialog over a 1000 by 700
    // window at (100, 100), the centres are (599, 449) and (449, 209), so it moves to (150, 240).
    QRect area;
    if (parentWidget())
        area = parentWidget()->window()->frameGeometry();
    else if (QScreen *tela = QGuiApplication::primaryScreen())
        area = tela->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

// Editar runs each time the grid gains the focus. The event is then passed on and not consumed, so
// the grid still does its own focus handling.
bool TfrmMatriculas::eventFilter(QObject *watched, QEvent *event)
{
    // GridEnter
    if (watched == Grid && event->type() == QEvent::FocusIn)
        components::executaProtegido(m_ctx, this, [this] { _DMMatriculas->Editar(); });
    return TForm::eventFilter(watched, event);
}

// setCurrentIndex comes back here through currentChanged, now with colIndigena, which matches
// neither test, so the nesting ends after one step. Moving left from colIndigena therefore brings
// the cursor back to it.
void TfrmMatriculas::GridColEnter(int linha, int coluna)
{
    // The modality name and the regular count are not typed: the cursor goes on to the
    // first category.
    if (coluna == colModalidade || coluna == colRegular)
        Grid->setCurrentIndex(m_modelo->index(linha, colIndigena));
}

void TfrmMatriculas::reject()
{
    // Every way of closing comes here (Sair, Esc, the title bar, Alt+F4, the main window):
    // counts typed and not confirmed are not thrown away unasked.
    bool fecha = false;
    // fecha becomes true only on the paths that allow closing, so an exception on the way leaves
    // the dialog open.
    components::executaProtegido(m_ctx, this, [this, &fecha] {
        TClientDataSet &cds = *_DMMatriculas->cdsMatricula;
        if (!cds.isActive()) {
            fecha = true;
            return;
        }
        // A record still being edited has to be settled first, or updatesPending could answer
        // without the last typed count.
        cds.checkBrowseMode();
        if (!cds.updatesPending()) {
            fecha = true;
            return;
        }
        if (m_ctx.interacao().messageBox(QStringLiteral("Atenção"),
                                         QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"),
                                         platform::ui::MessageKind::Question, platform::ui::kYesNo)
            != platform::ui::Button::Yes) {
            // Reached by any answer other than Yes: the unsaved counts are dropped and the dialog
            // closes.
            cds.cancelUpdates();
            fecha = true;
            return;
        }
        BtnOkClick();
        // A save that did not reach the database leaves the counts cached: the screen stays.
        fecha = !cds.updatesPending();
    });
    if (fecha)
        TForm::reject();
}

void TfrmMatriculas::BtnOkClick()
{
    // Raised for the whole of Gravar and lowered on each way out, by return or by exception. Left
    // raised, it would keep the model from showing the totals row in bold.
    FAZENDO_SOMA = true;
    try {
        _DMMatriculas->Gravar();
    } catch (const platform::db::DbError &e) {
        FAZENDO_SOMA = false;
        // Only a lost connection is dealt with here, by a message and a normal return, which is
        // why reject looks at updatesPending after calling this method. Other database errors go
        // on to the executaProtegido call around it.
        if (!e.isConnectionLost())
            throw;
        // The document is written in one statement of its own transaction: nothing of it
        // reached the database, and the typed counts stay for another Confirmar.
        data::mostraCaixas(
            m_ctx.interacao(),
            {data::Caixa{QStringLiteral("Atenção"), data::mensagemConexaoPerdidaNaGravacao(), data::Icone::Erro}});
        return;
    } catch (...) {
        FAZENDO_SOMA = false;
        throw;
    }
    FAZENDO_SOMA = false;
}
