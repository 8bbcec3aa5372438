// Object "verifica" of [run] action=call: the routines of the reference-data checker of the
// started module's main data module (the one checker of the module, made on the first call
// for the session's entity, its state and its exercise). A routine that also hands back a
// message (MSG, MsgErro) answers a list of two items: its result (T/F) and the message.
#include "Chamadas.h"

#include "data/Contexto.h"
#include "data/Dm.h"
#include "refdata/VerificacoesCadastro.h"

#include <stdexcept>

namespace chamadas {

namespace {

// The data module is tested before the checker is asked for, since it is passed on as a reference.
// A missing module and a missing checker end in the same exception, so the routines below can use
// the result without a null test.
TVerificacoesCadastro &verifica(TContexto &ctx)
{
    Tdm *dm = ctx.dmOuNulo();
    TVerificacoesCadastro *v = dm ? clVerificacoesCadastro(*dm) : nullptr;
    if (!v)
        throw std::runtime_error("o verificador de cadastros não foi criado");
    return *v;
}

using A = const QStringList &;

// The message is added even when empty, so the answer has two items in either case and the result
// is at position 0.
QVariant comMensagem(bool resultado, const QString &mensagem)
{
    return QStringList{resultado ? QStringLiteral("T") : QStringLiteral("F"), mensagem};
}

// The Filtros list of the revenue-source links: its entries separated by ";" (empty: none).
QStringList filtrosDe(const QString &texto) { return texto.isEmpty() ? QStringList() : texto.split(QLatin1Char(';')); }

// Builds an entry for a routine without arguments. The explicit QVariant return type lets
// expressions of different types, such as a flag, a text or a list, share one function signature.
#define R0(NOME, ...)                                                                                                  \
    Rotina                                                                                                             \
    {                                                                                                                  \
        QStringLiteral(#NOME), 0, [](TContexto &c, A) -> QVariant {                                                    \
            auto &v = verifica(c);                                                                                     \
            return __VA_ARGS__;                                                                                        \
        }                                                                                                              \
    }
// The count N is written by hand and has to cover the highest a[i] used: Valida_Fonte_Extra reads
// up to a[6] and so gives 7. Inside the expression `v` is the checker and `a` the arguments as
// text.
#define R(NOME, N, ...)                                                                                                \
    Rotina                                                                                                             \
    {                                                                                                                  \
        QStringLiteral(#NOME), N, [](TContexto &c, A a) -> QVariant {                                                  \
            auto &v = verifica(c);                                                                                     \
            return __VA_ARGS__;                                                                                        \
        }                                                                                                              \
    }

// Names are the routines' own, taken from the macro argument, so renaming an entry changes what a
// scenario must write. Routines with out parameters get an inner lambda that holds the variables
// they write to. FechaConexoes uses the comma operator to run the call and then answer an empty
// QVariant.
const Objeto objeto{
    QStringLiteral("verifica"),
    {
        R(VALIDA_FONTESTN, 1, v.VALIDA_FONTESTN(a[0])),
        R(VALIDA_COMPL_FONTESTN, 1, v.VALIDA_COMPL_FONTESTN(a[0])),
        R0(RETORNA_LISTA_FONTE_STN, v.RETORNA_LISTA_FONTE_STN()),
        R(RETORNA_FONTE_STN, 1, v.RETORNA_FONTE_STN(a[0])),
        R(RETORNA_FONTE_STN_TCE, 5, v.RETORNA_FONTE_STN_TCE(a[0], a[1], a[2], a[3], a[4])),
        R(RETORNA_COMPL_STN_TCE, 3, v.RETORNA_COMPL_STN_TCE(a[0], a[1], a[2])),
        R(VALIDA_IDUSO_FR, 1, v.VALIDA_IDUSO_FR(a[0])),
        R(VALIDA_GRUPO_FR, 1, v.VALIDA_GRUPO_FR(a[0])),
        R(VALIDA_CODIGO_FR, 1, v.VALIDA_CODIGO_FR(a[0])),
        R(VALIDA_FONRO_FR, 1, v.VALIDA_FONRO_FR(a[0])),
        R0(Verifica_EntidadeEspecialMG, v.Verifica_EntidadeEspecialMG()),
        R(VERIFICA_GRUPO_VINCULO, 1, v.VERIFICA_GRUPO_VINCULO(a[0])),
        R(VALIDA_VINGRUPO, 1, v.VALIDA_VINGRUPO(a[0])),
        R(VALIDA_APLICACAO, 3, v.VALIDA_APLICACAO(a[0], a[1], booleano(a[2]))),
        R(VALIDA_VINGRUPO_SAGRES_PI, 2,
          [&] {
              // Starts empty, so a routine that sets no message answers an empty second item.
              QString msg;
              const bool ok = v.VALIDA_VINGRUPO_SAGRES_PI(a[0], a[1], msg);
              return comMensagem(ok, msg);
          }()),
        R(VALIDA_COMPL_FONTE_SAGRES_PI, 3,
          [&] {
              QString msg;
              // The message is the third parameter here, so the scenario's third argument, a[2],
              // goes in fourth place.
              const bool ok = v.VALIDA_COMPL_FONTE_SAGRES_PI(a[0], a[1], msg, a[2]);
              return comMensagem(ok, msg);
          }()),
        R(VALIDA_FUNCAO, 1, v.VALIDA_FUNCAO(a[0])),
        R(VALIDA_SUBFUNCAO, 2, v.VALIDA_SUBFUNCAO(a[0], a[1])),
        R(VALIDA_FUNCAOSUBFUNCAO, 2, v.VALIDA_FUNCAOSUBFUNCAO(a[0], a[1])),
        R0(Existe_Fonte_Extra, v.Existe_Fonte_Extra()),
        R0(Obriga_fonte_extra_tce, v.Obriga_fonte_extra_tce()),
        R(Retorna_Fonte_Extra, 1, v.Retorna_Fonte_Extra(a[0])),
        R(Fonte_Extra_Valida, 2, v.Fonte_Extra_Valida(a[0], a[1])),
        R(Valida_Fonte_Extra, 7,
          [&] {
              QString msg;
              // Seven texts go in scenario order and the message comes last, as in
              // Valida_Fonte_Orcam below.
              const bool ok = v.Valida_Fonte_Extra(a[0], a[1], a[2], a[3], a[4], a[5], a[6], msg);
              return comMensagem(ok, msg);
          }()),
        R(Valida_Fonte_Orcam, 7,
          [&] {
              QString msg;
              const bool ok = v.Valida_Fonte_Orcam(a[0], a[1], a[2], a[3], a[4], a[5], a[6], msg);
              return comMensagem(ok, msg);
          }()),
        R(Composicoes, 1,
          [&]() -> QVariant {
              const auto lista = v.Composicoes(a[0]);
              // Tested before it is dereferenced. No result gives an invalid QVariant, which stays
              // distinct from a list without entries.
              return lista ? QVariant(*lista) : QVariant();
          }()),
        R(Composicao_valida, 4,
          [&] {
              // Copied into variables because `a` is const, and read again after the call, so a
              // change the routine makes to them reaches the answer.
              QString iduso = a[0], grupo = a[1], codigo = a[2], fonro = a[3];
              const bool ok = v.Composicao_valida(iduso, grupo, codigo, fonro);
              // Five items: the result first, then the four parts as they stand after the call.
              // Reading them in the same expression as the call would not fix which comes first.
              return QVariant(QStringList{ok ? QStringLiteral("T") : QStringLiteral("F"), iduso, grupo, codigo, fonro});
          }()),
        R(Composicao_valida_string, 1, v.Composicao_valida_string(a[0])),
        R0(UtilizaVinculoReceitaFonte, v.UtilizaVinculoReceitaFonte()),
        R(RetornaFoniduso_SICOMMG, 1, v.RetornaFoniduso_SICOMMG(a[0])),
        R(RetornaFongrupo_SICOMMG, 1, v.RetornaFongrupo_SICOMMG(a[0])),
        R(RetornaFiltroVincReceita, 4,
          [&] {
              // A named local, because its address is passed on and must hold until the call
              // returns. "A;B" gives two entries.
              const QStringList filtros = filtrosDe(a[3]);
              // Empty text passes a null pointer, not the address of an empty list, so the routine
              // can tell "no list given" from "a list with nothing in it".
              return v.RetornaFiltroVincReceita(a[0], a[1], a[2], a[3].isEmpty() ? nullptr : &filtros);
          }()),
        R(ValidaVinculoReceitaFonte, 4,
          [&] {
              const QStringList filtros = filtrosDe(a[3]);
              // The same null rule as in RetornaFiltroVincReceita, so one scenario value means the
              // same in the three filter routines.
              return v.ValidaVinculoReceitaFonte(a[0], a[1], a[2], a[3].isEmpty() ? nullptr : &filtros);
          }()),
        R(MontaFiltroVinculoReceitaFonte, 4,
          [&] {
              const QStringList filtros = filtrosDe(a[3]);
              // Takes its arguments just as the two entries above, which lets a scenario run the
              // three on the same values.
              return v.MontaFiltroVinculoReceitaFonte(a[0], a[1], a[2], a[3].isEmpty() ? nullptr : &filtros);
          }()),
        R0(VERIFICA_SE_ATUALIZA_PLANO, v.VERIFICA_SE_ATUALIZA_PLANO()),
        R0(VERIFICACOES_COM_ERRO, v.VERIFICACOES_COM_ERRO()),
        R0(VERIFICACOES_DESCON_DETALHE, v.VERIFICACOES_DESCON_DETALHE()),
        R(GetIntervaloLatitude, 1, v.GetIntervaloLatitude(a[0])),
        R(GetIntervaloLongitude, 1, v.GetIntervaloLongitude(a[0])),
        R(LatitudePermitida, 2, v.LatitudePermitida(a[0], a[1])),
        R(LongitudePermitida, 2, v.LongitudePermitida(a[0], a[1])),
        R0(Erros, v.Erros()),
        R0(FechaConexoes, (v.FechaConexoes(), QVariant())),
    }};

#undef R0
#undef R

} // namespace

// Gives other sources access to the table, whose name is private to this one. It returns a
// reference to the single object, so repeated calls see the same entries.
const Objeto &objetoChamada_verifica() { return objeto; }

} // namespace chamadas
