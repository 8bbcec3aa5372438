#pragma once
// Internal to DataSet: the order of the records shown, by one or more fields.
#include "platform/dataset/DataSetRow.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace platform {

struct IndexField {
    QString name;
    bool descending = false;
    bool caseInsensitive = false;
};

namespace datasetimpl {

class DataSetIndex {
public:
    const QList<IndexField> &fields() const { return m_fields; }
    void setFields(const QList<IndexField> &fields) { m_fields = fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }

    // Finds the column of each field (fieldIndex: -1 when absent); throws for a missing one.
    void resolve(const std::function<int(const QString &)> &fieldIndex);
    bool less(const Row &a, const Row &b) const;
    void sort(std::vector<Row *> &rows) const;             // stable: equal keys keep their order
    int insertPosition(const std::vector<Row *> &sorted, Row *row) const;   // after its equals

private:
    QList<IndexField> m_fields;
    QList<int> m_cols;                                     // field of each index entry
};

} // namespace datasetimpl
} // namespace platform
