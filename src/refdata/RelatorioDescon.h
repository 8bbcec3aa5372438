#pragma once
// The source-detail consistency report: sources and application codes of the fichas,
// completing extra-budget fichas from the fichas linked to them.
#include <QString>
#include <QStringList>

class TSessaoVerificacao;

class TRelatorioDescon
{
public:
    explicit TRelatorioDescon(TSessaoVerificacao &sessao)
        : m_sessao(sessao)
    { }

    // The report's lines; the connections are closed at the end.
    QStringList VERIFICACOES_DESCON_DETALHE();

private:
    QString LeParametroConfig(const QString &modulo, const QString &parametro);
    QString MontaSolucaoFichaExtra(const QString &ficha, const QString &fichaExtra);

    TSessaoVerificacao &m_sessao;
};
