// The source reserved for extra-budget items (SP from 2021): group "19", application
// group "190" and code "000".
#include "refdata/FonteExtra.h"

#include "refdata/SessaoVerificacao.h"

#include "data/Funcoes.h"
#include "platform/db/Query.h"
#include "refdata/Listas.h"

namespace {

// Outro stands for any text that is not one of the three kinds; a check still refuses for it, but
// without a sentence.
enum class Tipo { Outro, Ficha, Receita, Pagamento };

// Case is ignored but blanks are not: "ficha" gives Ficha, while "FICHA " with a trailing blank
// gives Outro.
Tipo tipoDe(const QString &tipoValidacao)
{
    const QString t = tipoValidacao.toUpper();
    if (t == QLatin1String("FICHA"))
        return Tipo::Ficha;
    if (t == QLatin1String("RECEITA"))
        return Tipo::Receita;
    if (t == QLatin1String("PAGAMENTO"))
        return Tipo::Pagamento;
    return Tipo::Outro;
}

// The sentence of the kind, a line break, the label and the value; nothing for another kind.
QString mensagem(Tipo tipo, const char *ficha, const char *receita, const char *pagamento, const QString &resto)
{
    // A null sentence marks Outro and makes the whole message empty, the label and value in resto
    // included.
    const char *frase = tipo == Tipo::Ficha       ? ficha
                        : tipo == Tipo::Receita   ? receita
                        : tipo == Tipo::Pagamento ? pagamento
                                                  : nullptr;
    return frase ? QString::fromUtf8(frase) + QuebraLinha() + resto : QString();
}

} // namespace

// The state is tested first, so the exercise text is converted to a number only for SP; there 2020
// gives false and 2021 true.
bool TFonteExtra::Existe_Fonte_Extra() const
{
    if (m_sessao.uf() != QLatin1String("SP"))
        return false;
    return refdata::converte(m_sessao.mexer()) >= 2021;
}

// The kept value is not tied to modulo and parametro: once it is non-empty it answers whatever the
// arguments are. This holds because Obriga_fonte_extra_tce asks for one fixed pair; reading a
// second parameter through here would need a cache of its own.
QString TFonteExtra::LeParametroControleExtra(const QString &modulo, const QString &parametro)
{
    if (!_PARAMETRO_CONTROLE_EXTRA.isEmpty())
        return _PARAMETRO_CONTROLE_EXTRA;
    platform::db::Query q(m_sessao.conectada(), QStringLiteral("SELECT VALOR FROM CONFIG_ZOLV WHERE modulo = :MODULO "
                                                               " AND parametro = :PARAMETRO ")
                                                    + m_sessao.filtroDB(QString(), QStringLiteral("AND")));
    q.setParam(QStringLiteral("MODULO"), modulo);
    q.setParam(QStringLiteral("PARAMETRO"), parametro);
    q.exec();
    // A missing row and a blank value both end as empty text, which is not kept, so the next call
    // queries again.
    const QString valor = q.next() ? q.asString(0).trimmed() : QString();
    q.close();
    _PARAMETRO_CONTROLE_EXTRA = valor;
    return valor;
}

// The parameter is read only after the state and exercise test passes, so elsewhere no query is
// run. The value must be exactly "S"; a lowercase "s" does not count.
bool TFonteExtra::Obriga_fonte_extra_tce()
{
    return Existe_Fonte_Extra()
           && LeParametroControleExtra(QStringLiteral("CONTAS"), QStringLiteral("CONTROLE_EXTRA"))
                  == QLatin1String("S");
}

// "VINGRUPOVINCODIGO" must stay the "VINGRUPO" value followed by the "VINCODIGO" one ("190" +
// "000"), because Valida_Fonte_Extra compares the joined pair but names the two parts separately
// in its message.
QString TFonteExtra::Retorna_Fonte_Extra(const QString &AtpFonte) const
{
    if (!Existe_Fonte_Extra())
        return {};
    const QString parte = AtpFonte.toUpper();
    if (parte == QLatin1String("FONGRUPO"))
        return QStringLiteral("19");
    if (parte == QLatin1String("VINGRUPO"))
        return QStringLiteral("190");
    if (parte == QLatin1String("VINCODIGO"))
        return QStringLiteral("000");
    if (parte == QLatin1String("VINGRUPOVINCODIGO"))
        return QStringLiteral("190000");
    return {};
}

// True means "not refused": without the obligation any value passes, whether or not it is the
// reserved one. Under it the comparison is exact, so "19" passes as FONGRUPO and "019" does not.
bool TFonteExtra::Fonte_Extra_Valida(const QString &AtpFonte, const QString &AFonte)
{
    if (!Obriga_fonte_extra_tce())
        return true;
    return AFonte == Retorna_Fonte_Extra(AtpFonte);
}

// Checks the source group first and the application code second, and reports only the first
// mismatch. With FONGRUPO "19", VINGRUPO "190" and VINCODIGO "001", the joined "190001" differs
// from "190000" and the application code message is given. The unnamed parameters play no part in
// the result.
bool TFonteExtra::Valida_Fonte_Extra(const QString &, const QString &FONGRUPO, const QString &, const QString &,
                                     const QString &VINGRUPO, const QString &VINCODIGO, const QString &TipoValidacao,
                                     QString &MsgErro)
{
    MsgErro.clear();
    if (!Obriga_fonte_extra_tce() || m_sessao.uf() != QLatin1String("SP"))
        return true;
    const Tipo tipo = tipoDe(TipoValidacao);
    if (Fonte_Extra_Valida(QStringLiteral("FONGRUPO"), FONGRUPO)) {
        if (Fonte_Extra_Valida(QStringLiteral("VINGRUPOVINCODIGO"), VINGRUPO + VINCODIGO))
            return true;
        // For a kind other than the three known ones MsgErro stays empty although the item is
        // refused, so callers must go by the returned value and not by the text.
        MsgErro = mensagem(
            tipo, "Conforme parametrizado, nas fichas extras deve ser informado o Código de Aplicação Extra!",
            "Conforme parametrizado, lançamento de receita extra deve ser realizado em conta bancária com o Código de Aplicação Extra!",
            "Conforme parametrizado, pagamento de empenho extra deve ser realizado em conta bancária com o Código de Aplicação Extra!",
            QStringLiteral("C.A.Grupo Extra: ") + Retorna_Fonte_Extra(QStringLiteral("VINGRUPO"))
                + QStringLiteral(" e C.A.Código Extra: ") + Retorna_Fonte_Extra(QStringLiteral("VINCODIGO")));
        return false;
    }
    MsgErro = mensagem(
        tipo, "Conforme parametrizado, nas fichas extras deve ser informado o Grupo da Fonte de Recurso Extra!",
        "Conforme parametrizado, lançamento de receita extra deve ser realizado em conta bancária com o Grupo da Fonte de Recurso Extra!",
        "Conforme parametrizado, pagamento de empenho extra deve ser realizado em conta bancária com o Grupo da Fonte de Recurso Extra!",
        QStringLiteral("F.R.Grupo Extra: ") + Retorna_Fonte_Extra(QStringLiteral("FONGRUPO")));
    return false;
}

// The reverse check: a budget item is refused when it carries a reserved group. It does not ask
// Obriga_fonte_extra_tce, so it applies in SP from 2021 whatever the parameter says.
bool TFonteExtra::Valida_Fonte_Orcam(const QString &, const QString &FONGRUPO, const QString &, const QString &,
                                     const QString &VINGRUPO, const QString &, const QString &TipoValidacao,
                                     QString &MsgErro)
{
    MsgErro.clear();
    const QString grupo = Retorna_Fonte_Extra(QStringLiteral("FONGRUPO")).trimmed();
    const QString vingrupo = Retorna_Fonte_Extra(QStringLiteral("VINGRUPO")).trimmed();
    const Tipo tipo = tipoDe(TipoValidacao);
    // Where nothing is reserved, grupo is empty; without the isEmpty test an item with an empty
    // FONGRUPO would match it and be refused.
    if (!grupo.isEmpty() && grupo == FONGRUPO) {
        MsgErro = mensagem(
            tipo, "Não é permitido cadastrar ficha orçamentária com Grupo da Fonte de Recurso Extra! ",
            "Não é permitido lançar receita orçamentária em conta bancária com Grupo da Fonte de Recurso Extra! ",
            "Não é permitido realizar pagamento de empenho orçamentário ou restos em conta bancária com Grupo da Fonte de Recurso Extra! ",
            QStringLiteral("F.R.Grupo Extra: ") + grupo);
        return false;
    }
    // The application group alone decides: "190" is refused with any VINCODIGO.
    if (!vingrupo.isEmpty() && vingrupo == VINGRUPO) {
        MsgErro = mensagem(
            tipo, "Não é permitido cadastrar ficha orçamentária com Grupo do Código de Aplicação Extra! ",
            "Não é permitido lançar receita orçamentária em conta bancária com Grupo do Código de Aplicação Extra! ",
            "Não é permitido realizar pagamento de empenho orçamentário ou restos em conta bancária com Grupo do Código de Aplicação Extra! ",
            QStringLiteral("C.A.Grupo Extra: ") + vingrupo);
        return false;
    }
    return true;
}
