#pragma once
// The engine's decisions that need no data: which chart applies, the structure of revenue
// codes and the edit masks. TPCASP feeds them from its queries.
#include <QString>

namespace RegrasPCASP {

struct UFs
{
    QString receita;
    QString despesa;
    QString plano;
    bool planoPadrao = false;
};

// The row of ESTADOS_PCASP: "S" in a column means the state uses the standard chart for
// that part; a state without a row passes false for all three.
UFs DecideUFs(const QString &estado, const QString &exercicio, bool receitaPadrao, bool despesaPadrao,
              bool planoPadrao);

bool UtilizaNovaEstrutura(const QString &estado, const QString &exercicio);
int QuantidadeNiveis(const QString &estado, const QString &exercicio, const QString &ufReceita);
QString MascaraReceita(int niveis, bool novaEstrutura);
QString MascaraFonte(const QString &exercicio);

} // namespace RegrasPCASP
