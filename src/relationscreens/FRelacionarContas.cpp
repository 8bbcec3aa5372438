/*
 * Lets the user tie revenue, expense and deduction accounts to MERAX codes in six grids, one per
 * account kind for the current exercise and one for the next. The constructor builds widgets and
 * datasets without reading rows; preparaTipo then picks the kind, and FormShow reads the year,
 * opens the first grid and loads the code list, so preparaTipo has to come first. Edits stay
 * cached in the grid's dataset until salva writes them to the database they were read from.
 * Changing tab and closing both look for cached edits and offer to save them. PENDENTES tells
 * salva that it runs as part of such a question, which silences its success message.
 */
#include "relationscreens/FRelacionarContas.h"

#include "components/CoresGrade.h"
#include "components/DataSetModel.h"
#include "components/VisualizadorRelatorio.h"
#include "forms/Aguarde.h"
#include "forms/ContadorRotulo.h"
#include "data/ClientDataSet.h"
#include "data/Configuracao.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "data/ErroBanco.h"
#include "data/GravacaoCache.h"
#include "data/Mensagem.h"
#include "platform/cds/PacketError.h"
#include "platform/dataset/Record.h"
#include "relations/ArquivoRelacao2021.h"
#include "relations/ConsultasRelacao.h"
#include "relations/EscolhaRelacao.h"
#include "relations/RelacionamentoAutomatico2021.h"
#include "printing/FormatoLayout.h"
#include "printing/Relatorio.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// These are TColor values, with blue in the high byte and red in the low one, so they go through
// corTColor before Qt sees them: 0x8080FF is a light red, not a light blue.
constexpr int kCorImpar = 0xCEDFDF;
constexpr int kCorPar = 0xF7F9F9;
constexpr int kCorSelecionada = 0x64B1FF;
constexpr int kCorSemRelacao = 0x8080FF;
constexpr int kCorAtual = 0xFFE7B3;
constexpr int kCorSeguinte = 0xC1FFC1;

// The relation column's field name, shared with the relations helpers. The grids' first column,
// the choice of the field that saving writes and the minimum widths all go by it.
const QString &kConta = relations::kCampoRelacao;
const QString kTitulo = QStringLiteral("Atenção");

QString cor(int tcolor) { return components::corTColor(tcolor).name(); }

// Null and the empty string both count as no relation; a value made of blanks does not, and goes
// on to the prefix check in the model.
bool vazio(const QVariant &v) { return v.isNull() || v.toString().isEmpty(); }

// The selected row in bold, its other cells in the selection colour; the relation cell
// keeps the colour that tells whether it is related.
class PinturaRelacao : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &index) const override
    {
        // The base call fills the option from the model first, so the changes below override its
        // font and background instead of being overwritten by them.
        QStyledItemDelegate::initStyleOption(opcao, index);
        if (!(opcao->state & (QStyle::State_Selected | QStyle::State_HasFocus)))
            return;
        opcao->font.setBold(true);
        // Column 0 is the relation, whose background the model has already chosen; painting it
        // here would hide the flag on the selected row.
        if (index.column() != 0)
            opcao->backgroundBrush = components::corTColor(kCorSelecionada);
        // With these states left on, the style would draw its own highlight and focus frame over
        // the colours just set. The text colour is fixed to black for the same reason.
        opcao->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opcao->palette.setColor(QPalette::Text, Qt::black);
    }
};

} // namespace

// The relation column is flagged when it is empty or begins no code of the list.
class TModeloRelacaoContas : public TDataSetModel
{
public:
    TModeloRelacaoContas(platform::DataSet *ds, std::function<bool(const QString &)> semCodigo, QObject *parent)
        : TDataSetModel(ds, parent)
        , m_semCodigo(std::move(semCodigo))
    {
        // Rows count from 0 here, so 1 is added before the parity test: row 0 gives 1 and takes
        // kCorImpar, row 1 gives 2 and takes kCorPar.
        setAparencia([](const platform::Record &, int linha, int papel) -> QVariant {
            if (papel == Qt::BackgroundRole)
                return components::corTColor((linha + 1) % 2 == 1 ? kCorImpar : kCorPar);
            if (papel == Qt::ForegroundRole)
                return QColor(Qt::black);
            return {};
        });
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The flag is decided before the base model is asked, so it wins over the striping. Cells
        // that pass the test fall through and get the stripe of their row.
        if (role == Qt::BackgroundRole && index.isValid() && index.column() == 0) {
            const QVariant v = TDataSetModel::data(index, Qt::EditRole);
            // An empty value is flagged without calling m_semCodigo, which therefore only ever
            // receives a code with text in it.
            if (vazio(v) || m_semCodigo(v.toString()))
                return components::corTColor(kCorSemRelacao);
        }
        return TDataSetModel::data(index, role);
    }

    void repinta()
    {
        // Only column 0 is announced, since no other colour depends on the code list. Without the
        // row test an empty grid would ask for row -1 and emit invalid indexes.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
    }

private:
    // True for a code that the loaded list does not accept. It is asked again at each paint, so a
    // reloaded list shows its effect after repinta, with no need to rebuild the model.
    std::function<bool(const QString &)> m_semCodigo;
};

QString TFRelacionarContas::mensagemPendentes()
{
    return QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?");
}

QString TFRelacionarContas::mensagemArquivoInvalido(const QString &arquivo)
{
    return relations::mensagemArquivoRelacaoInvalido(arquivo);
}

TFRelacionarContas::TFRelacionarContas(TContexto &ctx, const QString &classe, QWidget *parent)
    : TForm(classe, parent,
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                | Qt::WindowCloseButtonHint)
    , m_ctx(ctx)
{
    // Nothing is read from the database here: the kind and the exercise are still unknown, and
    // FormShow opens the first dataset.
    resize(1000, 640);
    montaTela();
    // A fresh attachment for the screen's reads and its save.
    if (Tdm *principal = m_ctx.dmOuNulo())
        principal->Conexao.close();
}

TFRelacionarContas::~TFRelacionarContas() = default;

void TFRelacionarContas::montaTela()
{
    // The order matters: the tabs create the views, nova binds a dataset and model to each view,
    // and the signals are connected last. Adding the first tab to a QTabWidget emits
    // currentChanged, which would otherwise reach trocaAba before the grids exist.
    auto *raiz = new QVBoxLayout(this);

    PnTitulo = new QWidget(this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setAttribute(Qt::WA_StyledBackground);
    PnTitulo->setStyleSheet(QStringLiteral("#PnTitulo { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                           "stop:0 %1, stop:1 %2); } QLabel { color: white; font-weight: bold; }")
                                .arg(cor(0x808040), cor(0xA7A653)));
    auto *titulo = new QHBoxLayout(PnTitulo);
    lblTitulo = new QLabel(PnTitulo);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    titulo->addWidget(lblTitulo, 1);
    BitRelacionar = new QPushButton(QStringLiteral("Executar o Relacionamento Automático"), PnTitulo);
    BitRelacionar->setObjectName(QStringLiteral("BitRelacionar"));
    titulo->addWidget(BitRelacionar);
    raiz->addWidget(PnTitulo);

    RzPageControlTipo = new QTabWidget(this);
    RzPageControlTipo->setObjectName(QStringLiteral("RzPageControlTipo"));
    RzPageControlTipo->setTabPosition(QTabWidget::South);
    raiz->addWidget(RzPageControlTipo, 1);

    // Makes one outer page with its inner tab control and returns the page's layout, so that the
    // caller can put more below the tabs, as the expense page does with its counter label.
    const auto criaPagina = [this](QWidget *&pagina, const char *nome, const QString &rotulo, QTabWidget *&interno,
                                   const char *nomeInterno) {
        pagina = new QWidget(RzPageControlTipo);
        pagina->setObjectName(QString::fromLatin1(nome));
        auto *l = new QVBoxLayout(pagina);
        interno = new QTabWidget(pagina);
        interno->setObjectName(QString::fromLatin1(nomeInterno));
        interno->setStyleSheet(
            QStringLiteral("QTabBar::tab:selected { font-weight: bold; border-bottom: 3px solid %1; }")
                .arg(cor(0x0080FF)));
        l->addWidget(interno);
        RzPageControlTipo->addTab(pagina, rotulo);
        return l;
    };
    criaPagina(TabSheetReceita, "TabSheetReceita", QStringLiteral("Receita"), RzPageControlR, "RzPageControlR");
    QVBoxLayout *despesa
        = criaPagina(TabSheetDespesa, "TabSheetDespesa", QStringLiteral("Despesa"), RzPageControlD, "RzPageControlD");
    criaPagina(TabSheetDeduz, "TabSheetDeduz", QStringLiteral("Deduções"), RzPageControlA, "RzPageControlA");

    lblContadorDespesa = new QLabel(QStringLiteral("Registros 0 de 0"), TabSheetDespesa);
    lblContadorDespesa->setObjectName(QStringLiteral("lblContadorDespesa"));
    despesa->addWidget(lblContadorDespesa);
    // The revenue twin lives on a panel that is never shown.
    auto *painelOculto = new QWidget(TabSheetReceita);
    painelOculto->setVisible(false);
    lblContadorReceita = new QLabel(QStringLiteral("Registros 0 de 0"), painelOculto);
    lblContadorReceita->setObjectName(QStringLiteral("lblContadorReceita"));

    const auto criaAba = [](QTabWidget *controle, QWidget *&aba, const char *nome, int corAba, QTableView *&grade,
                            const char *nomeGrade) {
        aba = new QWidget(controle);
        aba->setObjectName(QString::fromLatin1(nome));
        aba->setAttribute(Qt::WA_StyledBackground);
        // The selector names this tab's object, so the colour stops at the tab and is not
        // inherited by the grid inside it.
        aba->setStyleSheet(QStringLiteral("#%1 { background-color: %2; }").arg(QString::fromLatin1(nome), cor(corAba)));
        auto *l = new QVBoxLayout(aba);
        grade = new QTableView(aba);
        grade->setObjectName(QString::fromLatin1(nomeGrade));
        l->addWidget(grade);
        // The title stays empty until FormShow knows the year. Position carries meaning: each
        // control gets its current exercise tab first (index 0) and the next exercise second
        // (index 1), and exercicioSeguinte reads just that index.
        controle->addTab(aba, QString());
    };
    criaAba(RzPageControlR, TabSheetR_BIM, "TabSheetR_BIM", kCorAtual, DBGridR_BIM, "DBGridR_BIM");
    criaAba(RzPageControlR, TabSheetR_ANU, "TabSheetR_ANU", kCorSeguinte, DBGridR_ANU, "DBGridR_ANU");
    criaAba(RzPageControlD, TabSheetD_BIM, "TabSheetD_BIM", kCorAtual, DBGridD_BIM, "DBGridD_BIM");
    criaAba(RzPageControlD, TabSheetD_ANU, "TabSheetD_ANU", kCorSeguinte, DBGridD_ANU, "DBGridD_ANU");
    criaAba(RzPageControlA, TabSheetA_BIM, "TabSheetA_BIM", kCorAtual, DBGridDEDUZ, "DBGridDEDUZ");
    criaAba(RzPageControlA, TabSheetA_ANU, "TabSheetA_ANU", kCorSeguinte, DBGridDEDUZ_ANU, "DBGridDEDUZ_ANU");

    auto *rodape = new QHBoxLayout;
    BntImportar = new QPushButton(QStringLiteral("Importar\nRelacionamento"), this);
    BntImportar->setObjectName(QStringLiteral("BntImportar"));
    BntExportar = new QPushButton(QStringLiteral("Exportar\nRelacionamento"), this);
    BntExportar->setObjectName(QStringLiteral("BntExportar"));
    BntImprimir = new QPushButton(QStringLiteral("Imprimir\nRelacionamento"), this);
    BntImprimir->setObjectName(QStringLiteral("BntImprimir"));
    rodape->addWidget(BntImportar);
    rodape->addWidget(BntExportar);
    rodape->addWidget(BntImprimir);
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("F2 - Localizar a Conta do MERAX"), this));
    rodape->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btncancelar = new QPushButton(QStringLiteral("&Fechar"), this);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    rodape->addWidget(btnOK);
    rodape->addWidget(btncancelar);
    raiz->addLayout(rodape);
    // Push buttons in a dialog are auto-default, so Enter pressed in a grid would click one of
    // them. Turning both properties off leaves the buttons to the mouse, the shortcuts and the
    // space bar.
    for (QPushButton *b : {BitRelacionar, BntImportar, BntExportar, BntImprimir, btnOK, btncancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPainel = new QLabel(StatusBar1);
    StatusPainel->setObjectName(QStringLiteral("StatusPainel"));
    StatusBar1->addWidget(StatusPainel, 1);
    raiz->addWidget(StatusBar1);

    PopLimpar = new QMenu(this);
    PopLimpar->setObjectName(QStringLiteral("PopLimpar"));
    LimparaCampo1 = PopLimpar->addAction(QStringLiteral("Limpar Campo [MERAX]"));
    LimparaCampo1->setObjectName(QStringLiteral("LimparaCampo1"));
    PopLimpar->addSeparator();
    LimparTodosMERAX1 = PopLimpar->addAction(QStringLiteral("Limpar Todos [MERAX]"));
    LimparTodosMERAX1->setObjectName(QStringLiteral("LimparTodosMERAX1"));

    // Datasets and grids.
    const auto nova = [this](int i, const char *nome, QTableView *view, TipoRelacao tipo, bool seguinte) {
        // Grade lives on the heap so that its address holds when the pointer is moved into
        // m_grades; montaGrade keeps a reference to it inside the header's click handler.
        auto g = std::make_unique<Grade>();
        g->ds = new TClientDataSet(nullptr, this, &m_ctx);
        g->ds->setObjectName(QString::fromLatin1(nome));
        g->view = view;
        g->tipo = tipo;
        g->seguinte = seguinte;
        const QString relacao = QStringLiteral("Código MERAX [F2]");
        switch (tipo) {
        case TipoRelacao::Receita:
            g->campoCodigo = QStringLiteral("CODRE");
            g->campoDescricao = QStringLiteral("NOMRE");
            g->tabela = QStringLiteral("RECDIS");
            g->indice = QStringLiteral("CODRE");
            g->colunas = {{kConta, relacao},
                          {QStringLiteral("FICHA"), QStringLiteral("FICHA")},
                          {QStringLiteral("CODRE"), QStringLiteral("CÓDIGO")},
                          {QStringLiteral("NOMRE"), QStringLiteral("DESCRIÇÃO")}};
            break;
        case TipoRelacao::Despesa:
            // No indice is given for expenses, so abre leaves their rows in the order of the SQL,
            // while revenue and deductions are sorted by their code field.
            g->campoCodigo = QStringLiteral("CATEC");
            g->campoDescricao = QStringLiteral("NOME");
            g->tabela = QStringLiteral("TABCATEC");
            g->colunas = {{kConta, relacao},
                          {QStringLiteral("CATEC"), QStringLiteral("CÓDIGO")},
                          {QStringLiteral("NOME"), QStringLiteral("DESCRIÇÃO")}};
            break;
        case TipoRelacao::Deducao:
            g->campoCodigo = QStringLiteral("CODRE_REF");
            g->campoDescricao = QStringLiteral("NOMRE");
            g->tabela = QStringLiteral("RECORC_DEDUCOES");
            g->indice = QStringLiteral("CODRE_REF");
            g->colunas = {{kConta, relacao},
                          {QStringLiteral("FICHA"), QStringLiteral("FICHA")},
                          {QStringLiteral("CODRE_REF"), QStringLiteral("CÓDIGO")},
                          {QStringLiteral("NOMRE"), QStringLiteral("DESCRIÇÃO")}};
            break;
        }
        // Slots go in pairs by kind, current exercise first: 0 and 1 revenue, 2 and 3 expense, 4
        // and 5 deductions. gradeAtivaInfo and trocaAba compute these positions, so a change in
        // the order must be made there as well.
        m_grades[i] = std::move(g);
        montaGrade(*m_grades[i]);
    };
    nova(0, "cdsRECEITA", DBGridR_BIM, TipoRelacao::Receita, false);
    nova(1, "cdsRECEITA_S", DBGridR_ANU, TipoRelacao::Receita, true);
    nova(2, "cdsDESPESA", DBGridD_BIM, TipoRelacao::Despesa, false);
    nova(3, "cdsDESPESA_S", DBGridD_ANU, TipoRelacao::Despesa, true);
    nova(4, "cdsDEDUZ", DBGridDEDUZ, TipoRelacao::Deducao, false);
    nova(5, "cdsDEDUZ_S", DBGridDEDUZ_ANU, TipoRelacao::Deducao, true);
    cdsRECEITA = m_grades[0]->ds;
    cdsRECEITA_S = m_grades[1]->ds;
    cdsDESPESA = m_grades[2]->ds;
    cdsDESPESA_S = m_grades[3]->ds;
    cdsDEDUZ = m_grades[4]->ds;
    cdsDEDUZ_S = m_grades[5]->ds;

    // Wraps a method as a slot that runs inside executaProtegido and drops both the signal's
    // argument and the method's result. The call goes through a member pointer, so a virtual one
    // such as BitRelacionarClick reaches the derived screen's override.
    const auto protegido = [this](auto rotina) {
        return [this, rotina] { components::executaProtegido(m_ctx, this, [this, rotina] { (this->*rotina)(); }); };
    };
    connect(BitRelacionar, &QPushButton::clicked, this, protegido(&TFRelacionarContas::BitRelacionarClick));
    connect(BntExportar, &QPushButton::clicked, this, protegido(&TFRelacionarContas::BntExportarClick));
    connect(BntImportar, &QPushButton::clicked, this, protegido(&TFRelacionarContas::BntImportarClick));
    connect(BntImprimir, &QPushButton::clicked, this, protegido(&TFRelacionarContas::BntImprimirClick));
    connect(btnOK, &QPushButton::clicked, this, protegido(&TFRelacionarContas::btnOKClick));
    connect(btncancelar, &QPushButton::clicked, this, protegido(&TFRelacionarContas::btncancelarClick));
    connect(LimparaCampo1, &QAction::triggered, this, protegido(&TFRelacionarContas::LimparaCampo1Click));
    connect(LimparTodosMERAX1, &QAction::triggered, this, protegido(&TFRelacionarContas::LimparTodosMERAX1Click));
    // The control's pointer is captured by value because the loop variable ends with each turn,
    // while the slot lives as long as the screen.
    for (QTabWidget *controle : {RzPageControlR, RzPageControlD, RzPageControlA})
        connect(controle, &QTabWidget::currentChanged, this, [this, controle](int indice) {
            components::executaProtegido(m_ctx, this, [this, controle, indice] { trocaAba(controle, indice); });
        });
}

void TFRelacionarContas::montaGrade(Grade &g)
{
    QTableView *v = g.view;
    v->setProperty("Tag", 99);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->horizontalHeader()->setStretchLastSection(true);
    v->horizontalHeader()->setSectionsClickable(true);
    components::aplicaTitulosGrade(v);
    // While no list is loaded the answer is false for every code, so only empty relations are
    // flagged; otherwise a missing list would paint the whole column. The lambda reads the members
    // through this, so it follows each later carregaLista.
    g.modelo = new TModeloRelacaoContas(
        g.ds, [this](const QString &codigo) { return m_listaCarregada && !m_indice.TemPrefixo(codigo); }, this);
    g.modelo->setColunas(g.colunas);
    g.modelo->ligaGrade(v);
    // Each cell on one line: every column as wide as its longest value, in the bold of the
    // selected row too.
    v->setWordWrap(false);
    g.modelo->setLarguraPeloConteudo(true);
    // setItemDelegate takes no ownership; the view is given as parent so that the delegate is
    // freed with it.
    v->setItemDelegate(new PinturaRelacao(v));
    // Key presses go to the focused grid, not to the screen, so the screen listens on each view
    // and eventFilter picks out F2.
    v->installEventFilter(this);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(v, &QWidget::customContextMenuRequested, this,
            [this, v](const QPoint &p) { PopLimpar->popup(v->viewport()->mapToGlobal(p)); });
    connect(v->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, &g](int coluna) {
        components::executaProtegido(m_ctx, this, [&g, coluna] {
            // Waiting events run first, and only then is the dataset checked, so the test sees the
            // state those events left. After the new order is set the cursor goes to the top, as
            // it would otherwise stay with a row that has moved.
            QCoreApplication::processEvents();
            if (!g.ds->isActive())
                return;
            g.ds->setIndexFieldNames(g.modelo->campo(coluna));
            g.ds->first();
        });
    });
}

// ---------------------------------------------------------------- state

TipoRelacao TFRelacionarContas::tipo() const
{
    // The kind is not stored: it is whichever outer page is current, as preparaTipo left it. A
    // page that is neither expense nor deductions counts as revenue.
    QWidget *p = RzPageControlTipo->currentWidget();
    if (p == TabSheetDespesa)
        return TipoRelacao::Despesa;
    if (p == TabSheetDeduz)
        return TipoRelacao::Deducao;
    return TipoRelacao::Receita;
}

QTabWidget *TFRelacionarContas::controleInterno() const
{
    switch (tipo()) {
    case TipoRelacao::Receita: return RzPageControlR;
    case TipoRelacao::Despesa: return RzPageControlD;
    case TipoRelacao::Deducao: return RzPageControlA;
    }
    // Reached only by a value outside the enumeration; it gives the function a result on every
    // path.
    return RzPageControlR;
}

bool TFRelacionarContas::exercicioSeguinte() const { return controleInterno()->currentIndex() == 1; }

TFRelacionarContas::Grade &TFRelacionarContas::gradeAtivaInfo() const
{
    // Relies on the kinds being numbered 0, 1, 2 in the order in which montaTela fills the slots.
    // Expense on the next exercise's tab gives 1 * 2 + 1 = 3, which is cdsDESPESA_S.
    return *m_grades[int(tipo()) * 2 + (exercicioSeguinte() ? 1 : 0)];
}

TClientDataSet *TFRelacionarContas::dataSetAtivo() const { return gradeAtivaInfo().ds; }
QTableView *TFRelacionarContas::gradeAtiva() const { return gradeAtivaInfo().view; }

TFRelacionarContas::Grade *TFRelacionarContas::gradeDe(QTableView *view) const
{
    for (const auto &g : m_grades)
        if (g->view == view)
            return g.get();
    // Null tells eventFilter that the view is not one of this screen's grids.
    return nullptr;
}

QString TFRelacionarContas::listaDoTipo() const
{
    // Deductions have no list of their own and use the revenue one. Both names are empty until
    // FormShow fills them from arquivosLista.
    return tipo() == TipoRelacao::Despesa ? ARQUIVO_MERAX_DESPESA : ARQUIVO_MERAX_RECEITA;
}

TFDConnection &TFRelacionarContas::conexao(const Grade &g) const
{
    // Opening and saving both ask here, so a grid is written back to the database it was read
    // from: ConexaoSeg for the next exercise, Conexao for the current one.
    return g.seguinte ? m_ctx.dm().ConexaoSeg : m_ctx.dm().Conexao;
}

int TFRelacionarContas::exercicioEntidade() const
{
    const Tdm *principal = m_ctx.dmOuNulo();
    // Gives 0 when there is no data module, no client record or no number in the text, so callers
    // must treat 0 as an unknown year.
    return principal && principal->CadCli ? principal->CadCli->Exercicio().trimmed().toInt() : 0;
}

QString TFRelacionarContas::estadoEntidade() const
{
    const Tdm *principal = m_ctx.dmOuNulo();
    return principal ? principal->est : QString();
}

QString TFRelacionarContas::mensagemSemLista() { return TListaMerax::mensagemAusenteRelacao(); }

QString TFRelacionarContas::caminhoLista() const
{
    return TListaMerax::localiza(RetornaCaminho(m_ctx, QStringLiteral("TD")), listaDoTipo());
}

// ---------------------------------------------------------------- opening

void TFRelacionarContas::preparaTipo(TipoRelacao t, int exercicio)
{
    // Runs before the screen is shown. It leaves the chosen page current, and from then on tipo()
    // and everything built on it answer for that kind.
    lblTitulo->setText(titulo(t, exercicio));
    // The three pages' tabs hidden; hiding a tab hides its page too, and the kind's page may
    // already be the current one (the last tab hidden leaves the current page there): it is
    // made the current one and shown.
    for (QWidget *p : {TabSheetReceita, TabSheetDespesa, TabSheetDeduz})
        RzPageControlTipo->setTabVisible(RzPageControlTipo->indexOf(p), false);
    QWidget *pagina = t == TipoRelacao::Despesa   ? TabSheetDespesa
                      : t == TipoRelacao::Receita ? TabSheetReceita
                                                  : TabSheetDeduz;
    RzPageControlTipo->setCurrentWidget(pagina);
    pagina->setVisible(true);
    // Deductions have no automatic relation, export or import, so those buttons are hidden;
    // printing, saving and clearing remain for all three kinds.
    const bool botoes = t != TipoRelacao::Deducao;
    BitRelacionar->setVisible(botoes);
    BntExportar->setVisible(botoes);
    BntImportar->setVisible(botoes);
}

void TFRelacionarContas::FormShow()
{
    // The steps depend on each other: the year names the tabs and decides on the next exercise,
    // the file names must be set before the list is loaded, and the grid is opened before the list
    // so that the accounts are seen even when the list is absent.
    components::executaProtegido(m_ctx, this, [this] {
        // Only the chosen kind's page is seen.
        RzPageControlTipo->tabBar()->setVisible(false);
        // Closed and opened again so that the year comes from the stored row and not from an
        // earlier read. With MEXER at 2021 the tabs read 2021 and 2022.
        TClientDataSet &cliente = *m_ctx.dm().qrCliente;
        cliente.close();
        cliente.open();
        m_exercicio = cliente.value(QStringLiteral("MEXER")).toString().trimmed().toInt();

        for (QTabWidget *c : {RzPageControlR, RzPageControlD, RzPageControlA}) {
            c->setTabText(0, QStringLiteral("Bimestral/Anual - Exercicio Atual - ") + QString::number(m_exercicio));
            c->setTabText(1, QStringLiteral("Anual - Exercicio Seguinte (Valores Orçados) - ")
                                 + QString::number(m_exercicio + 1));
        }
        const ArquivosMerax arquivos = arquivosLista();
        ARQUIVO_MERAX_DESPESA = arquivos.despesa;
        ARQUIVO_MERAX_RECEITA = arquivos.receita;
        mostraSeguinte();

        QTabWidget *controle = controleInterno();
        // The flag makes trocaAba ignore this change, which would otherwise look for pending edits
        // and open the grid a second time. As trocaAba is bypassed, the last tab is recorded by
        // hand just below.
        m_trocando = true;
        controle->setCurrentIndex(0);
        m_trocando = false;
        m_abaAnterior[int(tipo())] = 0;
        Grade &g = gradeAtivaInfo();
        abre(g);
        mostraContagem(g, true);
        // An absent list is announced and the opening goes on; any other list error is rethrown
        // and ends the sequence here, before aoMostrar and the focus.
        carregaLista(true);
        aoMostrar();
        // F2 works at once: the grid shown has the focus, on its first row (once the window
        // is up: a widget not yet shown takes no focus).
        QMetaObject::invokeMethod(
            g.view, [v = g.view] { v->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    });
}

void TFRelacionarContas::mostraSeguinte()
{
    // The next exercise has its own database, named by its year: 2021 looks for ZOLV2022.FDB.
    const QString seguinte = QStringLiteral("ZOLV") + QString::number(m_exercicio + 1) + QStringLiteral(".FDB");
    // The connection is tried only when the screen allows the next exercise at all, so a year past
    // that limit costs no attempt. The second tab is then hidden in all three controls.
    const bool mostra = seguintePermitido() && TestaConexaoCaminho(m_ctx, seguinte, QStringLiteral("DS"));
    for (QTabWidget *c : {RzPageControlR, RzPageControlD, RzPageControlA})
        c->setTabVisible(1, mostra);
}

void TFRelacionarContas::abre(Grade &g)
{
    TClientDataSet &ds = *g.ds;
    // Closed first because the connection and the command are about to change. Reopening also
    // drops whatever edits were cached here, so callers must have settled those beforehand.
    ds.close();
    ds.setConnection(&conexao(g));
    // One database may hold several entities: a ficha number or a code repeats in each, and
    // each row is saved by what tells it apart (its ficha and code, its entity).
    const relations::TabelasEntidade entidade
        = relations::TabelasEntidade::daBase(conexao(g), relations::tabelasRelacao(g.tipo));
    // The entity tables are looked up in the grid's own database, as the current and the next
    // exercise may differ in them; the same answer shapes both the query here and the update keys
    // below.
    ds.setCommandText(sqlDoTipo(g.tipo, estadoEntidade(), entidade));
    ds.open();
    // Saving writes the relation alone.
    for (int i = 0; i < ds.fieldCount(); ++i)
        ds.fieldDef(i).inUpdate = ds.fieldDef(i).name.compare(kConta, Qt::CaseInsensitive) == 0;
    // Table, keys and the inUpdate flags together shape the update: only the relation column is
    // set, in this table, on the row found by the keys. A wrong key set here would update more
    // rows than the one edited.
    ds.setUpdateTableName(g.tabela);
    ds.setKeyFields(relations::chavesRelacao(g.tipo, entidade));
    // Another session's relation saved meanwhile is not overwritten unseen.
    ds.setCheckOriginals(true);
    // An empty indice keeps the order of the SQL.
    if (!g.indice.isEmpty())
        ds.setIndexFieldNames(g.indice);
    larguraDosCodigos(g);
    ds.first();
}

void TFRelacionarContas::larguraDosCodigos(Grade &g)
{
    // The relation and the account code read whole at the longest their fields hold, in the
    // bold of the selected row.
    QFont negrito = g.view->font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    // The style's text margin plus one pixel on each side, and two more to spare. A style margin
    // of 2 gives 2 * (2 + 1) + 2 = 8 pixels.
    const int margens = 2 * (g.view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g.view) + 1) + 2;
    for (const QString &campo : {kConta, g.campoCodigo}) {
        const int i = g.ds->fieldIndex(campo);
        if (i < 0)
            continue;
        // The declared length of the field, not its current values, sets the width, so a code
        // typed later still fits. A field of 10 characters is measured as ten zeros; one that is
        // absent or reports no length is left alone.
        const int caracteres = g.ds->fieldDef(i).size;
        if (caracteres > 0)
            g.modelo->setLarguraMinima(campo, fm.horizontalAdvance(QString(caracteres, QLatin1Char('0'))) + margens);
    }
}

void TFRelacionarContas::mostraContagem(const Grade &g, bool plural)
{
    // A closed dataset counts as zero instead of being asked for its records.
    const int n = g.ds->isActive() ? g.ds->recordCount() : 0;
    StatusPainel->setText(
        QString::number(n)
        + (plural ? QStringLiteral(" Registros Encontrados...") : QStringLiteral(" Registro Encontrados...")));
}

bool TFRelacionarContas::carregaLista(bool avisaAusente)
{
    // The old list is forgotten before the new one is tried, so a failure leaves the screen
    // without a list and never with the codes of an earlier one.
    m_listaCarregada = false;
    m_indice = relations::TIndiceCodigos(QStringList());
    try {
        m_lista.carrega(RetornaCaminho(m_ctx, QStringLiteral("TD")), listaDoTipo(), layoutLista());
    } catch (const ErroListaMerax &e) {
        // Repainted before either way out, as the flags set under the previous list no longer
        // hold.
        atualizaGrades();
        if (!e.ausente())
            throw;
        if (avisaAusente)
            Mensagem(m_ctx.interacao(), mensagemSemLista(), platform::ui::MessageKind::Plain);
        return false;
    }
    // The list is put in its order and on its first row before codigosQueAceitam builds the index
    // of accepted codes from the screen's own rule.
    m_lista.dados().setIndexFieldNames(indiceLista());
    m_lista.dados().first();
    m_indice = codigosQueAceitam();
    // Set last, once the index is complete: the grids' flag and the import both take it as
    // permission to use the list.
    m_listaCarregada = true;
    atualizaGrades();
    return true;
}

void TFRelacionarContas::atualizaGrades()
{
    for (const auto &g : m_grades)
        g->modelo->repinta();
}

// ---------------------------------------------------------------- tabs

void TFRelacionarContas::trocaAba(QTabWidget *controle, int nova)
{
    // The same numbering as the kinds, 0 to 2, since it also leads into m_grades: leaving the
    // first tab of RzPageControlD for the second gives k = 1, with slot 2 left and slot 3 entered.
    const int k = controle == RzPageControlR ? 0 : controle == RzPageControlD ? 1 : 2;
    const int anterior = m_abaAnterior[k];
    // Ignores the change made by FormShow, the -1 that Qt sends when no tab is current, and a
    // repeated signal for the tab already recorded.
    if (m_trocando || nova < 0 || nova == anterior)
        return;
    m_abaAnterior[k] = nova;
    Grade &sai = *m_grades[k * 2 + anterior];
    Grade &entra = *m_grades[k * 2 + nova];

    PENDENTES = false;
    if (sai.ds->isActive()) {
        // Posts a row still being edited, so that updatesPending counts it too.
        sai.ds->checkBrowseMode();
        if (sai.ds->updatesPending()) {
            PENDENTES = true;
            // No leaves the changes cached on the tab left, and the next Salvar quiet.
            if (m_ctx.interacao().messageBox(kTitulo, mensagemPendentes(), platform::ui::MessageKind::Question,
                                             platform::ui::kYesNo, platform::ui::Button::Yes)
                == platform::ui::Button::Yes)
                salva(sai);
        }
    }

    // The wait window lasts until the end of the method and is opened only here, after the
    // question and any save, so it does not cover their boxes.
    const TAguardeAberto aberto(&aguarde());
    // The tab entered is read again: changes the user chose not to save there are dropped.
    abre(entra);
    mostraContagem(entra, false);
    entra.view->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- picker

bool TFRelacionarContas::eventFilter(QObject *watched, QEvent *event)
{
    // Only F2 on one of the six grids is taken. Returning true keeps the key from the view, for
    // which F2 is the usual edit key; all other events go on to the base class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        if (auto *view = qobject_cast<QTableView *>(watched); view && gradeDe(view)) {
            components::executaProtegido(m_ctx, this, [this] { DBGridKeyF2(); });
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

QString TFRelacionarContas::codigoDaConta(const Grade &g) const
{
    const TClientDataSet &ds = *g.ds;
    // An empty string stands for a closed or empty grid, so the caller needs no check of its own
    // before asking for the current account.
    return ds.isActive() && !ds.isEmpty() ? ds.value(g.campoCodigo).toString() : QString();
}

QString TFRelacionarContas::descricaoDaConta(const Grade &g) const
{
    const TClientDataSet &ds = *g.ds;
    return ds.isActive() && !ds.isEmpty() ? ds.value(g.campoDescricao).toString() : QString();
}

void TFRelacionarContas::aplicaEscolha(Grade &g, const QString &escolhido)
{
    // One choice may concern more than the current row: the kind and the exercise go to
    // alcanceEscolha, which decides how far it reaches.
    relations::aplicaEscolha(*g.ds, g.campoCodigo, escolhido, relations::alcanceEscolha(g.tipo, g.seguinte));
}

// ---------------------------------------------------------------- clearing

void TFRelacionarContas::LimparaCampo1Click()
{
    TClientDataSet &ds = *dataSetAtivo();
    if (!ds.isActive() || ds.isEmpty())
        return;
    // Writes null, not an empty string, and on the current row alone. Like the other edits it
    // stays in the cache until salva.
    relations::escreveRelacao(ds, QVariant());
}

void TFRelacionarContas::LimparTodosMERAX1Click()
{
    // Works on the active grid only; the relations of the other tab and of the other kinds stay as
    // they are.
    TClientDataSet &ds = *dataSetAtivo();
    if (!ds.isActive())
        return;
    const TAguardeAberto aberto(&aguarde());
    relations::limpaRelacoes(ds);
}

// ---------------------------------------------------------------- saving and closing

bool TFRelacionarContas::btnOKClick() { return salva(gradeAtivaInfo()); }

bool TFRelacionarContas::salva(Grade &g)
{
    TClientDataSet &ds = *g.ds;
    TFDConnection &conexao = this->conexao(g);
    bool erro = false;
    // The refused rows' one box, shown once the wait window is gone.
    QString caixaErro;
    // Opened before the dataset is even checked, since the guard below closes it on every way out.
    aguarde().mostra();
    // Runs on every return and also when an exception passes through. The window is closed before
    // the error box is shown, and PENDENTES is cleared, so a caller that saves several grids has
    // to set it again for each.
    const auto fim = qScopeGuard([this, &erro, &caixaErro] {
        aguarde().fecha();
        PENDENTES = false;
        if (erro)
            m_ctx.interacao().messageBox(
                kTitulo, caixaErro.isEmpty() ? QStringLiteral("Erro ao gravar o(s) registro(s)") : caixaErro,
                platform::ui::MessageKind::Error);
    });
    // A grid never opened has nothing to save, which counts as success.
    if (!ds.isActive())
        return true;
    ds.checkBrowseMode();
    // Nothing is written when any row fails: the rows stay cached for another try.
    const platform::ApplyResult resultado = data::gravaAlteracoes(conexao, ds);
    // Rows another session saved after this screen read them: nothing was saved; the
    // user may take what is stored for them and keep the other changes.
    bool recarregou = false;
    // A row as the user finds it: one ficha may carry two codes, one code two entities.
    const auto nome = [&]() -> QString {
        // Builds the words that identify a row in both the conflict question and the error text.
        // Revenue goes by ficha, code and entity, expenses by category and entity; deductions
        // leave the switch and use the return at the end.
        const QString entidade = QStringLiteral("entidade");
        switch (g.tipo) {
        case TipoRelacao::Receita:
            return data::nomeDaLinha(ds, {{QStringLiteral("ficha"), QStringLiteral("FICHA")},
                                          {QStringLiteral("código"), g.campoCodigo},
                                          {entidade, QStringLiteral("DB")}});
        case TipoRelacao::Despesa:
            return data::nomeDaLinha(ds,
                                     {{QStringLiteral("categoria"), g.campoCodigo}, {entidade, QStringLiteral("DB")}});
        case TipoRelacao::Deducao: break;
        }
        return data::nomeDaLinha(ds, {{QStringLiteral("ficha"), QStringLiteral("FICHA")},
                                      {QStringLiteral("dedução"), g.campoCodigo},
                                      {entidade, QStringLiteral("DB")}});
    };
    // A non-empty answer means that some rows were changed by another session. The wait window is
    // closed through the callback before the user is asked, and the method returns false without
    // setting erro, so the guard adds no second box.
    if (!data::trataAlteradosPorOutro(
             m_ctx, conexao, ds, resultado, kTitulo, nome, [this] { aguarde().fecha(); }, &recarregou)
             .isEmpty()) {
        // The stored values were taken into the dataset for those rows, so the views are told to
        // draw them again.
        if (recarregou)
            emit ds.dataChanged();
        ds.first();
        return false;
    }
    // On failure only the text is prepared here; the guard shows it after closing the wait window.
    if (!resultado.ok()) {
        erro = true;
        caixaErro = data::textoErrosGravacao(m_ctx, resultado, &ds, nome);
    } else {
        emit ds.dataChanged();
    }
    ds.first();
    // Silent when the save answers the question about pending changes, where the user is already
    // leaving the tab or the screen. PENDENTES is still intact here because the guard clears it
    // only on return.
    if (!PENDENTES && !erro)
        m_ctx.interacao().messageBox(
            kTitulo,
            g.seguinte ? QStringLiteral("Alteração Salva Com Sucesso [Anual - Exercicio Anterior]")
                       : QStringLiteral("Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]"),
            platform::ui::MessageKind::Information);
    return !erro;
}

bool TFRelacionarContas::podeFechar()
{
    // All the grids are examined, not just the active one: answering No on a tab change leaves
    // edits cached in the tab that was left.
    std::vector<Grade *> pendentes;
    for (const auto &g : m_grades) {
        if (!g->ds->isActive())
            continue;
        // Posts an edit in progress first; otherwise a row typed but not posted would not be
        // counted as pending and would be lost on closing.
        g->ds->checkBrowseMode();
        if (g->ds->updatesPending())
            pendentes.push_back(g.get());
    }
    PENDENTES = false;
    if (pendentes.empty())
        return true;
    PENDENTES = true;
    const platform::ui::Button resposta
        = m_ctx.interacao().messageBox(kTitulo, mensagemPendentes(), platform::ui::MessageKind::Question,
                                       platform::ui::kYesNo, platform::ui::Button::Yes);
    if (resposta == platform::ui::Button::Yes) {
        for (Grade *g : pendentes) {
            // Set again at each turn because salva clears it when it returns. The grids are saved
            // one by one, so if the second of two fails, the first is already stored and only the
            // second still holds its changes.
            PENDENTES = true;
            // A save that failed keeps the screen open with its changes.
            if (!salva(*g))
                return false;
        }
        return true;
    }
    PENDENTES = false;
    // No discards the cached edits of every pending grid, and the screen may then close.
    for (Grade *g : pendentes)
        g->ds->cancelUpdates();
    return true;
}

// Goes through reject so that the button meets the same question about pending changes as any
// other way of rejecting the dialog.
void TFRelacionarContas::btncancelarClick() { reject(); }

void TFRelacionarContas::reject()
{
    // Starts as false, so the screen stays open if podeFechar is cut short by an error and gives
    // no answer.
    bool fecha = false;
    components::executaProtegido(m_ctx, this, [this, &fecha] { fecha = podeFechar(); });
    if (fecha)
        TForm::reject();
}

// ---------------------------------------------------------------- exchange files

void TFRelacionarContas::BntExportarClick()
{
    platform::ui::FileRequest pedido;
    pedido.title = QStringLiteral("Exportar Arquivos de Relacionamento");
    pedido.filter = QStringLiteral("Arquivos de Exportação|*.xml");
    QString arquivo = m_ctx.interacao().saveFile(pedido);
    if (arquivo.isEmpty())
        return;
    // Compared in capitals so that a name typed with the extension in any case is kept:
    // "contas.Xml" stays as it is, while "contas" becomes "contas.xml".
    if (!arquivo.toUpper().contains(QLatin1String(".XML")))
        arquivo += QStringLiteral(".xml");

    Grade &g = gradeAtivaInfo();
    TClientDataSet &ds = *g.ds;
    // Posts the row being edited so that the file carries it. What is exported is the grid as it
    // stands, including relations not yet saved.
    if (ds.isActive())
        ds.checkBrowseMode();
    relations::gravaArquivoRelacao(arquivo, ds, g.campoCodigo);
    if (ds.isActive())
        ds.first();
    Mensagem(m_ctx.interacao(), QStringLiteral("Exportado Com Sucesso!"), mtInformation);
}

void TFRelacionarContas::BntImportarClick()
{
    platform::ui::FileRequest pedido;
    pedido.title = QStringLiteral("Importar Arquivos de Relacionamento");
    pedido.filter = QStringLiteral("Arquivos de Exportação|*.xml");
    const QString arquivo = m_ctx.interacao().openFile(pedido);
    // A cancelled dialog or a name with nothing there: nothing to import, nothing to say.
    if (arquivo.isEmpty() || relations::arquivoRelacaoAusente(arquivo))
        return;

    // Three outcomes are told apart: an exception for a file that cannot be read, no value for a
    // file of another kind, and an empty list for a proper file without lines. Each gets its own
    // message and ends the import before any row is touched.
    std::optional<QList<relations::LinhaRelacao>> linhas;
    try {
        linhas = relations::leArquivoRelacao(arquivo);
    } catch (const data::Exception &e) {
        // There but unreadable, not a plain file, too large: the reader's message, in the
        // same box as the refusal of a file of another kind.
        Mensagem(m_ctx.interacao(), e.message(), mtError);
        return;
    }
    if (!linhas) {
        Mensagem(m_ctx.interacao(), mensagemArquivoInvalido(arquivo), mtError);
        return;
    }
    if (linhas->isEmpty()) {
        Mensagem(m_ctx.interacao(), QStringLiteral("Nenhuma Conta Encontrada para Relacionamento no Arquivo!"),
                 mtInformation);
        return;
    }
    // Where codes are checked against the exercise's list, the list must be at hand.
    const bool soDaLista = importaSoCodigosDaLista();
    // Without the list every code would be turned down one by one, so the import stops with the
    // message about the missing list instead.
    if (soDaLista && !m_listaCarregada) {
        Mensagem(m_ctx.interacao(), mensagemSemLista(), platform::ui::MessageKind::Plain);
        return;
    }

    Grade &g = gradeAtivaInfo();
    TClientDataSet &ds = *g.ds;
    if (!ds.isActive())
        return;
    // Posts any edit in progress, so that the matching below sees the rows as the user sees them.
    ds.checkBrowseMode();
    // A line the table cannot take as written (a character outside the code page, a code
    // longer than its column) would be saved altered or refused at Salvar: the file is
    // refused here, naming its lines.
    const QStringList invalidas = relations::linhasInvalidas(*linhas, ds);
    if (!invalidas.isEmpty()) {
        Mensagem(m_ctx.interacao(), relations::mensagemArquivoRecusado(invalidas), mtError);
        return;
    }
    // Kept outside the block so that it outlives the wait window, which closes at the end of the
    // block, before the result is shown.
    QStringList recusadas;
    {
        const TAguardeAberto aberto(&aguarde());
        // Matching only works out the writes and the refused lines; the dataset is changed
        // afterwards by aplicaEscritas. The callback accepts any code when the screen does not
        // demand the list, and otherwise only codes found in m_lista. Revenue uses a different
        // matching mode from the other kinds.
        const relations::ImportacaoRelacao importacao = relations::casaRelacoes(
            *linhas, ds, g.campoCodigo,
            [this, soDaLista](const QString &conta) { return !soDaLista || m_lista.contem(conta); },
            g.tipo == TipoRelacao::Receita ? relations::ModoImportacao::PrimeiraConta
                                           : relations::ModoImportacao::ContasSemRelacao);
        recusadas = importacao.recusadas;
        relations::aplicaEscritas(ds, importacao.escritas);
    }
    // Imported relations are cached like typed ones, so Salvar is still needed. Refused lines turn
    // the message into a warning, but the accepted ones have been applied all the same.
    Mensagem(m_ctx.interacao(), relations::mensagemImportacao(recusadas),
             recusadas.isEmpty() ? mtInformation : mtWarning);
}

void TFRelacionarContas::BntImprimirClick()
{
    // The kind's layout over the active grid's dataset, in the preview.
    TClientDataSet *ds = dataSetAtivo();
    if (!ds)
        return;
    const QString arquivo = tipo() == TipoRelacao::Receita   ? QStringLiteral("RelacionamentoReceita.layout")
                            : tipo() == TipoRelacao::Despesa ? QStringLiteral("RelacionamentoDespesa.layout")
                                                             : QStringLiteral("RelacionamentoDeducao.layout");
    printing::Relatorio relatorio(printing::layoutPadrao(arquivo));
    relatorio.layout.nome = QStringLiteral("Relatorio");
    relatorio.defineDados(ds);
    Tdm &dm = m_ctx.dm();
    // The client dataset is opened only when closed, as other users of the data module may be
    // relying on its current position.
    if (!dm.cdscliente->isActive())
        dm.cdscliente->open();
    relatorio.definePipeline(QStringLiteral("cliente"), dm.cdscliente);
    // Read again at each print, so that a logo or a MOSTRA setting changed meanwhile takes effect.
    dm.qrLogo->close();
    dm.qrLogo->open();
    // The logo pipeline is defined only when a row exists and its MOSTRA is S; trimming lets a
    // value padded with blanks, such as "S  ", pass too.
    if (dm.qrLogo->isActive() && !dm.qrLogo->isEmpty()
        && dm.qrLogo->value(QStringLiteral("MOSTRA")).toString().trimmed() == QLatin1String("S"))
        relatorio.definePipeline(QStringLiteral("logo"), dm.qrLogo);
    TVisualizadorRelatorio::visualiza(m_ctx.interacao(), relatorio, relatorio.layout.zoom, this);
}
