#pragma once
// The 27 states in the order of their codes, which index the per-state tables.
#include <QString>

enum TPCASPUF : int {
    UfAC,
    UfAL,
    UfAM,
    UfAP,
    UfBA,
    UfCE,
    UfDF,
    UfES,
    UfGO,
    UfMA,
    UfMG,
    UfMS,
    UfMT,
    UfPA,
    UfPB,
    UfPE,
    UfPI,
    UfPR,
    UfRJ,
    UfRN,
    UfRO,
    UfRR,
    UfRS,
    UfSC,
    UfSE,
    UfSP,
    UfTO,
};

// Position of the state code (case ignored) in the list, -1 for any other text.
int IndiceUF(const QString &uf);
// The digits of the text, in order.
QString SomenteDigitos(const QString &texto);
// Default expense sub-detail of a state; empty outside the 27.
QString SubdesdobroPadrao(int indiceUF);
// Digits of a revenue-nature code in the state's chart for the exercise; 0 outside the 27
// (the code is then kept whole).
int TamanhoReceita(int indiceUF, int exercicio);
