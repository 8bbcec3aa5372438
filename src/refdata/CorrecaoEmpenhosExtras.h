#pragma once
// The correction pass of the consistency report: the current exercise's commitments
// carried over from an extra-budget ficha of the previous exercise move to the
// extra-budget ficha that continues it, once per entity (CADCLI.CORR_EXTRA: "V" started,
// "C" corrected). The previous exercise's database is the one its path code names in the
// session's context.
#include <QString>
#include <QStringList>

class TSessaoVerificacao;

class TCorrecaoEmpenhosExtras
{
public:
    explicit TCorrecaoEmpenhosExtras(TSessaoVerificacao &sessao)
        : m_sessao(sessao)
    { }

    // All moves are written in one transaction: a failed one undoes them, resets the
    // marker so the pass runs again, and adds the error line to the report; nothing of it
    // raises.
    void CorrigeEmpenhosExtras(QStringList &relatorio);

private:
    // The previous exercise's database path by the previous exercise's path code; empty
    // without a context.
    QString CaminhoBancoAnterior() const;
    bool ConectaBancoAnterior(const QString &caminho);

    TSessaoVerificacao &m_sessao;
};
