/*
 * Turns report values into printed text according to a Formato. formata sends amounts through
 * paraDecimal, which brings numbers and text to two decimal places, and then through formataValor,
 * which adds the Brazilian separators. Missing values print as zero in amounts and counts, and as
 * nothing in dates.
 */
#include "report/Formata.h"

#include <QDate>
#include <QDateTime>

namespace report {

QString formataValor(const platform::Decimal &valor)
{
    QString s = valor.rescaled(2).toString(QLatin1Char(','));
    const bool negativo = s.startsWith(QLatin1Char('-'));
    // The sign comes off first so that it is not counted as a digit when grouping: -1234567.5
    // becomes "1234567" and ",50", then "1.234.567", and leaves as "-1.234.567,50".
    if (negativo)
        s.remove(0, 1);
    const int virgula = int(s.indexOf(QLatin1Char(',')));
    QString inteiro = s.left(virgula);
    for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return (negativo ? QStringLiteral("-") : QString()) + inteiro + s.mid(virgula);
}

platform::Decimal paraDecimal(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return platform::Decimal(0, 2);
    if (v.userType() == qMetaTypeId<platform::Decimal>())
        return v.value<platform::Decimal>().rescaled(2);
    switch (v.userType()) {
    case QMetaType::Double:
    case QMetaType::Float: return platform::Decimal::fromDouble(v.toDouble(), 2);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short: return platform::Decimal(v.toLongLong(), 0).rescaled(2);
    default: break;
    }
    bool ok = false;
    const platform::Decimal d = platform::Decimal::fromString(v.toString().trimmed(), 2, &ok);
    // Text that does not parse as a number counts as zero, as a null does.
    return ok ? d : platform::Decimal(0, 2);
}

QString formata(const QVariant &v, Formato formato)
{
    switch (formato) {
    case Formato::Valor: return formataValor(paraDecimal(v));
    case Formato::Inteiro: return v.isNull() ? QStringLiteral("0") : QString::number(v.toLongLong());
    case Formato::Data: {
        const QDate d = v.userType() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    case Formato::Texto: break;
    }
    // Plain text keeps the decimal's own scale, without the rescaling to two places that Valor
    // does.
    if (v.userType() == qMetaTypeId<platform::Decimal>())
        return v.value<platform::Decimal>().toString(QLatin1Char(','));
    if (v.userType() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString().trimmed();
}

} // namespace report
