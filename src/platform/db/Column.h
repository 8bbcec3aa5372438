#pragma once
// Description of one column of a statement's result.
#include <QString>

namespace platform::db {

enum class FieldType {
    Unknown,
    SmallInt, // -> int
    Integer, // -> int
    BigInt, // -> qlonglong
    Numeric, // NUMERIC/DECIMAL and scaled integers -> platform::Decimal
    Float, // -> double
    Double, // -> double
    Date, // -> QDate
    Time, // -> QTime
    Timestamp, // -> QDateTime (local time)
    Char, // -> QString, trailing blanks removed
    VarChar, // -> QString, as stored
    TextBlob, // -> QString
    Blob, // binary blob -> QByteArray
    Binary, // CHAR/VARCHAR CHARACTER SET OCTETS -> QByteArray, as stored
    Boolean, // -> bool
};

struct Column
{
    QString name; // alias: the name fields are found by
    QString field; // column of the relation (empty for expressions)
    QString relation; // table or view (empty for expressions)
    FieldType type = FieldType::Unknown;
    int size = 0; // characters for CHAR/VARCHAR, bytes for the others
    int scale = 0; // digits after the point for NUMERIC/DECIMAL
    bool nullable = true;

    // Raw description of the message field.
    unsigned sqlType = 0;
    int sqlSubType = 0;
    unsigned charSet = 0;
    unsigned length = 0; // bytes in the message
    unsigned offset = 0; // of the value in the message
    unsigned nullOffset = 0; // of the null flag in the message
};

} // namespace platform::db
