/*
 * Collects the filters, the period and up to twelve grouping levels of an expense comparison and
 * hands them to TdmConsolidacaoCategoria to print. The constructor builds the controls through
 * monta, and FormShow then fills them from the data and adapts them to the exercise. Handlers run
 * when a code field is left, check the code and open a look-up when it is unknown.
 * BtnImprimirClick copies the controls into a module of its own, while m_dados serves the category
 * lists, the reservation default and the layout editing. The reservation default read in FormShow
 * is written back in done.
 */
#include "reportscreens/FrmconsolidacaoDespesaCat1.h"

#include "reportscreens/TelaParametros.h"

#include "components/CoresGrade.h"
#include "components/EvCheckBox.h"
#include "components/EvDateEdit.h"
#include "components/RotuloNome.h"
#include "components/FonteSTN.h"
#include "components/ListaCategoriasWidget.h"
#include "components/FLocalizaEmpGrupo.h"
#include "components/FrmPesquisaEmpresa.h"
#include "components/FrmPesquisaVinculo.h"
#include "components/ZOLVComboBoxCheck.h"
#include "data/ClientDataSet.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Funcoes.h"
#include "data/LeituraLimitada.h"
#include "data/Mensagem.h"
#include "pcasp/RegrasPCASP.h"
#include "pcasp/dmPCASP.h"
#include "platform/SafeFile.h"
#include "platform/ui/Interaction.h"
#include "printing/FormatoLayout.h"
#include "reportscreens/FDesignerLayout.h"
#include "reports/ConsultasParametros.h"
#include "reports/ImprimeRelatorio.h"
#include "reports/dmConsolidacaoCategoria.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each entry is one line of the complement list, in display order, and is UTF-8, which is why
// FormShow converts it with fromUtf8. Entries 1070, 1071 and 1072 are split over two adjacent
// literals that the language joins; a comma between the halves would turn one line into two.
const char *const kComplementos[] = {
    "0000-Não se Aplica",
    "1001-Identificação das despesas com manutenção e desenvolvimento do ensino",
    "1002-Identificação das despesas com ações e serviços públicos de saúde",
    "1070-Identificação do percentual aplicado no pagamento da remuneração dos profissionais da educação básica em "
    "efetivo exercício",
    "1071-Identificação do percentual aplicado na criação de matrículas em tempo integral na educação básica em "
    "efetivo exercício",
    "1072-Identificação do percentual aplicado simultaneamente na remuneração dos profissionais da educação básica em "
    "efetivo exercício e na criação de matrículas em tempo integral na educação básica",
    "1111-Plano Previdênciario - Poder Executivo",
    "1121-Plano Previdênciario - Poder Legislativo",
    "1123-Plano Previdênciario - Tribunal de Contas dos Municípios",
    "2111-Plano Financeiro - Poder Executivo",
    "2121-Plano Financeiro - Poder Legislativo",
    "2123-Plano Financeiro - Tribunal de Contas dos Municípios",
    "3110-Transf.União Emenda Parlam. individual",
    "3120-Transf.União Emenda Parlam. bancada",
    "3210-Transf.Estados Emenda Parlam. individual",
};

// Returns the pointer it was given, with its own type, so a control can be created, named and
// assigned in one expression. The names matter beyond display: the grouping labels, for example,
// are found again by object name.
template <class T> T *nomeado(T *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QListWidget *lista(const char *nome, QWidget *parent)
{
    auto *l = nomeado(new QListWidget(parent), nome);
    l->setMinimumHeight(90);
    return l;
}

// A null value gives an empty string, and outer blanks are dropped, so codes read from a dataset
// can be compared and joined as plain text.
QString texto(const QVariant &v) { return v.toString().trimmed(); }

// The grouping level i (0 to 11) of a list of the twelve levels.
template <class T> T &nivel(std::array<T, 12> &niveis, int i) { return niveis[static_cast<std::size_t>(i)]; }

} // namespace

TfrmconsolidacaoDespesaCat1::TfrmconsolidacaoDespesaCat1(TContexto &ctx, TdmRelatorios *relatorios, Servicos servicos,
                                                         QWidget *parent)
    : TForm(QStringLiteral("TfrmconsolidacaoDespesaCat1"), parent)
    , m_ctx(ctx)
    , m_relatorios(relatorios)
    , m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("frmconsolidacaoDespesaCat1"));
    setWindowTitle(QStringLiteral("Natureza da Despesa Consolidação Geral"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Both objects have to exist before monta runs: it calls m_foco->instala while building the
    // pages, and the handlers it connects reach m_dados later. m_foco is a child of the form and
    // is destroyed with it.
    m_dados = std::make_unique<TdmConsolidacaoCategoria>(ctx, relatorios);
    m_foco = new telasrelatorio::MoveFoco(this);
    monta();
}

TfrmconsolidacaoDespesaCat1::~TfrmconsolidacaoDespesaCat1()
{
    // The edits lose the focus while the window goes away, after this part of it is gone:
    // their on-leave checks must not reach it then.
    for (QObject *filho : findChildren<QObject *>())
        disconnect(filho, nullptr, this, nullptr);
}

// Runs once, from the constructor. It creates the controls, their fixed captions and their
// connections; what depends on the database or on the exercise is filled in by FormShow. The
// member pointers stay null until their block here has run, so the tab order at the end has to
// come after all the pages.
void TfrmconsolidacaoDespesaCat1::monta()
{
    using telasrelatorio::cabecalho;
    setStyleSheet(QStringLiteral("TfrmconsolidacaoDespesaCat1 { background: #ECE9D8; }"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);

    // Title bar.
    {
        auto *barra = new QHBoxLayout;
        PnTitulo = nomeado(cabecalho(QStringLiteral("COMPARATIVO DA DESPESA AUT./REALIZ."), this), "PnTitulo");
        PnTitulo->setAlignment(Qt::AlignCenter);
        PnTitulo->setMinimumHeight(26);
        btnLogImp = nomeado(new QToolButton(this), "btnLogImp");
        btnLogImp->setText(QStringLiteral("Log"));
        btnLogImp->setToolTip(QStringLiteral("Log de impressão"));
        connect(btnLogImp, &QToolButton::clicked, this, [this] {
            // The service is optional: when the caller supplied none, the click does nothing.
            if (m_servicos.abreLogImpressao)
                m_servicos.abreLogImpressao(this, QStringLiteral("frmconsolidacaoDespesaCat1"));
        });
        barra->addWidget(PnTitulo, 1);
        barra->addWidget(btnLogImp);
        raiz->addLayout(barra);
    }

    // The filters' pages at the left, the grouping levels in a column at the right.
    auto *meio = new QHBoxLayout;
    raiz->addLayout(meio, 1);
    RzPageControl1 = nomeado(new QTabWidget(this), "RzPageControl1");
    meio->addWidget(RzPageControl1, 1);

    // Grouping.
    {
        auto *coluna = new QVBoxLayout;
        coluna->addWidget(cabecalho(QStringLiteral("Agrupar por"), this));
        auto *grade = new QGridLayout;
        // Index i is zero-based while names and captions are one-based: i = 0 makes CboAgrupa1 and
        // lblAgrupa1, i = 11 makes CboAgrupa12. Level 1 alone starts visible; escolheNivel shows
        // the next ones as levels are filled.
        for (int i = 0; i < 12; ++i) {
            auto *c = new telasrelatorio::ComboAoAbrir(this);
            c->setObjectName(QStringLiteral("CboAgrupa%1").arg(i + 1));
            // The hook rebuilds this combo's choices from what the other eleven hold at that
            // moment, so a label taken by one level is not offered in another.
            c->aoAbrir = [this, i] { CarregaComboBox(QString::number(i + 1)); };
            c->rotulosPossiveis = TdmConsolidacaoCategoria::RotulosAgrupamento();
            c->setVisible(i == 0);
            // Level 12 is left unconnected because escolheNivel(n) works on the combo at index n,
            // the next level; for n = 12 that index would lie past the end of the array.
            if (i < 11)
                connect(c, &QComboBox::currentTextChanged, this, [this, i] { escolheNivel(i + 1); });
            auto *rotulo = new QLabel(QStringLiteral("%1- ").arg(i + 1), this);
            rotulo->setBuddy(c);
            rotulo->setObjectName(QStringLiteral("lblAgrupa%1").arg(i + 1));
            rotulo->setVisible(i == 0);
            grade->addWidget(rotulo, i, 0);
            grade->addWidget(c, i, 1);
            nivel(CboAgrupa, i) = c;
        }
        coluna->addLayout(grade);
        btngrupo = nomeado(new QPushButton(QStringLiteral("Limpar Agrupamento"), this), "btngrupo");
        connect(btngrupo, &QPushButton::clicked, this, [this] {
            // LimpaCombo empties all twelve combos with their signals blocked, so escolheNivel
            // does not run; the combos of levels 2 to 12 are therefore hidden here.
            LimpaCombo(1);
            for (int i = 1; i < 12; ++i)
                nivel(CboAgrupa, i)->setVisible(false);
            CboAgrupa[0]->setCurrentIndex(-1);
        });
        chFicha = nomeado(new TEvCheckBox(this), "chFicha");
        chFicha->setCaption(QStringLiteral("Mostrar Fichas"));
        chFicha->setChecked(true);
        chDestaque = nomeado(new TEvCheckBox(this), "chDestaque");
        chDestaque->setCaption(QStringLiteral("Destacar Agrupamento"));
        chDestaque->setChecked(true);
        for (TEvCheckBox *c : {chFicha, chDestaque}) {
            c->ajustaAltura();
            // The height set by ajustaAltura becomes the minimum, but not below 20: a height of 17
            // gives 20, one of 26 stays 26.
            c->setMinimumSize(170, std::max(20, c->height()));
        }
        coluna->addWidget(btngrupo);
        coluna->addWidget(chFicha);
        coluna->addWidget(chDestaque);
        coluna->addStretch();
        meio->addLayout(coluna);
    }

    // "Geral".
    {
        auto *pg = new QWidget;
        auto *v = new QVBoxLayout(pg);
        v->addWidget(cabecalho(QStringLiteral("Período"), pg));
        auto *per = new QHBoxLayout;
        datainicial = nomeado(new TEvDateEdit(pg), "datainicial");
        datafinal = nomeado(new TEvDateEdit(pg), "datafinal");
        for (TEvDateEdit *d : {datainicial, datafinal}) {
            d->setShowButton(true);
            d->setMinimumWidth(100);
        }
        per->addWidget(new QLabel(QStringLiteral("De:"), pg));
        per->addWidget(datainicial);
        per->addWidget(new QLabel(QStringLiteral("Até:"), pg));
        per->addWidget(datafinal);
        per->addStretch();
        v->addLayout(per);
        v->addWidget(cabecalho(QStringLiteral("Título para o Relatório"), pg));
        Edit1 = nomeado(new QLineEdit(pg), "Edit1");
        Edit1->setMaxLength(kTamanhoMaximoTitulo);
        v->addWidget(Edit1);

        auto *escopo = new QHBoxLayout;
        REntidade = new QButtonGroup(pg);
        REntidade->setObjectName(QStringLiteral("REntidade"));
        const char *itens[] = {"Consolidado", "Entidade", "Grupo"};
        for (int i = 0; i < 3; ++i) {
            auto *r = new QRadioButton(QString::fromUtf8(itens[i]), pg);
            r->setObjectName(QStringLiteral("REntidade%1").arg(i));
            // The button ids are a contract: 0, 1 and 2 follow the order of itens, REntidadeClick
            // picks the panel by them and BtnImprimirClick passes the checked one to the report.
            // Reordering the captions would change the meaning of all three.
            REntidade->addButton(r, i);
            escopo->addWidget(r);
        }
        REntidade->button(0)->setChecked(true);
        // idClicked answers to clicks and not to setChecked, so ticking button 0 above does not
        // run the handler; that is why both panels are hidden explicitly when they are built.
        connect(REntidade, &QButtonGroup::idClicked, this, [this] { REntidadeClick(); });
        v->addLayout(escopo);

        PAINELEMPRESA = nomeado(new QFrame(pg), "PAINELEMPRESA");
        {
            auto *h = new QHBoxLayout(PAINELEMPRESA);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(new QLabel(QStringLiteral("Entidade"), PAINELEMPRESA));
            editempresa = nomeado(new QLineEdit(PAINELEMPRESA), "editempresa");
            editempresa->setMaximumWidth(60);
            SpeedButton4 = nomeado(new QToolButton(PAINELEMPRESA), "SpeedButton4");
            SpeedButton4->setText(QStringLiteral("..."));
            SpeedButton4->setToolTip(QStringLiteral("Consulta tabela de Entidades"));
            LABELEMPRESA = nomeado(new TRotuloNome(QStringLiteral("???"), PAINELEMPRESA), "LABELEMPRESA");
            h->addWidget(editempresa);
            h->addWidget(SpeedButton4);
            h->addWidget(LABELEMPRESA, 1);
            connect(SpeedButton4, &QToolButton::clicked, this, [this] { consultaEmpresa(); });
            // editingFinished comes when the field loses the focus or Enter is pressed, not on
            // setText, so filling the code from the look-up does not start the check again.
            connect(editempresa, &QLineEdit::editingFinished, this, [this] { editempresaExit(); });
        }
        PAINELEMPRESA->setVisible(false);
        v->addWidget(PAINELEMPRESA);
        PAINELGRUPO = nomeado(new QFrame(pg), "PAINELGRUPO");
        {
            auto *h = new QHBoxLayout(PAINELGRUPO);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(new QLabel(QStringLiteral("Grupo de Entidade"), PAINELGRUPO));
            edgrupo = nomeado(new QLineEdit(PAINELGRUPO), "edgrupo");
            edgrupo->setMaximumWidth(60);
            spGrupo = nomeado(new QToolButton(PAINELGRUPO), "spGrupo");
            spGrupo->setText(QStringLiteral("..."));
            spGrupo->setToolTip(QStringLiteral("Consulta tabela de Grupo de Entidades"));
            LBLGRUPO = nomeado(new TRotuloNome(QStringLiteral("???"), PAINELGRUPO), "LBLGRUPO");
            h->addWidget(edgrupo);
            h->addWidget(spGrupo);
            h->addWidget(LBLGRUPO, 1);
            connect(spGrupo, &QToolButton::clicked, this, [this] { consultaGrupo(); });
            connect(edgrupo, &QLineEdit::editingFinished, this, [this] { edgrupoExit(); });
        }
        PAINELGRUPO->setVisible(false);
        v->addWidget(PAINELGRUPO);

        auto *classes = new QFormLayout;
        CbClassZOLV = nomeado(new QComboBox(pg), "CbClassZOLV");
        CbClassZOLV->setEditable(true);
        // The blank first item stands for no choice: BtnImprimirClick treats index 0 as an empty
        // value. The second argument of the other items is the code sent to the report, so the
        // captions can change without changing the filter, while the codes cannot.
        CbClassZOLV->addItem(QString());
        CbClassZOLV->addItem(QStringLiteral("Creche"), QStringLiteral("CR"));
        CbClassZOLV->addItem(QStringLiteral("Pré Escola"), QStringLiteral("PE"));
        CbClassZOLV->addItem(QStringLiteral("Ensino Fundamental"), QStringLiteral("EF"));
        CbClassMSC = nomeado(new QComboBox(pg), "CbClassMSC");
        CbClassMSC->setEditable(true);
        CbClassMSC->addItem(QString());
        CbClassMSC->addItem(QStringLiteral("Pertence ao % de Impostos da Saúde"), QStringLiteral("SD"));
        CbClassMSC->addItem(QStringLiteral("Pertence ao % de Impostos da Educação"), QStringLiteral("ED"));
        classes->addRow(QStringLiteral("Class. ZOLV"), CbClassZOLV);
        classes->addRow(QStringLiteral("Class. MSC"), CbClassMSC);
        v->addLayout(classes);

        v->addWidget(cabecalho(QStringLiteral("Filtros Opcionais"), pg));
        auto *opc = new QGridLayout;
        chprocessado = nomeado(new QCheckBox(QStringLiteral("Separar a pagar proc. e não proc."), pg), "chprocessado");
        ckIntra = nomeado(new QCheckBox(QStringLiteral("Sem Despesa Intra-Orça."), pg), "ckIntra");
        ckReserva = nomeado(new QCheckBox(QStringLiteral("Cons. Emp. de Reserva"), pg), "ckReserva");
        ckReserva->setToolTip(QStringLiteral("Considerar empenhos de Reserva"));
        ckReserva->setChecked(true);
        ckPessoal = nomeado(new QCheckBox(QStringLiteral("Sem Despesa com Pessoal"), pg), "ckPessoal");
        opc->addWidget(chprocessado, 0, 0);
        opc->addWidget(ckIntra, 0, 1);
        opc->addWidget(ckReserva, 1, 0);
        opc->addWidget(ckPessoal, 1, 1);
        v->addLayout(opc);

        v->addStretch();
        RzPageControl1->addTab(pg, QStringLiteral("Geral"));
        m_foco->instala({datainicial});
    }

    // "Despesa".
    {
        auto *pg = new QWidget;
        auto *v = new QVBoxLayout(pg);
        // FormShow shows this frame for exercises up to 2018 and hides it for later ones, when the
        // page with the standard filter takes its place.
        pncrecheate2018 = nomeado(new QFrame(pg), "pncrecheate2018");
        {
            auto *h = new QHBoxLayout(pncrecheate2018);
            h->setContentsMargins(0, 0, 0, 0);
            PnTipoFicha
                = nomeado(new QGroupBox(QStringLiteral("Tipo Ficha da Despesa"), pncrecheate2018), "PnTipoFicha");
            auto *g = new QVBoxLayout(PnTipoFicha);
            ENS = lista("ENS", PnTipoFicha);
            ENS->setStyleSheet(QStringLiteral("QListWidget { background: silver; }"));
            ENS->setFlow(QListView::LeftToRight);
            ENS->setWrapping(true);
            telasrelatorio::preencheLista(
                ENS, {QStringLiteral("FM"), QStringLiteral("FO"), QStringLiteral("EI"), QStringLiteral("EF")});
            g->addWidget(ENS);
            h->addWidget(PnTipoFicha);
            auto *inf = new QGroupBox(QStringLiteral("Educação Infantil"), pncrecheate2018);
            auto *gi = new QVBoxLayout(inf);
            ckCreche = nomeado(new QCheckBox(QStringLiteral("Creche"), inf), "ckCreche");
            ckPreEscola = nomeado(new QCheckBox(QStringLiteral("Pré Escola"), inf), "ckPreEscola");
            btnClassifica = nomeado(new QPushButton(QStringLiteral("Classificação"), inf), "btnClassifica");
            connect(btnClassifica, &QPushButton::clicked, this, [this] {
                if (m_servicos.abreClassificacao)
                    m_servicos.abreClassificacao(this);
            });
            gi->addWidget(ckCreche);
            gi->addWidget(ckPreEscola);
            gi->addWidget(btnClassifica);
            h->addWidget(inf);
        }
        v->addWidget(pncrecheate2018);
        auto *grupo = new QGroupBox(QStringLiteral("Local/Funcional/Categoria/Categoria STN"), pg);
        auto *f = new QGridLayout(grupo);
        edlocal = nomeado(new QLineEdit(grupo), "edlocal");
        // The length limit and the validator agree on seven characters, digits or blanks. Blanks
        // are allowed inside the code, so "01 02" is accepted, while the dot of "01.02" is refused
        // as it is typed.
        edlocal->setMaxLength(7);
        edlocal->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,7}")), edlocal));
        f->addWidget(new QLabel(QStringLiteral("Local"), grupo), 0, 0);
        f->addWidget(edlocal, 0, 2);
        // Builds one row of code filter: caption, asterisk and combo. The first two parameters are
        // references to the member pointers, which this call fills. The label's name comes from
        // the combo's by replacing its first two letters, so "cbFuncional" gives "lblFuncional".
        const auto codigo = [&](TZOLVComboBoxCheck *&c, QLabel *&asterisco, const char *nome, const char *rotulo,
                                const char *tabela, const char *campo, const char *mascara, bool ultimo, int linha) {
            c = nomeado(new TZOLVComboBoxCheck(grupo), nome);
            c->TableName = QString::fromLatin1(tabela);
            c->FieldName = QString::fromLatin1(campo);
            c->setEditMask(QString::fromLatin1(mascara));
            c->Parentheses = true;
            c->AdUltNivel = ultimo;
            c->setMinimumHeight(24);
            asterisco = new QLabel(QStringLiteral("*"), grupo);
            asterisco->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(nome).mid(2));
            asterisco->setVisible(false);
            // The handler outlives this call, so it captures a copy of the label's pointer;
            // capturing the reference parameter would tie it to something that ends with the call.
            QLabel *l = asterisco;
            c->OnChange = [l](QObject *, bool &temItens) { l->setVisible(temItens); };
            f->addWidget(new QLabel(QString::fromUtf8(rotulo), grupo), linha, 0);
            f->addWidget(asterisco, linha, 1);
            f->addWidget(c, linha, 2);
        };
        // The last argument is the grid row; row 0 is taken by the Local field, so the three code
        // filters use rows 1 to 3. The functional one is also the only one that passes false for
        // AdUltNivel.
        codigo(cbFuncional, lblFuncional, "cbFuncional", "Funcional", "DESDIS", "CFPRO", "##.###.####.####.####;1;_",
               false, 1);
        codigo(cbCatecEcon, lblCatecEcon, "cbCatecEcon", "Categoria Econ", "A", "CATEC", "#.#.##.##.##;1;_", true, 2);
        codigo(cbCatecSTN, lblCatecSTN, "cbCatecSTN", "Categoria STN", "A", "CATEC_STN", "#.#.##.##.##;1;_", true, 3);
        cbCatecEcon->OnButtonClick = [this](QObject *) {
            QStringList eco;
            if (m_dados->_CarregaCatec(&eco, nullptr))
                cbCatecEcon->setItems(eco);
            else
                cbCatecEcon->setItems({QStringLiteral("Todos")});
        };
        cbCatecSTN->OnButtonClick = [this](QObject *) {
            QStringList stn;
            if (m_dados->_CarregaCatec(nullptr, &stn))
                cbCatecSTN->setItems(stn);
        };
        v->addWidget(grupo);
        v->addStretch();
        RzPageControl1->addTab(pg, QStringLiteral("Despesa"));
    }

    // "Fonte / Vínculo".
    {
        auto *pg = new QWidget;
        auto *v = new QVBoxLayout(pg);
        RzPgCtrolFiltrosFonteVinc = nomeado(new QTabWidget(pg), "RzPgCtrolFiltrosFonteVinc");
        ckIduso = lista("ckIduso", pg);
        RzPgCtrolFiltrosFonteVinc->addTab(ckIduso, QStringLiteral("Iduso"));
        ckGrupo = lista("ckGrupo", pg);
        RzPgCtrolFiltrosFonteVinc->addTab(ckGrupo, QStringLiteral("Grupo"));
        {
            auto *w = new QWidget;
            auto *g = new QVBoxLayout(w);
            auto *caixa = new QGroupBox(QStringLiteral("FonCodigo"), w);
            auto *gc = new QVBoxLayout(caixa);
            ckFonCodigo = lista("ckFonCodigo", caixa);
            gc->addWidget(ckFonCodigo);
            g->addWidget(caixa);
            PnFonro = nomeado(new QFrame(w), "PnFonro");
            auto *h = new QHBoxLayout(PnFonro);
            h->addWidget(new QLabel(QStringLiteral("Detalh."), PnFonro));
            EdFonro = nomeado(new QLineEdit(PnFonro), "EdFonro");
            EdFonro->setMaxLength(8);
            BtnFonro = nomeado(new QToolButton(PnFonro), "BtnFonro");
            BtnFonro->setText(QStringLiteral("..."));
            h->addWidget(EdFonro);
            h->addWidget(BtnFonro);
            h->addStretch();
            connect(EdFonro, &QLineEdit::editingFinished, this, [this] { EdFonroExit(); });
            g->addWidget(PnFonro);
            RzPgCtrolFiltrosFonteVinc->addTab(w, QStringLiteral("Foncódigo"));
        }
        {
            auto *w = new QWidget;
            auto *g = new QVBoxLayout(w);
            auto *caixa = new QGroupBox(QStringLiteral("Código de Aplicação (Vinculo)"), w);
            auto *gc = new QVBoxLayout(caixa);
            SpeedButton1 = nomeado(new QToolButton(caixa), "SpeedButton1");
            SpeedButton1->setText(QStringLiteral("..."));
            SpeedButton1->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
            gc->addWidget(SpeedButton1, 0, Qt::AlignLeft);
            ckVinculo = lista("ckVinculo", caixa);
            gc->addWidget(ckVinculo);
            g->addWidget(caixa);
            connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
            auto *p = new QGroupBox(QStringLiteral("Cód. de Aplicação"), w);
            auto *h = new QHBoxLayout(p);
            edVingrupo = nomeado(new QLineEdit(p), "edVingrupo");
            edVingrupo->setMaxLength(3);
            edVinCodigo = nomeado(new QLineEdit(p), "edVinCodigo");
            h->addWidget(new QLabel(QStringLiteral("Grupo"), p));
            h->addWidget(edVingrupo);
            h->addWidget(new QLabel(QStringLiteral("Código"), p));
            h->addWidget(edVinCodigo);
            btnconsultaPre = nomeado(new QToolButton(p), "btnconsultaPre");
            btnconsultaPre->setText(QStringLiteral("..."));
            btnconsultaPre->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
            h->addWidget(btnconsultaPre);
            connect(btnconsultaPre, &QToolButton::clicked, this, [this] { btnconsultaPreClick(); });
            h->addStretch();
            g->addWidget(p);
            connect(edVingrupo, &QLineEdit::editingFinished, this, [this] { edVingrupoExit(); });
            connect(edVinCodigo, &QLineEdit::editingFinished, this, [this] { edVinCodigoExit(); });
            m_foco->instala({edVingrupo, edVinCodigo});
            RzPgCtrolFiltrosFonteVinc->addTab(w, QStringLiteral("Vínculo"));
        }
        {
            auto *w = new QWidget;
            auto *g = new QVBoxLayout(w);
            ckFonte_STN = lista("ckFonte_STN", w);
            g->addWidget(ckFonte_STN);
            auto *p = new QGroupBox(QStringLiteral("Fonte STN"), w);
            auto *h = new QHBoxLayout(p);
            EdFonteSTN = nomeado(new QLineEdit(p), "EdFonteSTN");
            // Only digits, dots of the mask and the comma pass; typed, only digits and the comma.
            EdFonteSTN->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), EdFonteSTN));
            // The event filter is created as a child of the edit, so it lives exactly as long as
            // the field it watches.
            EdFonteSTN->installEventFilter(new telasrelatorio::SoDigitos(EdFonteSTN));
            h->addWidget(EdFonteSTN);
            BtnFonteSTN = nomeado(new QToolButton(p), "BtnFonteSTN");
            BtnFonteSTN->setText(QStringLiteral("..."));
            h->addWidget(BtnFonteSTN);
            connect(BtnFonteSTN, &QToolButton::clicked, this, [this] { BtnFonteSTNClick(); });
            h->addStretch();
            g->addWidget(p);
            chTodas = nomeado(new QCheckBox(QStringLiteral("Todas as fontes?"), w), "chTodas");
            g->addWidget(chTodas);
            connect(chTodas, &QCheckBox::toggled, this, [this](bool m) { telasrelatorio::marcaTodos(ckFonte_STN, m); });
            // textEdited answers to the user's typing and not to setText. The list is usable again
            // while a code is being changed; EdFonteSTNExit decides its final state when the field
            // is left.
            connect(EdFonteSTN, &QLineEdit::textEdited, this, [this] { ckFonte_STN->setEnabled(true); });
            connect(EdFonteSTN, &QLineEdit::editingFinished, this, [this] { EdFonteSTNExit(); });
            m_foco->instala({EdFonteSTN});
            RzPgCtrolFiltrosFonteVinc->addTab(w, QStringLiteral("Fonte STN"));
        }
        {
            auto *w = new QWidget;
            auto *g = new QVBoxLayout(w);
            ckComplementoSTN = lista("ckComplementoSTN", w);
            g->addWidget(ckComplementoSTN);
            ckComp = nomeado(new QCheckBox(QStringLiteral("Todos os complementos?"), w), "ckComp");
            g->addWidget(ckComp);
            connect(ckComp, &QCheckBox::toggled, this,
                    [this](bool m) { telasrelatorio::marcaTodos(ckComplementoSTN, m); });
            RzPgCtrolFiltrosFonteVinc->addTab(w, QStringLiteral("Complemento da Fonte STN"));
        }
        v->addWidget(RzPgCtrolFiltrosFonteVinc);
        RzPageControl1->addTab(pg, QStringLiteral("Fonte / Vínculo"));
    }

    // "Filtro Padronizado (Fonte STN)".
    {
        auto *pg = new QWidget;
        auto *v = new QVBoxLayout(pg);
        pnFiltroPadronizado = nomeado(new QFrame(pg), "pnFiltroPadronizado");
        auto *g = new QVBoxLayout(pnFiltroPadronizado);
        clFiltroPadronizado = lista("clFiltroPadronizado", pnFiltroPadronizado);
        clFiltroPadronizado->setStyleSheet(QStringLiteral("QListWidget { background: silver; }"));
        g->addWidget(clFiltroPadronizado);
        v->addWidget(pnFiltroPadronizado);
        RzPageControl1->addTab(pg, QStringLiteral("Filtro Padronizado (Fonte STN)"));
    }

    // Buttons, in the order both report screens give them.
    {
        BtnLayout = nomeado(new QPushButton(QStringLiteral("&Layout "), this), "BtnLayout");
        BtnImprimir = nomeado(new QPushButton(QStringLiteral("&Imprimir"), this), "BtnImprimir");
        btncancel = nomeado(new QPushButton(QStringLiteral("Cancela&r"), this), "btncancel");
        connect(BtnLayout, &QPushButton::clicked, this, [this] { BtnLayoutClick(); });
        connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
        connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
        raiz->addLayout(telasrelatorio::barraDeBotoes(BtnLayout, BtnImprimir, btncancel));
    }
    pop1 = nomeado(new QMenu(this), "pop1");
    VisualizarLayoutdeImpresso1 = pop1->addAction(QStringLiteral("Alterar Layout do Relatório"));
    VisualizarLayoutdeImpresso1->setObjectName(QStringLiteral("VisualizarLayoutdeImpresso1"));
    RestaurarLayoutInicial1 = pop1->addAction(QStringLiteral("Restaurar Layout Inicial"));
    RestaurarLayoutInicial1->setObjectName(QStringLiteral("RestaurarLayoutInicial1"));
    connect(VisualizarLayoutdeImpresso1, &QAction::triggered, this, [this] { VisualizarLayoutdeImpresso1Click(); });
    connect(RestaurarLayoutInicial1, &QAction::triggered, this, [this] { RestaurarLayoutInicial1Click(); });
    m_foco->instala({editempresa});
    // The Tab key follows the screen from the period on: the general page from top to
    // bottom, the other pages, the grouping column, the buttons, then the title bar's log
    // button and the pages' tabs.
    telasrelatorio::ordemDeTab({datainicial,
                                datafinal,
                                Edit1,
                                REntidade->button(0),
                                REntidade->button(1),
                                REntidade->button(2),
                                editempresa,
                                SpeedButton4,
                                edgrupo,
                                spGrupo,
                                CbClassZOLV,
                                CbClassMSC,
                                chprocessado,
                                ckIntra,
                                ckReserva,
                                ckPessoal,
                                ENS,
                                ckCreche,
                                ckPreEscola,
                                btnClassifica,
                                edlocal,
                                cbFuncional,
                                cbCatecEcon,
                                cbCatecSTN,
                                RzPgCtrolFiltrosFonteVinc,
                                ckIduso,
                                ckGrupo,
                                ckFonCodigo,
                                EdFonro,
                                BtnFonro,
                                SpeedButton1,
                                ckVinculo,
                                edVingrupo,
                                edVinCodigo,
                                btnconsultaPre,
                                ckFonte_STN,
                                EdFonteSTN,
                                BtnFonteSTN,
                                chTodas,
                                ckComplementoSTN,
                                ckComp,
                                clFiltroPadronizado,
                                CboAgrupa[0],
                                CboAgrupa[1],
                                CboAgrupa[2],
                                CboAgrupa[3],
                                CboAgrupa[4],
                                CboAgrupa[5],
                                CboAgrupa[6],
                                CboAgrupa[7],
                                CboAgrupa[8],
                                CboAgrupa[9],
                                CboAgrupa[10],
                                CboAgrupa[11],
                                btngrupo,
                                chFicha,
                                chDestaque,
                                BtnLayout,
                                BtnImprimir,
                                btncancel,
                                btnLogImp,
                                RzPageControl1});
    resize(800, 620);
}

// Fills and adapts the controls monta created. The order matters in places: the client row gives
// the exercise, the exercise picks the filter page's content, and the source mask has to be set
// before a code can be typed. Two year values are in play, the client's MEXER as a number and
// dm.ANO as text.
void TfrmconsolidacaoDespesaCat1::FormShow()
{
    Tdm &dm = m_ctx.dm();
    if (!dm.qrCliente->isActive())
        dm.qrCliente->open();
    dm.qrCliente->first();
    // With no client row, or with text that is not a number, the exercise is 0 and the screen
    // follows the branch for 2018 and earlier.
    const int exercicio = dm.qrCliente->isEmpty() ? 0 : texto(dm.qrCliente->value(QStringLiteral("MEXER"))).toInt();
    // The engine of the context's own PCASP module is preferred and the one of dm is the fallback.
    // The chosen pointer can still be null, so each use below tests it.
    std::shared_ptr<IPCASP> pcasp = m_ctx.dmPCASP ? m_ctx.dmPCASP->PCASP_OBJ : dm.PCASP_OBJ;
    if (exercicio > 2018) {
        pncrecheate2018->setVisible(false);
        pnFiltroPadronizado->setVisible(true);
        // Starting from an empty value keeps captions of an earlier showing from surviving when
        // there is no engine; BtnImprimirClick then has no category to send, since it stops at the
        // caption count.
        m_categorias = {};
        if (pcasp) {
            pcasp->FiltroFonteCategoria(QString(), QString(), grPreencher, &m_categorias);
            // The lines of the list have to stay in the order of m_categorias.captions, because
            // BtnImprimirClick records a ticked line by its index and the report reads that index
            // against the same structure.
            MostraListaCategorias(*clFiltroPadronizado, m_categorias);
        }
    } else {
        pncrecheate2018->setVisible(true);
        pnFiltroPadronizado->setVisible(false);
    }
    PnFonro->setVisible(m_ctx.dmPCASP && m_ctx.dmPCASP->Usa_Fonro());
    // The entity's own default of the reservation choice, written back on close (each
    // print switches it only inside its own transaction).
    PARAMRD = m_dados->LeReserva();
    // When the reservation option is not enabled, the box is both unticked and hidden. Hiding
    // alone would not be enough: monta ticks it, and BtnImprimirClick sends its state whether it
    // is visible or not. When enabled, the stored "T" ticks it and any other value, empty
    // included, unticks it.
    if (dm.Habilita_Empenho_Reserva()) {
        ckReserva->setChecked(PARAMRD == QLatin1String("T"));
    } else {
        ckReserva->setChecked(false);
        ckReserva->setVisible(false);
    }
    setWindowTitle(QStringLiteral("MERAX - Comparativo da Despesa (") + VersaoExe() + QLatin1Char(')'));
    {
        // The exercise's STN source mask: its unfilled places show "_" and hold blanks in
        // the code handed to the report; the mask takes digits only. Without the engine,
        // the mask the exercise's rule gives.
        const QString mascara = pcasp ? pcasp->MascaraFonte() : RegrasPCASP::MascaraFonte(dm.ANO);
        QString qt = TFrmFonteSTN::mascaraQt(mascara);
        // The last character of the converted mask is its blank character, and it is replaced with
        // "_": a mask ending in "; " then ends in ";_". The validator set in monta goes because
        // its pattern accepts digits, dots and commas and would refuse that blank. If no mask
        // results, the length is limited to the part before the first semicolon: "#.##.###;1;_"
        // allows 8 characters.
        if (!qt.isEmpty()) {
            qt.chop(1);
            EdFonteSTN->setValidator(nullptr);
            EdFonteSTN->setInputMask(qt + QLatin1Char('_'));
        } else
            EdFonteSTN->setMaxLength(int(mascara.section(QLatin1Char(';'), 0, 0).size()));
    }
    carregaListas();
    // Emptied before filling, so showing the form again does not leave the previous lines in front
    // of the new ones.
    ckComplementoSTN->clear();
    QStringList complementos;
    for (const char *c : kComplementos)
        complementos << QString::fromUtf8(c);
    telasrelatorio::preencheLista(ckComplementoSTN, complementos);
    RzPgCtrolFiltrosFonteVinc->setCurrentIndex(0);
    ANO = exercicio;
    // The comparison is between texts, which gives the right order for four-digit years: "2018"
    // sorts before "2019". An empty year also sorts first and shows the group. PnTipoFicha sits
    // inside pncrecheate2018, so it is seen only when that frame is visible as well.
    if (dm.ANO.trimmed() < QLatin1String("2019")) {
        telasrelatorio::preencheLista(ENS,
                                      ConsultasParametros::TiposDeFicha(m_ctx, ConsultasParametros::Fichas::Despesa));
        PnTipoFicha->setVisible(true);
    } else {
        PnTipoFicha->setVisible(false);
    }
    RzPageControl1->setCurrentIndex(0);
    QStringList eco, stn;
    // One call fills both lists, and the combos are touched only if it succeeds.
    if (m_dados->_CarregaCatec(&eco, &stn)) {
        cbCatecEcon->setItems(eco);
        cbCatecSTN->setItems(stn);
    }
    datainicial->setFocus();
}

// Whatever the result, the reservation default read in FormShow is stored again on the way out. It
// is the value found at opening and not the state of ckReserva, so ticking the box affects the
// print without changing the default. An empty PARAMRD, as before FormShow has run, writes
// nothing.
void TfrmconsolidacaoDespesaCat1::done(int resultado)
{
    if (!PARAMRD.isEmpty())
        m_dados->GravaReserva(PARAMRD);
    TForm::done(resultado);
}

// Rebuilds the five lists that come from datasets, each line written as code, hyphen and
// description. Iduso, group and STN source are sorted as text; FonCodigo and vínculo keep the
// order of their dataset. A dataset that does not exist leaves its list as it was.
void TfrmconsolidacaoDespesaCat1::carregaListas()
{
    Tdm &dm = m_ctx.dm();
    const auto recarrega = [](TClientDataSet *cds) {
        if (!cds)
            return false;
        // Closing first forces a new reading; opening a dataset that is already open would not
        // bring rows changed since then.
        cds->close();
        cds->open();
        return true;
    };
    // Walks the dataset from its first row to the end and turns each row into one line. The cursor
    // is left at the end, so nothing may rely on the current row afterwards; an empty dataset
    // gives an empty list.
    const auto le = [](TClientDataSet *cds, const std::function<QString(TClientDataSet &)> &item) {
        QStringList r;
        for (cds->first(); !cds->eof(); cds->next())
            r << item(*cds);
        return r;
    };
    if (recarrega(dm.cdsInduso)) {
        QStringList itens = le(dm.cdsInduso, [](TClientDataSet &c) -> QString {
            return texto(c.value(QStringLiteral("FONINDUSO"))) + QLatin1Char('-')
                   + texto(c.value(QStringLiteral("DESCRICAO")));
        });
        // The order is that of text, not of numbers: "10-X" comes before "2-Y" when the codes have
        // different lengths.
        itens.sort();
        telasrelatorio::preencheLista(ckIduso, itens);
    }
    if (recarrega(dm.cdsfongrupo)) {
        QStringList itens = le(dm.cdsfongrupo, [](TClientDataSet &c) -> QString {
            return texto(c.value(QStringLiteral("FONGRUPO"))) + QLatin1Char('-')
                   + texto(c.value(QStringLiteral("FONGRUPODESC")));
        });
        itens.sort();
        telasrelatorio::preencheLista(ckGrupo, itens);
    }
    if (recarrega(dm.CDSFonteSTN)) {
        QStringList itens = le(dm.CDSFonteSTN, [](TClientDataSet &c) -> QString {
            return texto(c.value(QStringLiteral("FONTE_STN"))) + QLatin1Char('-')
                   + texto(c.value(QStringLiteral("NOME")));
        });
        itens.sort();
        telasrelatorio::preencheLista(ckFonte_STN, itens);
    }
    if (recarrega(dm.cdsfoncodigo))
        telasrelatorio::preencheLista(ckFonCodigo, le(dm.cdsfoncodigo, [](TClientDataSet &c) -> QString {
                                          return texto(c.value(QStringLiteral("FONCODIGO"))) + QLatin1Char('-')
                                                 + texto(c.value(QStringLiteral("FONCODIGODESC"))).left(50);
                                      }));
    // A row with group 110, code 000 and name "Geral" becomes "110.000-Geral", the name being cut
    // at 50 characters. SpeedButton1Click rebuilds this same text to find the line, so the two
    // formats have to change together.
    if (recarrega(dm.cdsVinCod))
        telasrelatorio::preencheLista(ckVinculo, le(dm.cdsVinCod, [](TClientDataSet &c) -> QString {
                                          return texto(c.value(QStringLiteral("VINGRUPO"))) + QLatin1Char('.')
                                                 + texto(c.value(QStringLiteral("VINCODIGO"))) + QLatin1Char('-')
                                                 + texto(c.value(QStringLiteral("VINCODIGONOME"))).left(50);
                                      }));
}

// Switches the panels and nothing else: a code typed in a panel that is now hidden stays there and
// is still copied by BtnImprimirClick, with REntidade telling the report which scope was chosen.
// Id 0 hides both panels.
void TfrmconsolidacaoDespesaCat1::REntidadeClick()
{
    const int i = REntidade->checkedId();
    PAINELEMPRESA->setVisible(i == 1);
    PAINELGRUPO->setVisible(i == 2);
}

// Opens the entity look-up and copies the chosen row into the code and its name. The row is read
// from the dialog's own dataset, so this has to happen while f is still alive. Cancelling leaves
// both controls as they were.
void TfrmconsolidacaoDespesaCat1::consultaEmpresa()
{
    Tdm &dm = m_ctx.dm();
    TFrmPesquisaEmpresa f(m_ctx, dm.Conexao.connection(), this);
    // Acceptance alone does not prove there is a row: the dataset could be closed or empty, and
    // then there would be nothing to copy.
    if (m_ctx.interacao().showModal(f) == QDialog::Accepted && f.cdsLocEmpresa.isActive()
        && !f.cdsLocEmpresa.isEmpty()) {
        editempresa->setText(texto(f.cdsLocEmpresa.value(QStringLiteral("EMPRESA"))));
        LABELEMPRESA->setText(texto(f.cdsLocEmpresa.value(QStringLiteral("NOME"))));
    }
    if (editempresa->isEnabled())
        editempresa->setFocus();
}

// Works as consultaEmpresa does, for the entity group: the accepted row's code and description are
// copied, and the focus returns to the code in either case.
void TfrmconsolidacaoDespesaCat1::consultaGrupo()
{
    Tdm &dm = m_ctx.dm();
    TFLocalizaEmpGrupo f(m_ctx, dm.Conexao.connection(), {}, this);
    if (m_ctx.interacao().showModal(f) == QDialog::Accepted && f.cdsLocGrupo.isActive() && !f.cdsLocGrupo.isEmpty()) {
        edgrupo->setText(texto(f.cdsLocGrupo.value(QStringLiteral("GRUPO"))));
        LBLGRUPO->setText(texto(f.cdsLocGrupo.value(QStringLiteral("DESCRICAO"))));
    }
    if (edgrupo->isEnabled())
        edgrupo->setFocus();
}

// Keeps the name beside the code in step with it. An empty code is accepted and clears the name; a
// known one shows its name; an unknown one clears the name and opens the look-up. If that is
// cancelled, the typed code stays with no name beside it. Text that is not a number is looked up
// as 0.
void TfrmconsolidacaoDespesaCat1::editempresaExit()
{
    const QString codigo = editempresa->text().trimmed();
    if (codigo.isEmpty()) {
        LABELEMPRESA->clear();
        return;
    }
    if (const auto nome = ConsultasParametros::NomeEmpresa(m_ctx, codigo.toInt())) {
        LABELEMPRESA->setText(*nome);
    } else {
        LABELEMPRESA->clear();
        consultaEmpresa();
    }
}

// The same steps as editempresaExit, for the group. Keeping LBLGRUPO current matters for more than
// the screen, since BtnImprimirClick sends its text to the report.
void TfrmconsolidacaoDespesaCat1::edgrupoExit()
{
    const QString codigo = edgrupo->text().trimmed();
    if (codigo.isEmpty()) {
        LBLGRUPO->clear();
        return;
    }
    if (const auto nome = ConsultasParametros::NomeGrupo(m_ctx, codigo.toInt(), false)) {
        LBLGRUPO->setText(*nome);
    } else {
        LBLGRUPO->clear();
        consultaGrupo();
    }
}

// "T" adds all the labels to all twelve combos. A number from 1 to 12 rebuilds that level alone,
// leaving out the labels in use elsewhere: with labels A, B, C and D, A in level 1 and B in level
// 2, level 3 is offered a blank, C and D. Other text, and numbers out of range, do nothing.
void TfrmconsolidacaoDespesaCat1::CarregaComboBox(const QString &Combo)
{
    const QStringList &rotulos = TdmConsolidacaoCategoria::RotulosAgrupamento();
    if (Combo == QLatin1String("T")) {
        for (auto *c : CboAgrupa)
            c->addItems(rotulos);
        return;
    }
    bool ok = false;
    const int n = Combo.toInt(&ok);
    if (!ok || n < 1 || n > 12)
        return;
    QComboBox *c = nivel(CboAgrupa, n - 1);
    const QString atual = c->currentText();
    QStringList outros;
    for (int i = 0; i < 12; ++i)
        if (i != n - 1)
            outros << nivel(CboAgrupa, i)->currentText();
    // Without the blocker, clear() would report an empty text, and escolheNivel would take it as
    // the user emptying this level and wipe and hide the levels after it.
    const QSignalBlocker bloqueio(c);
    c->clear();
    c->addItem(QString());
    for (const QString &r : rotulos)
        if (!outros.contains(r))
            c->addItem(r);
    // Puts back the choice held before the rebuild. If the label is no longer in the list,
    // findText gives -1 and the maximum turns it into 0, the blank item.
    c->setCurrentIndex(std::max(0, c->findText(atual)));
}

// Combo = 1 empties all twelve levels; a higher value keeps that level and empties the ones after
// it. For Combo = 4 the loop starts at index 3, skips it and clears indexes 4 to 11, which are
// levels 5 to 12. Values outside 1 to 12 are ignored.
void TfrmconsolidacaoDespesaCat1::LimpaCombo(int Combo)
{
    if (Combo < 1 || Combo > 12)
        return;
    for (int i = Combo - 1; i < 12; ++i) {
        // Each combo is blocked while it is cleared; otherwise its change would call escolheNivel,
        // which would call this method again for every level.
        const QSignalBlocker bloqueio(nivel(CboAgrupa, i));
        // Level Combo keeps its own choice; the ones after it are emptied.
        if (i == Combo - 1 && Combo != 1)
            continue;
        nivel(CboAgrupa, i)->clear();
    }
}

// Keeps the levels a chain without gaps. Filling level n shows level n + 1; emptying it clears and
// hides the levels after it. Emptying level 3, for instance, clears levels 4 to 12, and the loop
// from index 3 to 11 hides them. Replacing one label with another leaves the later levels alone. n
// goes from 1 to 11, as connected in monta.
void TfrmconsolidacaoDespesaCat1::escolheNivel(int n)
{
    if (!nivel(CboAgrupa, n - 1)->currentText().trimmed().isEmpty()) {
        nivel(CboAgrupa, n)->setVisible(true);
        if (QWidget *rotulo = findChild<QWidget *>(QStringLiteral("lblAgrupa%1").arg(n + 1)))
            rotulo->setVisible(true);
        return;
    }
    // For n = 1 this also removes the items of the first combo; they come back when
    // CarregaComboBox rebuilds it.
    LimpaCombo(n);
    for (int i = n; i < 12; ++i) {
        nivel(CboAgrupa, i)->setVisible(false);
        if (QWidget *rotulo = findChild<QWidget *>(QStringLiteral("lblAgrupa%1").arg(i + 1)))
            rotulo->setVisible(false);
    }
}

// The parameter hides the file's texto() helper inside this method, so a dataset value has to be
// converted by the caller.
void TfrmconsolidacaoDespesaCat1::atencao(const QString &texto)
{
    platform::ui::MessageRequest r;
    r.title = QStringLiteral("Atenção");
    r.text = texto;
    r.kind = platform::ui::MessageKind::Warning;
    m_ctx.interacao().message(r);
}

// Fills group and code together from the accepted row. It serves the button and also
// edVingrupoExit and edVinCodigoExit, which call edVinExit afterwards to judge the new values.
// From the button, that judgement comes when the group field, which receives the focus here, is
// left.
void TfrmconsolidacaoDespesaCat1::btnconsultaPreClick()
{
    Tdm &dm = m_ctx.dm();
    dm.Conexao.ensureConnected();
    TFrmPesquisaVinculo f(m_ctx, dm.Conexao.connection(), this);
    if (m_ctx.interacao().showModal(f) == QDialog::Accepted && f.cdsLocVinculo.isActive()
        && !f.cdsLocVinculo.isEmpty()) {
        edVingrupo->setText(texto(f.cdsLocVinculo.value(QStringLiteral("VINGRUPO"))));
        edVinCodigo->setText(texto(f.cdsLocVinculo.value(QStringLiteral("VINCODIGO"))));
    }
    edVingrupo->setFocus();
}

void TfrmconsolidacaoDespesaCat1::SpeedButton1Click()
{
    // The code picked ticks its line of the list, matched as the list writes it.
    Tdm &dm = m_ctx.dm();
    dm.Conexao.ensureConnected();
    TFrmPesquisaVinculo f(m_ctx, dm.Conexao.connection(), this);
    if (m_ctx.interacao().showModal(f) != QDialog::Accepted || !f.cdsLocVinculo.isActive() || f.cdsLocVinculo.isEmpty())
        return;
    // Has to match carregaListas to the character, the cut at 50 included, or no line would
    // compare equal.
    const QString linha = texto(f.cdsLocVinculo.value(QStringLiteral("VINGRUPO"))) + QLatin1Char('.')
                          + texto(f.cdsLocVinculo.value(QStringLiteral("VINCODIGO"))) + QLatin1Char('-')
                          + texto(f.cdsLocVinculo.value(QStringLiteral("VINCODIGONOME"))).left(50);
    // Ticks the matching line and leaves the others as they are, so several look-ups in a row add
    // up. If no line matches, nothing changes.
    for (int i = 0; i < ckVinculo->count(); ++i)
        if (ckVinculo->item(i)->text() == linha)
            ckVinculo->item(i)->setCheckState(Qt::Checked);
}

// Under an input mask, text() drops the blank characters and the later digits would shift;
// displayText() keeps each place, and its "_" becomes a space. "1.5_0" shown on the screen is
// returned as "1.5 0". An untouched field therefore still returns the mask's separators and
// spaces, so a caller cannot test it with isEmpty alone.
QString TfrmconsolidacaoDespesaCat1::FonteSTNDigitada() const
{
    if (EdFonteSTN->inputMask().isEmpty())
        return EdFonteSTN->text();
    QString t = EdFonteSTN->displayText();
    return t.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// The field is emptied before the look-up, so what was typed is gone whatever is chosen; without
// the service it simply stays empty. setText does not raise editingFinished, so the result is not
// checked until the field is left again.
void TfrmconsolidacaoDespesaCat1::BtnFonteSTNClick()
{
    EdFonteSTN->clear();
    if (m_servicos.abreFonteSTN)
        EdFonteSTN->setText(m_servicos.abreFonteSTN(this));
    EdFonteSTN->setFocus();
}

// A group with no vínculo gives a warning and opens the look-up; an empty group is not checked.
// edVinExit runs last in both cases because the look-up may have changed both fields.
void TfrmconsolidacaoDespesaCat1::edVingrupoExit()
{
    const QString grupo = edVingrupo->text().trimmed();
    if (!grupo.isEmpty()) {
        if (!ConsultasParametros::ExisteVinculoGrupo(m_ctx, grupo)) {
            atencao(QStringLiteral("Não existem vinculos iniciando com ") + grupo);
            btnconsultaPreClick();
        }
    }
    edVinExit();
}

// The code is checked together with the group in the field beside it, even when that group is
// empty. As with the group, the look-up follows a failed check and edVinExit then works on the
// final values.
void TfrmconsolidacaoDespesaCat1::edVinCodigoExit()
{
    const QString grupo = edVingrupo->text().trimmed(), codigo = edVinCodigo->text().trimmed();
    if (!codigo.isEmpty()) {
        if (!ConsultasParametros::ExisteVinculoCodigo(m_ctx, grupo, codigo)) {
            atencao(QStringLiteral("Não existem vinculos iniciando com grupo \"") + grupo
                    + QStringLiteral("\" and subgrupo iniciando com \"") + codigo + QStringLiteral("\""));
            btnconsultaPreClick();
        }
    }
    edVinExit();
}

// A complete typed code and the ticked list are alternatives. With group and code both filled, the
// list is cleared and disabled; with the group alone, or with none, it stays available.
void TfrmconsolidacaoDespesaCat1::edVinExit()
{
    if (edVingrupo->text().trimmed().isEmpty()) {
        ckVinculo->setEnabled(true);
    } else if (!edVinCodigo->text().trimmed().isEmpty()) {
        telasrelatorio::desmarcaEDesabilita(ckVinculo);
    } else {
        ckVinculo->setEnabled(true);
    }
}

void TfrmconsolidacaoDespesaCat1::EdFonroExit()
{
    const QString codigo = EdFonro->text().trimmed();
    if (codigo.isEmpty())
        return;
    // The detailed source is a number: text that is none cannot be in the table.
    bool numero = false;
    // The field takes at most 8 characters, so the largest number, 99999999, fits an int and the
    // conversion fails only for text that is not a number.
    const int valor = codigo.toInt(&numero);
    if (!numero || !ConsultasParametros::ExisteFonro(m_ctx, valor))
        BtnFonro->click();
}

void TfrmconsolidacaoDespesaCat1::EdFonteSTNExit()
{
    // An STN source missing from its registry opens the STN source look-up.
    const QString fonte = FonteSTNDigitada();
    // The separators of the mask are taken out before the test, since an empty masked field still
    // returns them; otherwise leaving it blank would open the look-up.
    if (!TiraSeparadores(fonte).trimmed().isEmpty()) {
        if (!ConsultasParametros::ExisteFonteSTN(m_ctx, fonte.trimmed()))
            BtnFonteSTNClick();
    }
    // The field is read again instead of using fonte, because the look-up may have replaced or
    // emptied it. A code that remains takes the place of the ticked list, which is then cleared
    // and disabled.
    if (!TiraMascara(FonteSTNDigitada()).trimmed().isEmpty())
        telasrelatorio::desmarcaEDesabilita(ckFonte_STN);
    else
        ckFonte_STN->setEnabled(true);
}

void TfrmconsolidacaoDespesaCat1::BtnImprimirClick()
{
    // An error of the print (its reading, its paging, its file) goes to the exception handler
    // of the screen's context however the button was pressed.
    components::executaProtegido(m_ctx, this, [this] {
        // Each print uses a new module, apart from m_dados, so no parameter of an earlier print
        // remains. In exchange, a control not copied below has no effect on the report: a new
        // filter needs its line here as well.
        TdmConsolidacaoCategoria modulo(m_ctx, m_relatorios);
        TParametros &p = modulo.Parametros;
        p.REntidade = REntidade->checkedId();
        p.editempresa = editempresa->text();
        p.edgrupo = edgrupo->text();
        p.datainicial = datainicial->text();
        p.datafinal = datafinal->text();
        p.chficha = chFicha->Checked();
        p.chDestaque = chDestaque->Checked();
        p.chprocessado = chprocessado->isChecked();
        p.EDLOCAL = edlocal->text();
        p.FiltroCatecSTN = cbCatecSTN->Codigos();
        p.FiltroCatecEcon = cbCatecEcon->Codigos();
        p.FiltroFuncional = cbFuncional->Codigos();
        p.FiltroFonteSTN = FonteSTNDigitada();
        p.EDFONRO = EdFonro->text();
        p.ckIntra = ckIntra->isChecked();
        p.ckCreche = ckCreche->isChecked();
        p.ckPreEscola = ckPreEscola->isChecked();
        // Only text equal to one of the items selects it.
        const auto escolha = [](QComboBox *c, int &indice, QString &valor) {
            // The combos are editable, so the text may match no item: findText then gives -1,
            // which becomes index 0 with an empty value. "Pré Escola" gives index 2 and "PE"; a
            // partial "Pré" gives 0 and no filter.
            indice = std::max(0, c->findText(c->currentText(), Qt::MatchExactly));
            valor = indice > 0 ? c->itemData(indice).toString() : QString();
        };
        escolha(CbClassZOLV, p.CbClassZOLV, p.CbClassZOLVValue);
        escolha(CbClassMSC, p.CbClassMSC, p.CbClassMSCValue);
        p.EDVINGRUPO = edVingrupo->text();
        p.EDVINCODIGO = edVinCodigo->text();
        p.ckIduso = telasrelatorio::marcados(ckIduso);
        p.ckGrupo = telasrelatorio::marcados(ckGrupo);
        p.ckFonteRecurso = telasrelatorio::marcados(ckFonte_STN);
        p.ckFonCodigo = telasrelatorio::marcados(ckFonCodigo);
        p.ckVinculo = telasrelatorio::marcados(ckVinculo);
        p.ckComplementoSTN = telasrelatorio::marcados(ckComplementoSTN);
        p.clFiltroPadronizado = m_categorias;
        p.clFiltroPadronizado.marcados.clear();
        for (int i = 0; i < clFiltroPadronizado->count() && i < m_categorias.captions.size(); ++i)
            if (clFiltroPadronizado->item(i)->checkState() == Qt::Checked)
                p.clFiltroPadronizado.marcados << i;
        p.ENS = telasrelatorio::marcados(ENS);
        p.CKRESERVA = ckReserva->isChecked();
        p.EDIT1 = Edit1->text();
        // All twelve texts are sent in order; the levels not in use are empty, since escolheNivel
        // clears the ones it hides.
        for (int i = 0; i < 12; ++i)
            nivel(p.CboAgrupa, i) = nivel(CboAgrupa, i)->currentText();
        p.LBLGRUPO = LBLGRUPO->text();
        p.ckPessoal = ckPessoal->isChecked();
        modulo.ArquivoImpressao = ArquivoImpressao;
        // The module receives a pointer to a member of the screen, which outlives this local
        // module.
        modulo.Aguarde = &m_aguarde;
        // Comes last because it works from Parametros, ArquivoImpressao and Aguarde as they stand
        // at this call.
        modulo.Imprimir();
    });
}

void TfrmconsolidacaoDespesaCat1::BtnLayoutClick()
{
    // The manager and its designer see every field of the report (break fields, fields to
    // add) and no row; the data are closed again afterwards.
    m_dados->AbreDadosDesenho();
    // The guard closes the design data on every way out, an exception from the manager included.
    // It is set after the opening, so a failed opening is not followed by a close.
    const auto fecha = qScopeGuard([&d = *m_dados] { d.FechaDadosDesenho(); });
    if (m_servicos.abreGerenciadorLayout)
        m_servicos.abreGerenciadorLayout(this, *m_dados);
}

QString TfrmconsolidacaoDespesaCat1::ArquivoLayoutConsolidado() const
{
    // The file name is appended directly, so the folder returned has to end with a separator.
    // Editing and restoring both take the path from here and so act on the same file.
    return RetornaCaminho(m_ctx, QStringLiteral("RTM")) + QStringLiteral("CONSOLIDADO.RTM");
}

// Edits the layout kept in a file: it loads the file into the live report, opens the designer on
// that report and writes the result back if something changed. With no file yet, the designer
// starts from the layout the report already has, and the first change creates the file.
void TfrmconsolidacaoDespesaCat1::VisualizarLayoutdeImpresso1Click()
{
    atencao(QStringLiteral("Esse relatório só pode ser alterado as posições e fontes, não pode ser excluido nenhum "
                           "componente nele existente!"));
    const QString arquivo = ArquivoLayoutConsolidado();
    printing::Relatorio &rel = m_dados->Relatorio;
    if (QFile::exists(arquivo)) {
        QByteArray bytes;
        // Reading has its own handler because its failure means something different from a wrong
        // layout: nothing has reached the report yet, and the method ends before the designer
        // opens.
        try {
            bytes = data::leArquivoLimitado(arquivo, QStringLiteral("o layout"), QStringLiteral("um layout"));
        } catch (const platform::FileError &e) {
            atencao(e.message());
            return;
        }
        // A file that is not a layout of this report is left as it is (the designer would
        // write over it) and the report keeps its layout.
        try {
            rel.carregaVariante(bytes);
        } catch (const printing::ErroLayout &e) {
            atencao(
                QStringLiteral("O arquivo \"%1\" não é um layout de relatório deste sistema e não foi carregado.\n%2")
                    .arg(arquivo, e.mensagem()));
            return;
        }
    }
    // A report without a data source gives an empty field list instead of a null access.
    const QStringList campos = rel.dados() ? rel.dados()->fieldNames() : QStringList();
    bool alterado = false;
    {
        // The designer lives in this inner block so that it is destroyed before the file is
        // written; whether something changed is copied to alterado first, because it cannot be
        // asked afterwards.
        TFDesignerLayout Layout(rel, campos, this);
        // The designer's file and help items stay out of reach here.
        for (QObject *o : Layout.findChildren<QObject *>()) {
            // The names are compared in upper case, so the spelling used by the designer does not
            // matter.
            const QString n = o->objectName().toUpper();
            if (n != QLatin1String("MNIFILE") && n != QLatin1String("MNIHELP"))
                continue;
            // The search returns plain objects, and QAction and QWidget share no base class with
            // setVisible, so each kind needs its own cast.
            if (auto *a = qobject_cast<QAction *>(o))
                a->setVisible(false);
            else if (auto *w = qobject_cast<QWidget *>(o))
                w->setVisible(false);
        }
        Layout.setWindowState(Qt::WindowMaximized);
        m_ctx.interacao().showModal(Layout);
        alterado = Layout.alterado();
    }
    if (!alterado)
        return;
    // The layout file is the template: what was changed is written back to it.
    try {
        // A failed write is reported with its cause and a note about the previous file. The
        // changes are still in the report in memory, but the file does not have them.
        platform::SafeFile::writeWhole(arquivo, rel.salvaLayout());
    } catch (const platform::FileError &e) {
        atencao(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(arquivo, e.cause())
                + platform::previousKeptNotice(e.previousKept()));
    }
}

// Restoring means deleting the edited file: VisualizarLayoutdeImpresso1Click loads a layout only
// when that file exists. The user is asked first because the deletion cannot be undone here.
void TfrmconsolidacaoDespesaCat1::RestaurarLayoutInicial1Click()
{
    using platform::ui::Button;
    using platform::ui::MessageKind;
    const Button r = m_ctx.interacao().message(platform::ui::MessageRequest{
        QStringLiteral("ATENÇÃO"),
        QStringLiteral("Todas alterações efetuadas no layout serão desfeitas! Deseja realmente restaurar o layout "
                       "inicial?"),
        MessageKind::Question, platform::ui::kYesNo, Button::None});
    // Anything but an explicit Yes, including a closed question, leaves the file alone.
    if (r != Button::Yes)
        return;
    const QString arquivo = ArquivoLayoutConsolidado();
    // A file that does not exist counts as already restored and goes on to the confirmation; only
    // a deletion that fails stops here.
    if (QFile::exists(arquivo) && !QFile::remove(arquivo)) {
        atencao(QStringLiteral("Não foi possível excluir o arquivo \"%1\"; o layout não foi restaurado.").arg(arquivo));
        return;
    }
    m_ctx.interacao().message(platform::ui::MessageRequest{QStringLiteral("ATENÇÃO"),
                                                           QStringLiteral("Layout inicial restaurado!"),
                                                           MessageKind::Information, platform::ui::kOk, Button::None});
    // Deleting the file does not change a layout already loaded into m_dados->Relatorio, so the
    // screen is closed instead of staying open with it.
    close();
}
