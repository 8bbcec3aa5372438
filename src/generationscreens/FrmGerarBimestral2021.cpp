/*
 * Runs the bimonthly generation dialog for the current exercise: showing it loads the saved output
 * path and the highest period allowed, and a click on btnGeraArq goes through VERIFICA_TELA before
 * the generator gets the controls. The widgets and common behaviour come from ControlesGeracao, so
 * montaTelaGeracao has to run before anything touches a control. m_gerando ties the run to the
 * window: executaGeracao sets it, and reject and closeEvent refuse to close while it is true.
 */
#include "generationscreens/FrmGerarBimestral2021.h"

#include "components/EvGauge.h"
#include "components/FrmPesquisaEmpresa.h"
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

TfrmGerarBimestral2021::TfrmGerarBimestral2021(TContexto &ctx, QWidget *parent)
    : TfrmGerarBimestral2021(
        ctx,
        // The field relation screen, listing only the fichas still without a field.
        Servicos{[&ctx](QWidget *dono) { TFRelacionaMERAX::RelacionaFichasSemCampo(ctx, dono); }, {}}, parent)
{ }

TfrmGerarBimestral2021::TfrmGerarBimestral2021(TContexto &ctx, Servicos servicos, QWidget *parent)
    : TForm(QStringLiteral("TfrmGerarBimestral2021"), parent)
    , m_ctx(ctx)
    , m_abreRelacaoCampos(std::move(servicos.abreRelacaoCampos))
{
    // Creates the controls that the connects below dereference. The last argument asks for
    // chInformacoes, which FormShow uses without a null test.
    montaTelaGeracao(this, QStringLiteral("frmGerarBimestral2021"), QStringLiteral("MERAX - BIMESTRAL"), true);

    connect(btnAbrir, &QPushButton::clicked, this, &TfrmGerarBimestral2021::btnAbrirClick);
    connect(btnEntidade, &QPushButton::clicked, this, &TfrmGerarBimestral2021::btnEntidadeClick);
    connect(chImprimir, &QCheckBox::clicked, this, &TfrmGerarBimestral2021::chImprimirClick);
    connect(btnGeraArq, &QPushButton::clicked, this, &TfrmGerarBimestral2021::btnGeraArqClick);
    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmGerarBimestral2021::btnVisualizarClick);

    // FormCreate
    _dmGerador = new TdmGeradorBimestral2021(m_ctx, m_verbos, std::move(servicos.impressao), this);
}

// The generator is also a child of this screen, but QObject would delete it only after m_verbos
// and the other members are destroyed.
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
    // Folder and file name are joined without a separator, so RetornaCaminho has to answer with a
    // trailing one.
    const platform::IniFile ini(RetornaCaminho(m_ctx, QStringLiteral("D")) + QStringLiteral("MERAXZOLV.INI"));
    edCaminho->setText(ini.readString(QStringLiteral("MERAX"), QStringLiteral("CAMINHO")));

    const int ano = exercicio();
    const generation::BimestreLiberado liberado = generation::bimestreLiberado(ano);
    BIMESTRE_LIBERADO = liberado.indice;
    BIMESTRE = liberado.nome;
    // Hidden and unticked go together: montaTelaGeracao creates the box ticked, and a hidden box
    // still answers isChecked. Exercise 2024 gives false for both, 2025 gives true.
    chInformacoes->setVisible(ano >= 2025);
    chInformacoes->setChecked(ano >= 2025);
}

bool TfrmGerarBimestral2021::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edEmpresa && event->type() == QEvent::FocusOut)
        edEmpresaExit();
    return TForm::eventFilter(watched, event);
}

void TfrmGerarBimestral2021::btnAbrirClick() { escolheArquivo(m_ctx.interacao()); }

void TfrmGerarBimestral2021::btnEntidadeClick() { pesquisaEntidade(m_ctx, this); }

void TfrmGerarBimestral2021::edEmpresaExit() { saiEmpresa(); }

void TfrmGerarBimestral2021::chImprimirClick() { marcaImprimir(); }

bool TfrmGerarBimestral2021::VERIFICA_TELA()
{
    const Tdm *d = m_ctx.dmOuNulo();
    const generation::RecusaGeracao recusa = generation::verificaGeracao(
        {cboReferencia->currentIndex(), d ? d->ANO : QString(), {BIMESTRE_LIBERADO, BIMESTRE}, edCaminho->text()});
    if (!aceitaVerificacao(m_ctx.interacao(), recusa))
        return false;
    // Fichas matter only when the expenses are exported. The answer is false even after the
    // relation screen was used, so the user starts the run again and the check is repeated.
    if (chDespesas->isChecked() && _dmGerador->VerificaIdVazio()) {
        Mensagem(m_ctx.interacao(), QStringLiteral("Existem Fichas sem relacionar o ID MERAX, por favor relacione !"),
                 mtWarning, platform::ui::kOk);
        if (m_abreRelacaoCampos)
            m_abreRelacaoCampos(this);
        return false;
    }
    return true;
}

void TfrmGerarBimestral2021::btnGeraArqClick()
{
    executaGeracao(
        this, m_ctx, m_gerando, [this] { return VERIFICA_TELA(); },
        [this] {
            // The record is rebuilt for each run, once the checks have passed, and has to be in
            // place before GERA_ARQUIVO starts.
            _dmGerador->tela = registro(ilst);
            _dmGerador->GERA_ARQUIVO();
        });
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
