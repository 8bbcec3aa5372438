/*
 * Checks the screen's input, runs the bimonthly generation and shows its errors. The constructor
 * builds the widgets and the generator, and each showing by the program reloads the path and the
 * released period that VERIFICA_TELA later compares with the user's choice. The generate button
 * hands that check and the generation itself to executaGeracao together with m_gerando, the flag
 * that also keeps the window from closing during a run.
 */
#include "generationscreens/FrmGerarBimestral.h"
#include "generationscreens/FrmErros.h"

#include "data/ClientDataSet.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Mensagem.h"
#include "generation/VerificacaoGeracao.h"
#include "platform/IniFile.h"
#include "platform/ui/Interaction.h"
#include "relationscreens/FRelacionaMERAX.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

// The service keeps a reference to ctx and is called long after this constructor returns, so the
// context must outlive the dialog. The second service, impressao, is left empty.
TfrmGerarBimestral::TfrmGerarBimestral(TContexto &ctx, QWidget *parent)
    : TfrmGerarBimestral(ctx,
                         // Up to 2020 the field relation screen then lists only the fichas of
                         // subfunctions 366, 367 and 368.
                         Servicos{[&ctx](QWidget *dono) { TFRelacionaMERAX::RelacionaFichasSemCampo(ctx, dono); }, {}},
                         parent)
{ }

TfrmGerarBimestral::TfrmGerarBimestral(TContexto &ctx, Servicos servicos, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_abreRelacaoCampos(std::move(servicos.abreRelacaoCampos))
{
    // Must come first: the connections below use the widgets it creates.
    montaTelaGeracao(this, QStringLiteral("frmGerarBimestral"), QStringLiteral("frmGerarBimestral"), false);

    connect(btnAbrir, &QPushButton::clicked, this, &TfrmGerarBimestral::btnAbrirClick);
    connect(btnEntidade, &QPushButton::clicked, this, &TfrmGerarBimestral::btnEntidadeClick);
    connect(chImprimir, &QCheckBox::clicked, this, &TfrmGerarBimestral::chImprimirClick);
    connect(btnGeraArq, &QPushButton::clicked, this, &TfrmGerarBimestral::btnGeraArqClick);
    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmGerarBimestral::btnVisualizarClick);

    // FormCreate: the entity row open (an open one keeps its position), then the generator.
    if (Tdm *d = m_ctx.dmOuNulo()) {
        if (d->qrCliente && !d->qrCliente->isActive())
            d->qrCliente->open();
    }
    _dmGerador = new TdmGeradorBimestral(m_ctx, m_verbos, std::move(servicos.impressao), this);
}

TfrmGerarBimestral::~TfrmGerarBimestral()
{
    // FormDestroy: the generator goes before the verbs it holds.
    delete _dmGerador;
    _dmGerador = nullptr;
}

void TfrmGerarBimestral::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them keeps a path the user has typed from being replaced by the one in
    // the INI file.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TfrmGerarBimestral::FormShow()
{
    const platform::IniFile ini(RetornaCaminho(m_ctx, QStringLiteral("D")) + QStringLiteral("MERAXZOLV.INI"));
    edCaminho->setText(ini.readString(QStringLiteral("MERAX"), QStringLiteral("CAMINHO")));
    const Tdm *d = m_ctx.dmOuNulo();
    // Without a data module the year passed is 0.
    const generation::BimestreLiberado liberado = generation::bimestreLiberadoAte2020(d ? d->ANO.toInt() : 0);
    BIMESTRE_LIBERADO = liberado.indice;
    BIMESTRE = liberado.nome;
}

bool TfrmGerarBimestral::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the company field runs its exit step, and the event still goes on to the base class
    // so that the field handles its loss of focus.
    if (watched == edEmpresa && event->type() == QEvent::FocusOut)
        edEmpresaExit();
    return QDialog::eventFilter(watched, event);
}

void TfrmGerarBimestral::btnAbrirClick() { escolheArquivo(m_ctx.interacao()); }

void TfrmGerarBimestral::btnEntidadeClick() { pesquisaEntidade(m_ctx, this); }

void TfrmGerarBimestral::edEmpresaExit() { saiEmpresa(); }

void TfrmGerarBimestral::chImprimirClick() { marcaImprimir(); }

// The input check comes first, and the query for unrelated fichas runs only if it passes and
// expenses are selected. Each refusal returns false, which tells executaGeracao not to generate.
bool TfrmGerarBimestral::VERIFICA_TELA()
{
    const Tdm *d = m_ctx.dmOuNulo();
    const generation::RecusaGeracao recusa = generation::verificaGeracaoAte2020(
        {cboReferencia->currentIndex(), d ? d->ANO : QString(), {BIMESTRE_LIBERADO, BIMESTRE}, edCaminho->text()});
    if (!aceitaVerificacao(m_ctx.interacao(), recusa))
        return false;
    if (chDespesas->isChecked() && _dmGerador->VERIFICA_366()) {
        Mensagem(
            m_ctx.interacao(),
            QStringLiteral("Existem Fichas com SubFunções 366 ou 367 ou 368 sem relacionar, por favor relacione !"),
            mtWarning, platform::ui::kOk);
        if (m_abreRelacaoCampos)
            m_abreRelacaoCampos(this);
        // Still false after the relation screen has been opened: the user starts the generation
        // again, and the fichas are then checked anew.
        return false;
    }
    return true;
}

void TfrmGerarBimestral::btnGeraArqClick()
{
    executaGeracao(
        this, m_ctx, m_gerando, [this] { return VERIFICA_TELA(); },
        [this] {
            // The generator works from tela, so it is filled from the screen just before the run
            // and after the checks have passed.
            _dmGerador->tela = registro(ilst);
            _dmGerador->GERA_ARQUIVO();
        });
}

void TfrmGerarBimestral::btnVisualizarClick()
{
    TFrmErros erros(m_ctx, this);
    // The dialog gets a copy of the text; lines added to Memo1 later do not appear in it.
    erros.Memo->setPlainText(Memo1->toPlainText());
    m_ctx.interacao().showModal(erros);
}

void TfrmGerarBimestral::reject()
{
    // Escape reaches a dialog through reject and not through closeEvent, so both have to test
    // m_gerando to keep the window open during a run.
    if (!m_gerando)
        QDialog::reject();
}

void TfrmGerarBimestral::closeEvent(QCloseEvent *event)
{
    if (m_gerando) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
