#pragma once
// One column of a client-dataset data packet.
#include <QString>

namespace platform::cds {

// The packet's field types. Values in DataPacket rows are:
//   String, WideString          QString
//   Int8, Int16, Int32,
//   UInt8, UInt16               int
//   Int64, UInt32               qlonglong
//   UInt64                      qulonglong
//   Float, Double               double
//   Fixed, FixedFmt             platform::Decimal, at least DECIMALS digits of scale
//                               (written from a Decimal, exact text, an integer or a double)
//   Boolean                     bool
//   Date                        QDate
//   Time                        QTime
//   DateTime, SqlDateTime       QDateTime (local, no zone)
//   Blob                        QByteArray, or QString when the subtype is a text one
//                               ("Text", "WideText", "Formatted")
// A null QVariant is a NULL (the attribute is absent from the row).
enum class FieldType {
    String,
    WideString,
    Int8,
    Int16,
    Int32,
    Int64,
    UInt8,
    UInt16,
    UInt32,
    UInt64,
    Float,
    Double,
    Fixed,
    FixedFmt,
    Boolean,
    Date,
    Time,
    DateTime,
    SqlDateTime,
    Blob,
};

// The packet's name of a field type ("string", "i4", "fixed", "bin.hex" ...).
QString fieldTypeName(FieldType type);
// False when the name is not a field type this reader knows.
bool fieldTypeFromName(const QString &name, FieldType *type);

struct FieldDef
{
    QString name; // column name (attrname, or fieldname when the packet gives one)
    FieldType type = FieldType::String;
    int width = 0; // WIDTH: text length, or the precision of a fixed field
    int decimals = 0; // DECIMALS of a fixed field
    QString subtype; // SUBTYPE: "Text", "Binary", "Money", "Autoinc" ... or empty
    bool required = false;
    bool readOnly = false;

    static FieldDef string(const QString &name, int width)
    {
        FieldDef f;
        f.name = name;
        f.type = FieldType::String;
        f.width = width;
        return f;
    }
    static FieldDef of(const QString &name, FieldType type)
    {
        FieldDef f;
        f.name = name;
        f.type = type;
        return f;
    }
    static FieldDef fixed(const QString &name, int width, int decimals)
    {
        FieldDef f;
        f.name = name;
        f.type = FieldType::Fixed;
        f.width = width;
        f.decimals = decimals;
        return f;
    }

    // True for a blob whose value is text rather than bytes.
    bool isTextBlob() const
    {
        return type == FieldType::Blob
               && (subtype.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0
                   || subtype.compare(QLatin1String("WideText"), Qt::CaseInsensitive) == 0
                   || subtype.compare(QLatin1String("Formatted"), Qt::CaseInsensitive) == 0);
    }

    friend bool operator==(const FieldDef &, const FieldDef &) = default;
};

} // namespace platform::cds
