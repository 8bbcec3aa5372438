#pragma once
// Value formats of the report layer.
#include "platform/Decimal.h"
#include "printing/Layout.h"

#include <QString>
#include <QVariant>

namespace printing {

// "#,0.00;-#,0.00" with Brazilian separators: "1.455.000,50", "-0,50".
QString formataValor(const platform::Decimal &valor);
// A field value as an exact two-place amount: NUMERIC kept, doubles rounded to cents,
// texts parsed; null and anything else are zero.
platform::Decimal paraDecimal(const QVariant &v);
// A field value as the text of a format (dates dd/mm/yyyy, amounts as above).
QString formata(const QVariant &v, Formato formato);

} // namespace printing
