// Government function and subfunction codes: the lists are listas/funcoes.lst.
#include "refdata/FuncoesGoverno.h"

#include "refdata/SessaoVerificacao.h"

#include "data/Funcoes.h"
#include "refdata/Listas.h"

// Codes are their digits read as a number: digits beyond the int range, and an exercise
// that is not a whole number where it is tested, raise the conversion error.
bool TFuncoesGoverno::VALIDA_FUNCAO(const QString &X) const
{
    const QString digitos = SoNumeros(X).trimmed();
    if (digitos.isEmpty())
        return false;
    refdata::converte(digitos);
    if (m_sessao.uf() == QLatin1String("RR") && (m_sessao.planoPadrao() || refdata::converte(m_sessao.mexer()) <= 2013))
        return true;
    return refdata::avalia("VALIDA_FUNCAO", m_sessao.uf(), m_sessao.mexer(), digitos);
}

bool TFuncoesGoverno::VALIDA_SUBFUNCAO(const QString &X, const QString &ANO) const
{
    const QString digitos = SoNumeros(X).trimmed();
    if (digitos.isEmpty())
        return false;
    refdata::converte(digitos);
    const QString exercicio = ANO.isEmpty() ? m_sessao.mexer() : ANO;
    if (m_sessao.uf() == QLatin1String("RR") && m_sessao.planoPadrao() && refdata::converte(exercicio) >= 2014)
        return true;
    return refdata::avalia("VALIDA_SUBFUNCAO", m_sessao.uf(), exercicio, digitos);
}

bool TFuncoesGoverno::VALIDA_FUNCAOSUBFUNCAO(const QString &, const QString &) const { return true; }
