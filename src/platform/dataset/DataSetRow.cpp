/*
 * Shared helpers of the dataset's parts: one way to refuse an operation by exception, and the
 * parsing of semicolon-separated field names into column indexes.
 */
#include "platform/dataset/DataSetRow.h"

#include "platform/dataset/DataSet.h"

#include <stdexcept>

namespace platform::datasetimpl {

void fail(const QString &message) { throw std::runtime_error(message.toStdString()); }

QStringList splitNames(const QString &names)
{
    QStringList out;
    for (const QString &part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString n = part.trimmed();
        if (!n.isEmpty())
            out << n;
    }
    return out;
}

QList<int> fieldList(const DataSet &dataSet, const QString &fields)
{
    QList<int> out;
    for (const QString &n : splitNames(fields))
        out << dataSet.checkedFieldIndex(n);
    // Text such as " ; " holds no names after trimming and is refused here, so callers get at
    // least one index.
    if (out.isEmpty())
        fail(QStringLiteral("Nenhum campo informado."));
    return out;
}

} // namespace platform::datasetimpl
