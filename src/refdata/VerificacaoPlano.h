#pragma once
// Whether the audit-court chart (CONPLA_TCE) must be updated for the entity's state and
// exercise.
class TSessaoVerificacao;

class TVerificacaoPlano
{
public:
    explicit TVerificacaoPlano(TSessaoVerificacao &sessao)
        : m_sessao(sessao)
    { }

    // Runs on the session's work query Qrx; the connections are closed at the end.
    bool VERIFICA_SE_ATUALIZA_PLANO();

private:
    TSessaoVerificacao &m_sessao;
};
