#pragma once
// The funding-source part whitelists for the entity's state and exercise: the rules are
// the tables of listas/fontes.lst and listas/detalhes.lst, answered by the one evaluator
// of Listas.h.
#include <QString>

class TSessaoVerificacao;

class TRegrasFonte
{
public:
    explicit TRegrasFonte(const TSessaoVerificacao &sessao)
        : m_sessao(sessao)
    { }

    // A state without rules accepts every value. A value that its rule compares by value,
    // or an exercise, that is not a number within range raises data::EConvertError.
    bool VALIDA_IDUSO_FR(const QString &X) const;
    bool VALIDA_GRUPO_FR(const QString &X) const;
    bool VALIDA_CODIGO_FR(const QString &X) const;
    bool VALIDA_FONRO_FR(const QString &X) const;
    // The one MG entity (its CNPJ is the setting CnpjEntidadeEspecialMG) whose rules
    // differ up to 2017. Tests no state.
    bool Verifica_EntidadeEspecialMG() const;

    // The answer of the named whitelist for the entity's state and exercise.
    bool valida(const char *validador, const QString &X) const;

private:
    const TSessaoVerificacao &m_sessao;
};
