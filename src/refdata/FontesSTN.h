#pragma once
// The STN sources and complements of each exercise (listas/stn.lst), the registered STN
// sources of the entity and the STN source derived from the source parts by the state's
// rule.
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class TSessaoVerificacao;

class TFontesSTN
{
public:
    explicit TFontesSTN(TSessaoVerificacao &sessao)
        : m_sessao(sessao)
    { }

    // Whether the STN source code F (its digits; none count as 0) is valid in the
    // entity's exercise. Before 2019 every code is. A non-numeric exercise, or digits
    // beyond the int range, raise data::EConvertError.
    bool VALIDA_FONTESTN(const QString &F) const;
    // The same test for a given exercise text.
    static bool ValidaFonteSTN(const QString &exercicio, const QString &F);
    // The valid codes of an exercise as numbers (digits only), ascending; empty before 2019.
    static std::vector<int> ListaFontesSTN(int exercicio);
    // Whether the STN complement F (its digits; none count as 0) is valid in the exercise.
    bool VALIDA_COMPL_FONTESTN(const QString &F) const;
    // The STN codes of the exercise, each in single quotes, joined by ", "; empty before 2019.
    QString RETORNA_LISTA_FONTE_STN() const;
    // In 2019, the registered code of FONTE_STN followed by ".0000" (empty when there is
    // none); otherwise FONTE_STN itself. The registry is read once and kept until the
    // connections are closed (every fill closes them), so a fill's rows are seen.
    QString RETORNA_FONTE_STN(const QString &FONTE_STN);
    // The STN source derived from the source parts by the state's rule: the derived
    // source when FONTE_STN is empty, empty when it is equal or the derived one is not
    // valid, else the question "Fonte STN (...) incompatível ... Continuar mesmo assim ?".
    QString RETORNA_FONTE_STN_TCE(const QString &FONIDUSO, const QString &FONGRUPO, const QString &FONCODIGO,
                                  const QString &FONRO, const QString &FONTE_STN) const;
    // The same for the STN complement, compared as numbers; a given or derived complement
    // that is no number raises data::EConvertError.
    QString RETORNA_COMPL_STN_TCE(const QString &FONCODIGO, const QString &FONRO, const QString &COMPLEMENTO_STN) const;

private:
    TSessaoVerificacao &m_sessao;
    // The working set of RETORNA_FONTE_STN: the registered STN codes, read in the session's
    // generation m_geracaoIndiceFonteSTN.
    std::optional<QSet<QString>> m_indiceFonteSTN;
    quint64 m_geracaoIndiceFonteSTN = 0;
};
