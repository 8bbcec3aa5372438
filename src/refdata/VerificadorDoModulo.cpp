/*
 * Returns the module's TVerificacoesCadastro, looked up among its direct children and, if absent,
 * created from the module's context and connections with the module as its parent.
 */
#include "refdata/VerificacoesCadastro.h"

#include "data/Contexto.h"
#include "data/Dm.h"

TVerificacoesCadastro *clVerificacoesCadastro(Tdm &dm)
{
    if (auto *v = dm.findChild<TVerificacoesCadastro *>(QString(), Qt::FindDirectChildrenOnly))
        return v;
    const auto &planoPadrao = dm.contexto().planoPadraoPCASP;
    auto *v = new TVerificacoesCadastro(&dm, dm.contexto().sessao().vCodEmpresa, dm.Conexao.params().database,
                                        dm.ConexaoPCASP.params().database, planoPadrao ? planoPadrao() : false, -1);
    v->DefineContexto(&dm.contexto());
    return v;
}
