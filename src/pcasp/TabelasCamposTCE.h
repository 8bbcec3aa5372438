#pragma once
// The audit-court key-column tables, one per builder, generated at build time from the
// files of camposTCE/ (see tools/gera-campos-tce).
namespace camposTCE {

struct LinhaCampos
{
    int tipoDe, tipoAte; // the types the row answers, bounds included
    bool comFaixa; // the row holds for a band of exercises only
    int anoDe, anoAte; // that band, bounds included
    int textual; // 1: the exercise text equals exercicio; 2: it differs; 0: no such test
    const char *exercicio;
    const char *modo; // compared exactly
    const char *texto; // text form (nullptr for the array form)
    const char *const *nomes; // array form, ended by nullptr
};

// A band in which a pair without a row answers the empty text instead of nothing.
struct FaixaVazia
{
    int anoDe, anoAte; // anoDe > anoAte ends the list
};

struct TabelaCampos
{
    const char *nome;
    const char *const *estados; // "*" marks the default answer; ended by nullptr
    const LinhaCampos *linhas;
    int quantas;
    const FaixaVazia *vazias;
    bool converte; // the exercise is converted before the type is selected
};

// Every builder, in the order the dispatch tries them.
const TabelaCampos *tabelas(int &quantas);

} // namespace camposTCE
