#pragma once
// The checks of the generation screen before it generates, as functions of the values the
// screen shows, so they run (and are tested) without a widget.
#include <QString>

namespace generation {

// Highest period that may be generated in an exercise (0-based index of the period list)
// and its ordinal name for the refusal message.
struct BimestreLiberado
{
    int indice = 0;
    QString nome;
};
BimestreLiberado bimestreLiberado(int exercicio);
// The same for the screen of the exercises up to 2020: the sixth period for 2020 (and
// 2021, which that screen refuses anyway); before 2020 only the first period.
BimestreLiberado bimestreLiberadoAte2020(int exercicio);

// What the screen holds when the user asks to generate.
struct ValoresGeracao
{
    int referencia = -1; // index of the chosen period; -1 when none is chosen
    QString exercicio; // the exercise as the session gives it ("2024")
    BimestreLiberado liberado;
    QString caminho; // full path of the file to write
};

enum class CampoGeracao { Nenhum, Referencia, Caminho };

// The first check the values fail: the message (empty when all pass), whether it warns
// (otherwise it informs) and the field that takes the focus.
struct RecusaGeracao
{
    QString mensagem;
    bool aviso = false;
    CampoGeracao campo = CampoGeracao::Nenhum;
    bool aceita() const { return mensagem.isEmpty(); }
};
RecusaGeracao verificaGeracao(const ValoresGeracao &valores);
// The checks of the screen up to 2020: exercises after 2020 are refused, and the file name
// is not checked (any extension, or none, is accepted).
RecusaGeracao verificaGeracaoAte2020(const ValoresGeracao &valores);

} // namespace generation
