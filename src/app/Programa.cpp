#include "app/Programa.h"

#include "app/FrmPrincipalMERAX.h"
#include "app/RegistroTelas.h"
#include "components/ServicosPesquisa.h"
#include "core/VerificacoesCadastro.h"
#include "core/Dm.h"
#include "core/FimPrograma.h"
#include "core/Funcoes.h"
#include "core/InterceptFlags.h"
#include "core/PermissaoUsuarioUtils.h"
#include "core/Sessao.h"
#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"
#include "pcasp/dmPCASP.h"
#include "reports/dmRelatorios.h"
#include "telemetry/Analytics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

const char *const kTituloAplicacao = "Gerador de Arquivos - MERAX";

TdmPCASP *dmPCASP = nullptr;

namespace {

// The engine runs on the main data module's connections; they are connected through
// their own rules first (paths, checks, the session's entity) and reconnect the same way
// after the engine closed them.
std::shared_ptr<IPCASP> criaEngine(const QString &estado, const QString &exercicio, int db)
{
    dm->Conexao.ensureConnected();
    dm->ConexaoPCASP.ensureConnected();
    return TPCASP::Create(estado, exercicio,
                          std::make_shared<TPCASPDataZOLV>(&dm->Conexao.connection(), &dm->ConexaoPCASP.connection()),
                          db);
}

platform::db::Connection &conexaoPrincipal()
{
    if (!dm)
        throw core::Exception(QStringLiteral("O módulo de dados principal ainda não foi criado."));
    dm->Conexao.ensureConnected();
    return dm->Conexao.connection();
}

// What the shared services ask of the main data module and of its engine.
void instalaServicos()
{
    TPCASPDataZOLV::setAbertura([](platform::db::Connection &c) {
        if (dm && &c == &dm->Conexao.connection())
            dm->Conexao.ensureConnected();
        else if (dm && &c == &dm->ConexaoPCASP.connection())
            dm->ConexaoPCASP.ensureConnected();
        else if (dm && &c == &dm->ConexaoSeg.connection())
            dm->ConexaoSeg.ensureConnected();
        else
            c.open();
    });
    Tdm::setFabricaPCASP(criaEngine);
    Tdm::setPlanoPadraoPCASP([] { return dmPCASP && dmPCASP->PCASP_OBJ && dmPCASP->PCASP_OBJ->GetUtilizaPlanoPadrao(); });
    core::setProvedorUtilizaPCASP([] {
        if (!dm || !dm->PCASP_OBJ)
            throw core::Exception(QStringLiteral("O motor do PCASP ainda não foi criado."));
        return dm->PCASP_OBJ->UtilizaNovaEstrutura();
    });
    TPermissaoUsuarioUtils::setProvedorConexao([]() -> platform::db::Connection * { return &conexaoPrincipal(); });
    // The telemetry user is the authenticated login of the hand-off.
    SetAnalyticsUserProvider([] { return vZOLV_Login; });

    components::ServicosPesquisa s;
    s.modulo = [] { return Tdm::GET_MODULO(); };
    // ANO stays empty when the start-up engine refused a multi-entity table: the entity
    // context then knows the exercise.
    s.exercicio = [](platform::db::Connection &) {
        if (!dm)
            return 0;
        const QString ano = dm->ANO.trimmed().isEmpty() && dm->CadCli ? dm->CadCli->Exercicio() : dm->ANO;
        return ano.trimmed().toInt();
    };
    s.mascaraFonte = [] { return dm && dm->PCASP_OBJ ? dm->PCASP_OBJ->MascaraFonte() : QString(); };
    // The STN-source list of the exercise, from the reference-data checker.
    s.validaFonteSTN = [](const QString &fonte) {
        TVerificacoesCadastro *c = dm ? dm->clVerificacoesCadastro() : nullptr;
        return c ? c->VALIDA_FONTESTN(fonte) : true;
    };
    s.parametro = [](platform::db::Connection &, const QString &modulo, const QString &parametro) {
        return dm ? dm->RETORNA_PARAMETRO(modulo, parametro) : QString();
    };
    s.reabreCliente = [] {
        if (!dm)
            return;
        dm->qrCliente->close();
        dm->qrCliente->open();
    };
    components::setServicosPesquisa(std::move(s));
}

// Test-only: one line of the window's state in the box log of the running program
// (MERAX_TESTE_CAIXAS, core/CaixasTeste.h).
void registraTeste(const QString &titulo, const QString &texto)
{
    const QString log = qEnvironmentVariable("MERAX_TESTE_CAIXAS");
    QFile f(log);
    if (!log.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write((titulo + QStringLiteral(" | ") + texto).toUtf8() + '\n');
}

// Saves the picture of the main window to `captura` (when named) and presses "Sair".
void salvaImagemEEncerra(TfrmPrincipalMERAX *janela, const QString &captura)
{
    if (!captura.isEmpty()) {
        const QString arquivo = QFileInfo(captura).absoluteFilePath();
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        if (janela->grab().save(arquivo, "PNG"))
            std::printf("Imagem da janela principal salva em %s\n", arquivo.toLocal8Bit().constData());
        else
            std::fprintf(stderr, "Não foi possível salvar a imagem em %s\n", arquivo.toLocal8Bit().constData());
        std::fflush(stdout);
    }
    janela->SpeedButton1->click();
}

// Demo aid (MERAX_DEMO_GERACAO names the return file): opens "GERAR MERAX", asks for the
// consolidated return of the sixth period with revenue and expense, presses "Gerar
// Arquivos" as a user would, then saves the picture and ends. The boxes it meets are
// answered by the unattended answerer that main installs for it.
void geraDemonstracao(TfrmPrincipalMERAX *janela, const QString &captura)
{
    const QString saida = QFileInfo(qEnvironmentVariable("MERAX_DEMO_GERACAO")).absoluteFilePath();
    QDir().mkpath(QFileInfo(saida).absolutePath());
    janela->spGera->click();
    QApplication::processEvents();
    auto *periodo = janela->findChild<QComboBox *>(QStringLiteral("cboReferencia"));
    auto *empresa = janela->findChild<QLineEdit *>(QStringLiteral("edEmpresa"));
    auto *caminho = janela->findChild<QLineEdit *>(QStringLiteral("edCaminho"));
    auto *gera = janela->findChild<QAbstractButton *>(QStringLiteral("btnGeraArq"));
    if (!periodo || !empresa || !caminho || !gera || periodo->count() < 6) {
        std::fprintf(stderr, "A tela de geração não abriu como esperado.\n");
        salvaImagemEEncerra(janela, captura);
        return;
    }
    periodo->setCurrentIndex(5);
    empresa->setFocus();
    empresa->clear();
    caminho->setFocus(); // leaving the entity runs its exit handler
    caminho->setText(saida);
    QApplication::processEvents();
    const std::pair<const char *, bool> marcas[] = {
        {"chReceitas", true}, {"chDespesas", true}, {"chInformacoes", false}, {"chImprimir", false}};
    for (const auto &[nome, quer] : marcas) {
        auto *caixa = janela->findChild<QAbstractButton *>(QString::fromLatin1(nome));
        if (caixa && caixa->isChecked() != quer && caixa->isVisible() && caixa->isEnabled())
            caixa->click();
    }
    QApplication::processEvents();
    gera->click();
    std::printf("Arquivo de retorno: %s\n", saida.toLocal8Bit().constData());
    std::fflush(stdout);
    // Let the status list and the gauges paint before the picture.
    QTimer::singleShot(500, janela, [janela, captura] {
        salvaImagemEEncerra(janela, captura);
        // "Sair" leaves the open generation screen standing: end the event loop as well.
        QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
    });
}

// Test and demo aids of the built program, driven by the environment: the window's
// state logged with the boxes, "Sair" pressed once it is up (MERAX_TESTE_ENCERRA=1), a
// picture of it saved before ending (MERAX_CAPTURA names the PNG file), the demo's
// generation run first (MERAX_DEMO_GERACAO).
void agendaApoioExecucao(TfrmPrincipalMERAX *janela)
{
    const QString captura = qEnvironmentVariable("MERAX_CAPTURA");
    const bool encerra = qEnvironmentVariable("MERAX_TESTE_ENCERRA") == QLatin1String("1");
    if (!qEnvironmentVariable("MERAX_TESTE_CAIXAS").isEmpty()) {
        QStringList grupos;
        for (QWidget *g : {static_cast<QWidget *>(janela->RzGroup4), static_cast<QWidget *>(janela->GrImporta),
                           static_cast<QWidget *>(janela->RzGroup1)})
            if (!g->isHidden())
                grupos << g->objectName();
        QStringList paineis;
        for (QLabel *p : janela->painel)
            paineis << p->text();
        registraTeste(QStringLiteral("janela"), paineis.join(QStringLiteral(" | ")));
        registraTeste(QStringLiteral("grupos"), grupos.join(QLatin1Char(',')));
    }
    if (!qEnvironmentVariable("MERAX_DEMO_GERACAO").isEmpty()) {
        QTimer::singleShot(1500, janela, [janela, captura] { geraDemonstracao(janela, captura); });
    } else if (!captura.isEmpty()) {
        // Give the window manager and the first paint a moment, then save and end.
        QTimer::singleShot(1500, janela, [janela, captura] { salvaImagemEEncerra(janela, captura); });
    } else if (encerra) {
        QTimer::singleShot(0, janela, [janela] { janela->SpeedButton1->click(); });
    }
}

} // namespace

int IniciaPrograma(const QStringList &args)
{
    QApplication::setApplicationName(QString::fromUtf8(kTituloAplicacao));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kTituloAplicacao));
    TInterceptFlags::readCommandLine(args);
    vModoDesenvolvedor = TInterceptFlags::developerMode();
    instalaServicos();
    registraTelas();
    try {
        // The main data module connects, builds the entity context and the engine.
        new Tdm(qApp);
        new TdmRelatorios(dm->Conexao, qApp);
        dmPCASP = new TdmPCASP(dm->Conexao.connection(), dm->ConexaoPCASP.connection(),
                               dm->CadCli ? dm->CadCli->DB() : -1,
                               [](const QString &modulo, const QString &parametro) {
                                   return dm->RETORNA_PARAMETRO(modulo, parametro);
                               });
        // Creating the main window runs the hand-off; a failed one ends the program here.
        frmPrincipalMERAX = new TfrmPrincipalMERAX(args);
        frmPrincipalMERAX->showMaximized();
    } catch (const EFimPrograma &fim) {
        EncerraPrograma();
        return fim.status();
    }
    if (const int recusa = frmPrincipalMERAX->recusa()) {
        EncerraPrograma();
        return recusa;
    }
    agendaApoioExecucao(frmPrincipalMERAX);
    return -1;
}

int ExecutaPrograma(const QStringList &args)
{
    const int status = IniciaPrograma(args);
    if (status != -1)
        return status;
    const int fim = qApp->exec();
    EncerraPrograma();
    return fim;
}

void EncerraPrograma()
{
    delete frmPrincipalMERAX;
    frmPrincipalMERAX = nullptr;
    delete dmPCASP;
    dmPCASP = nullptr;
    delete dmRelatorios;
    delete dm;
    LimpaSessao();
}
