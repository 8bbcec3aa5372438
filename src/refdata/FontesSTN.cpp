// The STN sources and complements: the lists of each exercise are listas/stn.lst.
#include "refdata/FontesSTN.h"

#include "refdata/SessaoVerificacao.h"

#include "data/Exception.h"
#include "data/Funcoes.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "refdata/Listas.h"

#include <algorithm>

namespace {

// The digits of a code; none count as 0.
QString digitosOuZero(const QString &F)
{
    // Dots and other marks are dropped, so "1.500.0000" is tested as "15000000".
    QString digitos = SoNumeros(F).trimmed();
    return digitos.isEmpty() ? QStringLiteral("0") : digitos;
}

// Gives null when there is no entry for the exercise or when its rule is not a list of values;
// callers turn that into an empty result. The validator's name must exist in the lists, since the
// lookup is dereferenced unchecked. The pointer leads into the list's own data, not to a copy.
const refdata::Conjunto *listaDoExercicio(const char *validador, int exercicio)
{
    const refdata::Estado *e = refdata::estado(*refdata::validador(validador), QString());
    const refdata::Linha *l = e ? refdata::linha(*e, exercicio) : nullptr;
    if (!l || l->regra.tipo != refdata::TipoRegra::Valores)
        return nullptr;
    return &l->regra.valores;
}

// Characters from position `de` (counted from 1), at most `n`.
QString trecho(const QString &t, int de, int n) { return t.mid(de - 1, n); }

} // namespace

std::vector<int> TFontesSTN::ListaFontesSTN(int exercicio)
{
    const refdata::Conjunto *c = listaDoExercicio("VALIDA_FONTESTN", exercicio);
    return c ? std::vector<int>(c->valores, c->valores + c->n) : std::vector<int>{};
}

bool TFontesSTN::ValidaFonteSTN(const QString &exercicio, const QString &F)
{
    return refdata::avalia("VALIDA_FONTESTN", QString(), exercicio, digitosOuZero(F));
}

bool TFontesSTN::VALIDA_FONTESTN(const QString &F) const { return ValidaFonteSTN(m_sessao.mexer(), F); }

bool TFontesSTN::VALIDA_COMPL_FONTESTN(const QString &F) const
{
    return refdata::avalia("VALIDA_COMPL_FONTESTN", QString(), m_sessao.mexer(), digitosOuZero(F));
}

QString TFontesSTN::RETORNA_LISTA_FONTE_STN() const
{
    const refdata::Conjunto *c = listaDoExercicio("LISTA_FONTE_STN", int(refdata::converte(m_sessao.mexer())));
    if (!c)
        return {};
    QStringList codigos;
    for (int i = 0; i < c->n; ++i) {
        // The lists hold bare numbers, so the dots are put back by length: 15000000 has 8 digits
        // and becomes 1.500.0000, while 1500 becomes 1.500.
        const QString d = QString::number(c->valores[i]);
        // d.ddd.dddd up to 2021, d.ddd from 2022.
        const QString codigo = d.size() == 8
                                   ? QString(d.left(1) + QLatin1Char('.') + d.mid(1, 3) + QLatin1Char('.') + d.mid(4))
                                   : d.left(1) + QLatin1Char('.') + d.mid(1);
        codigos << platform::db::quoteLiteral(codigo);
    }
    return codigos.join(QStringLiteral(", "));
}

QString TFontesSTN::RETORNA_FONTE_STN(const QString &FONTE_STN)
{
    QString resultado = FONTE_STN;
    // A changed session generation means the connections were closed since the last reading, so
    // the kept codes may be out of date.
    if (!m_indiceFonteSTN || m_geracaoIndiceFonteSTN != m_sessao.geracao()) {
        platform::db::Query q(m_sessao.conectada(), QStringLiteral("SELECT FONTE_STN FROM FONTE_STN ")
                                                        + m_sessao.filtroDB(QString(), QStringLiteral("where"))
                                                        + QStringLiteral(" ORDER BY FONTE_STN"));
        q.exec();
        QSet<QString> indice;
        while (q.next())
            indice.insert(q.asString(0));
        q.close();
        // The set is filled apart and stored together with its generation only after the whole
        // reading, so a query that raises leaves the former pair intact and the next call tries
        // again.
        m_indiceFonteSTN = std::move(indice);
        m_geracaoIndiceFonteSTN = m_sessao.geracao();
    }
    // In 2019 "1.500" is looked up as "1.500.0000"; an unregistered code gives empty text. A blank
    // FONTE_STN, or another exercise, returns the input unchanged.
    if (!FONTE_STN.trimmed().isEmpty() && data::lerInteiro(m_sessao.mexer()) == 2019) {
        const QString chave = FONTE_STN + QStringLiteral(".0000");
        resultado = m_indiceFonteSTN->contains(chave) ? chave : QString();
    }
    return resultado;
}

QString TFontesSTN::RETORNA_FONTE_STN_TCE(const QString &FONIDUSO, const QString &FONGRUPO, const QString &FONCODIGO,
                                          const QString &FONRO, const QString &FONTE_STN) const
{
    const QString &uf = m_sessao.uf();
    // Each state keeps the source in different parts. To reach "1.500", RS joins FONGRUPO "1" with
    // characters 2 to 4 of FONCODIGO "0500", CE puts "1." before FONGRUPO "500", SE splits the
    // first four characters of FONRO "1500", and the last branch joins FONIDUSO "1" with FONGRUPO
    // "500".
    QString s;
    if (uf == QLatin1String("MT") || uf == QLatin1String("RO"))
        s = FONGRUPO + QLatin1Char('.') + FONCODIGO;
    else if (uf == QLatin1String("RS"))
        s = FONGRUPO + QLatin1Char('.') + trecho(FONCODIGO, 2, 3);
    else if (uf == QLatin1String("CE") || uf == QLatin1String("PI") || uf == QLatin1String("BA"))
        s = QStringLiteral("1.") + FONGRUPO;
    else if (uf == QLatin1String("SE") || uf == QLatin1String("AL") || uf == QLatin1String("PA"))
        s = trecho(FONRO, 1, 1) + QLatin1Char('.') + trecho(FONRO, 2, 3);
    else
        s = FONIDUSO + QLatin1Char('.') + FONGRUPO;
    // Validity is settled before the comparison, so an invalid derived source never leads to the
    // question, even when FONTE_STN differs from it.
    if (!VALIDA_FONTESTN(s))
        return {};
    if (FONTE_STN.isEmpty())
        return s;
    // Compared as text, dots included: a given "1.500.0000" differs from a derived "1.500" and
    // brings up the question.
    if (FONTE_STN != s)
        return QStringLiteral("Fonte STN (") + FONTE_STN + QStringLiteral(") incompatível com a Fonte de Recurso (") + s
               + QStringLiteral(") informada. Continuar mesmo assim ?");
    return {};
}

QString TFontesSTN::RETORNA_COMPL_STN_TCE(const QString &FONCODIGO, const QString &FONRO,
                                          const QString &COMPLEMENTO_STN) const
{
    static const char *const inicio[] = {"PI", "BA", "MG", "RO", "RS", "MT", "MA"};
    static const char *const fim[] = {"CE", "SE", "AL", "PA", "PE"};
    // The parameter is generic because the two arrays differ in length, and a reference to the
    // array keeps the bounds std::end needs.
    auto em = [this](const auto &estados) {
        return std::any_of(std::begin(estados), std::end(estados),
                           [this](const char *e) { return m_sessao.uf() == QLatin1String(e); });
    };
    // With FONRO "12345678" the first group of states takes "1234" and the second "5678"; the
    // remaining states use FONCODIGO whole.
    const QString c = em(inicio) ? trecho(FONRO, 1, 4) : em(fim) ? trecho(FONRO, 5, 4) : FONCODIGO;
    // Validity matters only when no complement was given. Unlike in RETORNA_FONTE_STN_TCE, a given
    // complement is compared even with an invalid derived one.
    const bool valido = VALIDA_COMPL_FONTESTN(c);
    if (COMPLEMENTO_STN.isEmpty())
        return valido ? c : QString();
    // Read as numbers so that leading zeros do not count: "0110" and "110" agree.
    const int dado = data::lerInteiro(COMPLEMENTO_STN);
    const int derivado = data::lerInteiro(c);
    if (dado != derivado)
        return QStringLiteral("Complemento da Fonte STN (") + COMPLEMENTO_STN
               + QStringLiteral(") incompatível com o Complemento da Fonte de Recurso (") + c
               + QStringLiteral(") informado. Continuar mesmo assim ?");
    return {};
}
