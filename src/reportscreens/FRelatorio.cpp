/*
 * Lists the stored layouts of one report, previews the selected one and lets the user add, edit,
 * copy, rename, delete, export, import or mark layouts as default. The data module stores the
 * layouts, while the live report behind m_rel holds the one being previewed or edited. Selecting a
 * row loads its layout into that report, redraws the preview and marks the row as loaded, a mark
 * that editing requires. Actions write to the database at once; a write refused with DbError is
 * queued and tried again by the Ok button. defineRelatorios has to run before the window is shown,
 * since without a report the list stays empty.
 */
#include "reportscreens/FRelatorio.h"

#include "reportscreens/FDesignerLayout.h"
#include "reports/dmRelatorios.h"

#include "data/Exception.h"
#include "data/Mensagem.h"
#include "data/LeituraLimitada.h"
#include "platform/SafeFile.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/ui/Interaction.h"
#include "printing/Documento.h"
#include "printing/FormatoLayout.h"
#include "printing/Relatorio.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using platform::ui::Button;
using platform::ui::MessageKind;

const QString kGerador = QStringLiteral("Gerador de Relatórios");
const QString kInvalido = QStringLiteral("Nome de Relatório Inválido");

// Builds one captioned icon button. The button is a child of pai, which deletes it, so callers
// keep only a plain pointer.
QToolButton *botaoGrande(QWidget *pai, const char *nome, const QString &texto, QStyle::StandardPixmap figura)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setIcon(pai->style()->standardIcon(figura));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumWidth(72);
    b->setStyleSheet(QStringLiteral("QToolButton { background: #F4F4F0; border: 1px solid #003C74; padding: 3px; }"
                                    "QToolButton:hover { background: #FFFFFF; }"));
    return b;
}

// Style sheet for a title strip, with a gradient running left to right from cor1 to cor2. The
// two-argument arg() fills both places in one pass.
QString faixa(const QString &cor1, const QString &cor2)
{
    return QStringLiteral("color: white; font-weight: bold; padding: 4px;"
                          "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2);")
        .arg(cor1, cor2);
}

} // namespace

// Builds the widgets and connects them, but loads nothing: the report arrives through
// defineRelatorios and the rows through FormShow. dm is kept by reference and must outlive the
// window.
TFRelatorio::TFRelatorio(TdmRelatorios &dm, QWidget *parent)
    : TForm(QStringLiteral("TFRelatorio"), parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FRelatorio"));
    setWindowTitle(QStringLiteral("ZOLV 8.0"));
    // Closing only hides the window, so whoever created it still owns it and can read its state or
    // show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The type selector limits the background to the window itself; a bare declaration would be
    // inherited by the child widgets too.
    setStyleSheet(QStringLiteral("TFRelatorio { background: #ECE9D8; }"));
    auto *raiz = new QVBoxLayout(this);
    PnTitulo = new QLabel(QStringLiteral("   GERENCIADOR DE RELATÓRIOS"), this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setStyleSheet(faixa(QStringLiteral("#408080"), QStringLiteral("#53A6A7")));
    raiz->addWidget(PnTitulo);

    auto *barra = new QHBoxLayout;
    BtnNovo = botaoGrande(this, "BtnNovo", QStringLiteral("Incluir"), QStyle::SP_FileIcon);
    BtnAlterar = botaoGrande(this, "BtnAlterar", QStringLiteral("Alterar"), QStyle::SP_FileDialogDetailedView);
    BtnExcluir = botaoGrande(this, "BtnExcluir", QStringLiteral("Excluir"), QStyle::SP_TrashIcon);
    btnFerramentas = botaoGrande(this, "btnFerramentas", QStringLiteral("Opções"), QStyle::SP_FileDialogListView);
    BtnPadrao = botaoGrande(this, "BtnPadrao", QStringLiteral("Padrão"), QStyle::SP_DialogApplyButton);
    btnOriginal = botaoGrande(this, "btnOriginal", QStringLiteral("Original"), QStyle::SP_BrowserReload);
    for (QToolButton *b : {BtnNovo, BtnAlterar, BtnExcluir, btnFerramentas, BtnPadrao, btnOriginal})
        barra->addWidget(b);
    barra->addStretch();
    raiz->addLayout(barra);

    RzPanel3 = new QLabel(QStringLiteral("Selecione o Relatório Abaixo"), this);
    RzPanel3->setObjectName(QStringLiteral("RzPanel3"));
    RzPanel3->setStyleSheet(faixa(QStringLiteral("#408080"), QStringLiteral("#53A6A7")));
    raiz->addWidget(RzPanel3);

    lvRelatorios = new QTreeWidget(this);
    lvRelatorios->setObjectName(QStringLiteral("lvRelatorios"));
    lvRelatorios->setHeaderLabels(
        {QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora"), QStringLiteral("Padrão")});
    lvRelatorios->setColumnWidth(0, 420);
    lvRelatorios->setColumnWidth(1, 140);
    lvRelatorios->setRootIsDecorated(false);
    lvRelatorios->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvRelatorios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvRelatorios->setMaximumHeight(150);
    raiz->addWidget(lvRelatorios);

    ppVisualizar = new QPrintPreviewWidget(this);
    ppVisualizar->setObjectName(QStringLiteral("ppVisualizar"));
    ppVisualizar->setViewMode(QPrintPreviewWidget::SinglePageView);
    ppVisualizar->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // The only widget with a stretch factor, so the preview takes the height left over when the
    // window grows.
    raiz->addWidget(ppVisualizar, 1);

    auto *rodape = new QHBoxLayout;
    BtnOK = botaoGrande(this, "BtnOK", QStringLiteral("Ok"), QStyle::SP_DialogOkButton);
    btnSair = botaoGrande(this, "btnSair", QStringLiteral("Sair"), QStyle::SP_DialogCloseButton);
    btnZM = botaoGrande(this, "btnZM", QStringLiteral("+"), QStyle::SP_ArrowUp);
    btnZN = botaoGrande(this, "btnZN", QStringLiteral("-"), QStyle::SP_ArrowDown);
    btnZM->setToolTip(QStringLiteral("Aumentar o zoom"));
    btnZN->setToolTip(QStringLiteral("Diminuir o zoom"));
    for (QToolButton *b : {BtnOK, btnSair, btnZM, btnZN})
        rodape->addWidget(b);
    rodape->addStretch();
    raiz->addLayout(rodape);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    raiz->addWidget(btnCancelar, 0, Qt::AlignLeft);
    ppStatus = new QStatusBar(this);
    ppStatus->setObjectName(QStringLiteral("ppStatus"));
    ppStatus->setSizeGripEnabled(false);
    raiz->addWidget(ppStatus);

    popFerramentas = new QMenu(this);
    popFerramentas->setObjectName(QStringLiteral("popFerramentas"));
    Renomear1 = popFerramentas->addAction(QStringLiteral("Renomear"));
    Renomear1->setObjectName(QStringLiteral("Renomear1"));
    popFerramentas->addSeparator();
    Copiar1 = popFerramentas->addAction(QStringLiteral("Copiar"));
    Copiar1->setObjectName(QStringLiteral("Copiar1"));
    popFerramentas->addSeparator();
    SalvaremArquivo1 = popFerramentas->addAction(QStringLiteral("Salvar em Arquivo"));
    SalvaremArquivo1->setObjectName(QStringLiteral("SalvaremArquivo1"));
    CarregardeArquivo1 = popFerramentas->addAction(QStringLiteral("Carregar de Arquivo"));
    CarregardeArquivo1->setObjectName(QStringLiteral("CarregardeArquivo1"));

    connect(BtnNovo, &QToolButton::clicked, this, &TFRelatorio::BtnNovoClick);
    connect(BtnAlterar, &QToolButton::clicked, this, &TFRelatorio::BtnAlterarClick);
    connect(BtnExcluir, &QToolButton::clicked, this, &TFRelatorio::BtnExcluirClick);
    // popup() returns at once, and the chosen action arrives later through its triggered signal.
    // The point (0, height) places the menu just under the button's lower left corner.
    connect(btnFerramentas, &QToolButton::clicked, this,
            [this] { popFerramentas->popup(btnFerramentas->mapToGlobal(QPoint(0, btnFerramentas->height()))); });
    connect(BtnPadrao, &QToolButton::clicked, this, &TFRelatorio::BtnPadraoClick);
    connect(btnOriginal, &QToolButton::clicked, this, &TFRelatorio::btnOriginalClick);
    connect(BtnOK, &QToolButton::clicked, this, &TFRelatorio::BtnOKClick);
    connect(btnSair, &QToolButton::clicked, this, &QDialog::accept);
    // m_zoom is a percentage and setZoomFactor takes a ratio, so 45 becomes 50 and is passed as
    // 0.5. Setting a factor also takes the preview out of its fit-to-width mode.
    connect(btnZM, &QToolButton::clicked, this, [this] {
        m_zoom += 5;
        ppVisualizar->setZoomFactor(m_zoom / 100.0);
    });
    connect(btnZN, &QToolButton::clicked, this, [this] {
        // The floor of 5 keeps the factor above zero: from 10 a click gives 5, and further clicks
        // stay at 5.
        m_zoom = std::max(5, m_zoom - 5);
        ppVisualizar->setZoomFactor(m_zoom / 100.0);
    });
    connect(btnCancelar, &QPushButton::clicked, this, &TFRelatorio::btnCancelarClick);
    connect(Renomear1, &QAction::triggered, this, &TFRelatorio::Renomear1Click);
    connect(Copiar1, &QAction::triggered, this, &TFRelatorio::Copiar1Click);
    connect(SalvaremArquivo1, &QAction::triggered, this, &TFRelatorio::SalvaremArquivo1Click);
    connect(CarregardeArquivo1, &QAction::triggered, this, &TFRelatorio::CarregardeArquivo1Click);
    connect(lvRelatorios, &QTreeWidget::itemSelectionChanged, this, &TFRelatorio::selecionou);
    // The first click of a double click has normally selected the row and loaded its layout
    // already, so the loaded mark that BtnAlterarClick checks is set by then, unless the layout
    // was refused.
    connect(lvRelatorios, &QTreeWidget::itemDoubleClicked, this, &TFRelatorio::BtnAlterarClick);
    // The preview widget draws nothing of its own: updatePreview() emits this signal, and whatever
    // is painted on the printer here becomes the pages shown.
    connect(ppVisualizar, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *impressora) {
        if (m_rel && !m_previaVazia)
            m_rel->imprime(*impressora, m_rel->modelo());
        else {
            // Opening and closing a painter without drawing is enough to produce one blank page.
            QPainter p(impressora); // an empty page
        }
    });
    resize(760, 640);
}

TFRelatorio::~TFRelatorio() = default;

// The two reports are held differently. relatorio is kept by address, is changed by loading and
// editing, and must outlive its use here; original is serialized at once into m_original and is
// not needed afterwards.
void TFRelatorio::defineRelatorios(printing::Relatorio &relatorio, printing::Relatorio &original)
{
    m_rel = &relatorio;
    m_original = original.salvaLayout();
}

platform::ui::Interaction &TFRelatorio::ui() const { return m_dm.interacao(); }

void TFRelatorio::FormShow() { PreencheRelatorios(); }

// Shows a message with a single Ok button and ignores the answer. tipo is a MessageKind passed as
// int and cast back here, so pass only values of that enum.
void TFRelatorio::informa(const QString &titulo, const QString &texto, int tipo)
{
    ui().message(platform::ui::MessageRequest{titulo, texto, MessageKind(tipo), platform::ui::kOk, Button::None});
}

// Answers null when no row is selected, which is also the state after the list is refilled, so
// callers test the result before using it.
QTreeWidgetItem *TFRelatorio::linhaSelecionada() const
{
    const QList<QTreeWidgetItem *> sel = lvRelatorios->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

// Rebuilds the list from the database. This deletes the row items, so an item pointer taken before
// the call must not be used after it, and the selection is lost. Rows are created only here and
// only with a report set, so a row in the list implies that m_rel is not null.
void TFRelatorio::PreencheRelatorios()
{
    if (!m_rel)
        return;
    // Clearing the list drops the selection; without the blocker that would reach selecionou while
    // the rows are being replaced.
    const QSignalBlocker bloqueio(lvRelatorios);
    lvRelatorios->clear();
    const QIcon linha = style()->standardIcon(QStyle::SP_FileIcon);
    for (const TdmRelatorios::Linha &l : m_dm.Layouts(Formulario, m_rel->layout.nome)) {
        auto *item = new QTreeWidgetItem(lvRelatorios);
        item->setText(0, l.nome);
        item->setText(1, l.modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        item->setText(2, l.padrao);
        item->setData(0, kChave, l.chave);
        item->setData(0, kDaSuite, l.daSuite);
        item->setIcon(0, linha);
    }
    // The new items carry no loaded flag yet. This puts it back on the row with the same key, or
    // resets m_carregada to 0 when that row no longer exists.
    marcaCarregada(m_carregada);
}

// Leaves at most one row flagged when keys are unique, and keeps m_carregada in step with it.
// Passing 0 removes the mark from every row.
void TFRelatorio::marcaCarregada(qint64 chave)
{
    // chave is a copy, so callers may pass m_carregada itself. The field stays 0 unless a row with
    // that key is found below.
    m_carregada = 0;
    for (int i = 0; i < lvRelatorios->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvRelatorios->topLevelItem(i);
        const bool esta = chave != 0 && item->data(0, kChave).toLongLong() == chave;
        item->setData(0, kCarregado, esta);
        item->setIcon(0, style()->standardIcon(esta ? QStyle::SP_DialogYesButton : QStyle::SP_FileIcon));
        if (esta)
            m_carregada = chave;
    }
}

// Puts a stored layout into the live report and answers whether it was accepted; a refusal is
// shown to the user here, so callers just return. It neither tests m_rel nor touches the preview
// or the loaded mark, which are left to the caller.
bool TFRelatorio::CarregarLayout(qint64 chave)
{
    // Checked against the report's bands and fields; the report keeps its own name.
    try {
        m_rel->carregaVariante(m_dm.LayoutDaChave(chave));
    } catch (const printing::ErroLayout &e) {
        Mensagem(ui(), QStringLiteral("O layout selecionado não pode ser usado.\n%1").arg(e.mensagem()), mtWarning);
        return false;
    }
    return true;
}

// Redraws the preview through paintRequested, then shows the page count of the report's model, or
// clears the status when the preview is blank.
void TFRelatorio::atualizaPrevia()
{
    ppVisualizar->updatePreview();
    if (!m_previaVazia && m_rel)
        ppStatus->showMessage(QStringLiteral("Layout carregado: %1 página(s)").arg(m_rel->modelo().paginas.size()));
    else
        ppStatus->clearMessage();
}

// Runs whenever the selection changes. The mark is moved only after the load succeeds, so a
// refused layout leaves the previous row marked and does not redraw the preview.
void TFRelatorio::selecionou()
{
    QTreeWidgetItem *item = linhaSelecionada();
    if (!item || !m_rel)
        return;
    const qint64 chave = item->data(0, kChave).toLongLong();
    if (!CarregarLayout(chave))
        return;
    // Has to come before the redraw: the paint handler reads this flag and would still give the
    // blank page left by a cancel or a deletion.
    m_previaVazia = false;
    atualizaPrevia();
    marcaCarregada(chave);
}

// Asks again until the name has something other than spaces, and answers false only when the user
// cancels, leaving *nome untouched. The name is returned as typed: " Vendas " is accepted with its
// spaces.
bool TFRelatorio::pedeNome(QString *nome)
{
    for (;;) {
        QString resposta;
        if (!ui().input(kGerador, QStringLiteral("Nome do Relatório"), &resposta))
            return false;
        if (!resposta.trimmed().isEmpty()) {
            *nome = resposta;
            return true;
        }
        informa(QStringLiteral("Validação"), kInvalido, int(MessageKind::Warning));
    }
}

void TFRelatorio::avisoCancelado()
{
    informa(QStringLiteral("Atenção"), QStringLiteral("Você clicou em \"Cancelar\". O Relatório não foi Salvo"),
            int(MessageKind::Information));
}

// Stores a copy of the reference layout under a new name. The live report is used to produce the
// bytes, so it no longer holds the layout of the row marked as loaded.
void TFRelatorio::BtnNovoClick()
{
    if (!m_rel)
        return;
    Abilita(*this);
    BtnOK->setEnabled(true);
    QString nome;
    if (!pedeNome(&nome))
        avisoCancelado();
    else {
        // The new row starts as the reference layout, which the live report then holds.
        const QString componente = m_rel->layout.nome;
        try {
            m_rel->carregaLayout(m_original);
        } catch (const printing::ErroLayout &) {
            // Leaves the method before anything is stored or the list is refilled.
            throw data::Exception(QStringLiteral("Falha ao Restaurar Layout Laser"));
        }
        // Loading may bring in the name carried by the reference bytes. Rows are looked up by
        // Formulario and this name, so the report's own name goes back before the layout is
        // serialized and stored.
        m_rel->layout.nome = componente;
        const QByteArray bytes = m_rel->salvaLayout();
        try {
            m_dm.GravarLayout(Formulario, componente, nome, bytes, false);
        } catch (const platform::db::DbError &) {
            // shown by the translator; nothing was stored
            pendente([this, formulario = Formulario, componente, nome, bytes] {
                m_dm.GravarLayout(formulario, componente, nome, bytes, false);
            });
        }
    }
    PreencheRelatorios();
}

// Edits the selected layout in the live report and then asks whether to store it. Suite rows are
// refused first, then rows whose layout is not marked as loaded.
void TFRelatorio::BtnAlterarClick()
{
    QTreeWidgetItem *item = linhaSelecionada();
    if (item && item->data(0, kDaSuite).toBool()) {
        informa(
            QStringLiteral("Informação"),
            QStringLiteral("Esse Relatório não Pode Sofrer Alteração\r\nSe Desejar Altera-lo Clique em \"Opções\" >> "
                           "\"Copiar\" e Salve com outro nome!"),
            int(MessageKind::Information));
        return;
    }
    if (!item || !item->data(0, kCarregado).toBool()) {
        Mensagem(ui(), QStringLiteral("Selecionar o relatório e aguardar o carregamento do layout !"), mtInformation);
        return;
    }
    const qint64 chave = item->data(0, kChave).toLongLong();
    // Loaded again although the row is marked: a new row, an imported file or an earlier edit
    // answered with No may have left something else in the live report, and the designer must
    // start from what is stored.
    if (!CarregarLayout(chave))
        return;
    const QStringList campos = m_rel->dados() ? m_rel->dados()->fieldNames() : QStringList();
    {
        // The designer works directly on *m_rel, so its changes are already in the report when it
        // closes. The inner block destroys it before the question is asked.
        TFDesignerLayout designer(*m_rel, campos, this);
        designer.setWindowState(Qt::WindowMaximized);
        ui().showModal(designer);
    }
    const Button r = ui().message(
        platform::ui::MessageRequest{QStringLiteral("Salvar alterações"),
                                     QStringLiteral("Deseja Salvar as Alterações feitas no Relatório Selecionado?"),
                                     MessageKind::Question, platform::ui::kYesNo, Button::None});
    if (r == Button::Yes) {
        // The bytes are taken now and copied into the queued retry, so loading another layout
        // before Ok does not change what is written for this key.
        const QByteArray bytes = m_rel->salvaLayout();
        try {
            m_dm.AtualizarLayout(chave, bytes);
        } catch (const platform::db::DbError &) {
            pendente([this, chave, bytes] { m_dm.AtualizarLayout(chave, bytes); });
        }
    }
    // Answered No, the stored row stays as it was; the live report keeps what the designer
    // left in it, as it keeps whatever layout the manager last loaded.
    atualizaPrevia();
}

// Deletes the selected layout after confirmation, except suite rows. There are two kinds of
// failure: a DbError queues the deletion and leaves the row listed, while a false answer is
// reported and not tried again.
void TFRelatorio::BtnExcluirClick()
{
    QTreeWidgetItem *item = linhaSelecionada();
    if (!item)
        return;
    if (item->data(0, kDaSuite).toBool()) {
        informa(QStringLiteral("Informação"),
                QStringLiteral("Esse Relatório não Pode ser Excluído\r\nSe Desejar Altera-lo Clique em \"Opções\" >> "
                               "\"Copiar\""),
                int(MessageKind::Information));
        return;
    }
    const Button r = ui().message(platform::ui::MessageRequest{
        QStringLiteral("Excluir Relatório"), QStringLiteral("Confirma Exclusão do Relatório Selecionado?"),
        MessageKind::Question, platform::ui::kYesNo, Button::None});
    if (r != Button::Yes)
        return;
    const qint64 chave = item->data(0, kChave).toLongLong();
    bool excluiu = false;
    try {
        excluiu = m_dm.Excluir(chave);
    } catch (const platform::db::DbError &) {
        pendente([this, chave] { m_dm.Excluir(chave); });
        return;
    }
    if (!excluiu) {
        informa(QStringLiteral("Falha Excluir"), QStringLiteral("Falha ao Tentar Excluir Relatório"),
                int(MessageKind::Error));
        return;
    }
    // Deleting the item also takes it out of the tree. The view can then select a neighbouring
    // row, which runs selecionou and changes m_carregada, so the comparison below comes after the
    // deletion and uses the key read earlier.
    delete item;
    if (chave == m_carregada) {
        m_carregada = 0;
        m_previaVazia = true;
    }
    atualizaPrevia();
}

// Marks the selected row as the default; suite rows are accepted too. The list is then refilled
// because the mark may move between rows, which also drops the selection.
void TFRelatorio::BtnPadraoClick()
{
    if (lvRelatorios->topLevelItemCount() == 0)
        return;
    if (QTreeWidgetItem *item = linhaSelecionada()) {
        const qint64 chave = item->data(0, kChave).toLongLong();
        try {
            m_dm.MarcarPadrao(chave);
        } catch (const platform::db::DbError &) {
            pendente([this, chave] { m_dm.MarcarPadrao(chave); });
        }
    }
    Desabilita(*this);
    PreencheRelatorios();
}

// Restores the original through the data module after confirmation. If the database refuses, the
// restore is queued and the method ends without refilling the list or announcing success.
void TFRelatorio::btnOriginalClick()
{
    if (lvRelatorios->topLevelItemCount() == 0 || !m_rel)
        return;
    const Button r = ui().message(platform::ui::MessageRequest{
        QStringLiteral("Atenção"), QStringLiteral("Tem certeza que deseja voltar o Layout Original ?"),
        MessageKind::Question, platform::ui::kYesNo, Button::None});
    if (r != Button::Yes)
        return;
    Abilita(*this);
    BtnOK->setEnabled(true);
    try {
        m_dm.RestaurarOriginal(Formulario, m_rel->layout.nome);
    } catch (const platform::db::DbError &) {
        // The names are copied into the closure because it runs later, when Ok is pressed, and
        // must still address the report this action was taken on.
        pendente([this, formulario = Formulario, componente = m_rel->layout.nome] {
            m_dm.RestaurarOriginal(formulario, componente);
        });
        Desabilita(*this);
        return;
    }
    Desabilita(*this);
    PreencheRelatorios();
    Mensagem(ui(), QStringLiteral("Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a Tela Anterior..."),
             mtInformation);
}

// Queues a refused write for BtnOKClick. The closure outlives the handler that made it, so it must
// hold copies of its values and no references to locals or row pointers.
void TFRelatorio::pendente(std::function<void()> escrita) { m_pendentes.push_back(std::move(escrita)); }

void TFRelatorio::BtnOKClick()
{
    // Every action writes when it is taken; a write the database refused stays pending and
    // is tried again here, in the order the actions were taken. The first one refused
    // again stops the rest, which stay pending too.
    bool falhou = false;
    // Noted before the loop empties the queue. The list is refilled even after a failure, because
    // earlier entries may have been written.
    const bool havia = !m_pendentes.empty();
    while (!m_pendentes.empty()) {
        try {
            m_pendentes.front()();
        } catch (const platform::db::DbError &) {
            falhou = true;
            break;
        }
        // Removed only after its write returned. With A, B and C queued and B refused, A is gone
        // and B and C wait for the next Ok. An exception other than DbError also leaves its entry
        // in the queue.
        m_pendentes.erase(m_pendentes.begin());
    }
    if (havia)
        PreencheRelatorios();
    if (falhou)
        Mensagem(ui(), QStringLiteral("Ocorreu algum erro! O layout não foi salvo!"), mtError);
    else
        Mensagem(ui(), QStringLiteral("Informações salvas com sucesso!"), mtInformation);
    Desabilita(*this);
}

// Blanks the preview only: the live report, the loaded mark and the queued writes stay as they
// are. It does not use atualizaPrevia, which would clear the status line instead of showing this
// message.
void TFRelatorio::btnCancelarClick()
{
    m_previaVazia = true;
    ppVisualizar->updatePreview();
    ppStatus->showMessage(QStringLiteral("Visualização Cancelada"));
    repaint();
}

// Offers the current name for editing. Unlike pedeNome it asks once, and a blank answer ends the
// action after a warning.
void TFRelatorio::Renomear1Click()
{
    QTreeWidgetItem *item = linhaSelecionada();
    if (!item)
        return;
    if (item->data(0, kDaSuite).toBool()) {
        informa(
            QStringLiteral("Informação"),
            QStringLiteral("Esse Relatório não Pode Sofre Alteração\r\nSe Desejar Altera-lo Clique em \"Opções\" >> "
                           "\"Copiar\""),
            int(MessageKind::Information));
        return;
    }
    QString nome = item->text(0);
    if (!ui().input(kGerador, QStringLiteral("Novo nome do Relatório"), &nome))
        return;
    if (nome.trimmed().isEmpty()) {
        informa(QStringLiteral("Validação"), kInvalido, int(MessageKind::Warning));
        return;
    }
    const qint64 chave = item->data(0, kChave).toLongLong();
    try {
        // The row text changes only when the data module confirms the rename, and shows at most
        // the first 60 characters, so a name of 70 loses its last 10 in the list. The module
        // receives the whole name.
        if (m_dm.Renomear(chave, nome))
            item->setText(0, nome.left(60));
    } catch (const platform::db::DbError &) {
        pendente([this, chave, nome] { m_dm.Renomear(chave, nome); });
    }
}

// Stores the selected layout again under another name. Suite rows are allowed, since copying is
// how the user gets an editable version of them.
void TFRelatorio::Copiar1Click()
{
    QTreeWidgetItem *item = linhaSelecionada();
    if (!item || !m_rel)
        return;
    QString nome;
    if (!pedeNome(&nome))
        avisoCancelado();
    else {
        // Copies the stored bytes and not the live report, so designer changes that were not saved
        // are left out. The read is outside the try because without the bytes there is no write to
        // queue.
        const QByteArray bytes = m_dm.LayoutDaChave(item->data(0, kChave).toLongLong());
        try {
            m_dm.GravarLayout(Formulario, m_rel->layout.nome, nome, bytes, false);
        } catch (const platform::db::DbError &) {
            pendente([this, formulario = Formulario, componente = m_rel->layout.nome, nome, bytes] {
                m_dm.GravarLayout(formulario, componente, nome, bytes, false);
            });
        }
    }
    PreencheRelatorios();
}

// Exports the selected layout to a file. The suggested file name is the row's name without
// symbols, so "Vendas 01/02" is offered as "Vendas 0102.RTM".
void TFRelatorio::SalvaremArquivo1Click()
{
    QTreeWidgetItem *item = linhaSelecionada();
    if (!item) {
        informa(QStringLiteral("Validação"), QStringLiteral("Selecione um Relatório"), int(MessageKind::Warning));
        return;
    }
    platform::ui::FileRequest pedido;
    pedido.filter = QStringLiteral("Velanori Relatorio|*.RTM");
    pedido.fileName = RetiraSimbolos(item->text(0)) + QStringLiteral(".RTM");
    const QString caminho = ui().saveFile(pedido);
    if (caminho.isEmpty())
        return;
    const qint64 chave = item->data(0, kChave).toLongLong();
    // Used as a check: a layout the report refuses is not exported. As a side effect the live
    // report now holds this layout.
    if (!CarregarLayout(chave))
        return;
    // The stored bytes as they are: a file saved and loaded back is the same layout.
    const QByteArray bytes = m_dm.LayoutDaChave(chave);
    try {
        platform::SafeFile::writeWhole(caminho, bytes);
    } catch (const platform::FileError &e) {
        // The message adds a notice based on previousKept(), about the file that was there before
        // the failed write.
        throw data::Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(caminho, e.cause())
                              + platform::previousKeptNotice(e.previousKept()));
    }
}

// Imports a layout file as a new row. The order matters: reading, parsing, checking and naming all
// come before the live report and the database are touched, so a bad file, a cancel or a blank
// name changes neither.
void TFRelatorio::CarregardeArquivo1Click()
{
    if (!m_rel)
        return;
    platform::ui::FileRequest pedido;
    pedido.filter = QStringLiteral("Velanori Relatórios (RTM,EMP)|*.RTM;*.EMP|Todos (*.*)|*.*");
    const QString caminho = ui().openFile(pedido);
    if (caminho.isEmpty())
        return;
    QByteArray bytes;
    try {
        bytes = data::leArquivoLimitado(caminho, QStringLiteral("o layout"), QStringLiteral("um layout"));
    } catch (const platform::FileError &e) {
        Mensagem(ui(), e.message(), mtWarning);
        return;
    }
    // A file that is not a layout of ours is refused before anything changes.
    printing::Layout lido;
    try {
        lido = printing::FormatoLayout::le(bytes);
        // Compares the file with the live report's current layout and the main data set's fields;
        // without a data set the field list is empty.
        printing::FormatoLayout::confere(lido, m_rel->layout,
                                         m_rel->dados() ? m_rel->dados()->fieldNames() : QStringList());
    } catch (const printing::ErroLayout &e) {
        Mensagem(ui(),
                 QStringLiteral("O arquivo \"%1\" não é um layout de relatório deste sistema e não foi carregado.\n%2")
                     .arg(caminho, e.mensagem()),
                 mtWarning);
        return;
    }
    QString nome;
    if (!ui().input(kGerador, QStringLiteral("Nome do Relatório"), &nome)) {
        avisoCancelado();
        return;
    }
    if (nome.trimmed().isEmpty()) {
        informa(QStringLiteral("Validação"), kInvalido, int(MessageKind::Warning));
        return;
    }
    const QString componente = m_rel->layout.nome;
    // lido is emptied by the move and must not be used after this. The report keeps its own name,
    // while the row stores the file's bytes exactly as read.
    m_rel->layout = std::move(lido);
    m_rel->layout.nome = componente;
    try {
        m_dm.GravarLayout(Formulario, componente, nome, bytes, false);
    } catch (const platform::db::DbError &) {
        pendente([this, formulario = Formulario, componente, nome, bytes] {
            m_dm.GravarLayout(formulario, componente, nome, bytes, false);
        });
    }
    PreencheRelatorios();
}

// Drops the listed symbols and keeps everything else, spaces included: "Vendas (jan/fev)" becomes
// "Vendas janfev". A name made only of these symbols comes back empty.
QString TFRelatorio::RetiraSimbolos(const QString &texto)
{
    static const QString simbolos = QStringLiteral(",.:/*-´\"()[]{}|");
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (!simbolos.contains(c))
            r += c;
    return r;
}

namespace {

// Switches the buttons between two states: while editing, the edit buttons are enabled and the
// others disabled, and afterwards the reverse. The search covers all QPushButton descendants of
// form; a QToolButton is not a QPushButton, so this window's tool buttons keep their state.
void alterna(QWidget &form, bool editando)
{
    for (QPushButton *b : form.findChildren<QPushButton *>()) {
        const QString nome = b->objectName();
        // A button counts as an edit button by its name or by a Tag property of 99. Without that
        // property the value reads as 0, so the button falls in the other group.
        const bool deEdicao = nome == QLatin1String("btnOK") || nome == QLatin1String("btncancel")
                              || nome == QLatin1String("btncancelar") || b->property("Tag").toInt() == 99;
        b->setEnabled(deEdicao ? editando : !editando);
    }
}

} // namespace

void TFRelatorio::Abilita(QWidget &form) { alterna(form, true); }

void TFRelatorio::Desabilita(QWidget &form) { alterna(form, false); }
