/*
 * Looks a field's value up through the dataset's index for its name, and builds the text from that
 * value.
 */
#include "platform/dataset/Record.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/FieldValues.h"

namespace platform {

QVariant Record::value(const QString &fieldName) const
{
    return m_values->value(m_dataSet->checkedFieldIndex(fieldName));
}

QString Record::text(const QString &fieldName) const { return fieldvalues::toText(value(fieldName)); }

} // namespace platform
