#pragma once
#include "data/Exception.h"
// Numbers and dates in the checker's report lines, in the suite's locale (pt-BR: decimal
// comma, thousands point, dates dd/mm/yyyy).
//
// A number pattern is read thus: "0" is a digit always written, "#" a digit written only
// when significant, the first "." starts the decimal places (each "0" or "#" after it is
// one place) and a "," anywhere turns thousands grouping on. So "#.0,00" gives three
// places with grouping, "#,##0.00" two with grouping, "000000" six digits at least.
#include "platform/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace refdata {

QString formataNumero(const QString &padrao, const platform::Decimal &valor);
// A column's value (a Decimal, a whole or a floating number; null as zero).
QString formataNumero(const QString &padrao, const QVariant &valor);
QString formataData(const QDate &data);
// A column's value as the field's own text: a date in the short date format, a
// decimal with the decimal comma and no trailing zeros, anything else as it is.
QString textoCampo(const QVariant &valor);
// The text a failure carries for the user (one routine for every layer).
using data::textoErro;

} // namespace refdata
