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

bool DataSetIndex::less(const Row &a, const Row &b) const
{
    for (int k = 0; k < m_fields.size(); ++k) {
        const IndexField &f = m_fields.at(k);
        const int i = m_cols.at(k);
        int c = fieldvalues::compare(a.values.at(i), b.values.at(i), f.caseInsensitive);
        if (f.descending)
            c = -c;
        if (c != 0)
            return c < 0;
    }
    return false;
}

void DataSetIndex::sort(std::vector<Row *> &rows) const
{
    if (!m_fields.isEmpty())
        std::stable_sort(rows.begin(), rows.end(), [this](const Row *a, const Row *b) { return less(*a, *b); });
}

int DataSetIndex::insertPosition(const std::vector<Row *> &sorted, Row *row) const
{
    return int(std::upper_bound(sorted.begin(), sorted.end(), row,
                                [this](const Row *a, const Row *b) { return less(*a, *b); })
               - sorted.begin());
}

} // namespace platform::datasetimpl
