/*
 * Gives the Portuguese name of a field type, as shown to the user when a value is refused.
 */
#include "platform/dataset/FieldDef.h"

namespace platform {

QString fieldTypeName(FieldType type)
{
    // There is no default case, so a compiler that checks enum switches can warn when a new type
    // is left without a name.
    switch (type) {
    case FieldType::String: return QStringLiteral("texto");
    case FieldType::FixedChar: return QStringLiteral("texto fixo");
    case FieldType::SmallInt: return QStringLiteral("inteiro curto");
    case FieldType::Integer: return QStringLiteral("inteiro");
    case FieldType::BigInt: return QStringLiteral("inteiro longo");
    case FieldType::Decimal: return QStringLiteral("decimal");
    case FieldType::Double: return QStringLiteral("número real");
    case FieldType::Date: return QStringLiteral("data");
    case FieldType::Time: return QStringLiteral("hora");
    case FieldType::DateTime: return QStringLiteral("data e hora");
    case FieldType::Boolean: return QStringLiteral("lógico");
    case FieldType::Memo: return QStringLiteral("memo");
    case FieldType::Blob: return QStringLiteral("binário");
    }
    // Reached only by a value outside the enumeration, which gives an empty name.
    return {};
}

} // namespace platform
