// The combination tables of the PI audit court: listas/sagres_pi.lst.
#include "refdata/TabelasSagresPI.h"

#include "refdata/SessaoVerificacao.h"

#include "refdata/Listas.h"

namespace {

// Checks a pair of source codes against the tables of the session's exercise and words the refusal
// shown to the user. Both checks clear MSG, pick the band of the exercise, find the row of one
// code and test the other code against that row's set. They differ where no band covers the
// exercise: the group check refuses, the complement check accepts.
const QChar aspas = QLatin1Char('"');

QString entreAspas(const char *texto)
{
    const QString t = QString::fromUtf8(texto);
    // An empty list stays empty, so the message never ends in a bare pair of quotes.
    return t.isEmpty() ? QString() : aspas + t + aspas;
}

} // namespace

bool TTabelasSagresPI::VALIDA_VINGRUPO_SAGRES_PI(const QString &FONGRUPO, const QString &VINGRUPO, QString &MSG) const
{
    MSG.clear();
    if (VINGRUPO.trimmed().isEmpty()) {
        MSG = QStringLiteral("Fonte de recurso ") + aspas + FONGRUPO + aspas
              + QStringLiteral(" inválido para o SAGRES!");
        return false;
    }
    // The exercise, the source group and the application group are read as numbers; a
    // text that is not one raises the conversion error (MSG stays empty).
    const qint64 ano = refdata::converte(m_sessao.mexer());
    const qint64 grupo = refdata::converte(FONGRUPO);
    const refdata::FaixaMapa *f = refdata::faixa(*refdata::mapa("VALIDA_VINGRUPO_SAGRES_PI"), int(ano));
    // No band or no row leaves l null; both fall through to the refusal, whose message then names
    // no groups.
    const refdata::LinhaMapa *l = f ? refdata::linhaMapa(*f, grupo) : nullptr;
    if (l && l->tipo == refdata::TipoMapa::Qualquer)
        return true;
    // VINGRUPO is converted only here, so a text that is not a number raises only when the row
    // exists and does not accept every group.
    if (l && l->aceitos.contem(refdata::converte(VINGRUPO)))
        return true;
    MSG = QStringLiteral("Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte ") + aspas
          + FONGRUPO + aspas + QStringLiteral(" seriam apenas os grupos de código de aplicação ")
          + (l ? entreAspas(l->texto) : QString());
    return false;
}

bool TTabelasSagresPI::VALIDA_COMPL_FONTE_SAGRES_PI(const QString &FONGRUPO, const QString &FONRO, QString &MSG,
                                                    const QString &TIPO_ENTIDADE) const
{
    MSG.clear();
    // A blank complement is looked up as number 0, while the message below still quotes FONRO as
    // it was given.
    const QString complemento = FONRO.trimmed().isEmpty() ? QStringLiteral("0000") : FONRO;
    const qint64 ano = refdata::converte(m_sessao.mexer());
    const refdata::FaixaMapa *f = refdata::faixa(*refdata::mapa("VALIDA_COMPL_FONTE_SAGRES_PI"), int(ano));
    if (!f)
        return true; // no table before 2020
    const refdata::LinhaMapa *l = refdata::linhaMapa(*f, refdata::converte(complemento));
    QString lista;
    bool aceito = false;
    if (l) {
        if (l->tipo == refdata::TipoMapa::Qualquer)
            return true;
        const qint64 grupo = refdata::converte(FONGRUPO);
        switch (l->tipo) {
        case refdata::TipoMapa::Conjunto:
            aceito = l->aceitos.contem(grupo);
            lista = entreAspas(l->texto);
            break;
        case refdata::TipoMapa::Exceto:
            aceito = !l->aceitos.contem(grupo);
            lista = entreAspas(l->texto);
            break;
        // Here both sets hold refused groups, hence the negation: for TIPO_ENTIDADE "8" a group
        // found in aceitos is refused, for another type one found in outros. The texts go into the
        // message without added quotes.
        case refdata::TipoMapa::PorTipoEntidade: {
            const bool oito = refdata::converte(TIPO_ENTIDADE) == 8;
            aceito = !(oito ? l->aceitos : l->outros).contem(grupo);
            lista = QString::fromUtf8(oito ? l->texto : l->outroTexto);
            break;
        }
        case refdata::TipoMapa::Qualquer: break;
        }
    }
    // A complement without a row arrives here with aceito still false and an empty list, so it is
    // refused.
    if (aceito)
        return true;
    MSG = QStringLiteral(
              "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte ")
          + aspas + FONRO + aspas + QStringLiteral(" seriam apenas as Fontes ") + lista;
    return false;
}
