#pragma once
// Field definitions of the in-memory dataset: typed columns found by name.
#include <QString>
#include <QVariant>

namespace platform {

enum class FieldType {
    String, // VARCHAR: QString
    FixedChar, // CHAR: QString
    SmallInt, // int
    Integer, // int
    BigInt, // qlonglong
    Decimal, // platform::Decimal (NUMERIC/DECIMAL, exact)
    Double, // double (FLOAT/DOUBLE PRECISION)
    Date, // QDate
    Time, // QTime
    DateTime, // QDateTime (TIMESTAMP)
    Boolean, // bool
    Memo, // text blob: QString
    Blob, // binary blob: QByteArray
};

struct FieldDef
{
    QString name; // the field's name in the dataset (a query's column alias)
    FieldType type = FieldType::String;
    int size = 0; // characters of text fields, 0 for the other types
    int scale = 0; // digits after the point of Decimal fields
    bool required = false; // a post with the field null is refused
    bool readOnly = false; // setValue refuses it
    bool inKey = false; // identifies the row in the WHERE of an UPDATE/DELETE
    bool unique = false; // the column is unique in its table
    bool inUpdate = true; // written by INSERT/UPDATE
    // Its value as read is part of the WHERE of every UPDATE of its row, changed or not: a
    // column whose meaning hangs on another (two marks of which at most one is set) refuses
    // a save over a row another session changed in it (RowError::changedByOther).
    bool alwaysChecked = false;
    // Where a query column came from (empty for hand-made fields and expressions).
    QString relation; // table of the column
    QString origin; // column name in that table

    FieldDef() = default;
    FieldDef(QString n, FieldType t, int sz = 0, bool req = false)
        : name(std::move(n))
        , type(t)
        , size(sz)
        , required(req)
    { }
};

// Text name of a type, for messages.
QString fieldTypeName(FieldType type);

} // namespace platform
