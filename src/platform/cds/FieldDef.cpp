/*
 * Maps FieldType values to the fieldtype names of a packet and back, with both directions scanning
 * one constant table, so an entry added there serves both.
 */
#include "platform/cds/FieldDef.h"

#include <array>

namespace platform::cds {
namespace {

// The table's declared size must match its entries: a larger one would leave trailing elements
// with a null name.
struct TypeName
{
    FieldType type;
    const char *name;
};

// The names the class library writes in fieldtype.
constexpr std::array<TypeName, 20> kTypeNames = {{
    {FieldType::String, "string"},
    {FieldType::WideString, "string.uni"},
    {FieldType::Int8, "i1"},
    {FieldType::Int16, "i2"},
    {FieldType::Int32, "i4"},
    {FieldType::Int64, "i8"},
    {FieldType::UInt8, "ui1"},
    {FieldType::UInt16, "ui2"},
    {FieldType::UInt32, "ui4"},
    {FieldType::UInt64, "ui8"},
    {FieldType::Float, "r4"},
    {FieldType::Double, "r8"},
    {FieldType::Fixed, "fixed"},
    {FieldType::FixedFmt, "fixedFMT"},
    {FieldType::Boolean, "boolean"},
    {FieldType::Date, "date"},
    {FieldType::Time, "time"},
    {FieldType::DateTime, "dateTime"},
    {FieldType::SqlDateTime, "SQLdateTime"},
    {FieldType::Blob, "bin.hex"},
}};

} // namespace

QString fieldTypeName(FieldType type)
{
    for (const auto &t : kTypeNames)
        if (t.type == type)
            return QString::fromLatin1(t.name);
    return QString();
}

bool fieldTypeFromName(const QString &name, FieldType *type)
{
    for (const auto &t : kTypeNames) {
        // The whole name must match, so "string" never takes "string.uni", while "FIXEDfmt" does
        // find fixedFMT.
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) {
            *type = t.type;
            return true;
        }
    }
    // On failure *type keeps its old value, so the result must be tested first.
    return false;
}

} // namespace platform::cds
