/*
 * Lists fichas in a grid whose two mark columns, Creche and Pré-Escola, are set by clicking. A
 * click changes the current row of Q_FICHA, and the change stays cached until salva writes the
 * whole set and reads the list again. The model hides the text of the mark columns and the
 * delegate draws a picture there instead, reading the record itself. Sair and plain Esc save and
 * then close, while other ways of closing go through reject, which asks first if changes are
 * pending.
 */
#include "relationscreens/EDInfantil.h"

#include "components/CoresGrade.h"
#include "components/DataSetModel.h"
#include "data/Dm.h"
#include "data/GravacaoCache.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"
#include "platform/ui/Interaction.h"
#include "relations/MarcasEducacaoInfantil.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The two field names are references to those in relations, so columns, painting and toggling
// share one spelling.
const QString &kCreche = relations::kMarcaCreche;
const QString &kPreEscola = relations::kMarcaPreEscola;

bool ehMarca(const QString &campo) { return relations::ehMarcaEducacaoInfantil(campo); }

// Blanks count as empty, so a mark filled with spaces still reads as no mark.
bool vazio(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Stripes, and the selected cell on $9CDEF7; the mark columns show pictures, not text.
class ModeloMarcas : public TDataSetModel
{
public:
    using TDataSetModel::TDataSetModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const platform::DataSet *ds = dataSet();
        // Without an open dataset, or for a row past its end, the base model answers, and no
        // record is read here.
        if (!index.isValid() || !ds || !ds->isActive() || index.row() >= ds->recordCount())
            return TDataSetModel::data(index, role);
        switch (role) {
        // Rows count from 0 here, so the first row takes 0xE6EFEF and the second 0xEFF7F7.
        case Qt::BackgroundRole: return components::corTColor((index.row() + 1) % 2 == 1 ? 0xE6EFEF : 0xEFF7F7);
        case Qt::ForegroundRole: return QColor(Qt::black);
        case Qt::DisplayRole:
            // Returning no text keeps the letter from being drawn; the delegate reads the value
            // from the record.
            if (ehMarca(campo(index.column())))
                return {};
            return TDataSetModel::data(index, role);
        case Qt::TextAlignmentRole: return {};
        default: return TDataSetModel::data(index, role);
        }
    }
};

// Draws the cell the standard way; in the mark columns, over a cleared cell, image 2 for
// "S" and 1 otherwise, and image 0 on top when the ficha has neither mark.
class PinturaMarcas : public QStyledItemDelegate
{
public:
    // The model is borrowed, not owned: it belongs to the dialog and must live as long as the
    // delegate paints.
    PinturaMarcas(ModeloMarcas *modelo, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_modelo(modelo)
    { }

    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &index) const override
    {
        const bool sel = opcao.state & QStyle::State_Selected;
        const bool foco = opcao.state & QStyle::State_HasFocus;
        // Exactly one of selected, focused, or both: the highlight colour.
        const bool realce = sel || foco;
        const QString campo = m_modelo->campo(index.column());
        if (!ehMarca(campo)) {
            QStyleOptionViewItem o(opcao);
            // Fills the copy from the model, background included, so the highlight brush has to be
            // set after this call or it would be overwritten.
            initStyleOption(&o, index);
            if (realce)
                o.backgroundBrush = components::corTColor(0x9CDEF7);
            // With these flags left on, the style would paint its own selection and focus look
            // over the brush chosen above.
            o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
            o.palette.setColor(QPalette::Text, Qt::black);
            const QWidget *w = o.widget;
            QStyle *estilo = w ? w->style() : QApplication::style();
            estilo->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
            return;
        }
        const QStyleOptionViewItem &o = opcao;
        const platform::DataSet *ds = m_modelo->dataSet();
        // A repaint may come while the dataset is closed or shorter than the view expects; the
        // mark cell is then left undrawn.
        if (!ds || !ds->isActive() || index.row() >= ds->recordCount())
            return;
        const platform::Record r = ds->recordAt(index.row());
        // The pictures have a transparent ground, so the cell must be filled first, or what was
        // drawn before would show around them.
        p->fillRect(o.rect,
                    realce ? QBrush(components::corTColor(0x9CDEF7)) : index.data(Qt::BackgroundRole).value<QBrush>());
        const QPoint canto = o.rect.topLeft() + QPoint(5, 1);
        // Anything other than "S", a null included, shows the empty box.
        p->drawPixmap(canto, TfrmEDInfantil::imagem(r.text(campo).trimmed() == QLatin1String("S") ? 2 : 1));
        // Both fields are tested, so the question mark appears in both columns at once. With "N"
        // in one and null in the other, both cells keep the plain box.
        if (vazio(r.value(kCreche)) && vazio(r.value(kPreEscola)))
            p->drawPixmap(canto, TfrmEDInfantil::imagem(0));
    }

private:
    ModeloMarcas *m_modelo;
};

} // namespace

// Draws a fresh 14 by 14 picture on each call. Index 0 is the question mark and 1 the empty box;
// any other index gives the ticked box.
QPixmap TfrmEDInfantil::imagem(int indice)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (indice) {
    case 0: // no mark at all: a grey question mark over the box
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        p.setBrush(QColor(0xFF, 0xF0, 0xC0));
        // The half-pixel offset puts the one-pixel pen on pixel centres, which keeps the edges
        // sharp under antialiasing.
        p.drawRect(QRectF(0.5, 0.5, 12, 12));
        p.setPen(QColor(0xC0, 0x60, 0x00));
        {
            QFont f = p.font();
            f.setPixelSize(11);
            f.setBold(true);
            p.setFont(f);
        }
        p.drawText(QRectF(0, 0, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case 1: // mark not set: an empty box
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 0.5, 12, 12));
        break;
    default: // mark set: a ticked box
        p.setPen(QPen(QColor(0x30, 0x60, 0x30), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 0.5, 12, 12));
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
        p.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(5.5, 10), QPointF(10.5, 3.5)}));
        break;
    }
    return pm;
}

// Builds the window and ties Q_FICHA to the connection of the context's data module; no row is
// read until FormShow. The context is held by reference and must outlive the dialog.
TfrmEDInfantil::TfrmEDInfantil(TContexto &ctx, QWidget *parent)
    : TForm(QStringLiteral("TfrmEDInfantil"), parent)
    , Q_FICHA(&ctx.dm().Conexao)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmEDInfantil"));
    setWindowTitle(QStringLiteral("frmEDInfantil"));
    // No border icons: the screen is left through Sair (Esc), which saves first.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, components::corTColor(0xD8E9EC));
    setPalette(fundo);
    Q_FICHA.setObjectName(QStringLiteral("Q_FICHA"));

    lblTitulo = new QLabel(QStringLiteral("EDUCAÇÃO INFANTIL\nMarque as Fichas se \"Creche\" ou \"Pré-Escola\""), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; padding: 8px;"
                                            " background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                            " stop:0 #408080, stop:1 #53A6A7); }"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setProperty("Tag", 99);
    // Single cells are selected, not rows, because the column clicked decides which mark changes.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // No cell editor opens, so marks change through DBGrid1CellClick.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *modelo = new ModeloMarcas(&Q_FICHA, this);
    m_modelo = modelo;
    // Painting and clicking look up the field by column through campo(), so the order here can
    // change without touching them.
    m_modelo->setColunas({{kCreche, QStringLiteral("Creche")},
                          {kPreEscola, QStringLiteral("Pré-Escola")},
                          {QStringLiteral("TIPO"), QString()},
                          {QStringLiteral("FICHA"), QString()},
                          {QStringLiteral("PROGRAMA"), QString()},
                          {QStringLiteral("PROJ/ATIV."), QString()}});
    m_modelo->ligaGrade(DBGrid1);
    DBGrid1->setItemDelegate(new PinturaMarcas(modelo, DBGrid1));
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: white; font-weight: bold;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #408080, stop:1 #53A6A7); }"));
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { DBGrid1CellClick(i); });

    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnSair = new QPushButton(QStringLiteral("Sair (Esc)"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    // In a dialog an auto-default button takes Enter as a click, which here could save or close by
    // accident.
    for (QPushButton *b : {BtnOk, BtnSair})
        b->setAutoDefault(false);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { BtnSairClick(); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnSair);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
    resize(760, 480);
}

TfrmEDInfantil::~TfrmEDInfantil() = default;

void TfrmEDInfantil::FormShow()
{
    components::executaProtegido(m_ctx, this, [this] { reabre(); });
}

// Used for the first load and again after a save, so that the grid shows what is stored.
void TfrmEDInfantil::reabre() { relations::abreFichasEducacaoInfantil(Q_FICHA); }

void TfrmEDInfantil::DBGrid1CellClick(const QModelIndex &index)
{
    components::executaProtegido(m_ctx, this, [this, index] {
        // The click may refer to a row that the dataset no longer has.
        if (!index.isValid() || !Q_FICHA.isActive() || index.row() >= Q_FICHA.recordCount())
            return;
        const QString campo = m_modelo->campo(index.column());
        if (!ehMarca(campo))
            return;
        // View rows count from 0 and records from 1, so a click on row 4 goes to record 5. The
        // toggle is given no row and works on the current record, so the move must come first.
        if (Q_FICHA.recNo() != index.row() + 1)
            Q_FICHA.setRecNo(index.row() + 1);
        relations::alternaMarcaEducacaoInfantil(Q_FICHA, campo);
        // The whole grid is repainted, since a change in one mark can add or remove the question
        // mark in the other column.
        DBGrid1->viewport()->update();
    });
}

// Tells BtnSairClick whether it may close. The result starts as false and changes only when salva
// returns, so a save broken off by an error counts as refused.
bool TfrmEDInfantil::BtnOkClick()
{
    bool gravou = false;
    components::executaProtegido(m_ctx, this, [this, &gravou] { gravou = salva(); });
    return gravou;
}

// Returns true when nothing is left to save, which includes a dataset that is not open, and false
// when the marks were not stored and the screen must stay.
bool TfrmEDInfantil::salva()
{
    if (!Q_FICHA.isActive())
        return true;
    // Settles a row still being edited, so that its mark is among the changes written below.
    Q_FICHA.checkBrowseMode();
    // Every row or none: a refused row rolls the whole save back, and the marks stay
    // cached and on screen for another attempt.
    const platform::ApplyResult resultado = data::gravaAlteracoes(m_ctx.dm().Conexao, Q_FICHA);
    // Fichas another session marked after this screen read them: nothing was saved; the
    // user may take what is stored for them and keep the other marks.
    // A ficha as the user finds it: one ficha number may be in two entities.
    const auto nome = [this]() -> QString {
        return data::nomeDaLinha(Q_FICHA, {{QStringLiteral("ficha"), QStringLiteral("FICHA")},
                                           {QStringLiteral("entidade"), QStringLiteral("DB")}});
    };
    // Comes before the general error test, so that rows changed by another session get their own
    // question and not the plain error notice. Even after the user has answered, the result is
    // false, and saving again is a new attempt.
    if (!data::trataAlteradosPorOutro(m_ctx, m_ctx.dm().Conexao, Q_FICHA, resultado, QStringLiteral("Atenção"), nome)
             .isEmpty()) {
        DBGrid1->viewport()->update();
        return false;
    }
    if (!resultado.ok()) {
        data::avisaErrosGravacao(m_ctx, resultado, &Q_FICHA, nome);
        DBGrid1->viewport()->update();
        return false;
    }
    // Reading the list again loses the position, so the record number is taken first. If the user
    // was on record 8 and six rows come back, the position is left where the reopening put it.
    const int linha = Q_FICHA.recNo();
    reabre();
    if (linha > 0 && linha <= Q_FICHA.recordCount())
        Q_FICHA.setRecNo(linha);
    return true;
}

void TfrmEDInfantil::BtnSairClick()
{
    // A refused save keeps the screen open: closing would throw the marks away.
    if (BtnOkClick())
        accept();
}

void TfrmEDInfantil::reject()
{
    // The title bar, Alt+F4 and the main window's close: marks still cached are not thrown
    // away unasked (Sair and Esc save them first).
    bool fecha = false;
    // `fecha` stays false unless one of the paths below sets it, so an error inside the block
    // leaves the dialog open.
    components::executaProtegido(m_ctx, this, [this, &fecha] {
        if (!Q_FICHA.isActive()) {
            fecha = true;
            return;
        }
        // Must come before the pending test, or a mark still in edit might not be counted.
        Q_FICHA.checkBrowseMode();
        if (!Q_FICHA.updatesPending()) {
            fecha = true;
            return;
        }
        if (m_ctx.interacao().messageBox(QStringLiteral("Atenção"),
                                         QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"),
                                         platform::ui::MessageKind::Question, platform::ui::kYesNo)
            == platform::ui::Button::Yes) {
            fecha = salva(); // a refused save keeps the screen open with the marks
        } else {
            // The user chose not to save, so the cached marks are dropped before closing.
            Q_FICHA.cancelUpdates();
            fecha = true;
        }
    });
    if (fecha)
        TForm::reject();
}

void TfrmEDInfantil::keyPressEvent(QKeyEvent *event)
{
    // Qt's own dialog handling would turn Esc into reject() and so into the question; here plain
    // Esc does what the Sair button does. Esc with a modifier, like the other keys, goes on to
    // TForm.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BtnSairClick();
        event->accept();
        return;
    }
    TForm::keyPressEvent(event);
}
