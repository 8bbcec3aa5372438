#pragma once
// A revenue nature, dots included, cut to the length of a state's chart.
#include <QString>

class TCodre
{
public:
    explicit TCodre(const QString &value)
        : Codre(value)
    { }

    QString Codre;

    // Undotted code cut to the state's length for the exercise; a non-numeric exercise
    // raises. Outside the 27 states the code is kept whole.
    QString ToString(int uf, const QString &exerc) const;
};
