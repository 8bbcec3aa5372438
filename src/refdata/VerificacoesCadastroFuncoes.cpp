// Government function and subfunction codes: the lists are listas/funcoes.lst.
#include "refdata/VerificacoesCadastro.h"

#include "data/Funcoes.h"
#include "refdata/Listas.h"

// Checks function and subfunction codes by their digits, normally through refdata::avalia with the
// rules named after the method, the state and the exercise. A code without digits fails at once.
// For RR some cases skip the lists and accept any code that converts to an integer: functions
// under VUtilizaPlanoPadrao or up to 2013, subfunctions under VUtilizaPlanoPadrao from 2014. The
// check of the pair accepts everything.
bool TVerificacoesCadastro::VALIDA_FUNCAO(const QString &X) const
{
    const QString digitos = SoNumeros(X).trimmed();
    if (digitos.isEmpty())
        return false;
    if (m_uf == QLatin1String("RR")) {
        if (VUtilizaPlanoPadrao)
            return refdata::inteiro(digitos).has_value();
        const auto ano = refdata::inteiro(m_mexer);
        if (!ano)
            return false;
        if (*ano <= 2013)
            return refdata::inteiro(digitos).has_value();
    }
    return refdata::avalia("VALIDA_FUNCAO", m_uf, m_mexer, digitos);
}

bool TVerificacoesCadastro::VALIDA_SUBFUNCAO(const QString &X, const QString &ANO) const
{
    const QString digitos = SoNumeros(X).trimmed();
    if (digitos.isEmpty())
        return false;
    // An empty ANO falls back to the object's own exercise, for the RR test and the list alike.
    const QString exercicio = ANO.isEmpty() ? m_mexer : ANO;
    if (m_uf == QLatin1String("RR") && VUtilizaPlanoPadrao) {
        const auto ano = refdata::inteiro(exercicio);
        if (!ano)
            return false;
        if (*ano >= 2014)
            return refdata::inteiro(digitos).has_value();
    }
    return refdata::avalia("VALIDA_SUBFUNCAO", m_uf, exercicio, digitos);
}

bool TVerificacoesCadastro::VALIDA_FUNCAOSUBFUNCAO(const QString &, const QString &) const
{
    return true;
}
