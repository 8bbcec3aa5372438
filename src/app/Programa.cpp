#include "app/Programa.h"

#include "app/FrmPrincipalMERAX.h"
#include "app/RegistroTelas.h"
#include "data/AppException.h"
#include "data/Aplicacao.h"
#include "data/Dm.h"
#include "data/FimPrograma.h"
#include "data/Funcoes.h"
#include "data/InterceptFlags.h"
#include "session/PermissaoUsuarioUtils.h"
#include "session/Sessao.h"
#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"
#include "pcasp/dmPCASP.h"
#include "reports/dmRelatorios.h"
#include "telemetry/Analytics.h"

#include <QApplication>

const char *const kTituloAplicacao = "Gerador de Arquivos - MERAX";

TdmPCASP *dmPCASP = nullptr;

namespace {

// The engine runs on the main data module's connections; they are connected through
// their own rules first (paths, checks, the session's entity) and reconnect the same way
// after the engine closed them.
std::shared_ptr<IPCASP> criaEngine(Tdm &dm, const QString &estado, const QString &exercicio, int db)
{
    dm.Conexao.ensureConnected();
    dm.ConexaoPCASP.ensureConnected();
    return TPCASP::Create(estado, exercicio,
                          std::make_shared<TPCASPDataZOLV>(&dm.Conexao.connection(), &dm.ConexaoPCASP.connection()),
                          db);
}

// The program's one context: made at start-up, freed at the end of the run.
std::unique_ptr<TContexto> &contextoPrograma()
{
    static std::unique_ptr<TContexto> ctx;
    return ctx;
}

platform::db::Connection &conexaoPrincipal()
{
    if (!dm)
        throw core::Exception(QStringLiteral("O módulo de dados principal ainda não foi criado."));
    dm->Conexao.ensureConnected();
    return dm->Conexao.connection();
}

// What the shared services ask of the main data module and of its engine.
void instalaServicos(TContexto &ctx)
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
    ctx.fabricaPCASP = criaEngine;
    ctx.planoPadraoPCASP = [] { return dmPCASP && dmPCASP->PCASP_OBJ && dmPCASP->PCASP_OBJ->GetUtilizaPlanoPadrao(); };
    core::setProvedorUtilizaPCASP([] {
        if (!dm || !dm->PCASP_OBJ)
            throw core::Exception(QStringLiteral("O motor do PCASP ainda não foi criado."));
        return dm->PCASP_OBJ->UtilizaNovaEstrutura();
    });
    TPermissaoUsuarioUtils::setProvedorConexao([]() -> platform::db::Connection * { return &conexaoPrincipal(); });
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
    contextoPrograma() = std::make_unique<TContexto>();
    TContexto &ctx = *contextoPrograma();
    instalaServicos(ctx);
    registraTelas(ctx);
    try {
        // The main data module connects, builds the entity context and the engine.
        new Tdm(ctx, qApp);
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
    if (ganchos.janelaPronta)
        ganchos.janelaPronta(*frmPrincipalMERAX);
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

void EncerraPrograma()
{
    delete frmPrincipalMERAX;
    frmPrincipalMERAX = nullptr;
    delete dmPCASP;
    dmPCASP = nullptr;
    delete dmRelatorios;
    delete dm;
    contextoPrograma().reset();
    LimpaSessao();
}
