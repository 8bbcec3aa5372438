/*
 * Loads the codes into a two-level tree and keeps the dataset on the row of the chosen node.
 * FormShow() calls carregaArvore(), which makes one node per group with its codes below. From then
 * on each change of the current node goes to TreeView1Change(), which locates the matching row; a
 * click on a group is first turned into a move to its first code. The m_carregando flag silences
 * that path while the tree is being filled. Accepting returns no value of its own: the dataset's
 * current row is the answer.
 */
#include "components/FrmPesquisaVinculo.h"

#include "components/CoresGrade.h"
#include "data/Contexto.h"
#include "data/ConsultasPesquisa.h"
#include "data/Funcoes.h"
#include "platform/dataset/Record.h"
#include "platform/ui/Interaction.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The group and code a code node stands for.
constexpr int kGrupo = Qt::UserRole;
constexpr int kCodigo = Qt::UserRole + 1;
} // namespace

TFrmPesquisaVinculo::TFrmPesquisaVinculo(const TContexto &ctx, platform::db::Connection &conexao, QWidget *parent)
    : TForm(QStringLiteral("TFrmPesquisaVinculo"), parent)
    , m_ctx(ctx)
    , m_ui(ctx.interacao())
{
    setObjectName(QStringLiteral("FrmPesquisaVinculo"));
    setWindowTitle(QStringLiteral("Pesquisa de Vínculos"));
    cdsLocVinculo.setObjectName(QStringLiteral("cdsLocVinculo"));
    cdsLocVinculo.setConnection(&conexao);

    lblTitulo = new QLabel(QStringLiteral("   PESQUISA DE CÓDIGO DE APLICAÇÃO (VÍNCULO)"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double-click accepts the dialog, so it must not fold or unfold a group as well.
    TreeView1->setExpandsOnDoubleClick(false);
    components::aplicaCorSelecao(TreeView1);
    // Lets eventFilter() see Enter before the tree does.
    TreeView1->installEventFilter(this);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeView1Click(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *atual) { TreeView1Change(atual); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *) { accept(); });

    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Neither button becomes the default by taking the focus; Enter in the tree is handled by
    // eventFilter().
    for (QPushButton *b : {BtnConfirmar, BtnCancelar})
        b->setAutoDefault(false);
    connect(BtnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(TreeView1);
    layout->addLayout(botoes);
    resize(560, 460);
}

TFrmPesquisaVinculo::~TFrmPesquisaVinculo() { cdsLocVinculo.close(); }

void TFrmPesquisaVinculo::FormShow()
{
    // Replaces the title set in the constructor with one that includes the program's version.
    setWindowTitle(QStringLiteral("Diário Razão (") + VersaoExe() + QStringLiteral(")"));
    components::executaProtegido(m_ctx, this, [this] { carregaArvore(); });
    TreeView1->setFocus();
}

// Rebuilds the tree from a fresh run of the query. Errors in opening are passed on to
// executaProtegido() in FormShow().
void TFrmPesquisaVinculo::carregaArvore()
{
    // Set before clear(), which can leave the tree with no current item; TreeView1Change() would
    // answer that with its warning box.
    m_carregando = true;
    TreeView1->clear();
    cdsLocVinculo.close();
    cdsLocVinculo.setCommandText(data::sqlVinculos());
    try {
        cdsLocVinculo.open();
        // The grouping loop below depends on this order, since it compares each row just with the
        // one before it.
        cdsLocVinculo.setIndexFieldNames(QStringLiteral("VINGRUPO;VINCODIGO"));
    } catch (...) {
        // Left set, the flag would make TreeView1Change() ignore later selections, and the dataset
        // would stop following the tree.
        m_carregando = false;
        throw;
    }

    QFont fonteGrupo(QStringLiteral("Arial"));
    fonteGrupo.setBold(true);
    QString grupoAnterior;
    QTreeWidgetItem *noGrupo = nullptr;
    for (int i = 0; i < cdsLocVinculo.recordCount(); ++i) {
        const platform::Record r = cdsLocVinculo.recordAt(i);
        const QString grupo = r.text(QStringLiteral("VINGRUPO"));
        const QString codigo = r.text(QStringLiteral("VINCODIGO"));
        const QString rotuloGrupo = grupo + QStringLiteral("   ") + r.text(QStringLiteral("VINGRUPONOME"));
        // Starts a new group when the label, number and name together, differs from the previous
        // row's. Rows 1/001, 1/002 and 2/001 with one name per group give two group nodes, with
        // two codes and one.
        if (!noGrupo || rotuloGrupo != grupoAnterior) {
            noGrupo = new QTreeWidgetItem(TreeView1, QStringList{rotuloGrupo});
            noGrupo->setFont(0, fonteGrupo);
            noGrupo->setForeground(0, Qt::white);
            noGrupo->setBackground(0, components::corTColor(7561779));
            grupoAnterior = rotuloGrupo;
        }
        auto *no = new QTreeWidgetItem(noGrupo, QStringList{grupo + QLatin1Char(' ') + codigo + QStringLiteral("   ")
                                                            + r.text(QStringLiteral("VINCODIGONOME"))});
        // Kept as data apart from the label, so that TreeView1Change() can find the row without
        // parsing text.
        no->setData(0, kGrupo, grupo);
        no->setData(0, kCodigo, codigo);
    }
    TreeView1->expandAll();
    m_carregando = false;
}

// A group is no valid choice, so the click moves on to its first code. setCurrentItem() emits
// currentItemChanged, and so TreeView1Change() positions the dataset.
void TFrmPesquisaVinculo::TreeView1Click(QTreeWidgetItem *item)
{
    if (item && item->childCount() > 0)
        TreeView1->setCurrentItem(item->child(0));
}

// Moves the dataset to the row of the current node. Group nodes are skipped and leave the dataset
// where it was; a missing current node brings up the warning.
void TFrmPesquisaVinculo::TreeView1Change(QTreeWidgetItem *atual)
{
    if (m_carregando)
        return;
    if (!atual) {
        m_ui.message(platform::ui::MessageRequest{
            QStringLiteral("Atenção"), QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"),
            platform::ui::MessageKind::Warning, platform::ui::kOk});
        TreeView1->setFocus();
        return;
    }
    if (atual->childCount() > 0 || !cdsLocVinculo.isActive())
        return;
    // The node keeps its own group and code, so codes of any width are found (reading
    // them back from fixed positions of the label misses codes shorter than three).
    const QString grupo = atual->data(0, kGrupo).toString();
    const QString codigo = atual->data(0, kCodigo).toString();
    if (grupo.isEmpty() || codigo.isEmpty())
        return;
    // Both fields are needed, as the same code may occur in more than one group.
    cdsLocVinculo.locate(QStringLiteral("VINGRUPO;VINCODIGO"), QVariantList{grupo, codigo});
}

bool TFrmPesquisaVinculo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            // Consumes the key so that the tree does not act on it too.
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}
