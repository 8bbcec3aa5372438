#include "data/MotorPCASP.h"

#include "data/Dm.h"
#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"

// The data module's connections stay attached through the engine's construction: the
// start-up builds three engines, and each reattach would open both databases again.
std::shared_ptr<IPCASP> criaMotorPCASP(Tdm &dm, const QString &estado, const QString &exercicio, int db)
{
    dm.Conexao.ensureConnected();
    dm.ConexaoPCASP.ensureConnected();
    return TPCASP::Create(estado, exercicio,
                          std::make_shared<TPCASPDataZOLV>(
                              &dm.Conexao.connection(), &dm.ConexaoPCASP.connection(),
                              [&dm](platform::db::Connection &c) { dm.abreConexao(c); }, true),
                          db);
}
