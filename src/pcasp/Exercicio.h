#pragma once
// The exercise travels as text (four digits); rules that compare it convert it here and
// refuse a text that is not a whole number.
#include <QString>

int exercicioInteiro(const QString &exercicio);
