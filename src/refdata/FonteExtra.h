#pragma once
// The source reserved for extra-budget items (SP from 2021): whether an item carries it,
// and whether a budget item keeps clear of it.
#include <QString>

class TSessaoVerificacao;

class TFonteExtra
{
public:
    explicit TFonteExtra(TSessaoVerificacao &sessao)
        : m_sessao(sessao)
    { }

    bool Existe_Fonte_Extra() const;
    // Existe_Fonte_Extra and the parameter CONFIG_ZOLV CONTAS / CONTROLE_EXTRA is "S".
    bool Obriga_fonte_extra_tce();
    // The reserved value of a part ("FONGRUPO", "VINGRUPO", "VINCODIGO",
    // "VINGRUPOVINCODIGO", any case); empty for other parts or where none is reserved.
    QString Retorna_Fonte_Extra(const QString &AtpFonte) const;
    bool Fonte_Extra_Valida(const QString &AtpFonte, const QString &AFonte);
    // A refusal explains itself in MsgErro by TipoValidacao ("FICHA", "RECEITA",
    // "PAGAMENTO").
    bool Valida_Fonte_Extra(const QString &Foninduso, const QString &FONGRUPO, const QString &Foncodigo,
                            const QString &FONRO, const QString &VINGRUPO, const QString &VINCODIGO,
                            const QString &TipoValidacao, QString &MsgErro);
    bool Valida_Fonte_Orcam(const QString &Foninduso, const QString &FONGRUPO, const QString &Foncodigo,
                            const QString &FONRO, const QString &VINGRUPO, const QString &VINCODIGO,
                            const QString &TipoValidacao, QString &MsgErro);

private:
    // The parameter's value, read once it is not empty (values bound, not composed).
    QString LeParametroControleExtra(const QString &modulo, const QString &parametro);

    TSessaoVerificacao &m_sessao;
    // CONFIG_ZOLV CONTAS / CONTROLE_EXTRA, kept once read non-empty.
    QString _PARAMETRO_CONTROLE_EXTRA;
};
