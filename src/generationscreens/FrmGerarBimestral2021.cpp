#include "generationscreens/FrmGerarBimestral2021.h"

#include "components/EvGauge.h"
#include "components/LocalizaEmpresa.h"
#include "data/AppException.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Mensagem.h"
#include "generation/VerificacaoGeracao.h"
#include "platform/IniFile.h"
#include "platform/ui/Interaction.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include "relationscreens/FRelacionaMERAX.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char *const kBotao = "QPushButton { border: 1px solid #003C74; background: #F4F4F0; padding: 2px 8px; }"
                           "QPushButton:hover { background: #FFFFFF; }";
const char *const kCheck = "QCheckBox::indicator { border: 1px solid #1C5180; width: 12px; height: 12px; }"
                           "QCheckBox::indicator:checked { background: #21A121; }"
                           "QCheckBox::indicator:disabled { background: #D0D0D0; }";

} // namespace

TfrmGerarBimestral2021::TfrmGerarBimestral2021(TContexto &ctx, QWidget *parent)
    : TfrmGerarBimestral2021(ctx,
                             // The field relation screen, listing only the fichas still without a field.
                             Servicos{[&ctx](QWidget *dono) { TFRelacionaMERAX::RelacionaFichasSemCampo(ctx, dono); }, {}},
                             parent)
{
}

TfrmGerarBimestral2021::TfrmGerarBimestral2021(TContexto &ctx, Servicos servicos, QWidget *parent)
    : TForm(QStringLiteral("TfrmGerarBimestral2021"), parent), m_ctx(ctx),
      m_abreRelacaoCampos(std::move(servicos.abreRelacaoCampos))
{
    setObjectName(QStringLiteral("frmGerarBimestral2021"));
    setWindowTitle(QStringLiteral("MERAX - BIMESTRAL"));
    resize(828, 567);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(4);

    // Title panel with the period combo.
    pTitulo = new QFrame(this);
    pTitulo->setObjectName(QStringLiteral("pTitulo"));
    pTitulo->setFixedHeight(55);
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
    cboReferencia->addItems({QStringLiteral("1º Bimestre (Janeiro -  Fevereiro)"),
                             QStringLiteral("2º Bimestre (Março - Abril)"), QStringLiteral("3º Bimestre (Maio - Junho)"),
                             QStringLiteral("4º Bimestre (Julho - Agosto)"),
                             QStringLiteral("5º Bimestre (Setembro - Outubro)"),
                             QStringLiteral("6º Bimestre (Novembro - Dezembro)")});
    cboReferencia->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    cboReferencia->setCurrentIndex(-1);
    cboReferencia->setMinimumWidth(360);
    titulo->addWidget(cboReferencia);
    titulo->addStretch();
    auto *pTraco = new QFrame(pTitulo);
    pTraco->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                         "stop:0 #408080, stop:1 #53A6A7);"));
    auto *lblTraco = new QLabel(QStringLiteral("-"), pTraco);
    (new QHBoxLayout(pTraco))->addWidget(lblTraco);
    titulo->addWidget(pTraco);
    raiz->addWidget(pTitulo);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 4, 8, 4);
    raiz->addLayout(corpo);

    auto *gCaminho = new QGroupBox(QStringLiteral(" Salvo Arquivos em: "), this);
    gCaminho->setStyleSheet(QStringLiteral("QGroupBox { background: white; }"));
    auto *lCaminho = new QHBoxLayout(gCaminho);
    edCaminho = new QLineEdit(gCaminho);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = new QPushButton(QStringLiteral("..."), gCaminho);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    lCaminho->addWidget(edCaminho);
    lCaminho->addWidget(btnAbrir);
    corpo->addWidget(gCaminho);

    auto *gEntidade = new QGroupBox(QStringLiteral(" Entidade Contábil: "), this);
    auto *lEntidade = new QHBoxLayout(gEntidade);
    edEmpresa = new QLineEdit(gEntidade);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa->setFixedWidth(57);
    edEmpresa->installEventFilter(this);
    btnEntidade = new QPushButton(QStringLiteral("..."), gEntidade);
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    lblNome = new QLabel(QStringLiteral(". . . "), gEntidade);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblNome->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    lblNome->setStyleSheet(QStringLiteral("color: navy;"));
    lEntidade->addWidget(edEmpresa);
    lEntidade->addWidget(btnEntidade);
    lEntidade->addWidget(lblNome, 1);
    corpo->addWidget(gEntidade);

    Label1 = new QLabel(QStringLiteral("* - Deixe o campo entidade sem preencher para Exportar os Dados Consolidados."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    corpo->addWidget(Label1);

    auto *lChecks = new QHBoxLayout;
    const auto check = [this, lChecks](QCheckBox *&c, const char *nome, const QString &texto, bool marcado) {
        c = new QCheckBox(texto, this);
        c->setObjectName(QLatin1String(nome));
        c->setChecked(marcado);
        c->setStyleSheet(QLatin1String(kCheck));
        lChecks->addWidget(c);
    };
    check(chReceitas, "chReceitas", QStringLiteral("Exportar Receitas"), true);
    check(chDespesas, "chDespesas", QStringLiteral("Exportar Despesas"), true);
    check(chInformacoes, "chInformacoes", QStringLiteral("Exportar Inf. Complementares"), true);
    check(chImprimir, "chImprimir", QStringLiteral("Imprimir Relatórios"), false);
    chInformacoes->hide();
    lChecks->addStretch();
    corpo->addLayout(lChecks);

    lblStatus = new QLabel(QStringLiteral("..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFont(QFont(QStringLiteral("Verdana"), 8, QFont::Bold));
    corpo->addWidget(lblStatus);

    lstStatus = new QTreeWidget(this);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setFont(QFont(QStringLiteral("Verdana"), 8));
    lstStatus->setColumnCount(4);
    lstStatus->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Ocorrência"), QStringLiteral("Data"),
                                QStringLiteral("Erros")});
    lstStatus->setColumnWidth(0, 440);
    lstStatus->setColumnWidth(1, 80);
    lstStatus->setColumnWidth(2, 80);
    lstStatus->setColumnWidth(3, 45);
    lstStatus->setRootIsDecorated(false);
    lstStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStatus->setFrameShape(QFrame::NoFrame);
    corpo->addWidget(lstStatus, 1);

    auto *legenda = new QHBoxLayout;
    const QString textos[] = {QStringLiteral("Gerado com Sucesso"), QStringLiteral("Dados incorretos no arquivo"),
                              QStringLiteral("Sendo Preenchido"), QStringLiteral("Nenhuma Informação Encontrada")};
    const int imagens[] = {1, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        auto *figura = new QLabel(this);
        figura->setPixmap(TTelaWidgets::iconeStatus(imagens[i]).pixmap(16, 16));
        legenda->addWidget(figura);
        legenda->addWidget(new QLabel(textos[i], this));
        legenda->addSpacing(12);
    }
    legenda->addStretch();
    corpo->addLayout(legenda);

    auto *pGauges = new QFrame(this);
    pGauges->setStyleSheet(QStringLiteral("background: #008080;"));
    auto *lGauges = new QVBoxLayout(pGauges);
    lGauges->setContentsMargins(0, 0, 0, 0);
    lGauges->setSpacing(1);
    const auto gauge = [pGauges, lGauges](TEvGauge *&g, const char *nome) {
        g = new TEvGauge(pGauges);
        g->setObjectName(QLatin1String(nome));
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
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar Erros"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar->hide();
    btnGeraArq = new QPushButton(QStringLiteral("Gerar Arquivos"), this);
    btnGeraArq->setObjectName(QStringLiteral("btnGeraArq"));
    btnGeraArq->setFixedSize(146, 42);
    for (QPushButton *b : {btnAbrir, btnEntidade, btnGeraArq, btnVisualizar})
        b->setStyleSheet(QLatin1String(kBotao));
    lBotoes->addWidget(btnVisualizar);
    lBotoes->addWidget(btnGeraArq);
    lBotoes->setContentsMargins(8, 4, 8, 8);
    raiz->addLayout(lBotoes);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();
    lstContador = new QListWidget(this);
    lstContador->setObjectName(QStringLiteral("lstContador"));
    lstContador->hide();

    connect(btnAbrir, &QPushButton::clicked, this, &TfrmGerarBimestral2021::btnAbrirClick);
    connect(btnEntidade, &QPushButton::clicked, this, &TfrmGerarBimestral2021::btnEntidadeClick);
    connect(chImprimir, &QCheckBox::clicked, this, &TfrmGerarBimestral2021::chImprimirClick);
    connect(btnGeraArq, &QPushButton::clicked, this, &TfrmGerarBimestral2021::btnGeraArqClick);
    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmGerarBimestral2021::btnVisualizarClick);

    // FormCreate
    _dmGerador = new TdmGeradorBimestral2021(m_ctx, m_verbos, std::move(servicos.impressao), this);
}

TfrmGerarBimestral2021::~TfrmGerarBimestral2021()
{
    // FormDestroy: the generator goes before the verbs it holds.
    delete _dmGerador;
    _dmGerador = nullptr;
}

int TfrmGerarBimestral2021::exercicio() const
{
    const Tdm *d = m_ctx.dmOuNulo();
    return d ? d->ANO.toInt() : 0;
}

void TfrmGerarBimestral2021::FormShow()
{
    const platform::IniFile ini(RetornaCaminho(m_ctx, QStringLiteral("D")) + QStringLiteral("MERAXZOLV.INI"));
    edCaminho->setText(ini.readString(QStringLiteral("MERAX"), QStringLiteral("CAMINHO")));

    const int ano = exercicio();
    const generation::BimestreLiberado liberado = generation::bimestreLiberado(ano);
    BIMESTRE_LIBERADO = liberado.indice;
    BIMESTRE = liberado.nome;
    chInformacoes->setVisible(ano >= 2025);
    chInformacoes->setChecked(ano >= 2025);
}

bool TfrmGerarBimestral2021::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edEmpresa && event->type() == QEvent::FocusOut)
        edEmpresaExit();
    return TForm::eventFilter(watched, event);
}

void TfrmGerarBimestral2021::btnAbrirClick()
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
    const QString escolhido = platform::ui::saveFile(pedido);
    if (!escolhido.isEmpty())
        edCaminho->setText(escolhido);
}

void TfrmGerarBimestral2021::btnEntidadeClick()
{
    Tdm *d = m_ctx.dmOuNulo();
    if (!d)
        return;
    d->Conexao.ensureConnected();
    TFrmPesquisaEmpresa pesquisa(d->Conexao.connection(), this);
    if (platform::ui::showModal(pesquisa) == QDialog::Accepted && pesquisa.cdsLocEmpresa.isActive()
        && !pesquisa.cdsLocEmpresa.isEmpty()) {
        edEmpresa->setText(pesquisa.cdsLocEmpresa.value(QStringLiteral("EMPRESA")).toString());
        lblNome->setText(pesquisa.cdsLocEmpresa.value(QStringLiteral("NOME")).toString());
    }
    edEmpresa->setFocus();
}

void TfrmGerarBimestral2021::edEmpresaExit()
{
    if (edEmpresa->text().isEmpty())
        lblNome->setText(QStringLiteral("..."));
}

void TfrmGerarBimestral2021::chImprimirClick()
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

bool TfrmGerarBimestral2021::VERIFICA_TELA()
{
    const Tdm *d = m_ctx.dmOuNulo();
    const generation::RecusaGeracao recusa = generation::verificaGeracao(
        {cboReferencia->currentIndex(), d ? d->ANO : QString(), {BIMESTRE_LIBERADO, BIMESTRE}, edCaminho->text()});
    if (!recusa.aceita()) {
        Mensagem(recusa.mensagem, recusa.aviso ? mtWarning : mtInformation, platform::ui::kOk);
        if (recusa.campo == generation::CampoGeracao::Referencia)
            cboReferencia->setFocus();
        else if (recusa.campo == generation::CampoGeracao::Caminho)
            edCaminho->setFocus();
        return false;
    }
    if (chDespesas->isChecked() && _dmGerador->VerificaIdVazio()) {
        Mensagem(QStringLiteral("Existem Fichas sem relacionar o ID MERAX, por favor relacione !"), mtWarning,
                 platform::ui::kOk);
        if (m_abreRelacaoCampos)
            m_abreRelacaoCampos(this);
        return false;
    }
    return true;
}

void TfrmGerarBimestral2021::btnGeraArqClick()
{
    lstStatus->clear();
    try {
        if (!VERIFICA_TELA())
            return;
        TTela &t = _dmGerador->tela;
        t = TTela{};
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
        btnGeraArq->setEnabled(false);
        m_gerando = true;
        _dmGerador->GERA_ARQUIVO();
        m_gerando = false;
        btnGeraArq->setEnabled(true);
    } catch (...) {
        m_gerando = false;
        btnGeraArq->setEnabled(true);
        // The application's handler explains it; the screen stays open.
        if (TfrmAppException *h = TfrmAppException::instancia())
            h->AppException(this, std::current_exception());
        else
            throw;
    }
}

void TfrmGerarBimestral2021::reject()
{
    if (!m_gerando)
        TForm::reject();
}

void TfrmGerarBimestral2021::closeEvent(QCloseEvent *event)
{
    if (m_gerando) {
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}

void TfrmGerarBimestral2021::btnVisualizarClick()
{
    // The error list window of the older layout is not part of this screen; the button
    // stays hidden.
}
