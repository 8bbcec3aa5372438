// Object "verifica" of [run] action=call, its reference-data loading routines: the fills of
// the registries, of the STN sources and of the goal tables (no answer: "N="; what failed is
// read with verifica.Erros and the boxes of the run) and the area lists of the
// child-and-adolescent budget (their entries joined by "|"). The object's other routines
// are in Objeto_verifica.cpp; a call finds its routine in either table.
#include "Chamadas.h"

#include "data/Contexto.h"
#include "data/Dm.h"
#include "refdata/VerificacoesCadastro.h"

#include <stdexcept>

namespace chamadas {

namespace {

TVerificacoesCadastro &verifica(TContexto &ctx)
{
    Tdm *dm = ctx.dmOuNulo();
    TVerificacoesCadastro *v = dm ? clVerificacoesCadastro(*dm) : nullptr;
    if (!v)
        throw std::runtime_error("o verificador de cadastros não foi criado");
    return *v;
}

using A = const QStringList &;

const Objeto objeto{QStringLiteral("verifica"),
                    {
                        Rotina{QStringLiteral("ATUALIZA_FONTES"), 0,
                               [](TContexto &c, A) -> QVariant {
                                   verifica(c).ATUALIZA_FONTES();
                                   return {};
                               }},
                        Rotina{QStringLiteral("ATUALIZA_FONTE_STN"), 0,
                               [](TContexto &c, A) -> QVariant {
                                   verifica(c).ATUALIZA_FONTE_STN();
                                   return {};
                               }},
                        Rotina{QStringLiteral("ATUALIZA_OBJETIVO_META_ODS"), 0,
                               [](TContexto &c, A) -> QVariant {
                                   verifica(c).ATUALIZA_OBJETIVO_META_ODS();
                                   return {};
                               }},
                        Rotina{QStringLiteral("CarregaComboarea_OCA"), 4,
                               [](TContexto &c, A a) -> QVariant {
                                   return verifica(c).CarregaComboarea_OCA(a[0], a[1], a[2], booleano(a[3]));
                               }},
                        Rotina{QStringLiteral("CarregaComboSubArea_OCA"), 3,
                               [](TContexto &c, A a) -> QVariant {
                                   return verifica(c).CarregaComboSubArea_OCA(a[0], a[1], booleano(a[2]));
                               }},
                    }};

} // namespace

const Objeto &objetoChamada_verifica_carga() { return objeto; }

} // namespace chamadas
