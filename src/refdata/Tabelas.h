#pragma once
// The checker's rule tables as data: the MA source compositions, MG's derivation of the
// use indicator and source group from the application group, and the ordered probes of
// the audit-court chart. The tables live in src/refdata/tabelas/*.tab; the build turns
// them into the arrays below (gerador/gera_tabelas.py writes TabelasGeradas.cpp) and
// stops on a line it cannot read.
namespace refdata::tabelas {

// The compositions of one exercise band, in the court's order.
struct FaixaComposicoes
{
    int de, ate;
    const char *const *itens;
    int n;
};
extern const FaixaComposicoes composicoesMA[];
extern const int numComposicoesMA;

// Application groups 0 to 93: the use indicator and the source group (empty: none).
struct DerivacaoMG
{
    const char *iduso;
    const char *fongrupo;
};
extern const DerivacaoMG derivacaoMG[94];

struct Sonda
{
    enum Resposta { Linhas, Nenhuma, PrimeiroVazio };
    const char *ufs; // states joined by ","; empty: every state
    bool planoPadrao; // only when the entity uses the standard plan
    int de, ate; // exercise band, both ends included
    Resposta resposta; // when the probe answers true
    const char *sql; // UTF-8
};
extern const Sonda sondasPlano[];
extern const int numSondasPlano;

} // namespace refdata::tabelas
