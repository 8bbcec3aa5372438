#include "app/FrmPrincipalMERAX.h"

#include "components/EvFocusColor.h"
#include "components/EvXPStyle.h"

#include "app/GrupoBotoes.h"
#include "app/Programa.h"
#include "app/RegistroTelas.h"
#include "data/AppException.h"
#include "data/ArquivoIni.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "data/FimPrograma.h"
#include "data/Funcoes.h"
#include "data/Instalacao.h"
#include "components/KWDModulo.h"
#include "components/RotuloNome.h"
#include "pcasp/dmPCASP.h"
#include "platform/ui/Interaction.h"
#include "relations/AtualizaMeraxTipo.h"
#include "relationscreens/FRelacionarContas.h"
#include "session/PassosInicio.h"
#include "forms/FrmFundo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr int kSemTag = 99; // controls the restyler and the focus highlighter leave alone

// An error of a start-up step: the exception handler reports it for the window's context,
// the step stops there.
void mostraErro(const TContexto &ctx, QObject *origem)
{
    AtivaTratamentoExcecao();
    ctx.tratadorExcecao().AppException(origem, std::current_exception(), ctx);
}

template <class F> void protegido(const TContexto &ctx, QObject *origem, F &&passo)
{
    try {
        passo();
    } catch (const EFimPrograma &) {
        throw;
    } catch (...) {
        mostraErro(ctx, origem);
    }
}

QFrame *painelCor(QWidget *pai, const QString &nome, const QColor &cor)
{
    auto *p = new QFrame(pai);
    p->setObjectName(nome);
    p->setAttribute(Qt::WA_StyledBackground, true);
    p->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; }").arg(nome, cor.name()));
    return p;
}

QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// The developer switch file in the program folder or in the suite's install folder.
bool arquivoDepuracao(const TContexto &ctx)
{
    const QString nome = QStringLiteral("tce_debug.config");
    if (!data::localizaArquivo(ctx.pastaPrograma(), nome).isEmpty())
        return true;
    QString instalacao = ctx.ajuste(data::Ajuste::PastaInstalacao);
    return !instalacao.trimmed().isEmpty() && !data::localizaArquivo(instalacao, nome).isEmpty();
}

// The program file whose date goes into the caption ("MERAX.EXE" of the suite's
// layout, or this build's executable in the program folder).
QString arquivoPrograma(const TContexto &ctx)
{
    for (const QString &nome : {QStringLiteral("MERAX.EXE"), QStringLiteral("merax")}) {
        const QString achado = data::localizaArquivo(ctx.pastaPrograma(), nome);
        if (!achado.isEmpty() && QFileInfo(achado).isFile())
            return achado;
    }
    return {};
}

QIcon icone(QStyle::StandardPixmap p) { return QApplication::style()->standardIcon(p); }

// A standard picture in one colour over its own shape: the style's dark strokes vanish on a
// black panel.
QIcon iconeEmCor(QStyle::StandardPixmap p, const QColor &cor, int lado)
{
    const QPixmap base = icone(p).pixmap(lado, lado);
    QPixmap tinta(base.size());
    tinta.setDevicePixelRatio(base.devicePixelRatio());
    tinta.fill(Qt::transparent);
    QPainter pintor(&tinta);
    pintor.drawPixmap(0, 0, base);
    pintor.setCompositionMode(QPainter::CompositionMode_SourceIn);
    pintor.fillRect(QRect(QPoint(0, 0), tinta.size()), cor);
    pintor.end();
    return QIcon(tinta);
}

} // namespace

TfrmPrincipalMERAX::TfrmPrincipalMERAX(TContexto &ctx, const TRegistroTelas &telas, const QStringList &args,
                                       QWidget *parent, RotinaCatalogo rotinaCatalogo)
    : TForm(QStringLiteral("TfrmPrincipalMERAX"), parent, Qt::Window)
    , m_ctx(ctx)
    , m_telas(telas)
    , m_args(args)
    , m_rotinaCatalogo(std::move(rotinaCatalogo))
{
    setObjectName(QStringLiteral("frmPrincipalMERAX"));
    setWindowTitle(QString::fromUtf8(kTituloAplicacao));
    setTag(kSemTag);
    EvXPStyle1 = new TEvXPStyle(this);
    EvXPStyle1->setSkipTag(kSemTag);
    // Every focused edit, memo, combo box and list box of the program turns pale green.
    EvFocusColor1 = new TEvFocusColor(this);
    EvFocusColor1->setChangeFont(false);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    EvFocusColor1->setFont(tahoma);
    EvFocusColor1->setColor(QColor(0xC0, 0xDC, 0xC0));
    EvFocusColor1->setSkipTag(kSemTag);
    montaJanela();
    FormCreate();
    m_ctx.janelaPrincipal = this;
}

TfrmPrincipalMERAX::~TfrmPrincipalMERAX()
{
    if (m_ctx.janelaPrincipal == this)
        m_ctx.janelaPrincipal = nullptr;
}

bool TfrmPrincipalMERAX::fechaFilhaAtiva(QObject *form)
{
    QWidget *w = qobject_cast<QWidget *>(form);
    return w && fechaFilha(w);
}

Tdm *TfrmPrincipalMERAX::dm() const { return m_ctx.dmOuNulo(); }

void TfrmPrincipalMERAX::montaJanela()
{
    resize(1024, 700);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    montaMenu();
    raiz->setMenuBar(MainMenu1);

    // Top panel: logo and the exit button.
    Panel1 = painelCor(this, QStringLiteral("Panel1"), Qt::black);
    Panel1->setFixedHeight(71);
    auto *topo = new QHBoxLayout(Panel1);
    topo->setContentsMargins(0, 0, 0, 0);
    topo->setSpacing(0);
    Panel14 = painelCor(Panel1, QStringLiteral("Panel14"), Qt::black);
    auto *logo = new QHBoxLayout(Panel14);
    logo->setContentsMargins(12, 0, 0, 0);
    Image1 = new QLabel(Panel14);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedWidth(695);
    Image1->setTextFormat(Qt::RichText);
    Image1->setText(QStringLiteral(
        "<span style='color:#00a0a0; font-size:30pt; font-weight:bold;'>MERAX</span>"
        "<span style='color:white; font-size:11pt;'>&nbsp;&nbsp;Gerador de Arquivos da Matriz de Saldos Contábeis</span>"));
    logo->addWidget(Image1);
    LBLENTIDADE = new QLabel(QStringLiteral("..."), Panel14);
    LBLENTIDADE->setObjectName(QStringLiteral("LBLENTIDADE"));
    LBLENTIDADE->hide();
    logo->addWidget(LBLENTIDADE);
    logo->addStretch(1);
    topo->addWidget(Panel14, 1);
    Panel3 = painelCor(Panel1, QStringLiteral("Panel3"), Qt::black);
    Panel3->setFixedWidth(52);
    auto *sair = new QVBoxLayout(Panel3);
    sair->setContentsMargins(0, 0, 0, 0);
    SpeedButton1 = new QToolButton(Panel3);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Sair"));
    SpeedButton1->setIcon(iconeEmCor(QStyle::SP_DialogCloseButton, Qt::white, 24));
    SpeedButton1->setIconSize(QSize(24, 24));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setProperty("Tag", kSemTag);
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; border: none; }"
                                               "QToolButton:hover { background: #303030; }"));
    SpeedButton1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sair->addWidget(SpeedButton1);
    topo->addWidget(Panel3);
    raiz->addWidget(Panel1);

    // Left panel with the group bar, centre with the work area.
    auto *meio = new QHBoxLayout;
    meio->setContentsMargins(0, 0, 0, 0);
    meio->setSpacing(0);
    Panel2 = painelCor(this, QStringLiteral("Panel2"), QColor(0, 127, 127));
    Panel2->setFixedWidth(128);
    auto *esquerda = new QVBoxLayout(Panel2);
    esquerda->setContentsMargins(0, 0, 0, 0);
    esquerda->setSpacing(0);
    RzGroupBar1 = new TGrupoBotoes(Panel2);
    RzGroupBar1->setObjectName(QStringLiteral("RzGroupBar1"));
    esquerda->addWidget(RzGroupBar1, 1);
    RzGroup4 = RzGroupBar1->adicionaGrupo(QStringLiteral("RzGroup4"), QStringLiteral("ARQUIVO CSV"), true, true);
    spGera = RzGroupBar1->adicionaBotao(RzGroup4, QStringLiteral("spGera"), QStringLiteral("GERAR MERAX"),
                                        icone(QStyle::SP_FileDialogDetailedView));
    GrImporta = RzGroupBar1->adicionaGrupo(QStringLiteral("GrImporta"), QStringLiteral("GrImporta"), false);
    sb = RzGroupBar1->adicionaBotao(GrImporta, QStringLiteral("sb"), QStringLiteral("IMPORTA CSV"),
                                    icone(QStyle::SP_ArrowDown));
    GrImporta->hide();
    RzGroup1 = RzGroupBar1->adicionaGrupo(QStringLiteral("RzGroup1"), QStringLiteral("MATRÍCULAS"), false);
    spDigita = RzGroupBar1->adicionaBotao(RzGroup1, QStringLiteral("spDigita"), QStringLiteral("DIGITAR"),
                                          icone(QStyle::SP_FileDialogContentsView));
    for (QToolButton *b : {spGera, sb, spDigita}) {
        b->setToolTip(QStringLiteral("Impressão dos Anexos"));
        b->setProperty("Tag", kSemTag);
    }
    Panel4 = painelCor(Panel2, QStringLiteral("Panel4"), QColor(0, 127, 127));
    Panel4->setFixedHeight(56);
    auto *ajuda = new QVBoxLayout(Panel4);
    BitHelp = new QToolButton(Panel4);
    BitHelp->setObjectName(QStringLiteral("BitHelp"));
    BitHelp->setText(QStringLiteral("Arquivo Ajuda"));
    BitHelp->setToolTip(QStringLiteral("Arquivo Ajuda"));
    BitHelp->setProperty("Tag", kSemTag);
    BitHelp->hide();
    ajuda->addWidget(BitHelp);
    esquerda->addWidget(Panel4);
    meio->addWidget(Panel2);

    auto *centro = new QWidget(this);
    auto *centroLay = new QVBoxLayout(centro);
    centroLay->setContentsMargins(0, 0, 0, 0);
    pcenter = painelCor(centro, QStringLiteral("pcenter"), QColor(236, 233, 216));
    centroLay->addWidget(pcenter, 1);
    mdi = new QMdiArea(centro);
    mdi->setObjectName(QStringLiteral("mdi"));
    mdi->setBackground(QColor(236, 233, 216));
    mdi->hide();
    centroLay->addWidget(mdi, 1);
    meio->addWidget(centro, 1);
    raiz->addLayout(meio, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    const int larguras[4] = {139, 260, 110, 20};
    for (int i = 0; i < 4; ++i) {
        // The entity's name is cut at its end to the panel, whole in the tip.
        painel[i] = i == 1 ? new TRotuloNome(QString(), StatusBar1) : new QLabel(StatusBar1);
        painel[i]->setObjectName(QStringLiteral("StatusBar1Painel%1").arg(i));
        painel[i]->setAlignment(Qt::AlignCenter);
        // The first three panels keep their widths whatever their text; the last one
        // takes the rest of the bar.
        if (i < 3)
            painel[i]->setFixedWidth(larguras[i]);
        else
            painel[i]->setMinimumWidth(larguras[i]);
        painel[i]->setFrameShape(QFrame::StyledPanel);
        painel[i]->setFrameShadow(QFrame::Sunken);
        StatusBar1->addPermanentWidget(painel[i], i == 3 ? 1 : 0);
    }
    raiz->addWidget(StatusBar1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmPrincipalMERAX::SpeedButton1Click);
    connect(spGera, &QToolButton::clicked, this, &TfrmPrincipalMERAX::spGeraClick);
    connect(sb, &QToolButton::clicked, this, &TfrmPrincipalMERAX::sbClick);
    connect(spDigita, &QToolButton::clicked, this, &TfrmPrincipalMERAX::spDigitaClick);
}

void TfrmPrincipalMERAX::montaMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setProperty("Tag", kSemTag);
    MainMenu1->setStyleSheet(
        QStringLiteral("QMenuBar { background: white; }"
                       "QMenuBar::item:selected, QMenu::item:selected { background: rgb(0,159,159); color: white;"
                       " border: 1px solid black; }"
                       "QMenu { background: white; }"));
    auto item = [this](QMenu *menu, const char *nome, const QString &titulo, auto acao) {
        QAction *a = menu->addAction(titulo);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, acao);
        return a;
    };

    mnParametros = MainMenu1->addMenu(QStringLiteral("Parâmetros   "));
    mnParametros->setObjectName(QStringLiteral("mnParametros"));
    mnVinculos = item(mnParametros, "mnVinculos", QStringLiteral("Selecione os Vinculos que Deseja Utilizar"),
                      [this] { AbreModal(QStringLiteral("TFrmVinculo")); });
    mnRecursos = item(mnParametros, "mnRecursos", QStringLiteral("Selecione os Recursos Próprios que Deseja utilizar"),
                      [this] { AbreModal(QStringLiteral("TfrmRecursos")); });
    mnParametros->addSeparator();
    mnEDInfantil = item(mnParametros, "mnEDInfantil", QStringLiteral("Configuração da Função 365 (Creche/Pré-Escola)"),
                        [this] { AbreModal(QStringLiteral("TfrmEDInfantil")); });
    // Hidden at design; nothing shows it.
    mnParametros->menuAction()->setVisible(false);

    mnRelacionamento = MainMenu1->addMenu(QStringLiteral("Relacionamento das Tabelas   "));
    mnRelacionamento->setObjectName(QStringLiteral("mnRelacionamento"));
    mnRelReceita = item(mnRelacionamento, "mnRelReceita", QStringLiteral("Relacionamento da Receita Adm Direta"),
                        [this] { Relacionamento(Relacao::Receita); });
    mnRelDeducao
        = item(mnRelacionamento, "mnRelDeducao", QStringLiteral("Relacionamento da Receita de Dedução Adm Direta"),
               [this] { Relacionamento(Relacao::Deducao); });
    mnRelacionamento->addSeparator();
    mnRelDespesa = item(mnRelacionamento, "mnRelDespesa", QStringLiteral("Relacionamento da Despesa Adm Direta"),
                        [this] { Relacionamento(Relacao::Despesa); });
    mnRelCamposDespesa
        = item(mnRelacionamento, "mnRelCamposDespesa", QStringLiteral("Relacionamento dos Campos da Despesa no MERAX"),
               [this] { RelacionamentoCamposDespesa(); });

    mnRelatorios = MainMenu1->addMenu(QStringLiteral("Relatórios   "));
    mnRelatorios->setObjectName(QStringLiteral("mnRelatorios"));
    mnRelDespesaCat1
        = item(mnRelatorios, "mnRelDespesaCat1", QStringLiteral("01 - Comparativo da Despesa Autorizada/Realizada"),
               [this] { AbreModal(QStringLiteral("TfrmconsolidacaoDespesaCat1")); });
    mnRelComparaReceita
        = item(mnRelatorios, "mnRelComparaReceita", QStringLiteral("02 - Comparativo da Receita Prevista/Arrecadada"),
               [this] { AbreModal(QStringLiteral("TfrmconsolidacaocomparaReceita")); });
}

void TfrmPrincipalMERAX::FormCreate()
{
    // 1. The hand-off: no work screen may open without the user it establishes.
    {
        TfrmKWDModulo kwd(m_ctx, this);
        kwd.setParametros(m_args);
        if (dm()) {
            try {
                dm()->Conexao.ensureConnected();
                kwd.setConexao(&dm()->Conexao.connection());
            } catch (const EFimPrograma &) {
                throw;
            } catch (...) {
                // Developer mode then gets no database number; the exchange needs none.
            }
        }
        if (!kwd.MODULO_LIBERADO())
            m_ctx.finalizaPrograma(1);
    }
    // 2. The hand-off filled the context's session values.
    if (!dm() || !dm()->CadCli)
        return;
    // 3. The entity context follows the hand-off's database number. A number that is not
    // an integer is no entity: the module must not run on another entity's data.
    try {
        dm()->CadCli->refreshConnection(-1);
        const QString db = m_ctx.sessao().vZOLV_DB.trimmed();
        if (!db.isEmpty()) {
            bool inteiro = false;
            const int numero = db.toInt(&inteiro);
            if (!inteiro)
                throw data::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(db));
            dm()->CadCli->refreshConnection(numero);
        }
    } catch (const EFimPrograma &) {
        throw;
    } catch (const data::EConvertError &) {
        mostraErro(m_ctx, this);
        m_ctx.finalizaPrograma(1);
    } catch (...) {
        mostraErro(m_ctx, this);
        return;
    }
    // 4./5. The engines of the engine data module and of the main data module.
    protegido(m_ctx, this, [this] {
        const int db = dm()->CadCli->DB();
        if (m_ctx.dmPCASP)
            m_ctx.dmPCASP->PCASP_OBJ = dm()->criaPCASP(db);
        dm()->PCASP_OBJ = dm()->criaPCASP(db);
    });
}

void TfrmPrincipalMERAX::FormShow()
{
    if (m_exibida)
        return;
    m_exibida = true;
    passosExibicao();
}

void TfrmPrincipalMERAX::recusaInicio(int status)
{
    m_recusa = status;
    // Asked to end: the loop, when already running, stops.
    QCoreApplication::exit(status);
}

void TfrmPrincipalMERAX::passosExibicao()
{
    // 1. A database whose scripts are older than this version needs is refused before
    // anything writes to it.
    if (const auto recusa = session::recusaScript(m_ctx, this)) {
        m_ctx.interacao().message(*recusa);
        recusaInicio(1);
        return;
    }
    // 2.
    RzGroupBar1->setFixedWidth(129);
    Panel2->setFixedWidth(129);
    // 3. The caption with the program file's date and the version.
    protegido(m_ctx, this, [this] {
        const QString arquivo = arquivoPrograma(m_ctx);
        if (arquivo.isEmpty())
            return;
        const QDateTime atualizado = QFileInfo(arquivo).lastModified();
        setWindowTitle(
            QStringLiteral("Gerador de Arquivos - MERAX - Matriz de Saldos Contábeis - Atualizado dia ")
            + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(atualizado, QStringLiteral("dd/MM/yyyy HH:mm:ss"))
            + QStringLiteral("   Versão : ") + VersaoExe());
    });
    // 4. Only the suite's main application starts the module, and it passes "ok".
    if (m_args.value(1) != QLatin1String("ok")) {
        m_ctx.interacao().messageBox(QStringLiteral("Atenção"),
                                     QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !"),
                                     platform::ui::MessageKind::Error, platform::ui::kOk);
        recusaInicio(1);
        return;
    }
    // 5. Status bar.
    painel[2]->setText(QStringLiteral("Versão : ") + VersaoExe());
    painel[3]->setText(QStringLiteral("Usuário: ") + m_ctx.sessao().vZOLV_Usuario);
    if (dm()) {
        // The entity row read for the status bar also answers step 6, saving two more
        // statements at start-up; without it step 6 reads the row itself.
        std::optional<QVariant> nivelDaLinha;
        bool usaPcasp = false;
        protegido(m_ctx, this, [&] {
            TClientDataSet &cliente = *dm()->qrCliente;
            cliente.close();
            cliente.open();
            if (!cliente.isEmpty()) {
                cliente.first();
                painel[1]->setText(texto(cliente.value(QStringLiteral("CLNT1"))));
                painel[0]->setText(texto(cliente.value(QStringLiteral("MEXER"))));
                if (cliente.hasField(QStringLiteral("PCASP")) && cliente.hasField(QStringLiteral("NIVEL_RECEITA"))) {
                    const QVariant pcasp = cliente.value(QStringLiteral("PCASP"));
                    usaPcasp = !pcasp.isNull() && pcasp.toString() == QLatin1String("S");
                    nivelDaLinha = cliente.value(QStringLiteral("NIVEL_RECEITA"));
                }
            }
            cliente.close();
        });
        // 6. Revenue account level.
        if (nivelDaLinha)
            session::leNivelReceita(m_ctx, usaPcasp, *nivelDaLinha, this);
        else
            session::leNivelReceita(m_ctx, this);
    }
    // 7./8. The optional groups.
    GrImporta->setVisible(arquivoDepuracao(m_ctx));
    RzGroup1->setVisible(exercicioContexto() > 2024);
    // 9. The field catalogue.
    if (m_rotinaCatalogo)
        session::atualizaCatalogo(
            m_ctx, [this](TContexto &, const QString &planilha) { m_rotinaCatalogo(planilha); }, this);
    else
        session::atualizaCatalogo(m_ctx, AtualizaMeraxTipo, this);
}

int TfrmPrincipalMERAX::exercicioCliente()
{
    if (!dm())
        return 0;
    if (!dm()->qrCliente->isActive())
        dm()->qrCliente->open();
    if (dm()->qrCliente->isEmpty())
        return 0;
    dm()->qrCliente->first();
    return texto(dm()->qrCliente->value(QStringLiteral("MEXER"))).toInt();
}

int TfrmPrincipalMERAX::exercicioContexto()
{
    return dm() && dm()->CadCli ? dm()->CadCli->Exercicio().trimmed().toInt() : 0;
}

QWidget *TfrmPrincipalMERAX::filhaAtiva() const
{
    QMdiSubWindow *sub = mdi->activeSubWindow();
    if (!sub)
        sub = mdi->currentSubWindow();
    if (!sub || !sub->isVisible())
        return nullptr;
    return sub->widget();
}

bool TfrmPrincipalMERAX::fechaFilha(QWidget *T)
{
    QWidget *filha = filhaAtiva();
    if (!filha || (T && T != filha))
        return false;
    QMdiSubWindow *sub = mdi->activeSubWindow() ? mdi->activeSubWindow() : mdi->currentSubWindow();
    // A screen with edits cached asks first; one that stays open (a refused save) is kept.
    if (!filha->close())
        return true;
    mdi->removeSubWindow(filha);
    delete filha;
    if (sub) {
        sub->close();
        delete sub;
    }
    return true;
}

QString TfrmPrincipalMERAX::mensagemTelaAusente(const QString &classe)
{
    return QStringLiteral("Erro interno da aplicação: a tela %1 não está registrada neste módulo.\r"
                          "Anote o módulo que você está operando\r e contate seu representante...")
        .arg(classe);
}

FabricaTela TfrmPrincipalMERAX::fabricaDe(const QString &classe)
{
    FabricaTela fabrica = m_telas.fabrica(classe);
    // A name the menus use always has its screen: one without is a fault of this build,
    // said as such rather than a menu that does nothing.
    if (!fabrica)
        m_ctx.interacao().messageBox(QStringLiteral("Atenção"), mensagemTelaAusente(classe),
                                     platform::ui::MessageKind::Error, platform::ui::kOk);
    return fabrica;
}

QWidget *TfrmPrincipalMERAX::ABRE(const QString &classe)
{
    const FabricaTela fabrica = fabricaDe(classe);
    if (!fabrica)
        return nullptr;
    fechaFilha(nullptr);
    if (filhaAtiva())
        return nullptr; // the open screen stayed (its edits could not be saved)
    setUpdatesEnabled(false);
    QWidget *tela = nullptr;
    try {
        tela = fabrica(mdi);
    } catch (...) {
        setUpdatesEnabled(true);
        throw;
    }
    if (!tela) {
        setUpdatesEnabled(true);
        return nullptr;
    }
    // The screen is maximised before it is first shown: maximising a shown sub-window
    // hides and shows it again (its show steps and page view twice), and one added to a
    // visible work area is shown at once. The area, empty now, is hidden meanwhile (the
    // window's drawing is frozen).
    mdi->hide();
    QMdiSubWindow *sub = mdi->addSubWindow(tela, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowState(sub->windowState() | Qt::WindowMaximized);
    pcenter->hide();
    mdi->show();
    sub->show();
    mdi->setActiveSubWindow(sub);
    setUpdatesEnabled(true);
    return tela;
}

void TfrmPrincipalMERAX::AbreModal(const QString &classe)
{
    const FabricaTela fabrica = fabricaDe(classe);
    if (!fabrica)
        return;
    // The day-care marks screen is reused when the application already holds one.
    if (classe == QLatin1String("TfrmEDInfantil")) {
        for (QWidget *w : QApplication::allWidgets()) {
            if (w->objectName() == QLatin1String("frmEDInfantil")) {
                m_ctx.interacao().showModal(*w);
                return;
            }
        }
    }
    std::unique_ptr<QWidget> tela(fabrica(this));
    if (!tela)
        return;
    tela->setWindowFlag(Qt::Window, true);
    m_ctx.interacao().showModal(*tela);
}

void TfrmPrincipalMERAX::Relacionamento(Relacao tipo)
{
    const int ano = exercicioCliente();
    const bool antigo = ano <= 2020;
    const FabricaTela fabrica = fabricaDe(antigo ? QStringLiteral("TFRelacionar") : QStringLiteral("TFRelacionar2021"));
    if (!fabrica)
        return;
    std::unique_ptr<QWidget> tela(fabrica(this));
    if (!tela)
        return;
    tela->setWindowFlag(Qt::Window, true);
    // The title, the kind's page alone (the pages' tabs hidden) and the buttons of the kind,
    // as the screen prepares them.
    if (auto *contas = qobject_cast<TFRelacionarContas *>(tela.get()))
        contas->preparaTipo(tipo == Relacao::Receita   ? TipoRelacao::Receita
                            : tipo == Relacao::Deducao ? TipoRelacao::Deducao
                                                       : TipoRelacao::Despesa,
                            ano);
    m_ctx.interacao().showModal(*tela);
}

void TfrmPrincipalMERAX::RelacionamentoCamposDespesa()
{
    if (exercicioContexto() <= 2020) {
        const auto r = m_ctx.interacao().messageBox(
            QStringLiteral("Atenção"),
            QStringLiteral("O Relacionamento das Fichas nas áreas dentro do programa MERAX é de sua resposanbilidade!!"
                           "\r\rCaso não queira prosseguir, as Fichas serão unificadas no campo principal de cada área"
                           "\r\rDeseja Continuar?"),
            platform::ui::MessageKind::Plain, platform::ui::kYesNo, platform::ui::Button::No);
        if (r != platform::ui::Button::Yes)
            return;
    }
    ABRE(QStringLiteral("TFRelacionaMERAX"));
}

void TfrmPrincipalMERAX::spGeraClick()
{
    ABRE(exercicioCliente() <= 2020 ? QStringLiteral("TfrmGerarBimestral") : QStringLiteral("TfrmGerarBimestral2021"));
}

void TfrmPrincipalMERAX::sbClick() { AbreModal(QStringLiteral("TFrmConverteCSV")); }

void TfrmPrincipalMERAX::spDigitaClick() { AbreModal(QStringLiteral("TfrmMatriculas")); }

void TfrmPrincipalMERAX::SpeedButton1Click()
{
    if (fechaFilha(nullptr))
        return;
    close();
}

void TfrmPrincipalMERAX::reject()
{
    // Escape closes dialogs, never the main window.
}

bool TfrmPrincipalMERAX::fechaTelas()
{
    // The screens in windows of their own over the main window first (the one opened from
    // another before it), then the screen in the work area: each asks about its cached
    // edits, and one that stays open stops here. Backdrops go with their dialogs.
    QList<QPair<int, QPointer<QWidget>>> janelas;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible() || !qobject_cast<TForm *>(w) || qobject_cast<TFrmFundo *>(w))
            continue;
        int nivel = 0;
        QWidget *p = w->parentWidget();
        for (; p && p != this; p = p->parentWidget())
            ++nivel;
        if (p == this)
            janelas.append({nivel, QPointer<QWidget>(w)});
    }
    std::stable_sort(janelas.begin(), janelas.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[nivel, w] : janelas) {
        Q_UNUSED(nivel);
        if (w && w->isVisible() && !w->close())
            return false;
    }
    for (QMdiSubWindow *sub : mdi->subWindowList()) {
        QWidget *filha = sub->widget();
        if (!filha || !filha->isVisible())
            continue;
        if (!filha->close())
            return false;
        mdi->removeSubWindow(filha);
        filha->deleteLater();
        sub->deleteLater();
    }
    return true;
}

void TfrmPrincipalMERAX::closeEvent(QCloseEvent *event)
{
    // Not the dialog's close (it goes through reject, which the main window ignores):
    // closing the main window ends the program, once every open screen let go.
    if (!fechaTelas()) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::exit(m_recusa);
}
