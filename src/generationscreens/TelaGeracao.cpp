/*
 * Builds and drives the controls that the bimonthly generation screens share, while each screen
 * brings its own checks and generator. montaTelaGeracao has to come first, because the other
 * methods use the widgets it creates. executaGeracao frames a run: it calls the screen's check,
 * which can report through aceitaVerificacao, and then the generation callback, for which registro
 * collects the controls to read and report into. The flag that marks a run belongs to the screen
 * and is set and cleared here.
 */
#include "generationscreens/TelaGeracao.h"
#include "generationscreens/TelaWidgets.h"

#include "components/EvGauge.h"
#include "components/FrmPesquisaEmpresa.h"
#include "components/RotuloNome.h"
#include "data/AppException.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Mensagem.h"
#include "platform/ui/Interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char *const kBotao = "QPushButton { border: 1px solid #003C74; background: #F4F4F0; padding: 2px 8px; }"
                           "QPushButton:hover { background: #FFFFFF; }";
// The disabled rule stands last so that it wins over the checked one: a ticked box that
// marcaImprimir locks turns grey instead of green.
const char *const kCheck = "QCheckBox::indicator { border: 1px solid #1C5180; width: 12px; height: 12px; }"
                           "QCheckBox::indicator:checked { background: #21A121; }"
                           "QCheckBox::indicator:disabled { background: #D0D0D0; }";

// A check box of the screen's style (the box in the screen's blue frame, green when
// checked) that shows a white tick in its green box: the style sheet colours the box but
// draws no mark in it.
class CaixaComTique : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    // The base class paints first, since its coloured box would otherwise cover the tick. Any
    // state but checked ends here without a mark.
    void paintEvent(QPaintEvent *e) override
    {
        QCheckBox::paintEvent(e);
        if (checkState() != Qt::Checked)
            return;
        QStyleOptionButton opcao;
        // Fills the option with this box's current rectangle and state, so that subElementRect
        // answers where the indicator really is.
        initStyleOption(&opcao);
        // Inside the box's 1-pixel frame.
        const QRectF r
            = QRectF(style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcao, this)).adjusted(1, 1, -1, -1);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen grows with the box but never goes below 1.5: a width of 12 gives 12 / 6 = 2,
        // while a width of 6 would give 1 and is raised to 1.5. A disabled box gets a darker grey
        // tick, as white would hardly show on its light grey.
        QPen caneta(isEnabled() ? QColor(Qt::white) : QColor(0x80, 0x80, 0x80), std::max(1.5, r.width() / 6));
        caneta.setCapStyle(Qt::RoundCap);
        caneta.setJoinStyle(Qt::RoundJoin);
        p.setPen(caneta);
        // The points are fractions of the box, with y growing downwards. For a 12 by 12 box at the
        // origin they are (2.4, 6), (5.04, 9) and (9.6, 3), so the middle one is the foot of the
        // tick.
        const QPointF tique[] = {{r.left() + r.width() * 0.2, r.top() + r.height() * 0.5},
                                 {r.left() + r.width() * 0.42, r.top() + r.height() * 0.75},
                                 {r.left() + r.width() * 0.8, r.top() + r.height() * 0.25}};
        p.drawPolyline(tique, 3);
    }
};

} // namespace

// To be called once, from the screen's constructor, before any other method here. self becomes the
// parent of the widgets, directly or through a panel, so Qt frees them with the window and nothing
// here deletes them.
void ControlesGeracao::montaTelaGeracao(QWidget *self, const QString &nome, const QString &caption, bool comInformacoes)
{
    self->setObjectName(nome);
    self->setWindowTitle(caption);
    self->resize(828, 567);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    self->setFont(tahoma);

    auto *raiz = new QVBoxLayout(self);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(4);

    // Title panel with the period combo.
    pTitulo = new QFrame(self);
    pTitulo->setObjectName(QStringLiteral("pTitulo"));
    pTitulo->setFixedHeight(55);
    // The #pTitulo selector keeps the gradient on the panel itself; without it the rule would
    // reach the label and the combo inside.
    pTitulo->setStyleSheet(QStringLiteral("#pTitulo { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                          "stop:0 #408080, stop:1 #53A6A7); }"));
    auto *titulo = new QHBoxLayout(pTitulo);
    auto *lblTitulo = new QLabel(QStringLiteral("MERAX - BIMESTRAL"), pTitulo);
    QFont fTitulo(QStringLiteral("Tahoma"), 16, QFont::Bold);
    lblTitulo->setFont(fTitulo);
    lblTitulo->setStyleSheet(QStringLiteral("color: #C0DCC0; background: transparent;"));
    titulo->addWidget(lblTitulo);
    cboReferencia = new QComboBox(pTitulo);
    cboReferencia->setObjectName(QStringLiteral("cboReferencia"));
    cboReferencia->setFont(QFont(QStringLiteral("Courier New"), 10, QFont::Bold));
    cboReferencia->setMaxVisibleItems(12);
    // The position is the period index that VERIFICA_TELA passes on, counted from 0: the 3rd
    // bimester is index 2. Reordering or inserting items would shift the periods.
    cboReferencia->addItems(
        {QStringLiteral("1º Bimestre (Janeiro -  Fevereiro)"), QStringLiteral("2º Bimestre (Março - Abril)"),
         QStringLiteral("3º Bimestre (Maio - Junho)"), QStringLiteral("4º Bimestre (Julho - Agosto)"),
         QStringLiteral("5º Bimestre (Setembro - Outubro)"), QStringLiteral("6º Bimestre (Novembro - Dezembro)")});
    cboReferencia->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    // Adding items to an empty combo selects the first one; -1 undoes that, so no period is preset
    // and the placeholder shows.
    cboReferencia->setCurrentIndex(-1);
    cboReferencia->setMinimumWidth(360);
    titulo->addWidget(cboReferencia);
    titulo->addStretch();
    // The small gradient panel at the right: the gradient is the panel's alone, its label
    // drawn on it (a label painting a gradient box of its own showed the "-" as a cut strip).
    auto *pTraco = new QFrame(pTitulo);
    pTraco->setObjectName(QStringLiteral("pTraco"));
    pTraco->setStyleSheet(QStringLiteral("#pTraco { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                         "stop:0 #408080, stop:1 #53A6A7); }"));
    auto *lblTraco = new QLabel(QStringLiteral("-"), pTraco);
    lblTraco->setObjectName(QStringLiteral("lblTraco"));
    lblTraco->setStyleSheet(QStringLiteral("background: transparent;"));
    lblTraco->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(pTraco))->addWidget(lblTraco);
    titulo->addWidget(pTraco);
    raiz->addWidget(pTitulo);

    // corpo gives the middle part its side margins. The title panel and the gauges go straight
    // into raiz, whose margins are 0, so they span the full width.
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 4, 8, 4);
    raiz->addLayout(corpo);

    auto *gCaminho = new QGroupBox(QStringLiteral(" Salvo Arquivos em: "), self);
    gCaminho->setStyleSheet(QStringLiteral("QGroupBox { background: white; }"));
    auto *lCaminho = new QHBoxLayout(gCaminho);
    edCaminho = new QLineEdit(gCaminho);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = new QPushButton(QStringLiteral("..."), gCaminho);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    lCaminho->addWidget(edCaminho);
    lCaminho->addWidget(btnAbrir);
    corpo->addWidget(gCaminho);

    auto *gEntidade = new QGroupBox(QStringLiteral(" Entidade Contábil: "), self);
    auto *lEntidade = new QHBoxLayout(gEntidade);
    edEmpresa = new QLineEdit(gEntidade);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa->setFixedWidth(57);
    // self sees this field's events first. It has to override eventFilter and call saiEmpresa on
    // FocusOut, or the entity name would stay after the code is cleared.
    edEmpresa->installEventFilter(self);
    btnEntidade = new QPushButton(QStringLiteral("..."), gEntidade);
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    lblNome = new TRotuloNome(QStringLiteral(". . . "), gEntidade);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblNome->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    lblNome->setStyleSheet(QStringLiteral("color: navy;"));
    lEntidade->addWidget(edEmpresa);
    lEntidade->addWidget(btnEntidade);
    lEntidade->addWidget(lblNome, 1);
    corpo->addWidget(gEntidade);

    Label1 = new QLabel(QStringLiteral("* - Deixe o campo entidade sem preencher para Exportar os Dados Consolidados."),
                        self);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    corpo->addWidget(Label1);

    auto *lChecks = new QHBoxLayout;
    // c refers to the member pointer itself, so one call both creates the box and stores it. The
    // boxes stand in the row in the order of the calls.
    const auto check = [self, lChecks](QCheckBox *&c, const char *objeto, const QString &texto, bool marcado) {
        c = new CaixaComTique(texto, self);
        c->setObjectName(QLatin1String(objeto));
        c->setChecked(marcado);
        c->setStyleSheet(QLatin1String(kCheck));
        lChecks->addWidget(c);
    };
    check(chReceitas, "chReceitas", QStringLiteral("Exportar Receitas"), true);
    check(chDespesas, "chDespesas", QStringLiteral("Exportar Despesas"), true);
    if (comInformacoes)
        check(chInformacoes, "chInformacoes", QStringLiteral("Exportar Inf. Complementares"), true);
    check(chImprimir, "chImprimir", QStringLiteral("Imprimir Relatórios"), false);
    // Hidden but still ticked: the screen decides whether to show it, and one that keeps it hidden
    // has to untick it as well, because isChecked does not depend on visibility. A screen built
    // without the box skips this.
    if (chInformacoes)
        chInformacoes->hide();
    lChecks->addStretch();
    corpo->addLayout(lChecks);

    lblStatus = new QLabel(QStringLiteral("..."), self);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFont(QFont(QStringLiteral("Verdana"), 8, QFont::Bold));
    corpo->addWidget(lblStatus);

    lstStatus = new QTreeWidget(self);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setFont(QFont(QStringLiteral("Verdana"), 8));
    lstStatus->setColumnCount(4);
    lstStatus->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Ocorrência"), QStringLiteral("Data"),
                                QStringLiteral("Erros")});
    lstStatus->setColumnWidth(0, 440);
    lstStatus->setColumnWidth(1, 80);
    lstStatus->setColumnWidth(2, 80);
    lstStatus->setColumnWidth(3, 45);
    lstStatus->setTextElideMode(Qt::ElideRight);
    lstStatus->setRootIsDecorated(false);
    lstStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStatus->setFrameShape(QFrame::NoFrame);
    // The stretch of 1 gives the list the spare height when the window grows.
    corpo->addWidget(lstStatus, 1);

    auto *legenda = new QHBoxLayout;
    const QString textos[] = {QStringLiteral("Gerado com Sucesso"), QStringLiteral("Dados incorretos no arquivo"),
                              QStringLiteral("Sendo Preenchido"), QStringLiteral("Nenhuma Informação Encontrada")};
    // Matches textos by position and is not in numeric order: entry 0, success, shows icon 1, and
    // entry 1, wrong data, shows icon 0. A new entry needs both arrays and the loop's limit
    // changed.
    const int imagens[] = {1, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        auto *figura = new QLabel(self);
        figura->setPixmap(TTelaWidgets::iconeStatus(imagens[i]).pixmap(16, 16));
        legenda->addWidget(figura);
        legenda->addWidget(new QLabel(textos[i], self));
        legenda->addSpacing(12);
    }
    legenda->addStretch();
    corpo->addLayout(legenda);

    auto *pGauges = new QFrame(self);
    // This rule has no selector, so the teal background also applies to the widgets inside the
    // frame.
    pGauges->setStyleSheet(QStringLiteral("background: #008080;"));
    auto *lGauges = new QVBoxLayout(pGauges);
    lGauges->setContentsMargins(0, 0, 0, 0);
    lGauges->setSpacing(1);
    const auto gauge = [pGauges, lGauges](TEvGauge *&g, const char *objeto) {
        g = new TEvGauge(pGauges);
        g->setObjectName(QLatin1String(objeto));
        g->setProperty("Tag", 99);
        g->setAlign(alBottom);
        g->setBevelStyle(bvNone);
        g->setBoxColor(QColor(0, 128, 128));
        g->setGaugeStyle(gsBar);
        g->setProgress(0);
        g->setShowPercent(true);
        g->setFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
        g->setFontColor(Qt::black);
        g->setFixedHeight(17);
        g->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        lGauges->addWidget(g);
    };
    gauge(GParte, "GParte");
    gauge(GTodos, "GTodos");
    raiz->addWidget(pGauges);

    auto *lBotoes = new QHBoxLayout;
    lBotoes->addStretch();
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar Erros"), self);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar->hide();
    btnGeraArq = new QPushButton(QStringLiteral("Gerar Arquivos"), self);
    btnGeraArq->setObjectName(QStringLiteral("btnGeraArq"));
    btnGeraArq->setFixedSize(146, 42);
    // The loop has to wait until all four buttons exist; btnAbrir and btnEntidade were created
    // further up, the other two just above.
    for (QPushButton *b : {btnAbrir, btnEntidade, btnGeraArq, btnVisualizar})
        b->setStyleSheet(QLatin1String(kBotao));
    lBotoes->addWidget(btnVisualizar);
    lBotoes->addWidget(btnGeraArq);
    lBotoes->setContentsMargins(8, 4, 8, 8);
    raiz->addLayout(lBotoes);

    // Memo1 and lstContador are hidden and in no layout, so they would need a place before they
    // could be shown.
    Memo1 = new QPlainTextEdit(self);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();
    lstContador = new QListWidget(self);
    lstContador->setObjectName(QStringLiteral("lstContador"));
    lstContador->hide();
}

// The dialog starts from the path already typed: C:/saida/bim1.csv gives the folder C:/saida and
// the name bim1.csv, and a bare file name is resolved against the current directory. With an empty
// field nothing is preset. An empty answer leaves the field as it was.
void ControlesGeracao::escolheArquivo(platform::ui::Interaction &ui)
{
    platform::ui::FileRequest pedido;
    pedido.title = QStringLiteral("Salvando Arquivo Texto");
    pedido.filter = QStringLiteral("Arquivo CSV|*.csv");
    pedido.defaultSuffix = QStringLiteral("csv");
    const QFileInfo atual(edCaminho->text());
    if (!edCaminho->text().isEmpty()) {
        pedido.folder = atual.absolutePath();
        pedido.fileName = atual.fileName();
    }
    const QString escolhido = ui.saveFile(pedido);
    if (!escolhido.isEmpty())
        edCaminho->setText(escolhido);
}

// Without a main data module there is no connection to search on, so nothing happens. Otherwise
// the focus ends on the code field, whether or not an entity was picked.
void ControlesGeracao::pesquisaEntidade(TContexto &ctx, QWidget *dono)
{
    Tdm *d = ctx.dmOuNulo();
    if (!d)
        return;
    // The search dialog is handed this connection in its constructor, so it has to be open by
    // then.
    d->Conexao.ensureConnected();
    TFrmPesquisaEmpresa pesquisa(ctx, d->Conexao.connection(), dono);
    // An accepted dialog is not enough: the search must also have an open, non-empty result to
    // read from. Otherwise the code and name already on the screen stay.
    if (ctx.interacao().showModal(pesquisa) == QDialog::Accepted && pesquisa.cdsLocEmpresa.isActive()
        && !pesquisa.cdsLocEmpresa.isEmpty()) {
        edEmpresa->setText(pesquisa.cdsLocEmpresa.value(QStringLiteral("EMPRESA")).toString());
        lblNome->setText(pesquisa.cdsLocEmpresa.value(QStringLiteral("NOME")).toString());
    }
    edEmpresa->setFocus();
}

// An empty code means the consolidated data, so the name of an entity picked earlier must not stay
// beside it. With a code in the field the label is left alone.
void ControlesGeracao::saiEmpresa()
{
    if (edEmpresa->text().isEmpty())
        lblNome->setText(QStringLiteral("..."));
}

// Printing needs both record groups, so ticking it turns them on and locks them. Unticking only
// unlocks them and does not bring back the earlier choice: expenses unticked before are ticked
// afterwards. The screens call this on clicked, which setChecked does not emit, so code that ticks
// chImprimir has to call it too.
void ControlesGeracao::marcaImprimir()
{
    if (chImprimir->isChecked()) {
        chDespesas->setChecked(true);
        chReceitas->setChecked(true);
        chDespesas->setEnabled(false);
        chReceitas->setEnabled(false);
    } else {
        chDespesas->setEnabled(true);
        chReceitas->setEnabled(true);
    }
}

// Answers true without any message when there is no refusal, so a check can return its result
// directly.
bool ControlesGeracao::aceitaVerificacao(platform::ui::Interaction &ui, const generation::RecusaGeracao &recusa)
{
    if (recusa.aceita())
        return true;
    Mensagem(ui, recusa.mensagem, recusa.aviso ? mtWarning : mtInformation, platform::ui::kOk);
    // The focus is set after the message, as the box would take it away again. A refusal that
    // concerns neither field leaves the focus where it is.
    if (recusa.campo == generation::CampoGeracao::Referencia)
        cboReferencia->setFocus();
    else if (recusa.campo == generation::CampoGeracao::Caminho)
        edCaminho->setFocus();
    return false;
}

// gerando refers to the screen's own flag, so its reject and closeEvent see the change at once.
// The list is cleared before the check, so a refused run also leaves it empty. verifica runs
// inside the try as well, so an error in a check is reported like one in the run.
void ControlesGeracao::executaGeracao(QWidget *self, TContexto &ctx, bool &gerando,
                                      const std::function<bool()> &verifica, const std::function<void()> &gera)
{
    lstStatus->clear();
    try {
        if (!verifica())
            return;
        // Set only after the check has passed, so a refusal needs no undoing. The run lets the
        // window process events, and the disabled button keeps a second click from starting
        // another run inside the first.
        btnGeraArq->setEnabled(false);
        gerando = true;
        gera();
        gerando = false;
        btnGeraArq->setEnabled(true);
    } catch (...) {
        // Both are put back before the handler is called, so the screen can be closed and used
        // again even if the handler itself fails.
        gerando = false;
        btnGeraArq->setEnabled(true);
        // The exception handler explains it for the context; the screen stays open.
        ctx.tratadorExcecao().AppException(self, std::current_exception(), ctx);
    }
}

// Hands over the controls themselves and not their values, so the generator sees their state at
// the moment it reads them, and the record is of use only while the screen exists. Some names
// differ between the two sides: lblStatus goes into lblGerando, GTodos into Gtodos and GParte into
// Gparte.
TTela ControlesGeracao::registro(QObject *ilst) const
{
    TTela t;
    t.cboReferencia = cboReferencia;
    t.chDespesas = chDespesas;
    t.chReceitas = chReceitas;
    t.chInformacoes = chInformacoes;
    t.chImprimir = chImprimir;
    t.edEmpresa = edEmpresa;
    t.edCaminho = edCaminho;
    t.ilst = ilst;
    t.lstStatus = lstStatus;
    t.Gtodos = GTodos;
    t.Gparte = GParte;
    t.lblGerando = lblStatus;
    return t;
}
