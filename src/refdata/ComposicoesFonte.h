#pragma once
// The MA audit court's compositions of funding-source parts (from 2018;
// tabelas/composicoes_ma.tab).
#include <QString>
#include <QStringList>

#include <optional>

class TSessaoVerificacao;

class TComposicoesFonte
{
public:
    explicit TComposicoesFonte(const TSessaoVerificacao &sessao)
        : m_sessao(sessao)
    { }

    // The valid compositions of the exercise for the state given; none for another state
    // or before 2018. A non-numeric exercise raises data::EConvertError (for "MA").
    std::optional<QStringList> Composicoes(const QString &UF) const;
    // Pads the four parts in place (1, 1, 2 and 6 digits; 9 for the detail in 2020) and
    // answers whether their composition is listed; another state or exercise: true.
    bool Composicao_valida(QString &Foniduso, QString &FONGRUPO, QString &Foncodigo, QString &FONRO) const;
    // The listed compositions (those containing Desdobro, when given), five to a line.
    QString Composicao_valida_string(const QString &Desdobro) const;
    static void CompletaZeros(QString &texto, int largura);

private:
    const TSessaoVerificacao &m_sessao;
};
