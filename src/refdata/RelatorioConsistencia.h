#pragma once
// The consistency report of the exercise: balances, dates and classifications, with the
// correction pass of carried-over extra-budget commitments.
#include <QStringList>

class TSessaoVerificacao;
class TCorrecaoEmpenhosExtras;

class TRelatorioConsistencia
{
public:
    TRelatorioConsistencia(TSessaoVerificacao &sessao, TCorrecaoEmpenhosExtras &correcao)
        : m_sessao(sessao)
        , m_correcao(correcao)
    { }

    // The report's lines; the connections are closed at the end.
    QStringList VERIFICACOES_COM_ERRO();

private:
    TSessaoVerificacao &m_sessao;
    TCorrecaoEmpenhosExtras &m_correcao;
};
