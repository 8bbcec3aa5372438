/*
 * Collects the filters of the revenue comparison report and runs one print from them. The
 * constructor builds the tabs and wires the signals; FormShow then fills most lists from the
 * shared data module, again at each show. Leaving a code edit looks the code up and opens a search
 * dialog when it is not found, with m_verificando keeping such checks from nesting and m_saindo
 * silencing them while the screen closes. Printing tests the two dates, copies the controls into a
 * new report module through preencheParametros and calls Imprimir. The module kept in m_dados
 * serves the layout button instead.
 */
#include "reportscreens/FrmconsolidacaocomparaReceita.h"

#include "reports/ComplementosSTN.h"
#include "reportscreens/TelaParametros.h"
#include "reports/ConsultasParametros.h"
#include "reports/ImprimeRelatorio.h"
#include "reports/dmConsolidacaoReceitaComparativo.h"
#include "reports/dmRelatorios.h"

#include "components/CoresGrade.h"
#include "components/EvDateEdit.h"
#include "components/FLocalizaEmpGrupo.h"
#include "components/FrmPesquisaEmpresa.h"
#include "components/FrmPesquisaVinculo.h"
#include "components/LogImp.h"
#include "components/RotuloNome.h"
#include "data/CadCli.h"
#include "data/ClientDataSet.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Funcoes.h"
#include "data/Mensagem.h"
#include "platform/ui/Interaction.h"
#include "data/Sessao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("COMPARATIVO DA RECEITA PREVISTA/ARRECADADA");

// The list starts without tick boxes: they belong to the lines, so a line must come in through
// adiciona to be tickable. The parent given here owns the list.
QListWidget *listaMarcavel(QWidget *pai, const char *nome)
{
    auto *l = new QListWidget(pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

void adiciona(QListWidget *l, const QString &texto)
{
    // Building the item with the list as its parent appends it and hands over ownership, so there
    // is no separate add call.
    auto *item = new QListWidgetItem(texto, l);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws the box only once an item has a check state, so this call is needed even though the
    // value is the unticked one.
    item->setCheckState(Qt::Unchecked);
}

QLabel *faixa(QWidget *pai, const QString &texto) { return telasrelatorio::cabecalho(texto, pai); }

QToolButton *consulta(QWidget *pai, const char *nome, const QString &dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    b->setToolTip(dica);
    return b;
}

// Null and blank fields both come out as an empty string, and padding is cut: "001  " gives "001".
// The list lines and the code edits are filled with these trimmed values, which keeps later text
// comparisons exact.
QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// One exit check at a time: a check's message or look-up moves the focus, and the edit
// that loses it then must not start its own check inside this one.
struct UmaVerificacao
{
    bool &emCurso;
    // Holds whether the flag was free before this guard took it. It is initialised ahead of the
    // constructor's body, which sets the flag, so the order matters. A caller that finds it false
    // must return at once.
    const bool livre;
    explicit UmaVerificacao(bool &f)
        : emCurso(f)
        , livre(!f)
    {
        emCurso = true;
    }
    ~UmaVerificacao()
    {
        // Only the guard that found the flag free releases it. If a nested one cleared it too, the
        // outer check would go on unprotected after the inner one returned.
        if (livre)
            emCurso = false;
    }
};

} // namespace

TfrmconsolidacaocomparaReceita::TfrmconsolidacaocomparaReceita(TContexto &ctx, TdmRelatorios *relatorios,
                                                               QWidget *parent)
    : TForm(QStringLiteral("TfrmconsolidacaocomparaReceita"), parent)
    , m_ctx(ctx)
    , m_relatorios(relatorios)
{
    // The object name is more than a label: the print log receives it as its origin and the layout
    // manager as its first argument, so renaming it changes what both are given.
    setObjectName(QStringLiteral("frmconsolidacaocomparaReceita"));
    // The selector names the class, so the background applies to the screen itself and is not
    // forced on each child control.
    setStyleSheet(QStringLiteral("TfrmconsolidacaocomparaReceita { background: #ECE9D8; }"));
    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    PnTitulo = faixa(this, QStringLiteral("   COMPARATIVO DA RECEITA PREVISTA/ARRECADADA"));
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    topo->addWidget(PnTitulo, 1);
    btnLogImp = consulta(this, "btnLogImp", QStringLiteral("Log de impressão"));
    btnLogImp->setText(QStringLiteral("Log"));
    topo->addWidget(btnLogImp);
    raiz->addLayout(topo);

    auto *meio = new QHBoxLayout;
    raiz->addLayout(meio, 1);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    meio->addWidget(RzPageControl1, 1);
    auto *direita = new QVBoxLayout;
    direita->addWidget(faixa(this, QStringLiteral("Totalizar pelo Nível")));
    lista = listaMarcavel(this, "lista");
    // Filled once, from the module's own list of totalisers. FormShow does not touch it, so ticks
    // made here survive hiding and showing the same screen, unlike those of the lists it refills.
    for (const QString &t : TdmConsolidacaoReceitaComparativo::Totalizadores())
        adiciona(lista, t);
    lista->setMaximumWidth(150);
    direita->addWidget(lista);
    meio->addLayout(direita);

    // Page "Geral".
    auto *geral = new QWidget;
    geral->setObjectName(QStringLiteral("Geral"));
    auto *g = new QVBoxLayout(geral);
    auto *periodo = new QGroupBox(QStringLiteral("Período"), geral);
    auto *gp = new QHBoxLayout(periodo);
    DATAINICIAL = new TEvDateEdit(periodo);
    DATAINICIAL->setObjectName(QStringLiteral("DATAINICIAL"));
    DATAFINAL = new TEvDateEdit(periodo);
    DATAFINAL->setObjectName(QStringLiteral("DATAFINAL"));
    for (TEvDateEdit *d : {DATAINICIAL, DATAFINAL}) {
        d->setShowButton(true);
        d->setMinimumWidth(100);
    }
    MostrarDetalhe = new QCheckBox(QStringLiteral("Mostrar Detalhe"), periodo);
    MostrarDetalhe->setObjectName(QStringLiteral("MostrarDetalhe"));
    gp->addWidget(new QLabel(QStringLiteral("De:"), periodo));
    gp->addWidget(DATAINICIAL);
    gp->addWidget(new QLabel(QStringLiteral("Até:"), periodo));
    gp->addWidget(DATAFINAL);
    gp->addWidget(MostrarDetalhe);
    g->addWidget(periodo);
    auto *titulo = new QGroupBox(QStringLiteral("Título para o Relatório"), geral);
    auto *gt = new QHBoxLayout(titulo);
    Edit1 = new QLineEdit(titulo);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(kTamanhoMaximoTitulo);
    gt->addWidget(Edit1);
    g->addWidget(titulo);
    REntidade = new QGroupBox(geral);
    REntidade->setObjectName(QStringLiteral("REntidade"));
    auto *gr = new QHBoxLayout(REntidade);
    grupoEntidade = new QButtonGroup(this);
    // The ids follow the order of the labels: 0 Consolidado, 1 Entidade, 2 Grupo. REntidadeClick
    // compares against 1 and 2, and the report gets the same number in rentidade, so inserting or
    // reordering a label changes the meaning of the scope.
    int i = 0;
    for (const QString &t : {QStringLiteral("Consolidado"), QStringLiteral("Entidade"), QStringLiteral("Grupo")}) {
        auto *r = new QRadioButton(t, REntidade);
        r->setObjectName(QStringLiteral("REntidade%1").arg(i));
        grupoEntidade->addButton(r, i++);
        gr->addWidget(r);
    }
    // setChecked does not emit idClicked, so REntidadeClick does not run for this first choice;
    // the two panels below are hidden by hand to match scope 0.
    grupoEntidade->button(0)->setChecked(true);
    g->addWidget(REntidade);
    PAINELEMPRESA = new QWidget(geral);
    PAINELEMPRESA->setObjectName(QStringLiteral("PAINELEMPRESA"));
    auto *ge = new QHBoxLayout(PAINELEMPRESA);
    ge->addWidget(new QLabel(QStringLiteral("Entidade"), PAINELEMPRESA));
    editempresa = new QLineEdit(PAINELEMPRESA);
    editempresa->setObjectName(QStringLiteral("editempresa"));
    SpeedButton4 = consulta(PAINELEMPRESA, "SpeedButton4", QStringLiteral("Consulta tabela de Entidades"));
    LABELEMPRESA = new TRotuloNome(QStringLiteral("???"), PAINELEMPRESA);
    LABELEMPRESA->setObjectName(QStringLiteral("LABELEMPRESA"));
    ge->addWidget(editempresa);
    ge->addWidget(SpeedButton4);
    ge->addWidget(LABELEMPRESA, 1);
    PAINELEMPRESA->hide();
    g->addWidget(PAINELEMPRESA);
    PAINELGRUPO = new QWidget(geral);
    PAINELGRUPO->setObjectName(QStringLiteral("PAINELGRUPO"));
    auto *gg = new QHBoxLayout(PAINELGRUPO);
    gg->addWidget(new QLabel(QStringLiteral("Grupo de Entidade"), PAINELGRUPO));
    edgrupo = new QLineEdit(PAINELGRUPO);
    edgrupo->setObjectName(QStringLiteral("edgrupo"));
    spGrupo = consulta(PAINELGRUPO, "spGrupo", QStringLiteral("Consulta tabela de Grupo de Entidades"));
    LBLGRUPO = new TRotuloNome(QStringLiteral("???"), PAINELGRUPO);
    LBLGRUPO->setObjectName(QStringLiteral("LBLGRUPO"));
    gg->addWidget(edgrupo);
    gg->addWidget(spGrupo);
    gg->addWidget(LBLGRUPO, 1);
    PAINELGRUPO->hide();
    g->addWidget(PAINELGRUPO);
    chAgrupar = new QCheckBox(QStringLiteral("Totalizar receitas intra/orçamentárias"), geral);
    chAgrupar->setObjectName(QStringLiteral("chAgrupar"));
    g->addWidget(chAgrupar);
    g->addStretch();
    RzPageControl1->addTab(geral, QStringLiteral("Geral"));

    // Page "Receita".
    auto *receita = new QWidget;
    receita->setObjectName(QStringLiteral("Receita"));
    auto *gre = new QVBoxLayout(receita);
    auto *codigo = new QGroupBox(QStringLiteral("Código da Receita"), receita);
    auto *gc = new QVBoxLayout(codigo);
    EdCategoria = new QLineEdit(codigo);
    EdCategoria->setObjectName(QStringLiteral("EdCategoria"));
    // Digit places may stay unfilled: they show "_" and remain blanks inside the code.
    EdCategoria->setInputMask(QStringLiteral("0000.00.00.00;_"));
    // Ten digits and three dots make the 13 places of the mask above.
    EdCategoria->setMaxLength(13);
    // The filter treats this edit apart from the others: Enter adds the code to the list below
    // instead of moving on.
    EdCategoria->installEventFilter(this);
    gc->addWidget(EdCategoria);
    EdCategoria->setMaximumWidth(160);
    Chconta = listaMarcavel(codigo, "Chconta");
    Chconta->setToolTip(QStringLiteral("Clique com o botão direito para limpar"));
    // With this policy Qt shows the list's own actions as its right-button menu, so adding the
    // action to the list is all the menu needs.
    Chconta->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *limpar = new QAction(QStringLiteral("Limpar lista de receitas"), Chconta);
    limpar->setObjectName(QStringLiteral("Limparlistadereceitas1"));
    Chconta->addAction(limpar);
    connect(limpar, &QAction::triggered, this, [this] {
        Chconta->clear();
        // The list is kept out of sight while it has no codes; adicionaCodigo shows it again with
        // the next one.
        Chconta->hide();
    });
    Chconta->hide();
    gc->addWidget(Chconta);
    gre->addWidget(codigo);
    PnTipoFicha = new QWidget(receita);
    PnTipoFicha->setObjectName(QStringLiteral("PnTipoFicha"));
    auto *gtf = new QVBoxLayout(PnTipoFicha);
    ENS = listaMarcavel(PnTipoFicha, "ENS");
    ENS->setFlow(QListView::LeftToRight);
    ENS->setWrapping(true);
    ENS->setStyleSheet(QStringLiteral("background: silver;"));
    // These four lines stand until the first FormShow, which replaces them for a year up to 2018
    // and hides their panel for a later one.
    for (const char *t : {"FM", "FO", "EI", "EF"})
        adiciona(ENS, QString::fromLatin1(t));
    gtf->addWidget(ENS);
    gre->addWidget(PnTipoFicha);
    // The boxes at the top of the page, as tall as what they hold.
    gre->addStretch();
    RzPageControl1->addTab(receita, QStringLiteral("Receita"));

    // Page "Fonte / Vinculo".
    auto *fonte = new QWidget;
    fonte->setObjectName(QStringLiteral("TabSheet1"));
    auto *gf = new QVBoxLayout(fonte);
    RzPageControl2 = new QTabWidget(fonte);
    RzPageControl2->setObjectName(QStringLiteral("RzPageControl2"));
    gf->addWidget(RzPageControl2);
    ckIduso = listaMarcavel(fonte, "ckIduso");
    RzPageControl2->addTab(ckIduso, QStringLiteral("Iduso"));
    ckGrupo = listaMarcavel(fonte, "ckGrupo");
    RzPageControl2->addTab(ckGrupo, QStringLiteral("Grupo"));
    ckFonCodigo = listaMarcavel(fonte, "ckFonCodigo");
    RzPageControl2->addTab(ckFonCodigo, QStringLiteral("Foncódigo"));
    auto *vinculo = new QWidget;
    auto *gv = new QGridLayout(vinculo);
    gv->addWidget(faixa(vinculo, QStringLiteral("Código de Aplicação (Vinculo)")), 0, 0, 1, 4);
    gv->addWidget(new QLabel(QStringLiteral("Grupo"), vinculo), 1, 0);
    edVingrupo = new QLineEdit(vinculo);
    edVingrupo->setObjectName(QStringLiteral("edVingrupo"));
    edVingrupo->setMaxLength(3);
    gv->addWidget(edVingrupo, 1, 1);
    LGRUPO = new TRotuloNome(QString(), vinculo);
    LGRUPO->setObjectName(QStringLiteral("LGRUPO"));
    gv->addWidget(LGRUPO, 1, 2);
    btnconsultaPre = consulta(vinculo, "btnconsultaPre", QStringLiteral("Consulta tabela de Vinculos"));
    gv->addWidget(btnconsultaPre, 1, 3);
    gv->addWidget(new QLabel(QStringLiteral("Codigo"), vinculo), 2, 0);
    edVinCodigo = new QLineEdit(vinculo);
    edVinCodigo->setObjectName(QStringLiteral("edVinCodigo"));
    gv->addWidget(edVinCodigo, 2, 1);
    LCODIGO = new TRotuloNome(QString(), vinculo);
    LCODIGO->setObjectName(QStringLiteral("LCODIGO"));
    gv->addWidget(LCODIGO, 2, 2);
    // The codes are short; their names take the room left.
    edVingrupo->setMaximumWidth(60);
    edVinCodigo->setMaximumWidth(80);
    gv->setColumnStretch(2, 1);
    auto *caixaVinculo = new QGroupBox(QStringLiteral("Código de Aplicação (Vinculo)"), vinculo);
    auto *gcv = new QVBoxLayout(caixaVinculo);
    SpeedButton1 = consulta(caixaVinculo, "SpeedButton1", QStringLiteral("Consulta tabela de Vinculos"));
    gcv->addWidget(SpeedButton1, 0, Qt::AlignLeft);
    ckVinculo = listaMarcavel(caixaVinculo, "ckVinculo");
    gcv->addWidget(ckVinculo);
    gv->addWidget(caixaVinculo, 3, 0, 1, 4);
    RzPageControl2->addTab(vinculo, QStringLiteral("Vínculo"));
    ckFonte_STN = listaMarcavel(fonte, "ckFonte_STN");
    RzPageControl2->addTab(ckFonte_STN, QStringLiteral("Fonte STN"));
    ckComplementoSTN = listaMarcavel(fonte, "ckComplementoSTN");
    RzPageControl2->addTab(ckComplementoSTN, QStringLiteral("Complemento da Fonte STN"));
    RzPageControl1->addTab(fonte, QStringLiteral("Fonte / Vinculo"));

    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    btncancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    BtnLayout = new QPushButton(QStringLiteral("&Layout "), this);
    BtnLayout->setObjectName(QStringLiteral("BtnLayout"));
    raiz->addLayout(telasrelatorio::barraDeBotoes(BtnLayout, BtnImprimir, btncancel));

    connect(grupoEntidade, &QButtonGroup::idClicked, this, [this] { REntidadeClick(); });
    connect(BtnImprimir, &QPushButton::clicked, this, &TfrmconsolidacaocomparaReceita::BtnImprimirClick);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnLayout, &QPushButton::clicked, this, &TfrmconsolidacaocomparaReceita::BtnLayoutClick);
    // Leaving an edit runs its check; closing the screen does not (the focus leaves it then
    // too, but nobody is typing any more).
    auto aoSair = [this](QLineEdit *edit, void (TfrmconsolidacaocomparaReceita::*verifica)()) {
        connect(edit, &QLineEdit::editingFinished, this, [this, verifica] {
            if (!m_saindo && isVisible())
                (this->*verifica)();
        });
    };
    aoSair(editempresa, &TfrmconsolidacaocomparaReceita::editempresaExit2);
    aoSair(edgrupo, &TfrmconsolidacaocomparaReceita::edgrupoExit);
    aoSair(edVingrupo, &TfrmconsolidacaocomparaReceita::edVingrupoExit);
    aoSair(edVinCodigo, &TfrmconsolidacaocomparaReceita::edVinCodigoExit);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfrmconsolidacaocomparaReceita::SpeedButton4Click2);
    connect(spGrupo, &QToolButton::clicked, this, &TfrmconsolidacaocomparaReceita::spGrupoClick);
    connect(btnconsultaPre, &QToolButton::clicked, this, &TfrmconsolidacaocomparaReceita::btnconsultaPreClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmconsolidacaocomparaReceita::SpeedButton1Click);
    connect(btnLogImp, &QToolButton::clicked, this, [this] {
        Tdm &dm = m_ctx.dm();
        // The log window takes the raw connection in its constructor, so the connection has to be
        // opened first. The look-ups further down follow the same order.
        dm.Conexao.ensureConnected();
        TfrmLogImp log(m_ctx, dm.Conexao.connection(), {}, this);
        log._Origem = objectName();
        m_ctx.interacao().showModal(log);
    });

    // The casts give the braced list a single element type, which the loop needs. They also show
    // that the date edits are line edits, so eventFilter's cast accepts them and Enter moves on
    // from them too.
    for (QLineEdit *e : {static_cast<QLineEdit *>(DATAINICIAL), static_cast<QLineEdit *>(DATAFINAL), Edit1, editempresa,
                         edgrupo, edVingrupo, edVinCodigo})
        e->installEventFilter(this);
    // Only the layout button uses this module here; it keeps the report that the layout manager
    // edits. Prints build their own, so nothing typed on the screen is copied into this one.
    m_dados = std::make_unique<TdmConsolidacaoReceitaComparativo>(m_ctx, m_relatorios);
    // The Tab key follows the screen from the period on: the pages from top to bottom, the
    // totalisers at the right, the buttons, then the title bar's log button and the tabs.
    telasrelatorio::ordemDeTab({DATAINICIAL,
                                DATAFINAL,
                                MostrarDetalhe,
                                Edit1,
                                grupoEntidade->button(0),
                                grupoEntidade->button(1),
                                grupoEntidade->button(2),
                                editempresa,
                                SpeedButton4,
                                edgrupo,
                                spGrupo,
                                chAgrupar,
                                EdCategoria,
                                Chconta,
                                ENS,
                                RzPageControl2,
                                ckIduso,
                                ckGrupo,
                                ckFonCodigo,
                                edVingrupo,
                                btnconsultaPre,
                                edVinCodigo,
                                SpeedButton1,
                                ckVinculo,
                                ckFonte_STN,
                                ckComplementoSTN,
                                lista,
                                BtnLayout,
                                BtnImprimir,
                                btncancel,
                                btnLogImp,
                                RzPageControl1});
    resize(820, 520);
}

TfrmconsolidacaocomparaReceita::~TfrmconsolidacaocomparaReceita()
{
    m_saindo = true;
    // The edits lose the focus while the window goes away, after this part of it is gone:
    // their on-leave checks must not reach it then.
    for (QObject *filho : findChildren<QObject *>())
        disconnect(filho, nullptr, this, nullptr);
}

void TfrmconsolidacaocomparaReceita::done(int resultado)
{
    // Raised before the base class closes the window, because closing moves the focus and would
    // start an exit check. It is lowered afterwards so that the checks work again if the same
    // screen is shown once more.
    m_saindo = true;
    TForm::done(resultado);
    m_saindo = false;
}

void TfrmconsolidacaocomparaReceita::hideEvent(QHideEvent *evento)
{
    // Covers the ways of hiding the window that do not pass through done.
    m_saindo = true;
    TForm::hideEvent(evento);
    m_saindo = false;
}

// Runs at each show and resets most of the screen: the typed revenue codes are dropped and the
// source and link lists are rebuilt unticked. Datasets are opened here when they are not yet
// active, so the constructor needs no data.
void TfrmconsolidacaocomparaReceita::FormShow()
{
    setWindowTitle(QStringLiteral("MERAX - Relatórios (%1)").arg(VersaoExe()));
    Chconta->clear();
    Chconta->hide();
    Tdm &dm = m_ctx.dm();
    if (!dm.qrCliente->isActive())
        dm.qrCliente->open();
    // A null or non-numeric value becomes 0, which the test below treats like an old year and so
    // shows the record-type panel.
    ANO = texto(dm.qrCliente->value(QStringLiteral("MEXER"))).toInt();
    // 2018 still shows the panel with the types read for revenue; 2019 is the first year that
    // hides it.
    if (ANO > 2018)
        PnTipoFicha->hide();
    else {
        ENS->clear();
        for (const QString &tipo : ConsultasParametros::TiposDeFicha(m_ctx, ConsultasParametros::Fichas::Receita))
            adiciona(ENS, tipo);
        PnTipoFicha->show();
    }
    if (!dm.cdscliente->isActive())
        dm.cdscliente->open();
    // Fills one list with "code-name" lines: code "1" and name "TESOURO" give "1-TESOURO". A null
    // dataset leaves the list empty, an empty index name keeps the dataset's current order, and a
    // cut of 0 keeps the whole name. The datasets belong to the shared data module, and each one
    // is left past its last row with the new index in force.
    auto enche = [](QListWidget *l, TClientDataSet *cds, const QString &indice, const QString &codigo,
                    const QString &nome, int corte) {
        l->clear();
        if (!cds)
            return;
        if (!cds->isActive())
            cds->open();
        if (!indice.isEmpty())
            cds->setIndexFieldNames(indice);
        for (cds->first(); !cds->eof(); cds->next())
            adiciona(l, texto(cds->value(codigo)) + QLatin1Char('-')
                            + (corte > 0 ? texto(cds->value(nome)).left(corte) : texto(cds->value(nome))));
    };
    enche(ckIduso, dm.cdsInduso, QStringLiteral("FONINDUSO"), QStringLiteral("FONINDUSO"), QStringLiteral("DESCRICAO"),
          0);
    enche(ckGrupo, dm.cdsfongrupo, QStringLiteral("FONGRUPO"), QStringLiteral("FONGRUPO"),
          QStringLiteral("FONGRUPODESC"), 0);
    enche(ckFonte_STN, dm.CDSFonteSTN, QStringLiteral("FONTE_STN"), QStringLiteral("FONTE_STN"), QStringLiteral("NOME"),
          0);
    // The only call without an index and with a cut: the lines keep the dataset's order and the
    // names stop at 50 characters.
    enche(ckFonCodigo, dm.cdsfoncodigo, QString(), QStringLiteral("FONCODIGO"), QStringLiteral("FONCODIGODESC"), 50);
    ckVinculo->clear();
    if (TClientDataSet *v = dm.cdsVinCod) {
        if (!v->isActive())
            v->open();
        for (v->first(); !v->eof(); v->next())
            adiciona(ckVinculo, texto(v->value(QStringLiteral("VINGRUPO"))) + QLatin1Char('.')
                                    + texto(v->value(QStringLiteral("VINCODIGO"))) + QLatin1Char('-')
                                    + texto(v->value(QStringLiteral("VINCODIGONOME"))).left(50));
    }
    const QString mascara = texto(dm.qrCliente->value(QStringLiteral("MASCARA_RECEITA")));
    // The ";_" suffix makes the underscore the sign of an unfilled place, which CodigoDigitado
    // relies on to turn such places into blanks. With no mask on record, the one set in the
    // constructor stays.
    if (!mascara.isEmpty())
        EdCategoria->setInputMask(mascara + QStringLiteral(";_"));
    ckComplementoSTN->clear();
    // The year of the client register decides which complements are listed; the year read above
    // stands in only when there is no register object.
    const int exercicio = dm.CadCli ? dm.CadCli->Exercicio().toInt() : ANO;
    for (const QString &c : reports::complementosSTN(exercicio))
        adiciona(ckComplementoSTN, c);
    RzPageControl1->setCurrentIndex(0);
    RzPageControl2->setCurrentIndex(0);
    // Set again at each show, so a choice the user made earlier on the same screen does not carry
    // over.
    chAgrupar->setChecked(Tdm::GET_MODULO() == QLatin1String("MERAX"));
    // Comes after the page changes because the date edit sits on the first page and can take the
    // focus only while that page is the current one.
    DATAINICIAL->setFocus();
}

bool TfrmconsolidacaocomparaReceita::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter or Down moves to the next control, Up to the previous one.
    if (objeto != EdCategoria && evento->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(objeto)) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
            focusNextChild();
            // Reporting the key as handled stops it here. Passed on, Enter could reach the dialog,
            // which may answer it by pressing its default button.
            return true;
        }
        if (tecla == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    if (objeto == EdCategoria && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
            // The focus stays in the edit, so several codes can be typed in a row, each closed
            // with Enter or Down.
            adicionaCodigo();
            return true;
        }
        if (tecla == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return TForm::eventFilter(objeto, evento);
}

// Reads the displayed text because text() leaves out the unfilled places and would shift the later
// digits' positions. With the constructor's mask, typing 1112 shows "1112.__.__.__" and returns
// "1112.  .  .  ". An untouched edit still returns the dots between blanks, not an empty string.
QString TfrmconsolidacaocomparaReceita::CodigoDigitado() const
{
    QString t = EdCategoria->displayText();
    return t.replace(QLatin1Char('_'), QLatin1Char(' '));
}

void TfrmconsolidacaocomparaReceita::adicionaCodigo()
{
    const QString codigo = CodigoDigitado();
    // The match is on the whole text, blanks included, so a repeated code is not added twice,
    // while "1112.  .  .  " and "1112.00.00.00" count as two different codes.
    if (!codigo.trimmed().isEmpty() && Chconta->findItems(codigo, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        adiciona(Chconta, codigo);
    Chconta->setVisible(Chconta->count() > 0);
    // Empties the places but keeps the mask, ready for the next code.
    EdCategoria->clear();
}

// Sets the scope from code rather than by a click. Checking a button this way emits no idClicked,
// so the panels are updated by the explicit call. An index with no button leaves the scope as it
// was.
void TfrmconsolidacaocomparaReceita::defineEscopo(int indice)
{
    if (QAbstractButton *b = grupoEntidade->button(indice))
        b->setChecked(true);
    REntidadeClick();
}

int TfrmconsolidacaocomparaReceita::escopo() const { return grupoEntidade->checkedId(); }

// Only visibility changes. A code typed for the other scope stays in its hidden edit and is still
// copied to the report, with rentidade telling which scope was chosen.
void TfrmconsolidacaocomparaReceita::REntidadeClick()
{
    PAINELEMPRESA->setVisible(escopo() == 1);
    PAINELGRUPO->setVisible(escopo() == 2);
}

// Resolves the typed entity code to its name. An empty edit just clears the label; "12" is looked
// up as number 12; "12A" is no number and goes straight to the search dialog, as does a number
// with no entity.
void TfrmconsolidacaocomparaReceita::editempresaExit2()
{
    // Must be a named local that lives to the end of the method: the search dialog opened below
    // takes the focus, and the guard has to be held all that time.
    const UmaVerificacao uma(m_verificando);
    if (!uma.livre)
        return;
    const QString codigo = editempresa->text().trimmed();
    if (codigo.isEmpty()) {
        LABELEMPRESA->clear();
        return;
    }
    bool ok = false;
    const int numero = codigo.toInt(&ok);
    if (!ok) {
        LABELEMPRESA->clear();
        SpeedButton4Click2();
        return;
    }
    if (const auto nome = ConsultasParametros::NomeEmpresa(m_ctx, numero))
        LABELEMPRESA->setText(*nome);
    else {
        LABELEMPRESA->clear();
        SpeedButton4Click2();
    }
}

// Works like the entity check, but writes the label once for both outcomes: the name when found,
// blank otherwise. The blank is set before the dialog opens, because the dialog may then put the
// picked group's name there.
void TfrmconsolidacaocomparaReceita::edgrupoExit()
{
    const UmaVerificacao uma(m_verificando);
    if (!uma.livre)
        return;
    const QString codigo = edgrupo->text().trimmed();
    if (codigo.isEmpty()) {
        LBLGRUPO->clear();
        return;
    }
    bool ok = false;
    const int numero = codigo.toInt(&ok);
    QString nome;
    bool achou = false;
    if (ok) {
        const auto descricao = ConsultasParametros::NomeGrupo(m_ctx, numero, true);
        if ((achou = descricao.has_value()))
            nome = *descricao;
    }
    LBLGRUPO->setText(nome);
    if (!achou)
        spGrupoClick();
}

// Tests only that links with this group exist; it does not fill the name label. An empty group is
// accepted silently, and an unknown one brings the message first and then the search, both under
// the same guard.
void TfrmconsolidacaocomparaReceita::edVingrupoExit()
{
    const UmaVerificacao uma(m_verificando);
    if (!uma.livre)
        return;
    const QString grupo = edVingrupo->text();
    if (grupo.isEmpty())
        return;
    if (!ConsultasParametros::ExisteVinculoGrupo(m_ctx, grupo)) {
        m_ctx.interacao().message(platform::ui::MessageRequest{
            QStringLiteral("Atenção"), QStringLiteral("Não existem vinculos iniciando com ") + grupo,
            platform::ui::MessageKind::Information, platform::ui::kOk, platform::ui::Button::None});
        btnconsultaPreClick();
    }
}

// Checks the code together with its group, then decides whether the tick list of links may be
// used. A full pair, such as group 110 with code 000, replaces the list: its ticks are removed and
// it is disabled. With either edit blank, the list is enabled.
void TfrmconsolidacaocomparaReceita::edVinCodigoExit()
{
    const UmaVerificacao uma(m_verificando);
    if (!uma.livre)
        return;
    const QString grupo = edVingrupo->text();
    const QString codigo = edVinCodigo->text();
    if (!codigo.isEmpty()) {
        if (!ConsultasParametros::ExisteVinculoCodigo(m_ctx, grupo, codigo)) {
            m_ctx.interacao().message(platform::ui::MessageRequest{
                QStringLiteral("Atenção"),
                QStringLiteral("Não existem vinculos iniciando com grupo \"%1\" and subgrupo iniciando com \"%2\"")
                    .arg(grupo, codigo),
                platform::ui::MessageKind::Information, platform::ui::kOk, platform::ui::Button::None});
            btnconsultaPreClick();
        }
    }
    // Reads the edits afresh instead of using the copies taken above, because the search may just
    // have replaced both. This step therefore has to follow the check.
    if (edVingrupo->text().trimmed().isEmpty())
        ckVinculo->setEnabled(true);
    else if (!edVinCodigo->text().trimmed().isEmpty()) {
        if (ckVinculo->count() > 0) {
            for (int i = 0; i < ckVinculo->count(); ++i)
                ckVinculo->item(i)->setCheckState(Qt::Unchecked);
            ckVinculo->setEnabled(false);
        }
    } else
        ckVinculo->setEnabled(true);
}

// Serves both the button and the failed check. The row is read from the dialog's dataset while the
// dialog still exists; a cancelled or empty search leaves the code and name as they were. In both
// cases the focus returns to the edit.
void TfrmconsolidacaocomparaReceita::SpeedButton4Click2()
{
    Tdm &dm = m_ctx.dm();
    dm.Conexao.ensureConnected();
    TFrmPesquisaEmpresa p(m_ctx, dm.Conexao.connection(), this);
    if (m_ctx.interacao().showModal(p) == QDialog::Accepted && p.cdsLocEmpresa.isActive()
        && !p.cdsLocEmpresa.isEmpty()) {
        editempresa->setText(texto(p.cdsLocEmpresa.value(QStringLiteral("EMPRESA"))));
        LABELEMPRESA->setText(texto(p.cdsLocEmpresa.value(QStringLiteral("NOME"))));
    }
    if (editempresa->isEnabled())
        editempresa->setFocus();
}

void TfrmconsolidacaocomparaReceita::spGrupoClick()
{
    Tdm &dm = m_ctx.dm();
    dm.Conexao.ensureConnected();
    TFLocalizaEmpGrupo p(m_ctx, dm.Conexao.connection(), {}, this);
    if (m_ctx.interacao().showModal(p) == QDialog::Accepted && p.cdsLocGrupo.isActive() && !p.cdsLocGrupo.isEmpty()) {
        // Code and description are written together because setText does not emit editingFinished,
        // so no check runs to fill the label from the new code.
        edgrupo->setText(texto(p.cdsLocGrupo.value(QStringLiteral("GRUPO"))));
        LBLGRUPO->setText(texto(p.cdsLocGrupo.value(QStringLiteral("DESCRICAO"))));
    }
    if (edgrupo->isEnabled())
        edgrupo->setFocus();
}

// Fills both edits and both name labels from the row picked. The exit checks only test that a code
// exists, so the names come from here. The focus goes to the group edit even after a cancel and
// when the search was opened from the code edit.
void TfrmconsolidacaocomparaReceita::btnconsultaPreClick()
{
    Tdm &dm = m_ctx.dm();
    dm.Conexao.ensureConnected();
    TFrmPesquisaVinculo p(m_ctx, dm.Conexao.connection(), this);
    if (m_ctx.interacao().showModal(p) == QDialog::Accepted && p.cdsLocVinculo.isActive()
        && !p.cdsLocVinculo.isEmpty()) {
        edVingrupo->setText(texto(p.cdsLocVinculo.value(QStringLiteral("VINGRUPO"))));
        edVinCodigo->setText(texto(p.cdsLocVinculo.value(QStringLiteral("VINCODIGO"))));
        LGRUPO->setText(texto(p.cdsLocVinculo.value(QStringLiteral("VINGRUPONOME"))));
        LCODIGO->setText(texto(p.cdsLocVinculo.value(QStringLiteral("VINCODIGONOME"))));
    }
    edVingrupo->setFocus();
}

// Ticks the line of the picked link and leaves the other ticks alone, so repeated searches add up.
// When no line has exactly this text, nothing changes.
void TfrmconsolidacaocomparaReceita::SpeedButton1Click()
{
    Tdm &dm = m_ctx.dm();
    dm.Conexao.ensureConnected();
    TFrmPesquisaVinculo p(m_ctx, dm.Conexao.connection(), this);
    if (m_ctx.interacao().showModal(p) != QDialog::Accepted || !p.cdsLocVinculo.isActive() || p.cdsLocVinculo.isEmpty())
        return;
    const QString entrada = texto(p.cdsLocVinculo.value(QStringLiteral("VINGRUPO"))) + QLatin1Char('.')
                            + texto(p.cdsLocVinculo.value(QStringLiteral("VINCODIGO"))) + QLatin1Char('-')
                            + texto(p.cdsLocVinculo.value(QStringLiteral("VINCODIGONOME"))).left(50);
    for (int i = 0; i < ckVinculo->count(); ++i)
        if (ckVinculo->item(i)->text() == entrada)
            ckVinculo->item(i)->setCheckState(Qt::Checked);
}

// Copies the state of the controls into the module's parameters without checking it. Dates and
// codes go as text, just as typed, and controls on hidden panels are copied too.
void TfrmconsolidacaocomparaReceita::preencheParametros(comparativoreceita::TParametros &p) const
{
    p.rentidade = escopo();
    p.editempresa = editempresa->text();
    p.EDIT1 = Edit1->text();
    p.DATAINICIAL = DATAINICIAL->text();
    p.DATAFINAL = DATAFINAL->text();
    p.edgrupo = edgrupo->text();
    p.NivelReceita = m_ctx.sessao().vNivelReceita;
    // The screen has no edit for this value, so it is passed empty.
    p.EDFONGRUPO.clear();
    p.EDVINGRUPO = edVingrupo->text();
    p.EDVINCODIGO = edVinCodigo->text();
    p.EDCATEGORIA = CodigoDigitado();
    p.LBLGRUPO = LBLGRUPO->text();
    p.chAgrupar = chAgrupar->isChecked();
    p.zolv_db = m_ctx.sessao().vZOLV_DB;
    p.MostrarDetalhe = MostrarDetalhe->isChecked();
    // Unlike the lists below, this one goes over whole, each totaliser with its tick and in screen
    // order, so the module also learns which ones were left out.
    p.lista.clear();
    for (int i = 0; i < lista->count(); ++i)
        p.lista.append({lista->item(i)->text(), lista->item(i)->checkState() == Qt::Checked});
    p.Chconta = telasrelatorio::marcados(Chconta);
    p.ENS = telasrelatorio::marcados(ENS);
    p.ckIduso = telasrelatorio::marcados(ckIduso);
    p.CKGrupo = telasrelatorio::marcados(ckGrupo);
    p.ckFonCodigo = telasrelatorio::marcados(ckFonCodigo);
    p.CKFonteRecurso = telasrelatorio::marcados(ckFonte_STN);
    p.ckComplementoSTN = telasrelatorio::marcados(ckComplementoSTN);
    p.ckVinculo = telasrelatorio::marcados(ckVinculo);
}

// Both dates must be filled before any module is created; a missing one is reported and gets the
// focus, the initial date first. The other filters are optional at this point.
void TfrmconsolidacaocomparaReceita::BtnImprimirClick()
{
    auto atencao = [this](const QString &t) {
        m_ctx.interacao().message(platform::ui::MessageRequest{QStringLiteral("Atenção"), t,
                                                               platform::ui::MessageKind::Warning, platform::ui::kOk,
                                                               platform::ui::Button::None});
    };
    // Empty, or only the mask's separators ("/  /", "//"): no date typed.
    auto vazia = [](const QString &t) {
        // The digit test also covers masks with other separators or blanks: "  /  /    " counts as
        // empty, while a text with a single digit counts as typed and goes on to the report.
        return t.trimmed().isEmpty() || t.trimmed() == QLatin1String("/  /")
               || std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    };
    if (vazia(DATAINICIAL->text())) {
        atencao(QStringLiteral("Especifique a data inicial!"));
        DATAINICIAL->setFocus();
        return;
    }
    if (vazia(DATAFINAL->text())) {
        atencao(QStringLiteral("Especifique a data final!"));
        DATAFINAL->setFocus();
        return;
    }
    // An error of the print (its reading, its paging) goes to the exception handler of the
    // screen's context however the button was pressed, as on the expense screen.
    components::executaProtegido(m_ctx, this, [this] {
        // A fresh module for every print: each starts from the built-in layout.
        TdmConsolidacaoReceitaComparativo modulo(m_ctx, m_relatorios);
        preencheParametros(modulo.Parametros);
        // The wait window belongs to the screen and outlives this local module, which only borrows
        // the pointer. It has to be set before Imprimir runs.
        modulo.Aguarde = &m_aguarde;
        modulo.Imprimir();
        // Read after the print, since the flag belongs to this module's run. When it is set, the
        // focus goes to the totaliser list so that the user can tick one.
        if (modulo.SemTotalizador)
            lista->setFocus();
    });
}

void TfrmconsolidacaocomparaReceita::BtnLayoutClick()
{
    // The data is opened before the manager so that the report being edited has its datasets
    // active. Without a report module this is the only thing the button does, since the manager is
    // reached through that pointer.
    m_dados->AbreDataSet();
    if (m_relatorios)
        m_relatorios->AbrirGerenciadorLayout(objectName(), QString(), m_dados->relatorio2, m_dados->relatorio2);
}
