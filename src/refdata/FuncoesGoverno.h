#pragma once
// Government function and subfunction codes, by their digits (listas/funcoes.lst).
#include <QString>

class TSessaoVerificacao;

class TFuncoesGoverno
{
public:
    explicit TFuncoesGoverno(const TSessaoVerificacao &sessao)
        : m_sessao(sessao)
    { }

    // No digits: false; digits beyond the int range, or an exercise that is not a number,
    // raise data::EConvertError.
    bool VALIDA_FUNCAO(const QString &X) const;
    // ANO: the exercise; empty for the entity's.
    bool VALIDA_SUBFUNCAO(const QString &X, const QString &ANO = QString()) const;
    // No pair is tested: always true.
    bool VALIDA_FUNCAOSUBFUNCAO(const QString &F, const QString &S) const;

private:
    const TSessaoVerificacao &m_sessao;
};
