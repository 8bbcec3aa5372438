#pragma once
// Application groups and codes of the entity's state and exercise (listas/aplicacao.lst).
#include <QString>

class TSessaoVerificacao;
class TRegrasFonte;

class TCodigosAplicacao
{
public:
    TCodigosAplicacao(const TSessaoVerificacao &sessao, const TRegrasFonte &regras)
        : m_sessao(sessao)
        , m_regras(regras)
    { }

    // A group or code that a rule compares by value and that is not a number (blanks
    // alone, where the rule does not trim) raises data::EConvertError.
    bool VERIFICA_GRUPO_VINCULO(const QString &X) const;
    // False for a blank group, else VERIFICA_GRUPO_VINCULO.
    bool VALIDA_VINGRUPO(const QString &VINGRUPO) const;
    // The pair of group and code (SP, ES, RN and RR; every other state true).
    // INVALIDAVINCODIGOZERO: from 2026 the code "000" of the SP groups 800-804 and 900-903
    // is refused.
    bool VALIDA_APLICACAO(const QString &VINGRUPO, const QString &VINCODIGO, bool INVALIDAVINCODIGOZERO) const;

private:
    const TSessaoVerificacao &m_sessao;
    const TRegrasFonte &m_regras;
};
