// Tdm's accessor of the reference-data checker lives with the checker: the data modules
// sit below refdata and never include it.
#include "data/Dm.h"

#include "refdata/VerificacoesCadastro.h"
#include "session/Sessao.h"

TVerificacoesCadastro *Tdm::clVerificacoesCadastro()
{
    if (!cVCad) {
        cVCad = new TVerificacoesCadastro(this, vCodEmpresa, Conexao.params().database,
                                          ConexaoPCASP.params().database, usaPlanoPadraoPCASP(), -1);
    }
    return cVCad;
}
