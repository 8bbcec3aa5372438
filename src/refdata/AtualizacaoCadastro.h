#pragma once
// The reference-data fills of the entity: the funding-source registries, the STN source
// registry and the 2030 Agenda goals. The fills show their boxes through the session's
// context (read at each box, so scripted answers installed later are used); without one a
// box is not shown and its text stays in Erros.
#include <QString>

class TSessaoVerificacao;

class TAtualizacaoCadastro
{
public:
    explicit TAtualizacaoCadastro(TSessaoVerificacao &sessao)
        : m_sessao(sessao)
    { }

    // Brings the six funding-source registries (and, first, FONTE_STN) of the entity up to
    // the lists of its state and exercise. Every failure stays in Erros, one after another,
    // and is shown in an error box (a block's own box, or one at the end).
    void ATUALIZA_FONTES();
    // The STN source registry of the exercise; a failing save is reported in Erros and in
    // an error box, saying the registry was not written.
    void ATUALIZA_FONTE_STN();
    // The 17 goals and 169 targets of the 2030 Agenda into OBJETIVO_ODS and META_ODS;
    // failures as for ATUALIZA_FONTES.
    void ATUALIZA_OBJETIVO_META_ODS();

    // The error text of the last fill: each of its failures, in order; empty before any.
    QString Erros() const { return VErros; }

private:
    TSessaoVerificacao &m_sessao;
    QString VErros;
};
