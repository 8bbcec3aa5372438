#include "app/Programa.h"

#include "components/VisualizadorRelatorio.h"

#include "app/FrmPrincipalMERAX.h"
#include "app/RegistroTelas.h"
#include "data/AppException.h"
#include "forms/Aplicacao.h"
#include "forms/QtInteraction.h"
#include "data/Dm.h"
#include "data/FimPrograma.h"
#include "data/InterceptFlags.h"
#include "session/Sessao.h"
#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"
#include "pcasp/dmPCASP.h"
#include "reports/dmRelatorios.h"
#include "telemetry/Analytics.h"
#include "data/MotorPCASP.h"

#include <QApplication>
#include <QPointer>

#include <memory>

const char *const kTituloAplicacao = "Gerador de Arquivos - MERAX";

namespace {

// What one run of the program made, freed at its end: the context (the exception handler
// serves it meanwhile), the data modules in their order of creation (the application
// object owns the Qt ones, should the end never come), the main window. One run per
// process (one application object, one main window); the run's state is its context.
struct Execucao
{
    std::unique_ptr<TContexto> ctx;
    std::unique_ptr<TfrmAppException::Atende> atende;
    QPointer<Tdm> dm;
    QPointer<TdmRelatorios> relatorios;
    std::unique_ptr<TdmPCASP> pcasp;
    QPointer<TfrmPrincipalMERAX> janela;
};

Execucao &execucao()
{
    static Execucao e;
    return e;
}

// The running program's main data module, for the services installed below: they outlive
// a run, so they find the module afresh at each call.
Tdm *dmDoPrograma()
{
    TContexto *ctx = execucao().ctx.get();
    return ctx ? ctx->dmOuNulo() : nullptr;
}

// What the layers above the data modules ask of the context's main data module and of
// its engine.
void instalaServicos(TContexto &ctx)
{
    ctx.fabricaPCASP = criaMotorPCASP;
    ctx.visualizaRelatorio = &TVisualizadorRelatorio::visualizaNomeado;
    ctx.planoPadraoPCASP = [&ctx] {
        return ctx.dmPCASP && ctx.dmPCASP->PCASP_OBJ && ctx.dmPCASP->PCASP_OBJ->GetUtilizaPlanoPadrao();
    };
    // The telemetry user is the authenticated login of the hand-off.
    SetAnalyticsUserProvider([] { return vZOLV_Login; });
}

} // namespace

int IniciaPrograma(const QStringList &args, const GanchosPrograma &ganchos)
{
    QApplication::setApplicationName(QString::fromUtf8(kTituloAplicacao));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kTituloAplicacao));
    TInterceptFlags::readCommandLine(args);
    vModoDesenvolvedor = TInterceptFlags::developerMode();
    Execucao &e = execucao();
    e.ctx = std::make_unique<TContexto>();
    TContexto &ctx = *e.ctx;
    e.atende = std::make_unique<TfrmAppException::Atende>(ctx);
    instalaServicos(ctx);
    registraTelas(ctx);
    try {
        // The main data module connects, builds the entity context and the engine.
        e.dm = new Tdm(ctx, qApp);
        Tdm &dm = *e.dm;
        e.relatorios = new TdmRelatorios(dm.Conexao, qApp);
        e.pcasp = std::make_unique<TdmPCASP>(
            dm.Conexao.connection(), dm.ConexaoPCASP.connection(), dm.CadCli ? dm.CadCli->DB() : -1,
            [&dm](const QString &modulo, const QString &parametro) { return dm.RETORNA_PARAMETRO(modulo, parametro); },
            [&dm](platform::db::Connection &c) { dm.abreConexao(c); });
        ctx.dmPCASP = e.pcasp.get();
        // Creating the main window runs the hand-off; a failed one ends the program here.
        e.janela = new TfrmPrincipalMERAX(ctx, args, nullptr, ganchos.rotinaCatalogo);
        e.janela->showMaximized();
    } catch (const EFimPrograma &fim) {
        EncerraPrograma();
        return fim.status();
    }
    if (const int recusa = e.janela->recusa()) {
        EncerraPrograma();
        return recusa;
    }
    if (ganchos.janelaPronta)
        ganchos.janelaPronta(*e.janela);
    return -1;
}

int ExecutaPrograma(const QStringList &args, const GanchosPrograma &ganchos)
{
    const int status = IniciaPrograma(args, ganchos);
    if (status != -1)
        return status;
    const int fim = qApp->exec();
    EncerraPrograma();
    return fim;
}

int EntradaPrograma(int argc, char **argv, const GanchosPrograma &ganchos)
{
    TAplicacao app(argc, argv);
    // The boxes of the program are widget ones (the seam's default shows none); a driver's
    // hook below may put its own answerer in their place.
    platform::ui::QtInteraction telas;
    struct Restaura
    {
        platform::ui::Interaction *anterior;
        ~Restaura() { platform::ui::setCurrent(anterior); }
    } restaura{platform::ui::setCurrent(&telas)};
    if (ganchos.aplicacaoCriada)
        ganchos.aplicacaoCriada();
    if (core::exibeErroInternoSeSolicitado(argc, argv))
        return 3;
    // An invalid memory access cannot be carried on from: the handler shows the
    // internal-error message (in a fresh process) and the program ends with status 3.
    core::instalaSinaisFatais(true);
    if (ganchos.antesDoInicio)
        if (const std::optional<int> status = ganchos.antesDoInicio())
            return *status;
    return ExecutaPrograma(app.arguments(), ganchos);
}

void EncerraModulos()
{
    Execucao &e = execucao();
    delete e.janela.data();
    e.janela = nullptr;
    // The screens registered work on this run's context: none outlives it.
    for (const QString &classe : telasRegistradas())
        registraTela(classe, {});
    if (e.ctx)
        e.ctx->dmPCASP = nullptr;
    e.pcasp.reset();
    delete e.relatorios.data();
    delete e.dm.data();
    e.atende.reset();
    e.ctx.reset();
}

void EncerraPrograma()
{
    EncerraModulos();
    LimpaSessao();
}

TContexto *contextoPrograma()
{
    return execucao().ctx.get();
}

TfrmPrincipalMERAX *janelaPrincipal()
{
    return execucao().janela.data();
}
