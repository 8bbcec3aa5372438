#pragma once
// The PI audit court's combination tables (listas/sagres_pi.lst), whatever the entity's
// state.
#include <QString>

class TSessaoVerificacao;

class TTabelasSagresPI
{
public:
    explicit TTabelasSagresPI(const TSessaoVerificacao &sessao)
        : m_sessao(sessao)
    { }

    // Source group against application group; a refusal explains itself in MSG.
    bool VALIDA_VINGRUPO_SAGRES_PI(const QString &FONGRUPO, const QString &VINGRUPO, QString &MSG) const;
    // Source complement against source group; some complements depend on whether
    // TIPO_ENTIDADE is 8. No table before 2020: true.
    bool VALIDA_COMPL_FONTE_SAGRES_PI(const QString &FONGRUPO, const QString &FONRO, QString &MSG,
                                      const QString &TIPO_ENTIDADE) const;

private:
    const TSessaoVerificacao &m_sessao;
};
