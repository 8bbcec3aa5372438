// The engine's further questions: auxiliary files, movement of a period, the national
// expense-nature catalogue and its checks, material purchases and the 2022 plan rule.
#include "pcasp/PCASP.h"

#include "pcasp/Exercicio.h"

#include "platform/db/SqlText.h"

using namespace Qt::Literals::StringLiterals;
using platform::db::quoteLiteral;

namespace {

// The pieces of a dotless expense nature: category, group, modality, element, detail.
struct PartesCatec
{
    // "3.3.90.30.01" splits into 3, 3, 90, 30 and 01. A shorter code leaves its trailing pieces
    // empty, since mid past the end returns an empty text.
    QString c, g, m, e, d;
    explicit PartesCatec(QString catec)
    {
        catec.remove(QLatin1Char('.'));
        c = catec.mid(0, 1);
        g = catec.mid(1, 1);
        m = catec.mid(2, 2);
        e = catec.mid(4, 2);
        d = catec.mid(6, 2);
    }
};

QString campo(const TDadosPCASP &t, int linha, const char *nome)
{
    // Trimming keeps blanks that pad a column from defeating the exact comparisons below.
    return t.texto(linha, QLatin1String(nome)).trimmed();
}

bool existe(const TDadosPCASP &t, const QString &c, const QString &g, const QString &m, const QString &e,
            const QString &d, const char *tipo)
{
    // The five pieces must match in full, so an empty piece matches only an empty field.
    for (int i = 0; i < t.count(); ++i)
        if (campo(t, i, "C") == c && campo(t, i, "G") == g && campo(t, i, "M") == m && campo(t, i, "E") == e
            && campo(t, i, "D") == d && campo(t, i, "TIPO") == QLatin1String(tipo))
            return true;
    return false;
}

// Rows whose leading pieces equal the given ones (as many as are given).
bool temPrefixo(const TDadosPCASP &t, const QStringList &pecas)
{
    // There are names for four pieces, so callers may pass no more than that; the detail is never
    // part of the prefix test. An empty list would match the first row.
    static const char *const nomes[] = {"C", "G", "M", "E"};
    for (int i = 0; i < t.count(); ++i) {
        bool ok = true;
        for (int k = 0; k < pecas.size() && ok; ++k)
            ok = campo(t, i, nomes[k]) == pecas[k];
        if (ok)
            return true;
    }
    return false;
}

QString likeCatec(const QString &prefixo)
{
    return QStringLiteral(" TABCATEC.CATEC LIKE ") + quoteLiteral(prefixo + QLatin1Char('%')) + QLatin1Char(' ');
}

} // namespace

const TDadosPCASP &TPCASP::CatalogoNMSC()
{
    // An empty answer is cached too, so an exercise without a catalogue is asked for only once per
    // engine.
    if (!_CdsNMSC)
        _CdsNMSC = FDataAccess->ConsultaPCASP(
            QStringLiteral("select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec "
                           "where uf = 'ZZ' and ano = ")
            + quoteLiteral(FExercicio) + QLatin1Char(' '));
    return *_CdsNMSC;
}

bool TPCASP::ValidaNaturezaMSC(const QString &Catec, bool Analitica)
{
    const TDadosPCASP &n = CatalogoNMSC();
    if (n.isEmpty())
        return false;
    const PartesCatec p(Catec);
    // A non-analytic check accepts an 'S' row here or an 'A' row below; an analytic one accepts
    // only 'A'. Without a catalogue every nature is refused.
    if (!Analitica && existe(n, p.c, p.g, p.m, p.e, p.d, "S"))
        return true;
    return existe(n, p.c, p.g, p.m, p.e, p.d, "A");
}

QString TPCASP::FiltroNaturezaMSC(const QString &Catec, const QString &Complemento)
{
    const TDadosPCASP &n = CatalogoNMSC();
    // No catalogue means an empty filter, unlike a nature that is not found, which gets a
    // condition built to match nothing.
    if (n.isEmpty())
        return {};
    PartesCatec p(Catec);
    QString semPontos = Catec;
    semPontos.remove(QLatin1Char('.'));
    const QString testado = Complemento.trimmed().isEmpty() ? semPontos : p.c + p.g + p.m + p.e + Complemento;
    if (FEstado == QLatin1String("GO")) {
        const QString cgme = p.c + p.g + p.m + p.e;
        // Only the group used for the search changes: 339094 is looked up as 319094, and 319034 as
        // 339034.
        if (cgme == QLatin1String("339094") || cgme == QLatin1String("339001") || cgme == QLatin1String("339003"))
            p.g = QStringLiteral("1");
        else if (cgme == QLatin1String("319034"))
            p.g = QStringLiteral("3");
    }
    QString resposta;
    QStringList pecas{p.c, p.g, p.m, p.e};
    while (!pecas.isEmpty()) {
        if (temPrefixo(n, pecas)) {
            resposta = likeCatec(pecas.join(QString()));
            break;
        }
        pecas.removeLast();
    }
    if (resposta.isEmpty()) {
        // Category 7 falls back to the all-nines nature, but only when the catalogue contains it.
        // Otherwise '-1%' is used, a prefix no purely numeric code can have.
        bool noves = false;
        for (int i = 0; i < n.count() && !noves; ++i)
            noves = campo(n, i, "C") == QLatin1String("9") && campo(n, i, "G") == QLatin1String("9")
                    && campo(n, i, "M") == QLatin1String("99") && campo(n, i, "E") == QLatin1String("99")
                    && campo(n, i, "D") == QLatin1String("99");
        if (p.c == QLatin1String("7") && noves)
            resposta = QStringLiteral(" TABCATEC.CATEC LIKE '99999999%' ");
        else
            resposta = QStringLiteral(" TABCATEC.CATEC LIKE '-1%' ");
    }
    // The exceptions widen the filter rather than replace it. The outer parentheses keep the OR
    // together when the caller adds further conditions. AL is tested on six digits, so any detail
    // qualifies there, while the other states need all eight.
    if (exercicioInteiro(FExercicio) >= 2021) {
        const QString t8 = testado.left(8), t6 = testado.left(6);
        const QString ud = F_UF_DESPESA;
        const bool largo
            = (QStringList{u"AC"_s, u"AM"_s, u"CE"_s, u"PB"_s, u"RN"_s, u"RS"_s, u"RO"_s}.contains(ud)
               && (t8 == QLatin1String("33200101") || t8 == QLatin1String("33200301")))
              || (ud == QLatin1String("AL") && (t6 == QLatin1String("332001") || t6 == QLatin1String("332003")))
              || (ud == QLatin1String("RR") && t8 == QLatin1String("33200101"));
        if (largo)
            resposta = QStringLiteral(" ((") + resposta
                       + QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) ");
        else if (ud == QLatin1String("SP") && t8 == QLatin1String("33909398"))
            resposta = QStringLiteral(" ((") + resposta + QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%')) ");
    }
    return resposta;
}

QVariant TPCASP::RetornaArquivoAuxiliar(const QString &NomeArq)
{
    // The name is searched in upper case. Only the first row found is used, and a name without a
    // row gives a null variant.
    const TDadosPCASP r = FDataAccess->ConsultaPCASP(QStringLiteral("select codigo,dados from arq_aux where nomearq = ")
                                                     + quoteLiteral(NomeArq.toUpper()));
    if (r.isEmpty())
        return QVariant();
    return r.valor(0, QStringLiteral("DADOS"));
}

bool TPCASP::PossuiMovimento(std::uint8_t Periodo, const QString &Empresa)
{
    auto daEmpresa = [&](const char *coluna) -> QString {
        // A blank company adds no condition, so the question is then asked across companies.
        if (Empresa.trimmed().isEmpty())
            return QString();
        return QStringLiteral(" and %1 = ").arg(QLatin1String(coluna)) + quoteLiteral(Empresa) + QLatin1Char(' ');
    };
    const QString inicio = quoteLiteral(QStringLiteral("01.01.") + FExercicio);
    auto achou = [&](const QString &sql) { return !FDataAccess->ConsultaBase(sql).isEmpty(); };
    // Period 0 looks at the companies instead of the entries: one counts when its opening flag is
    // 'S' or null and 1 January of the exercise lies within its start and end dates, a null date
    // being open.
    if (Periodo == 0)
        return achou(QStringLiteral("select first 1 a.empresa from tabempresa a "
                                    "where coalesce(a.abertura_diario, 'S') = 'S' "
                                    "and (a.data_ext is null or a.data_ext >= %1) "
                                    "and (a.data_inicio is null or a.data_inicio <= %1)")
                         .arg(inicio)
                     + daEmpresa("a.empresa"));
    if (Periodo == 13 || Periodo == 14)
        return false;
    // Above 14 the month stays empty and the probes compare with an empty text.
    const QString mes
        = quoteLiteral(Periodo <= 12 ? QStringLiteral("%1").arg(int(Periodo), 2, 10, QLatin1Char('0')) : QString());
    // Compares only the month, as two digits on both sides, so March is '03'.
    auto doMes = [&](const char *coluna) -> QString {
        return QStringLiteral(" and lpad(cast(extract(month from %1) as varchar(2)), 2, '0') = ")
                   .arg(QLatin1String(coluna))
               + mes;
    };
    // The SQL texts are all built first, but the queries run later, one by one. The first probe
    // accepts a debit or a credit above zero; the others need a positive value on a record whose
    // extra is 'N'.
    const QString sondas[] = {
        QStringLiteral("select first 1 a.reg from ordcai a "
                       "join descon_detalhe b on b.conta = a.conta and b.contad = a.contad "
                       "join descon c on c.conta = a.conta "
                       "where a.dtlan > %1")
                .arg(inicio)
            + daEmpresa("c.empresa")
            + QStringLiteral(" and (cast(a.debit as numeric(14,2)) > 0 or cast(a.credi as numeric(14,2)) > 0)")
            + doMes("a.dtlan"),
        QStringLiteral("select first 1 a.pkemp from despes a join desdis b on b.ficha = a.ficha "
                       "where b.extra = 'N' and a.vadem > 0")
            + doMes("a.datae") + daEmpresa("b.empresa"),
        QStringLiteral("select first 1 a.pkemp from viewliq a join despes d on d.pkemp = a.pkemp "
                       "join desdis b on b.ficha = d.ficha where b.extra = 'N' and a.vadem > 0")
            + doMes("a.datae") + daEmpresa("b.empresa"),
        QStringLiteral("select first 1 a.nlanc from desald a join desdis b on b.ficha = a.ficha "
                       "where b.extra = 'N' and a.valor > 0")
            + doMes("a.dtlan") + daEmpresa("b.empresa"),
        QStringLiteral("select first 1 a.nlanc from recalp a join recdis b on b.ficha = a.ficha "
                       "where b.extra = 'N' and a.valor > 0")
            + doMes("a.dtlan") + daEmpresa("b.empresa"),
    };
    // The first probe that returns a row ends the search, so the remaining queries are not run.
    for (const QString &s : sondas)
        if (achou(s))
            return true;
    return false;
}

TDadosPCASP TPCASP::RetornaNaturezasMSC()
{
    // Queries again on each call instead of using CatalogoNMSC, whose cached rows hold the split
    // pieces and no description.
    return FDataAccess->ConsultaPCASP(
        QStringLiteral("select CATEC,DESCRICAO,TIPO FROM TABCATEC WHERE UF = 'ZZ' AND ANO = ")
        + quoteLiteral(FExercicio) + QLatin1Char(' '));
}

bool TPCASP::NaturezaDeMaterial(const QString &Catec)
{
    QString c = Catec;
    c.remove(QLatin1Char('.'));
    const QString modalidade = c.mid(2, 2), elemento = c.mid(4, 2);
    // Element 32 counts only for MT from 2020 on. With modality 71 it falls through to the last
    // test, which is false for it because the element is not 30.
    if (elemento == QLatin1String("32") && modalidade != QLatin1String("71"))
        return FEstado == QLatin1String("MT") && exercicioInteiro(FExercicio) >= 2020;
    return elemento == QLatin1String("30") && modalidade != QLatin1String("71") && modalidade != QLatin1String("50");
}

bool TPCASP::PlanoUFHabilitado2022()
{
    if (exercicioInteiro(FExercicio) < 2022)
        return false;
    static const QStringList ufs = {u"AL"_s, u"CE"_s, u"ES"_s, u"GO"_s, u"MA"_s, u"MG"_s, u"MS"_s, u"MT"_s, u"PA"_s,
                                    u"PB"_s, u"PI"_s, u"PR"_s, u"RJ"_s, u"RO"_s, u"RR"_s, u"RS"_s, u"SP"_s, u"TO"_s};
    // Decided by the UF of the plan, which is held separately from the engine's state.
    return ufs.contains(F_UF_PLANO);
}
