#pragma once
// A text of `n` characters of numbered words, as the registries' longest values run: `frase`
// holds one %1 for the word's number. It ends in a whole word, so that wrapped lines joined by
// blanks read it back.
#include <QString>

inline QString textoLongo(const QString &frase, int n)
{
    QString s;
    for (int i = 1; s.size() < n + 1; ++i)
        s += frase.arg(i) + QLatin1Char(' ');
    s = s.left(n);
    if (s.endsWith(QLatin1Char(' ')))
        s[n - 1] = u'X';
    return s;
}
