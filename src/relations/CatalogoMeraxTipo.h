#pragma once
// The rows of the field catalogue MERAX_TIPO that the program carries for the exercises
// from 2021, in insertion order (MERAX_ID is the position, from 1), and the marker row
// that tells a complete catalogue of an exercise.
#include <QList>
#include <QString>
#include <QVariant>

namespace relations {

struct CampoMeraxTipo
{
    int grupo = 0;
    QString subgrupo;
    QString crechePreescola;
    QString excetoFundeb;
    QString subfuncao;
    QString descricao;
    QString campoPlanilha;
    // CAMPO_PLANILHA_I, _Q, _C, _P, _T; a null QVariant is NULL.
    QVariant partes[5];
};

// The catalogue version this program carries ([MERAX] PLANILHA of MERAXZOLV.INI).
inline constexpr const char *kVersaoPlanilha = "4879";

// CAMPO_PLANILHA of the row whose presence says the exercise's catalogue is complete.
QString marcadorMeraxTipo(int exercicio);

// The rows of the exercise (empty before 2021).
QList<CampoMeraxTipo> camposMeraxTipo(int exercicio);

} // namespace relations
