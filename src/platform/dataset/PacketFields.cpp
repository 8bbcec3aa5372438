/*
 * Translates field definitions in both directions, one switch each way. The packet has more types
 * than the dataset, so reading folds several packet types into one and writing picks a single one
 * back. A round trip therefore settles on the written form: an Int8 field becomes SmallInt and is
 * written as Int16, and a WideString is written as String. Name, required and readOnly are copied
 * unchanged.
 */
#include "platform/dataset/PacketFields.h"

namespace platform::packetfields {

FieldDef fromPacket(const cds::FieldDef &f)
{
    FieldDef d;
    d.name = f.name;
    d.required = f.required;
    d.readOnly = f.readOnly;
    switch (f.type) {
    case cds::FieldType::String:
    case cds::FieldType::WideString:
        d.type = FieldType::String;
        d.size = f.width;
        break;
    case cds::FieldType::Int8:
    case cds::FieldType::Int16:
    // UInt8 reaches 255, which a signed 16-bit value holds; UInt16 reaches 65535, which it does
    // not, hence Integer below.
    case cds::FieldType::UInt8: d.type = FieldType::SmallInt; break;
    case cds::FieldType::Int32:
    case cds::FieldType::UInt16: d.type = FieldType::Integer; break;
    case cds::FieldType::Int64:
    case cds::FieldType::UInt32:
    case cds::FieldType::UInt64: d.type = FieldType::BigInt; break;
    case cds::FieldType::Float:
    case cds::FieldType::Double: d.type = FieldType::Double; break;
    case cds::FieldType::Fixed:
    case cds::FieldType::FixedFmt:
        d.type = FieldType::Decimal;
        d.scale = f.decimals;
        break;
    case cds::FieldType::Boolean: d.type = FieldType::Boolean; break;
    case cds::FieldType::Date: d.type = FieldType::Date; break;
    case cds::FieldType::Time: d.type = FieldType::Time; break;
    case cds::FieldType::DateTime:
    case cds::FieldType::SqlDateTime: d.type = FieldType::DateTime; break;
    case cds::FieldType::Blob: d.type = f.isTextBlob() ? FieldType::Memo : FieldType::Blob; break;
    }
    return d;
}

cds::FieldDef toPacket(const FieldDef &d, int widthHint)
{
    cds::FieldDef f;
    f.name = d.name;
    f.required = d.required;
    f.readOnly = d.readOnly;
    switch (d.type) {
    case FieldType::String:
    case FieldType::FixedChar:
        f.type = cds::FieldType::String;
        // The field's own size wins. With size 0 and a hint of 0 the width is still 1, so no text
        // field is written with a width below one.
        f.width = d.size > 0 ? d.size : std::max(widthHint, 1);
        break;
    case FieldType::SmallInt: f.type = cds::FieldType::Int16; break;
    case FieldType::Integer: f.type = cds::FieldType::Int32; break;
    case FieldType::BigInt: f.type = cds::FieldType::Int64; break;
    case FieldType::Decimal:
        f.type = cds::FieldType::Fixed;
        f.width = 18;
        f.decimals = d.scale;
        break;
    case FieldType::Double: f.type = cds::FieldType::Double; break;
    case FieldType::Date: f.type = cds::FieldType::Date; break;
    case FieldType::Time: f.type = cds::FieldType::Time; break;
    case FieldType::DateTime: f.type = cds::FieldType::DateTime; break;
    case FieldType::Boolean: f.type = cds::FieldType::Boolean; break;
    case FieldType::Memo:
        f.type = cds::FieldType::Blob;
        // Memo and Blob share one packet type, so the subtype is all that tells them apart.
        f.subtype = QStringLiteral("Text");
        break;
    case FieldType::Blob:
        f.type = cds::FieldType::Blob;
        f.subtype = QStringLiteral("Binary");
        break;
    }
    return f;
}

} // namespace platform::packetfields
