// The combination tables of the PI audit court: listas/sagres_pi.lst.
#include "refdata/VerificacoesCadastro.h"

#include "refdata/Listas.h"

namespace {

// Checks pairs of codes for SAGRES against a table chosen by exercise and then by row. One method
// finds the row by FONGRUPO and tests VINGRUPO; the other finds it by FONRO and tests FONGRUPO.
// Both clear MSG first and explain a refused pair in it, but a value that does not convert to an
// integer returns false with MSG empty.
const QChar aspas = QLatin1Char('"');

// An empty text stays empty instead of becoming a bare pair of quotes in the message.
QString entreAspas(const char *texto)
{
    const QString t = QString::fromUtf8(texto);
    return t.isEmpty() ? QString() : aspas + t + aspas;
}

} // namespace

bool TVerificacoesCadastro::VALIDA_VINGRUPO_SAGRES_PI(const QString &FONGRUPO, const QString &VINGRUPO, QString &MSG) const
{
    MSG.clear();
    if (VINGRUPO.trimmed().isEmpty()) {
        MSG = QStringLiteral("Fonte de recurso ") + aspas + FONGRUPO + aspas + QStringLiteral(" inválido para o SAGRES!");
        return false;
    }
    const auto ano = refdata::inteiro(m_mexer);
    const auto grupo = refdata::inteiro(FONGRUPO);
    if (!ano || !grupo)
        return false;
    const refdata::FaixaMapa *f = refdata::faixa(*refdata::mapa("VALIDA_VINGRUPO_SAGRES_PI"), int(*ano));
    // With no table for the year or no row for the group, l is null and the pair is refused with a
    // message that lists nothing.
    const refdata::LinhaMapa *l = f ? refdata::linhaMapa(*f, *grupo) : nullptr;
    // Accepted before VINGRUPO is converted, so here it only has to be non-blank.
    if (l && l->tipo == refdata::TipoMapa::Qualquer)
        return true;
    if (l) {
        const auto vingrupo = refdata::inteiro(VINGRUPO);
        if (!vingrupo)
            return false;
        if (l->aceitos.contem(*vingrupo))
            return true;
    }
    MSG = QStringLiteral("Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte ") + aspas
          + FONGRUPO + aspas + QStringLiteral(" seriam apenas os grupos de código de aplicação ")
          + (l ? entreAspas(l->texto) : QString());
    return false;
}

bool TVerificacoesCadastro::VALIDA_COMPL_FONTE_SAGRES_PI(const QString &FONGRUPO, const QString &FONRO, QString &MSG,
                                                         const QString &TIPO_ENTIDADE) const
{
    MSG.clear();
    // A blank complement is looked up as 0, while the message further down still shows FONRO as it
    // was passed.
    const QString complemento = FONRO.trimmed().isEmpty() ? QStringLiteral("0000") : FONRO;
    const auto ano = refdata::inteiro(m_mexer);
    if (!ano)
        return false;
    const refdata::FaixaMapa *f = refdata::faixa(*refdata::mapa("VALIDA_COMPL_FONTE_SAGRES_PI"), int(*ano));
    if (!f)
        return true; // no table before 2020
    const auto valor = refdata::inteiro(complemento);
    if (!valor)
        return false;
    const refdata::LinhaMapa *l = refdata::linhaMapa(*f, *valor);
    // Without a row these initial values stand: the pair is refused and the list in the message is
    // empty.
    QString lista;
    bool aceito = false;
    if (l) {
        if (l->tipo == refdata::TipoMapa::Qualquer)
            return true;
        const auto grupo = refdata::inteiro(FONGRUPO);
        if (!grupo)
            return false;
        switch (l->tipo) {
        case refdata::TipoMapa::Conjunto:
            aceito = l->aceitos.contem(*grupo);
            lista = entreAspas(l->texto);
            break;
        case refdata::TipoMapa::Exceto:
            aceito = !l->aceitos.contem(*grupo);
            lista = entreAspas(l->texto);
            break;
        // Both sets act as exclusions here: entity type 8 is refused the groups in aceitos, the
        // other types those in outros. The text is shown without added quotes.
        case refdata::TipoMapa::PorTipoEntidade: {
            const auto tipo = refdata::inteiro(TIPO_ENTIDADE);
            if (!tipo)
                return false;
            const bool oito = *tipo == 8;
            aceito = !(oito ? l->aceitos : l->outros).contem(*grupo);
            lista = QString::fromUtf8(oito ? l->texto : l->outroTexto);
            break;
        }
        // Already answered before the switch; the case only completes the enumeration.
        case refdata::TipoMapa::Qualquer:
            break;
        }
    }
    if (aceito)
        return true;
    MSG = QStringLiteral("Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte ")
          + aspas + FONRO + aspas + QStringLiteral(" seriam apenas as Fontes ") + lista;
    return false;
}
