/*
 * Turns numbers, dates and column values into pt-BR report text. Both formataNumero overloads end
 * in the Decimal one, the QVariant overload passing through decimalDe, which textoCampo also uses
 * for its decimals. Digits are handled on the Decimal's text, and the comma and points are written
 * by hand, so the result does not depend on the system's locale.
 */
#include "refdata/FormatoRelatorio.h"

#include "data/Exception.h"
#include "platform/db/DbError.h"

#include <QRegularExpression>

namespace refdata {

namespace {

platform::Decimal decimalDe(const QVariant &v)
{
    if (v.isNull())
        return platform::Decimal();
    if (v.metaType().id() == qMetaTypeId<platform::Decimal>())
        return v.value<platform::Decimal>();
    // Must come before the whole-number test: a double also converts to qlonglong and would lose
    // its fraction there. Six places are kept.
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return platform::Decimal::fromDouble(v.toDouble(), 6);
    if (v.canConvert<qlonglong>() && v.metaType().id() != QMetaType::QString)
        return platform::Decimal::fromInt(v.toLongLong());
    return platform::Decimal::fromString(v.toString());
}

} // namespace

// With "#,##0.00" the value 1234.5 is rounded to "1234.50", grouped to "1.234" and joined as
// "1.234,50".
QString formataNumero(const QString &padrao, const platform::Decimal &valor)
{
    const qsizetype ponto = padrao.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? padrao : padrao.left(ponto);
    const QString decimal = ponto < 0 ? QString() : padrao.mid(ponto + 1);
    int casas = 0, casasFixas = 0;
    for (QChar c : decimal) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            ++casas;
            // Keeps the position of the last "0", not a count of them, so in ".#0" both places are
            // always written.
            if (c == QLatin1Char('0'))
                casasFixas = casas;
        }
    }
    int digitosMinimos = 0;
    for (QChar c : inteira)
        if (c == QLatin1Char('0'))
            ++digitosMinimos;
    const bool agrupa = padrao.contains(QLatin1Char(','));

    // Rounded to the places, half away from zero.
    const QString texto = valor.rescaled(casas).toString();
    // The sign is set aside so that padding and grouping count digits only.
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    QString absoluto = negativo ? texto.mid(1) : texto;
    const qsizetype p = absoluto.indexOf(QLatin1Char('.'));
    QString parteInteira = p < 0 ? absoluto : absoluto.left(p);
    QString parteDecimal = p < 0 ? QString() : absoluto.mid(p + 1);
    // Optional places ("#") lose their trailing zeros.
    while (parteDecimal.size() > casasFixas && parteDecimal.endsWith(QLatin1Char('0')))
        parteDecimal.chop(1);
    // Leading zeros only as many as the pattern writes always.
    while (parteInteira.size() > 1 && parteInteira.startsWith(QLatin1Char('0')))
        parteInteira.remove(0, 1);
    // A pattern with no "0" before the point drops a lone zero: 0.5 with "#.00" gives ",50".
    if (parteInteira == QLatin1String("0") && digitosMinimos == 0)
        parteInteira.clear();
    while (parteInteira.size() < digitosMinimos)
        parteInteira.prepend(QLatin1Char('0'));
    // Points go in from the right so that earlier positions stay valid: "1234567" becomes
    // "1234.567", then "1.234.567". Padding zeros are already there and are grouped too.
    if (agrupa)
        for (qsizetype i = parteInteira.size() - 3; i > 0; i -= 3)
            parteInteira.insert(i, QLatin1Char('.'));
    QString r = parteInteira;
    if (!parteDecimal.isEmpty())
        r += QLatin1Char(',') + parteDecimal;
    // Zero under a pattern such as "#" has lost all its digits by now, and a report line still
    // needs one.
    if (r.isEmpty())
        r = QStringLiteral("0");
    // The sign is judged after rounding: -0.004 with "0.00" prints "0,00", not "-0,00".
    const bool zero = !r.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negativo && !zero ? QLatin1Char('-') + r : r;
}

QString formataNumero(const QString &padrao, const QVariant &valor) { return formataNumero(padrao, decimalDe(valor)); }

QString formataData(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString textoCampo(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    const int tipo = valor.metaType().id();
    if (tipo == QMetaType::QDate)
        return formataData(valor.toDate());
    if (tipo == QMetaType::QDateTime)
        return formataData(valor.toDateTime().date());
    if (tipo == qMetaTypeId<platform::Decimal>() || tipo == QMetaType::Double || tipo == QMetaType::Float) {
        QString t = decimalDe(valor).toString();
        // Zeros are trimmed only after a decimal point: "12.500" becomes "12,5", while "100" has
        // to keep its zeros.
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        if (t == QLatin1String("-0"))
            t = QStringLiteral("0");
        return t.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return valor.toString();
}

} // namespace refdata
