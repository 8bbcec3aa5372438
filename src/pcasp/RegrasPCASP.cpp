/*
 * Turns a state, an exercise and the standard-chart flags into the chart states to use, the number
 * of levels of a revenue code and the edit masks. The functions keep no state and touch no
 * database. They chain: the revenue state chosen by DecideUFs can affect the level count, and that
 * count with the structure flag selects the revenue mask.
 */
#include "pcasp/RegrasPCASP.h"

#include "pcasp/Exercicio.h"

#include <QStringList>

namespace RegrasPCASP {

namespace {
const QString SP = QStringLiteral("SP");

bool um(const QString &estado, std::initializer_list<const char *> ufs)
{
    for (const char *u : ufs)
        if (estado == QLatin1String(u))
            return true;
    return false;
}
} // namespace

// The first matching rule returns. MA and RJ are settled by year alone, so their flags are
// ignored: MA in 2019 gets SP for all three parts, in 2020 MA.
UFs DecideUFs(const QString &estado, const QString &exercicio, bool receitaPadrao, bool despesaPadrao, bool planoPadrao)
{
    auto todos = [](const QString &uf, bool padrao) { return UFs{uf, uf, uf, padrao}; };
    // The exercise is converted only by the rules of the matching state.
    if (estado == QLatin1String("MA"))
        return exercicioInteiro(exercicio) >= 2020 ? todos(estado, false) : todos(SP, true);
    if (estado == QLatin1String("RJ"))
        return exercicioInteiro(exercicio) <= 2024 ? todos(SP, true) : todos(estado, false);
    if (um(estado, {"RR", "PI", "PB"}) && exercicioInteiro(exercicio) < 2014)
        return todos(SP, true);
    const QString receita = receitaPadrao ? SP : estado;
    const QString despesa = despesaPadrao ? SP : estado;
    // Before 2014 PE takes the SP plan whatever planoPadrao says, while revenue and expense still
    // follow their flags.
    if (estado == QLatin1String("PE") && exercicioInteiro(exercicio) < 2014)
        return UFs{receita, despesa, SP, true};
    const QString plano = planoPadrao ? SP : estado;
    // The flag is derived from the chosen state, so SP itself reports the standard plan even when
    // planoPadrao is false.
    return UFs{receita, despesa, plano, plano == SP};
}

bool UtilizaNovaEstrutura(const QString &estado, const QString &exercicio)
{
    const int ano = exercicioInteiro(exercicio);
    if (ano < 2018)
        return false;
    // The new structure starts in 2018, except in TO, where it starts in 2019.
    return !(estado == QLatin1String("TO") && ano == 2018);
}

int QuantidadeNiveis(const QString &estado, const QString &exercicio, const QString &ufReceita)
{
    const int ano = exercicioInteiro(exercicio);
    if (UtilizaNovaEstrutura(estado, exercicio)) {
        if (um(estado, {"RS", "MT", "TO", "RO", "PR", "AL"}))
            return 11;
        if (estado == QLatin1String("BA") || (estado == QLatin1String("MS") && ano >= 2021))
            return 10;
        if (um(estado, {"AC", "CE", "PA", "RN"}))
            return 9;
        // The revenue chart matters only to states not settled above. MS in 2019 gets 9 levels on
        // the SP chart and 8 on its own; from 2021 it gets 10 either way.
        if (um(ufReceita, {"SP", "RJ", "ES", "MA"}) && ano >= 2019)
            return 9;
        return 8;
    }
    if (um(estado, {"TO", "AL"}))
        return 11;
    if (um(estado, {"RO", "RS"}))
        return 10;
    if (estado == QLatin1String("PR"))
        return 9;
    if (um(estado, {"MT", "PA", "AC"}))
        return 8;
    return 7;
}

// The third and fourth groups have one digit each in the new structure and two in the old, so nine
// levels give 12 digits or 14. A count without a mask, such as 7 in the new structure, gives an
// empty string.
QString MascaraReceita(int niveis, bool novaEstrutura)
{
    // Mask, literals kept in the value, '_' as the blank.
    if (novaEstrutura) {
        switch (niveis) {
        case 11: return QStringLiteral("0000\\.00\\.0\\.0\\.00\\.00\\.00\\.00;1;_");
        case 10: return QStringLiteral("0000\\.00\\.0\\.0\\.00\\.00\\.00;1;_");
        case 9: return QStringLiteral("0000\\.00\\.0\\.0\\.00\\.00;1;_");
        case 8: return QStringLiteral("0000\\.00\\.0\\.0\\.00;1;_");
        default: return {};
        }
    }
    switch (niveis) {
    case 11: return QStringLiteral("0000\\.00\\.00\\.00\\.00\\.00\\.00\\.00;1;_");
    case 10: return QStringLiteral("0000\\.00\\.00\\.00\\.00\\.00\\.00;1;_");
    case 9: return QStringLiteral("0000\\.00\\.00\\.00\\.00\\.00;1;_");
    case 8: return QStringLiteral("0000\\.00\\.00\\.00\\.00;1;_");
    case 7: return QStringLiteral("0000\\.00\\.00\\.00;1;_");
    default: return {};
    }
}

QString MascaraFonte(const QString &exercicio)
{
    const int ano = exercicioInteiro(exercicio);
    return ano >= 2019 && ano <= 2021 ? QStringLiteral("9.999.9999;1;") : QStringLiteral("9.999;1;");
}

} // namespace RegrasPCASP
