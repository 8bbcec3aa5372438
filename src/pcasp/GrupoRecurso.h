#pragma once
// Funding-source categories of the category filter; 16 and 17 are the combine and fill verbs.
#include <QString>
#include <cstdint>

enum TGrupoRecurso : std::uint8_t {
    grCrecheProprio = 0,
    grPreEscolaProprio = 1,
    grFundamentalProprio = 2,
    grEnsinoVinculado = 3,
    grFundebProfCreche = 4,
    grFundebProfPreEscola = 5,
    grFundebProfFundamental = 6,
    grFundebOutrosCreche = 7,
    grFundebOutrosPreEscola = 8,
    grFundebOutrosFundamental = 9,
    grCovid19 = 10,
    grSaudeProprio = 11,
    grSaudeVinculado = 12,
    grRecursoNaoVinculado = 13,
    grEmendaIndividual = 14,
    grEmendaBancada = 15,
    grSelecionados = 16,
    grPreencher = 17,
};

// Caption of a category; empty for grSelecionados, grPreencher and unknown values.
QString GrupoRecursoToStr(TGrupoRecurso valor);
