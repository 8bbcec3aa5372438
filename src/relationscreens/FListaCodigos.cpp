/*
 * Builds the search frame and keeps the grid in step with one code list loaded from Arquivo. A
 * change in edCodigo, the search button or Enter in a search edit leads to BitPesquisarClick,
 * which loads the list when needed and then filters it in memory; showing the form loads it again
 * and filters by the texts already there. Handlers run through executaProtegido, and the current
 * row of the filtered list is what codigoAtual and campoAtual give the caller.
 */
#include "relationscreens/FListaCodigos.h"

#include "components/CoresGrade.h"
#include "components/DataSetModel.h"
#include "data/Contexto.h"
#include "data/Mensagem.h"
#include "platform/dataset/Record.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kCorImpar = 0xC5DADA;
constexpr int kCorPar = 0xF7F9F9;
constexpr int kCorSelecionada = 0x6CB6FF;
constexpr int kCorTitulo = 0x808040;

QString estiloPainel(int cor)
{
    return QStringLiteral("background-color: %1; color: white; font-weight: bold;")
        .arg(components::corTColor(cor).name());
}

} // namespace

TFListaCodigos::TFListaCodigos(const TContexto &ctx, const QString &classe, LayoutListaMerax layout, QWidget *parent)
    : TForm(classe, parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ctx(ctx)
    , m_ui(ctx.interacao())
    , m_layout(layout)
{
    setWindowTitle(QStringLiteral("LISTA"));
    resize(720, 520);

    auto *raiz = new QVBoxLayout(this);

    pNome = new QLabel(this);
    pNome->setObjectName(QStringLiteral("pNome"));
    pNome->setAlignment(Qt::AlignCenter);
    pNome->setMinimumHeight(32);
    pNome->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2);"
                                        " color: white; font-weight: bold;")
                             .arg(components::corTColor(kCorTitulo).name(), components::corTColor(0xA7A653).name()));
    raiz->addWidget(pNome);

    auto *pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("Código:"), this));
    edCodigo = new QLineEdit(this);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edCodigo->setMaxLength(10);
    // Typing is held to digits, ten at most, since the text is matched against the start of
    // CODIGO.
    edCodigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), edCodigo));
    pesquisa->addWidget(edCodigo);
    pesquisa->addWidget(new QLabel(QStringLiteral("Descrição:"), this));
    edPesquisa = new QLineEdit(this);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    pesquisa->addWidget(edPesquisa, 1);
    BitPesquisar = new QPushButton(QStringLiteral("Pesquisa"), this);
    BitPesquisar->setObjectName(QStringLiteral("BitPesquisar"));
    pesquisa->addWidget(BitPesquisar);
    raiz->addLayout(pesquisa);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setProperty("Tag", 99);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    components::aplicaCorSelecao(DBGrid1, kCorSelecionada);
    raiz->addWidget(DBGrid1, 1);

    // The model reads m_lista's own dataset, so loading and filtering change what the grid shows
    // with no copy in between.
    m_modelo = new TDataSetModel(&m_lista.dados(), this);
    m_modelo->setColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
    m_modelo->setAparencia([](const platform::Record &, int linha, int papel) -> QVariant {
        if (papel == Qt::BackgroundRole)
            return components::corTColor((linha + 1) % 2 == 1 ? kCorImpar : kCorPar);
        if (papel == Qt::ForegroundRole)
            return QColor(Qt::black);
        return {};
    });
    m_modelo->ligaGrade(DBGrid1);

    auto *faixa = new QFrame(this);
    faixa->setStyleSheet(estiloPainel(kCorTitulo));
    auto *faixaLayout = new QHBoxLayout(faixa);
    faixaLayout->setContentsMargins(6, 2, 6, 2);
    lblStatus = new QLabel(faixa);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    faixaLayout->addWidget(lblStatus);
    raiz->addWidget(faixa);

    auto *botoes = new QHBoxLayout;
    spHelp = new QPushButton(QStringLiteral("?"), this);
    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setVisible(false);
    botoes->addWidget(spHelp);
    botoes->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btncancelar);
    raiz->addLayout(botoes);

    // Enter belongs to the search edits and the grid, not to a default button.
    for (QPushButton *b : {BitPesquisar, btnOK, btncancelar, spHelp}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Wraps a handler for connect. The member pointer is called on this, so for the virtual
    // handlers the derived picker's override runs, although the connection is made in the base
    // constructor.
    const auto protegido = [this](void (TFListaCodigos::*rotina)()) {
        return [this, rotina] { components::executaProtegido(m_ctx, this, [this, rotina] { (this->*rotina)(); }); };
    };
    // textChanged also fires on setText, so a caller that fills edCodigo before showing sets off a
    // load and a search at once; Arquivo has to be set by then.
    connect(edCodigo, &QLineEdit::textChanged, this, protegido(&TFListaCodigos::BitPesquisarClick));
    connect(BitPesquisar, &QPushButton::clicked, this, protegido(&TFListaCodigos::BitPesquisarClick));
    connect(btnOK, &QPushButton::clicked, this, protegido(&TFListaCodigos::btnOKClick));
    connect(btncancelar, &QPushButton::clicked, this, protegido(&TFListaCodigos::btncancelarClick));
    connect(spHelp, &QPushButton::clicked, this, protegido(&TFListaCodigos::spHelpClick));
    connect(DBGrid1, &QTableView::doubleClicked, this, protegido(&TFListaCodigos::DBGrid1DblClick));
    edCodigo->installEventFilter(this);
    edPesquisa->installEventFilter(this);
    DBGrid1->installEventFilter(this);
}

TFListaCodigos::~TFListaCodigos() = default;

// The path is forgotten before loading and noted again after carrega has returned: if that throws,
// m_carregado stays empty and no longer matches the path in Arquivo, so the next search tries
// again.
void TFListaCodigos::carregaLista()
{
    const QFileInfo arquivo(Arquivo);
    m_carregado.clear();
    m_lista.carrega(arquivo.absolutePath(), arquivo.fileName(), m_layout);
    m_carregado = Arquivo;
}

// When both texts are filled, both have to match: with 3390 and mat, a row stays if its CODIGO
// starts with 3390 and its DESCRICAO holds MAT in any case. Accents still count. With both empty
// the whole list returns.
void TFListaCodigos::aplicaPesquisa()
{
    platform::DataSet &dados = m_lista.dados();
    if (!dados.isActive())
        return;
    const QString codigo = edCodigo->text();
    const QString texto = edPesquisa->text().toUpper();
    if (codigo.isEmpty() && texto.isEmpty()) {
        dados.clearFilter();
    } else {
        // Field positions are looked up once here, not for each row, and the lambda holds copies
        // of them and of the texts, as the filter is used after this method has returned.
        const int fCodigo = dados.fieldIndex(QStringLiteral("CODIGO"));
        const int fDescricao = dados.fieldIndex(QStringLiteral("DESCRICAO"));
        // Plain comparisons: what the user types is data, never part of an expression.
        dados.setFilter([=](const platform::Record &r) {
            if (!codigo.isEmpty() && !r.value(fCodigo).toString().startsWith(codigo))
                return false;
            return texto.isEmpty() || r.value(fDescricao).toString().toUpper().contains(texto);
        });
    }
    // A new search leaves the cursor on the first row it shows, which is the row OK would take.
    dados.first();
}

void TFListaCodigos::BitPesquisarClick()
{
    // Typing on does not read the document again: it is loaded when Arquivo differs from the path
    // last loaded, or when the list is not loaded.
    if (m_carregado != Arquivo || !m_lista.carregada())
        carregaLista();
    aplicaPesquisa();
}

void TFListaCodigos::FormShow()
{
    // The load here has no condition, so a document replaced since the last show is read anew even
    // when Arquivo is the same.
    components::executaProtegido(m_ctx, this, [this] {
        carregaLista();
        aplicaPesquisa();
    });
}

QString TFListaCodigos::codigoAtual()
{
    platform::DataSet &dados = m_lista.dados();
    if (!dados.isActive() || dados.isEmpty())
        return {};
    return dados.value(QStringLiteral("CODIGO")).toString();
}

// Drops blanks at the end alone: an N followed by two blanks comes back as N, while a leading
// blank stays.
QString TFListaCodigos::campoAtual(const QString &campo)
{
    platform::DataSet &dados = m_lista.dados();
    if (!dados.isActive() || dados.isEmpty())
        return {};
    QString v = dados.value(campo).toString();
    while (v.endsWith(QLatin1Char(' ')))
        v.chop(1);
    return v;
}

void TFListaCodigos::btncancelarClick() { reject(); }

void TFListaCodigos::spHelpClick()
{
    m_ui.message(platform::ui::MessageRequest{
        QStringLiteral("ATENÇÃO"),
        QStringLiteral("Atualize as listas de códigos do MERAX pelo Módulo \"Definição das Tabelas\"."),
        platform::ui::MessageKind::Information, platform::ui::kOk});
}

// Returning true ends the key here: Enter searches from the edits or runs the picker's
// DBGrid1KeyPress from the grid, and neither the widget nor the dialog handles it again. Other
// keys go on to TForm.
bool TFListaCodigos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (watched == edCodigo || watched == edPesquisa) {
            if (enter) {
                components::executaProtegido(m_ctx, this, [this] { BitPesquisarClick(); });
                return true;
            }
            // Down leads from a search edit into the list, so a code can be typed and then picked
            // without the mouse.
            if (tecla->key() == Qt::Key_Down) {
                DBGrid1->setFocus();
                return true;
            }
        } else if (watched == DBGrid1 && enter) {
            components::executaProtegido(m_ctx, this, [this] { DBGrid1KeyPress(); });
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}
