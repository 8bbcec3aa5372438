/*
 * Derives what a dataset needs from its SQL command: the parameter names found in the text, and a
 * field definition for each result column. The scan is a single pass that steps over quoted text
 * and comments, so a colon inside them is not taken for a parameter. Column types are mapped to
 * the dataset's smaller set of types, and the source table and column decide whether the field can
 * be written back.
 */
#include "platform/dataset/DataSetQuery.h"

#include "platform/dataset/DataSetRow.h"
#include "platform/db/Column.h"

namespace platform::datasetimpl {

namespace {

FieldType fromDbType(db::FieldType t)
{
    switch (t) {
    case db::FieldType::SmallInt: return FieldType::SmallInt;
    case db::FieldType::Integer: return FieldType::Integer;
    case db::FieldType::BigInt: return FieldType::BigInt;
    case db::FieldType::Numeric: return FieldType::Decimal;
    case db::FieldType::Float:
    case db::FieldType::Double: return FieldType::Double;
    case db::FieldType::Date: return FieldType::Date;
    case db::FieldType::Time: return FieldType::Time;
    case db::FieldType::Timestamp: return FieldType::DateTime;
    case db::FieldType::Char: return FieldType::FixedChar;
    case db::FieldType::TextBlob: return FieldType::Memo;
    case db::FieldType::Blob:
    case db::FieldType::Binary: return FieldType::Blob;
    case db::FieldType::Boolean: return FieldType::Boolean;
    case db::FieldType::VarChar:
    // These leave the switch and become String, so an unrecognised column type is still readable
    // as text.
    case db::FieldType::Unknown: break;
    }
    return FieldType::String;
}

} // namespace

QStringList scanParams(const QString &sql)
{
    QStringList names;
    const int n = int(sql.size());
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            for (++i; i < n; ++i)
                if (sql.at(i) == c) {
                    // A doubled quote is an escaped one and stays inside the literal: in 'it''s
                    // :X' the scan ends at the last quote and X is not a parameter.
                    if (i + 1 < n && sql.at(i + 1) == c)
                        ++i;
                    else
                        break;
                }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            // Left on the closing slash, since the loop's own increment steps past it; an
            // unterminated comment ends the scan.
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char(':') && i + 1 < n
                   && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            // The name must start with a letter or underscore, so a colon before a digit is not a
            // parameter.
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            // Names are compared in upper case, so :id and :ID give the single entry ID.
            if (!names.contains(name))
                names << name;
            // Back on the last character of the name, so the loop's increment does not skip the
            // one after it.
            i = j - 1;
        }
    }
    return names;
}

FieldDef fieldFromColumn(const db::Column &c)
{
    FieldDef d;
    d.name = c.name;
    d.type = fromDbType(c.type);
    // Only String and FixedChar keep a length; a memo has no limit to carry.
    d.size = isText(d.type) && d.type != FieldType::Memo ? c.size : 0;
    d.scale = d.type == FieldType::Decimal ? c.scale : 0;
    d.required = !c.nullable;
    d.relation = c.relation;
    d.origin = c.field;
    // An expression has no source table or column, so no INSERT or UPDATE can write it.
    d.inUpdate = !c.relation.isEmpty() && !c.field.isEmpty();
    return d;
}

bool isKeyColumnName(const QString &name)
{
    // The comparison ignores case, so pk_item counts as well.
    const QString up = name.toUpper();
    return up.startsWith(QLatin1String("PK_")) || up == QLatin1String("DB");
}

} // namespace platform::datasetimpl
