/*
 * Maps a state code to a row number and reads from that row the default expense sub-detail and the
 * revenue-code length for a year. The index from IndiceUF goes to the other two lookups, which
 * accept its -1 and answer empty or 0. The rows must stay in enum order, since the index is the
 * sole link between them.
 */
#include "pcasp/UFPCASP.h"

#include <QStringList>

namespace {

struct LinhaUF
{
    const char *uf;
    const char *subdesdobro;
    int receitaAte2017;
    int receita2018;
    int receita2019a2020;
    int receitaDesde2021;
};

// One row per state, in TPCASPUF order.
const LinhaUF tabelaUF[27] = {
    {"AC", "00", 8, 10, 10, 10},    {"AL", "00000000", 16, 14, 14, 14}, {"AM", "00", 8, 8, 8, 8},
    {"AP", "00", 8, 8, 8, 8},       {"BA", "00", 8, 12, 12, 12},        {"CE", "00", 8, 10, 10, 10},
    {"DF", "00", 8, 8, 8, 8},       {"ES", "00", 8, 8, 8, 8},           {"GO", "00", 8, 8, 8, 8},
    {"MA", "00", 8, 8, 8, 10},      {"MG", "00", 8, 8, 8, 8},           {"MS", "00", 8, 8, 8, 12},
    {"MT", "0000", 10, 14, 14, 14}, {"PA", "0000", 10, 10, 10, 10},     {"PB", "00", 8, 8, 8, 8},
    {"PE", "00", 8, 8, 8, 8},       {"PI", "00", 8, 8, 8, 8},           {"PR", "0000", 12, 14, 14, 14},
    {"RJ", "00", 8, 8, 10, 10},     {"RN", "00", 8, 10, 10, 10},        {"RO", "000000", 14, 14, 14, 14},
    {"RR", "00", 8, 8, 8, 8},       {"RS", "000000", 14, 14, 14, 14},   {"SC", "00", 8, 8, 8, 8},
    {"SE", "00", 8, 8, 8, 8},       {"SP", "00", 8, 8, 10, 10},         {"TO", "00000000", 16, 16, 16, 16},
};

const QStringList &listaUF()
{
    // Built once, on first use, in table order, so a position in the list is also the row number.
    static const QStringList l = [] {
        QStringList r;
        for (const LinhaUF &u : tabelaUF)
            r << QString::fromLatin1(u.uf);
        return r;
    }();
    return l;
}

} // namespace

int IndiceUF(const QString &uf)
{
    // Case is folded but spaces are not trimmed: "sp" gives 25, "SP " gives -1.
    const QString u = uf.toUpper();
    return int(listaUF().indexOf(u));
}

QString SomenteDigitos(const QString &texto)
{
    QString r;
    // The range test admits ASCII digits only, whereas QChar::isDigit would also accept those of
    // other scripts.
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

QString SubdesdobroPadrao(int indiceUF)
{
    if (indiceUF < 0 || indiceUF >= 27)
        return {};
    return QString::fromLatin1(tabelaUF[indiceUF].subdesdobro);
}

int TamanhoReceita(int indiceUF, int exercicio)
{
    if (indiceUF < 0 || indiceUF >= 27)
        return 0;
    const LinhaUF &u = tabelaUF[indiceUF];
    // The spans are tested from the newest down, so 2019 and 2020 share a column. MA goes from 8
    // digits in 2020 to 10 in 2021.
    if (exercicio > 2020)
        return u.receitaDesde2021;
    if (exercicio >= 2019)
        return u.receita2019a2020;
    if (exercicio == 2018)
        return u.receita2018;
    return u.receitaAte2017;
}
