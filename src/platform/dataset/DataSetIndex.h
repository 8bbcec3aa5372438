#pragma once
// Internal to DataSet: the order of the records shown, by one or more fields. Rows of an
// equal key follow their place tag (Row::order), so the order is total and a row is found
// again by a binary search.
#include "platform/dataset/DataSetRow.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

namespace platform {

struct IndexField
{
    QString name;
    bool descending = false;
    bool caseInsensitive = false;
};

namespace datasetimpl {

class DataSetIndex
{
public:
    const QList<IndexField> &fields() const { return m_fields; }
    void setFields(const QList<IndexField> &fields) { m_fields = fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }

    // Finds the column of each field (fieldIndex: -1 when absent); throws for a missing one.
    void resolve(const std::function<int(const QString &)> &fieldIndex);
    int column(int entry) const { return m_cols.at(entry); }
    // The key of a against b's; 0 when equal.
    int compareKeys(const Row &a, const Row &b) const;
    // Key, then place tag: never equal for two rows.
    bool less(const Row &a, const Row &b) const;
    // The row's first sought.size() key fields against the values, in index order.
    int compareWith(const Row &row, const QVariantList &sought) const;
    void sort(std::vector<Row *> &rows) const;
    int insertPosition(const std::vector<Row *> &sorted, const Row *row) const;

private:
    QList<IndexField> m_fields;
    QList<int> m_cols; // field of each index entry
};

} // namespace datasetimpl
} // namespace platform
