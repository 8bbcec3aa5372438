// Object "pcasp" of [run] action=call: the routines of the chart-of-accounts engine of the
// started module's main data module (the engine the main window builds for the entity).
// Controls are not arguments: the category filters get none, the source-complement lists
// fill a combo box of their own and answer whether any complement applies. A result object
// answers its four texts, in the order of its getters; the catalogue answers one item per
// row, its columns joined by ';'. Assign copies into an engine and answers nothing a text
// can show, so it is not offered.
#include "Chamadas.h"

#include "data/Contexto.h"
#include "data/Dm.h"
#include "pcasp/IPCASP.h"
#include "pcasp/dmPCASP.h"

namespace chamadas {

namespace {

// Looks the engine up on each call, so no routine keeps a reference from one call to the next. The
// data module and its engine may each be absent; either case throws, and a routine therefore never
// runs on a null engine.
IPCASP &motor(TContexto &ctx)
{
    Tdm *dm = ctx.dmOuNulo();
    if (dm && dm->PCASP_OBJ)
        return *dm->PCASP_OBJ;
    throw std::runtime_error("o motor do plano de contas não foi criado");
}

using A = const QStringList &;

// Flattens a result set into texts: rows (1, A) and (2, B) become "1;A" and "2;B". A null column
// gives an empty text but keeps its separator, so later columns stay in place. No rows give an
// empty list.
QVariant linhas(const TDadosPCASP &d)
{
    QStringList itens;
    for (const QVariantList &l : d.linhas) {
        QStringList campos;
        for (const QVariant &v : l)
            campos << v.toString();
        itens << campos.join(QLatin1Char(';'));
    }
    return itens;
}

// Makes the table entry for a routine without arguments; its name is the macro argument turned
// into text. The lambda captures nothing, so the expression can use only `m` and `c`, and the
// engine is looked up when the routine is called, not when the table is built.
#define R0(NOME, ...)                                                                                                  \
    Rotina                                                                                                             \
    {                                                                                                                  \
        QStringLiteral(#NOME), 0, [](TContexto &c, A) -> QVariant {                                                    \
            auto &m = motor(c);                                                                                        \
            return __VA_ARGS__;                                                                                        \
        }                                                                                                              \
    }
// As R0, with the arguments in `a`. N must be one more than the highest index the expression
// reads: 5 for an entry that uses a[4]. The expression is variadic because the preprocessor splits
// at commas inside braces, as in QStringList{x, y}; __VA_ARGS__ puts the pieces together again.
#define R(NOME, N, ...)                                                                                                \
    Rotina                                                                                                             \
    {                                                                                                                  \
        QStringLiteral(#NOME), N, [](TContexto &c, A a) -> QVariant {                                                  \
            auto &m = motor(c);                                                                                        \
            return __VA_ARGS__;                                                                                        \
        }                                                                                                              \
    }

// The table is built at program start, which is harmless as it holds only names, argument counts
// and functions. Arguments arrive as text, and each entry converts those that are numbers, flags
// or bytes with inteiro, booleano or byte. Entries that need more than one statement use an inner
// lambda called on the spot, which may capture `m` and `a` by reference because it ends within the
// call.
const Objeto pcasp{QStringLiteral("pcasp"),
                   {
                       R0(GetVersaoEventos, m.GetVersaoEventos()),
                       R(VersaoEventosMinima, 1, m.VersaoEventosMinima(inteiro(a[0]))),
                       R(RetornaContasDespesa, 1,
                         [&] {
                             // One call supplies the four texts, so they belong to the same
                             // result.
                             const auto r = m.RetornaContasDespesa(a[0]);
                             // The order is debit account, debit filter, credit account, credit
                             // filter. A caller tells the items apart only by position, so
                             // changing it changes the answer.
                             return QStringList{r->GetContaDebito(), r->GetFiltroDebito(), r->GetContaCredito(),
                                                r->GetFiltroCredito()};
                         }()),
                       R(RetornaContasReceita, 1,
                         [&] {
                             const auto r = m.RetornaContasReceita(a[0]);
                             // Here both accounts come first and then both filters, unlike the
                             // expense routine, which pairs each account with its filter.
                             return QStringList{r->GetCONTA_BALCO_PATRIM_V(), r->GetCONTA_BALCO_PATRIM_C(),
                                                r->GetFILTRO_BALCO_PATRIM_V(), r->GetFILTRO_BALCO_PATRIM_C()};
                         }()),
                       R0(GetUtilizaPcasp, m.GetUtilizaPcasp()),
                       R0(UtilizaSubdesdobro, m.UtilizaSubdesdobro()),
                       R0(GetUtilizaPlanoPadrao, m.GetUtilizaPlanoPadrao()),
                       R0(GetUF_RECEITA, m.GetUF_RECEITA()),
                       R0(GetUF_DESPESA, m.GetUF_DESPESA()),
                       R0(GetUF_PLANO, m.GetUF_PLANO()),
                       R0(UtilizaNovaEstrutura, m.UtilizaNovaEstrutura()),
                       R0(QuantidadeNiveis, m.QuantidadeNiveis()),
                       R0(MascaraReceita, m.MascaraReceita()),
                       R0(MascaraFonte, m.MascaraFonte()),
                       R(TamanhoSubdesdobro, 1, m.TamanhoSubdesdobro(a[0])),
                       R(RetornaContraPartida, 1, m.RetornaContraPartida(a[0])),
                       R(CamposInfoComplementarTCE, 2, m.CamposInfoComplementarTCE(inteiro(a[0]), a[1])),
                       R(SQLInfoComplementarMSC, 2, m.SQLInfoComplementarMSC(inteiro(a[0]), a[1])),
                       R(SQLInfoComplementarMSCFonro, 2, m.SQLInfoComplementarMSCFonro(inteiro(a[0]), a[1])),
                       R(RetornaArquivoAuxiliar, 1, m.RetornaArquivoAuxiliar(a[0])),
                       R(FiltroRecursoProprio, 1, m.FiltroRecursoProprio(a[0])),
                       R(ValidaNaturezaMSC, 2, m.ValidaNaturezaMSC(a[0], booleano(a[1]))),
                       R(FiltroNaturezaMSC, 2, m.FiltroNaturezaMSC(a[0], a[1])),
                       R(FiltroFonteEmendas, 2, m.FiltroFonteEmendas(a[0], std::uint8_t(byte(a[1])))),
                       R(FiltroFonteVinculacao, 2, m.FiltroFonteVinculacao(a[0], std::uint8_t(byte(a[1])))),
                       R(FiltroFonteCategoria, 3, m.FiltroFonteCategoria(a[0], a[1], TGrupoRecurso(byte(a[2])))),
                       R(PossuiMovimento, 2, m.PossuiMovimento(std::uint8_t(byte(a[0])), a[1])),
                       R(CarregaComplementoFonte, 5,
                         [&] {
                             // Lives for this call only, so entries from one call cannot show up
                             // in the next.
                             ComboComplementos combo;
                             // Only the routine's own result is answered; what it put in the box
                             // is dropped. The fifth argument is a number, the others go as text.
                             return m.CarregaComplementoFonte(&combo, a[0], a[1], a[2], a[3], inteiro(a[4]));
                         }()),
                       R(CarregaComplementoFonteV2, 2,
                         [&] {
                             // A separate box again, so this version and the one above share
                             // nothing.
                             ComboComplementos combo;
                             return m.CarregaComplementoFonteV2(&combo, a[0], inteiro(a[1]));
                         }()),
                       R0(RetornaNaturezasMSC, linhas(m.RetornaNaturezasMSC())),
                       R(NaturezaDeMaterial, 1, m.NaturezaDeMaterial(a[0])),
                       R0(PlanoUFHabilitado2022, m.PlanoUFHabilitado2022()),
                   }};

#undef R0
#undef R

} // namespace

// The table is local to this source file, and this function is the way to reach it. The reference
// stays valid for the life of the program, so callers need not copy the table.
const Objeto &objetoChamada_pcasp() { return pcasp; }

} // namespace chamadas
