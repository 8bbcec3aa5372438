/*
 * Orders a dataset's rows by its index fields, for sorting the whole view and for finding where
 * one row belongs. m_cols runs parallel to m_fields, so resolve must run after the fields are set
 * or the columns move, and before any comparison. Sorting and insertion both rely on less, so a
 * binary search finds its way in what sort produced.
 */
#include "platform/dataset/DataSetIndex.h"

#include "platform/dataset/FieldValues.h"

#include <algorithm>

namespace platform::datasetimpl {

void DataSetIndex::resolve(const std::function<int(const QString &)> &fieldIndex)
{
    m_cols.clear();
    for (const IndexField &f : m_fields) {
        const int i = fieldIndex(f.name);
        if (i < 0)
            fail(QStringLiteral("Campo %1 do índice não encontrado.").arg(f.name));
        m_cols << i;
    }
}

int DataSetIndex::compareKeys(const Row &a, const Row &b) const
{
    // The first field that differs decides, and later fields only break its ties.
    for (int k = 0; k < m_fields.size(); ++k) {
        const IndexField &f = m_fields.at(k);
        const int i = m_cols.at(k);
        const int c = fieldvalues::compare(a.values.at(i), b.values.at(i), f.caseInsensitive);
        if (c != 0)
            return f.descending ? -c : c;
    }
    return 0;
}

bool DataSetIndex::less(const Row &a, const Row &b) const
{
    const int c = compareKeys(a, b);
    // With equal keys, a row tagged 3 stands before one tagged 7, also under a descending field.
    return c != 0 ? c < 0 : a.order < b.order;
}

int DataSetIndex::compareWith(const Row &row, const QVariantList &sought) const
{
    // Fewer values than index fields compare only the leading fields, so every row sharing that
    // prefix gives 0.
    for (int k = 0; k < sought.size() && k < m_fields.size(); ++k) {
        const IndexField &f = m_fields.at(k);
        const int c = fieldvalues::compare(row.values.at(m_cols.at(k)), sought.at(k), f.caseInsensitive);
        if (c != 0)
            return f.descending ? -c : c;
    }
    return 0;
}

void DataSetIndex::sort(std::vector<Row *> &rows) const
{
    if (!m_fields.isEmpty())
        std::sort(rows.begin(), rows.end(), [this](const Row *a, const Row *b) { return less(*a, *b); });
}

int DataSetIndex::insertPosition(const std::vector<Row *> &sorted, const Row *row) const
{
    // The rows must already be in less order, or the binary search gives a meaningless place.
    return int(
        std::lower_bound(sorted.begin(), sorted.end(), row, [this](const Row *a, const Row *b) { return less(*a, *b); })
        - sorted.begin());
}

} // namespace platform::datasetimpl
