/*
 * Turns field values into the text a report prints. formata picks the path by format, and amounts
 * pass through paraDecimal and then formataValor.
 */
#include "printing/Formata.h"

#include <QDate>
#include <QDateTime>

namespace printing {

QString formataValor(const platform::Decimal &valor)
{
    QString s = valor.rescaled(2).toString(QLatin1Char(','));
    // The sign comes off before grouping, because it would count as a digit: -100,00 would turn
    // into -.100,00.
    const bool negativo = s.startsWith(QLatin1Char('-'));
    if (negativo)
        s.remove(0, 1);
    const int virgula = int(s.indexOf(QLatin1Char(',')));
    QString inteiro = s.left(virgula);
    // Points go in from the right, so earlier positions stay valid: 1455000 gets one at 4, then
    // one at 1, giving 1.455.000.
    for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return (negativo ? QStringLiteral("-") : QString()) + inteiro + s.mid(virgula);
}

platform::Decimal paraDecimal(const QVariant &v) { return platform::Decimal::fromVariant(v, 2); }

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
    // A Decimal printed as plain text keeps its own number of places.
    if (v.userType() == qMetaTypeId<platform::Decimal>())
        return v.value<platform::Decimal>().toString(QLatin1Char(','));
    if (v.userType() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString().trimmed();
}

} // namespace printing
