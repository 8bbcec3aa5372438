// Application groups and codes: the lists are listas/aplicacao.lst.
#include "refdata/CodigosAplicacao.h"

#include "refdata/RegrasFonte.h"
#include "refdata/SessaoVerificacao.h"

#include "refdata/Listas.h"

// Decides whether an application group, or a pair of group and code, is acceptable for the
// session's state and exercise. Group checks are passed to the rules object, while the pair check
// takes one branch per state and consults named lists or maps. Nothing is kept between calls:
// state and exercise are read from the session each time.
bool TCodigosAplicacao::VERIFICA_GRUPO_VINCULO(const QString &X) const
{
    return m_regras.valida("VERIFICA_GRUPO_VINCULO", X);
}

bool TCodigosAplicacao::VALIDA_VINGRUPO(const QString &VINGRUPO) const
{
    return !VINGRUPO.trimmed().isEmpty() && VERIFICA_GRUPO_VINCULO(VINGRUPO);
}

bool TCodigosAplicacao::VALIDA_APLICACAO(const QString &VINGRUPO, const QString &VINCODIGO,
                                         bool INVALIDAVINCODIGOZERO) const
{
    const bool sp = m_sessao.uf() == QLatin1String("SP"), es = m_sessao.uf() == QLatin1String("ES"),
               rn = m_sessao.uf() == QLatin1String("RN"), rr = m_sessao.uf() == QLatin1String("RR");
    // States without a pair rule leave before the blank test and the number conversions, so even
    // an empty pair passes there.
    if (!sp && !es && !rn && !rr)
        return true;
    if (VINGRUPO.trimmed().isEmpty() || VINCODIGO.trimmed().isEmpty())
        return false;
    // The exercise, the group and the code are read as numbers where a rule compares them
    // by value; a text that is not one raises the conversion error.
    const qint64 ano = refdata::converte(m_sessao.mexer());
    const QString codigoTexto = VINCODIGO.trimmed();
    auto lista = [this](const char *nome, const QString &valor) {
        return refdata::avalia(nome, QString(), m_sessao.mexer(), valor);
    };

    if (sp) {
        if (!lista("APLICACAO_SP_GRUPO", VINGRUPO))
            return false;
        // The zero code is compared as text, so "0" does not count as one here. It is settled
        // before the code lists: in 2026 with the flag set, group 802 gives false and 805 gives
        // true.
        if (codigoTexto == QLatin1String("000") || codigoTexto == QLatin1String("0000")) {
            const qint64 grupo = refdata::converte(VINGRUPO);
            const bool zeroInvalido = ano >= 2026 && INVALIDAVINCODIGOZERO
                                      && ((grupo >= 800 && grupo <= 804) || (grupo >= 900 && grupo <= 903));
            return !zeroInvalido;
        }
        if (ano >= 2021) {
            static const char *const de261[] = {"261", "262", "263"};
            static const char *const de271[] = {"271", "272", "273", "274"};
            for (const char *g : de261)
                if (VINGRUPO == QLatin1String(g) && lista("APLICACAO_SP_CODIGO_261", VINCODIGO))
                    return true;
            for (const char *g : de271)
                if (VINGRUPO == QLatin1String(g) && lista("APLICACAO_SP_CODIGO_271", VINCODIGO))
                    return true;
        }
        // Also reached by the groups above when their code missed its list; this last test looks
        // at the group alone.
        return lista("APLICACAO_SP_QUALQUER_CODIGO", VINGRUPO);
    }
    if (es) {
        const qint64 grupo = refdata::converte(VINGRUPO);
        if (!refdata::lista("ES_GRUPOS")->contem(grupo))
            return false;
        const qint64 codigo = refdata::converte(VINCODIGO);
        // Zero is settled by the group alone, before the map is consulted.
        if (codigo == 0)
            return !refdata::lista("ES_ZERO_RECUSADO")->contem(grupo);
        const refdata::LinhaMapa *l
            = refdata::linhaMapa(*refdata::faixa(*refdata::mapa("APLICACAO_ES"), int(ano)), grupo);
        // A group without a row in the map accepts any non-zero code.
        return !l || l->aceitos.contem(codigo);
    }
    if (rn) {
        if (ano != 2019 && ano != 2020)
            return true;
        if (!lista("APLICACAO_RN_GRUPO", VINGRUPO))
            return false;
        // Only the three-digit text skips the code list; "0000" has to be in it.
        return codigoTexto == QLatin1String("000") || lista("APLICACAO_RN_CODIGO", VINCODIGO);
    }
    // RR: the groups of 2022; no rule holds in the other exercises.
    if (ano != 2022)
        return true;
    return refdata::lista("RR_GV_2022")->contem(refdata::converte(VINGRUPO));
}
