#include "app/Programa.h"

#include "components/VisualizadorRelatorio.h"

#include "app/FrmPrincipalMERAX.h"
#include "app/RegistroTelas.h"
#include "data/AppException.h"
#include "forms/Aplicacao.h"
#include "forms/QtInteraction.h"
#include "data/Dm.h"
#include "data/DmExer.h"
#include "data/FimPrograma.h"
#include "data/InterceptFlags.h"
#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"
#include "pcasp/dmPCASP.h"
#include "reports/dmRelatorios.h"
#include "reportscreens/TelasRelatorioWidgets.h"
#include "session/DmFD.h"
#include "session/DmLog.h"
#include "session/LogDB.h"
#include "telemetry/AcessoAnalytics.h"
#include "data/MotorPCASP.h"
#include "data/ArquivoIni.h"
#include "data/CadCli.h"
#include "data/Configuracao.h"
#include "data/Funcoes.h"
#include "data/Instalacao.h"

#include "platform/SinalFim.h"
#include "platform/ui/HeadlessInteraction.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include <unistd.h>

const char *const kTituloAplicacao = "Gerador de Arquivos - MERAX";

namespace {

// What the telemetry client reads of the installation and of the running program. The
// run's context is found afresh at each call (ctx answers the run's context or nullptr):
// the client may be created at any show of the run.
TAnalyticsAmbiente ambienteAnalytics(std::function<TContexto *()> ctx)
{
    const auto dmDoPrograma = [ctx]() -> Tdm * {
        TContexto *c = ctx();
        return c ? c->dmOuNulo() : nullptr;
    };
    TAnalyticsAmbiente a;
    a.base = [] { return data::ajuste(data::Ajuste::AnalyticsBase); };
    a.propertyId = [] { return data::ajuste(data::Ajuste::AnalyticsTID); };
    a.arquivoConfiguracao = [ctx] {
        TContexto *c = ctx();
        const QString pasta = c ? RetornaDiretorioIni(*c, QStringLiteral("ZOLV.INI"), false)
                                : RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false);
        const QString achado = data::localizaArquivo(pasta, QStringLiteral("Zolv.ini"));
        return achado.isEmpty() ? pasta + QStringLiteral("Zolv.ini") : achado;
    };
    a.cidadeEntidade = [dmDoPrograma] {
        Tdm *dm = dmDoPrograma();
        if (!dm || !dm->CadCli)
            throw std::runtime_error("sem entidade");
        return dm->CadCli->CIDADE();
    };
    a.estadoEntidade = [dmDoPrograma] {
        Tdm *dm = dmDoPrograma();
        if (!dm || !dm->CadCli)
            throw std::runtime_error("sem entidade");
        return dm->CadCli->Estado();
    };
    // The telemetry user is the authenticated login of the run's hand-off.
    a.login = [ctx] {
        TContexto *c = ctx();
        return c ? c->sessao().vZOLV_Login : QString();
    };
    a.versao = [] { return VersaoExe(); };
    a.maquina = [] {
        TAnalyticsMaquina m;
        if (QScreen *tela = QGuiApplication::primaryScreen()) {
            const QSize pixels = tela->size() * tela->devicePixelRatio();
            m.larguraTela = pixels.width();
            m.alturaTela = pixels.height();
            m.profundidadeCor = tela->depth();
        }
        return m;
    };
    return a;
}

// What the layers above the data modules ask of the context's main data module and of
// its engine.
void instalaServicos(TContexto &ctx)
{
    ctx.fabricaPCASP = criaMotorPCASP;
    ctx.iniciaSessaoAuditoria = iniciaSessaoAuditoria;
    ctx.visualizaRelatorio = [&ctx](const printing::Relatorio &relatorio, const QString &titulo, const QString &nome) {
        return TVisualizadorRelatorio::visualizaNomeado(ctx.interacao(), relatorio, titulo, nome);
    };
    ctx.planoPadraoPCASP
        = [&ctx] { return ctx.dmPCASP && ctx.dmPCASP->PCASP_OBJ && ctx.dmPCASP->PCASP_OBJ->GetUtilizaPlanoPadrao(); };
}

} // namespace

// What one run made, freed at its end.
struct TPrograma::Estado
{
    // The run's boxes are widget ones unless a driver gives its own (GanchosPrograma).
    platform::ui::QtInteraction telasModais;
    platform::ui::Interaction *interacao = nullptr;
    // The boxes once an ending signal came: none shown, nothing confirmed.
    platform::ui::HeadlessInteraction semResposta;
    bool sinalAvisado = false;
    std::unique_ptr<TContexto> ctx;
    QPointer<Tdm> dm;
    QPointer<TDmFD> dmFD;
    QPointer<TdmRelatorios> relatorios;
    // The reports' preview, printer, chooser and manager (on relatorios while it lives).
    std::unique_ptr<TTelasRelatorioWidgets> telasRelatorio;
    // The exercise-list module is made twice into the same place; the first one stays
    // until the end of the run, as the second does.
    std::unique_ptr<TdmExer> exerPrimeiro;
    std::unique_ptr<TdmExer> exer;
    std::unique_ptr<TdmLog> log;
    std::unique_ptr<TdmPCASP> pcasp;
    TRegistroTelas telas;
    QPointer<TfrmPrincipalMERAX> janela;
    // The telemetry of the run's context: its environment reads the run's context, and the
    // main window (with every form inside it) reports through it.
    std::unique_ptr<TAcessoAnalytics> analytics;
};

TPrograma::TPrograma(platform::ui::Interaction *interacao)
    : m_estado(std::make_unique<Estado>())
{
    m_estado->interacao = interacao;
}

TPrograma::~TPrograma() { encerra(); }

int TPrograma::inicia(const QStringList &args, const GanchosPrograma &ganchos)
{
    // The application's title. Not its display name: the window system would append that to
    // every window's caption, cutting those of the small boxes.
    QApplication::setApplicationName(QString::fromUtf8(kTituloAplicacao));
    Estado &e = *m_estado;
    e.ctx = std::make_unique<TContexto>();
    TContexto &ctx = *e.ctx;
    ctx.interceptFlags = TInterceptFlags::fromCommandLine(args);
    platform::ui::Interaction *interacao = ganchos.interacao ? ganchos.interacao() : nullptr;
    if (!interacao)
        interacao = e.interacao;
    ctx.defineInteracao(interacao ? interacao : &e.telasModais);
    ctx.sessao().vModoDesenvolvedor = ctx.interceptFlags.developerMode();
    AtivaTratamentoExcecao();
    // What escapes to the event loop is reported by this run's context.
    if (auto *app = qobject_cast<TAplicacao *>(QCoreApplication::instance()))
        app->defineContexto(&ctx);
    instalaServicos(ctx);
    if (!e.analytics)
        e.analytics = std::make_unique<TAcessoAnalytics>(ambienteAnalytics([&e] { return e.ctx.get(); }));
    registraTelas(e.telas, ctx, [&e] { return e.relatorios.data(); });
    // A fatal problem of the start-up (a database that cannot be reached, a refused
    // hand-off) unwinds it to the catch below, which frees the run and answers the status
    // the process ends with; once the main window is up, such a problem ends the process.
    ctx.rotinaFim = [](int) {};
    try {
        // The main data module connects, builds the entity context and the engine.
        e.dm = new Tdm(ctx, qApp);
        Tdm &dm = *e.dm;
        // The auxiliary data module: its connections open only when a routine of it runs.
        e.dmFD = new TDmFD(ctx, qApp);
        e.exerPrimeiro = std::make_unique<TdmExer>(ctx);
        e.relatorios = new TdmRelatorios(dm.Conexao, qApp, &ctx);
        e.telasRelatorio = std::make_unique<TTelasRelatorioWidgets>(ctx.interacao());
        e.relatorios->defineTelas(e.telasRelatorio.get());
        e.log = std::make_unique<TdmLog>(ctx);
        ctx.dmLog = e.log.get();
        e.exer = std::make_unique<TdmExer>(ctx);
        ctx.dmExer = e.exer.get();
        e.pcasp = std::make_unique<TdmPCASP>(
            ctx.interacao(), dm.Conexao.connection(), dm.ConexaoPCASP.connection(), dm.CadCli ? dm.CadCli->DB() : -1,
            [&dm](const QString &modulo, const QString &parametro) { return dm.RETORNA_PARAMETRO(modulo, parametro); },
            [&dm](platform::db::Connection &c) { dm.abreConexao(c); });
        ctx.dmPCASP = e.pcasp.get();
        // Creating the main window runs the hand-off; a failed one ends the program here.
        e.janela = new TfrmPrincipalMERAX(ctx, e.telas, args, nullptr, ganchos.rotinaCatalogo);
        e.janela->defineAnalytics(e.analytics.get());
        e.janela->showMaximized();
    } catch (const EFimPrograma &fim) {
        encerra();
        return fim.status();
    }
    if (const int recusa = e.janela->recusa()) {
        encerra();
        return recusa;
    }
    ctx.rotinaFim = {};
    if (ganchos.janelaPronta)
        ganchos.janelaPronta(*e.janela);
    return -1;
}

void TPrograma::avisaSinal(int sinal)
{
    if (std::exchange(m_estado->sinalAvisado, true))
        return;
    std::fprintf(stderr,
                 "merax: %s recebido: encerrando como em \"Sair\" (transações abertas desfeitas, alterações não "
                 "gravadas descartadas, arquivos temporários removidos)\n",
                 platform::sinalfim::nome(sinal));
    std::fflush(stderr);
}

void TPrograma::fimPorSinal(int sinal)
{
    Estado &e = *m_estado;
    avisaSinal(sinal);
    // Nobody is there to answer: from here every box takes the answer that confirms
    // nothing, unseen, and the boxes and loops already open end now.
    if (e.ctx)
        e.ctx->defineInteracao(&e.semResposta);
    QCoreApplication::exit(128 + sinal);
    // Work that never returns to the loop (nor reaches a wait window's step) must not keep
    // the process up: the end is forced after a few seconds.
    std::thread([sinal] {
        std::this_thread::sleep_for(std::chrono::seconds(kEsperaFimSinalS));
        std::fprintf(stderr, "merax: o encerramento não terminou em %d s; fim forçado\n", kEsperaFimSinalS);
        std::fflush(stderr);
        ::_exit(128 + sinal);
    }).detach();
}

int TPrograma::executa(const QStringList &args, const GanchosPrograma &ganchos)
{
    // The ending signals (when the executable installed them) end the run as "Sair" does,
    // from the start-up's boxes on; the hand-off's wait watches them itself.
    std::unique_ptr<QSocketNotifier> aviso;
    if (platform::sinalfim::descritor() >= 0) {
        aviso = std::make_unique<QSocketNotifier>(platform::sinalfim::descritor(), QSocketNotifier::Read);
        QObject::connect(aviso.get(), &QSocketNotifier::activated, qApp, [this, n = aviso.get()] {
            n->setEnabled(false);
            fimPorSinal(platform::sinalfim::recebido());
        });
    }
    auto fim = [&](int status) {
        // A signal taken by a wait of the start-up has not been noticed by the loop.
        if (const int sinal = platform::sinalfim::recebido())
            avisaSinal(sinal);
        encerra();
        if (const int sinal = platform::sinalfim::recebido()) {
            std::fprintf(stderr, "merax: encerrado pelo sinal %s\n", platform::sinalfim::nome(sinal));
            std::fflush(stderr);
            return 128 + sinal;
        }
        return status;
    };
    const int status = inicia(args, ganchos);
    if (status != -1)
        return fim(status);
    // A signal taken while the start-up ran (its notice comes with the first events).
    if (platform::sinalfim::recebido())
        return fim(0);
    return fim(qApp->exec());
}

void TPrograma::encerraModulos()
{
    // The telemetry client of the run goes first (it reads the run's context).
    Estado &e = *m_estado;
    if (e.analytics)
        e.analytics->Encerra();
    delete e.janela.data();
    e.janela = nullptr;
    // The screens registered work on this run's context: none outlives it.
    e.telas.limpa();
    if (e.ctx) {
        e.ctx->dmPCASP = nullptr;
        e.ctx->dmExer = nullptr;
        e.ctx->dmLog = nullptr;
    }
    e.pcasp.reset();
    e.exer.reset();
    e.log.reset();
    delete e.relatorios.data();
    e.telasRelatorio.reset();
    delete e.dmFD.data();
    e.exerPrimeiro.reset();
    delete e.dm.data();
    if (auto *app = qobject_cast<TAplicacao *>(QCoreApplication::instance());
        app && e.ctx && app->contexto() == e.ctx.get())
        app->defineContexto(nullptr);
    e.ctx.reset();
}

void TPrograma::encerra() { encerraModulos(); }

TContexto *TPrograma::contexto() const { return m_estado->ctx.get(); }

TfrmPrincipalMERAX *TPrograma::janela() const { return m_estado->janela.data(); }

TRegistroTelas &TPrograma::telas() { return m_estado->telas; }

int EntradaPrograma(int argc, char **argv, const GanchosPrograma &ganchos)
{
    // SIGTERM and SIGINT end the run as "Sair" does (TPrograma::executa); taken before any
    // thread exists, so none of them is interrupted by one. The fresh process of the
    // internal-error message (started by exec from the run) has nothing to close: there
    // they end it at once, as they normally do.
    if (std::any_of(argv + 1, argv + argc, [](const char *a) { return std::strcmp(a, "--erro-interno") == 0; }))
        platform::sinalfim::padrao();
    else
        platform::sinalfim::instala();
    TAplicacao app(argc, argv);
    if (ganchos.aplicacaoCriada)
        ganchos.aplicacaoCriada();
    // A driver's answerer takes the boxes shown while no run's context exists: the
    // internal-error message of the fresh process and what escapes to the event loop
    // before the start-up or after the end.
    app.defineInteracaoSemContexto(ganchos.interacao ? ganchos.interacao() : nullptr);
    if (data::exibeErroInternoSeSolicitado(app.interacaoSemContexto(), argc, argv))
        return 3;
    // An invalid memory access cannot be carried on from: the handler shows the
    // internal-error message (in a fresh process) and the program ends with status 3.
    data::instalaSinaisFatais(true);
    if (ganchos.antesDoInicio)
        if (const std::optional<int> status = ganchos.antesDoInicio())
            return *status;
    TPrograma programa;
    const int status = programa.executa(app.arguments(), ganchos);
    if (ganchos.depoisDoFim)
        if (const std::optional<int> outro = ganchos.depoisDoFim(status))
            return *outro;
    return status;
}
