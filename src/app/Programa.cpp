#include "app/Programa.h"

#include "core/Dm.h"
#include "core/FimPrograma.h"
#include "core/InterceptFlags.h"
#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"
#include "reports/dmRelatorios.h"
#include "pcasp/dmPCASP.h"

#include <QApplication>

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

} // namespace

int ExecutaPrograma(const QStringList &args)
{
    QApplication::setApplicationName(QString::fromUtf8(kTituloAplicacao));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kTituloAplicacao));
    TInterceptFlags::readCommandLine(args);
    Tdm::setFabricaPCASP(criaEngine);
    // The engine closes the main data module's connections when it is built; its later
    // queries reconnect them through their own rules, so "_DB" is set again.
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
    Tdm::setPlanoPadraoPCASP([] { return dmPCASP && dmPCASP->PCASP_OBJ && dmPCASP->PCASP_OBJ->GetUtilizaPlanoPadrao(); });
    try {
        // The main data module connects, builds the entity context and the engine.
        new Tdm(qApp);
        new TdmRelatorios(dm->Conexao, qApp);
        dmPCASP = new TdmPCASP(dm->Conexao.connection(), dm->ConexaoPCASP.connection(),
                               dm->CadCli ? dm->CadCli->DB() : -1,
                               [](const QString &modulo, const QString &parametro) {
                                   return dm->RETORNA_PARAMETRO(modulo, parametro);
                               });
    } catch (const EFimPrograma &fim) {
        return fim.status();
    }
    return 0;
}
