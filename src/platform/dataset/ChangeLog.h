#pragma once
// Internal to DataSet: the rows in natural order, deleted ones included until the log is
// merged, and the log of their changes (each changed row keeps its base values and the
// order of its first change, which is the order they are written in).
#include "platform/dataset/DataSetRow.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::datasetimpl {

class ChangeLog
{
public:
    using Rows = std::vector<std::unique_ptr<Row>>;

    const Rows &rows() const { return m_rows; }
    bool logChanges() const { return m_logChanges; }
    void setLogChanges(bool on) { m_logChanges = on; }

    // The rows become unchanged data, each value list sized to the fields.
    void reset(std::vector<QVector<QVariant>> rows, int fieldCount);
    void clear();
    Row *find(RowId id) const; // null when the row is gone

    // A new row, before the given one in natural order (at the end when null).
    Row *insert(const QVector<QVariant> &values, const Row *before);
    // Gives the row new values; false (nothing done) when they equal its current ones.
    bool modify(Row *row, const QVector<QVariant> &values);
    // True when the row left the store (inserted since the last merge, or not logging);
    // otherwise it stays, marked deleted, with its base values.
    bool remove(Row *row);
    // Undoes the row's logged change; true when that removed the row (it was inserted).
    bool revert(Row *row);
    void cancelAll(); // back to the base data
    void merge(); // current values become the base data

    int changeCount() const;
    std::vector<Row *> changedInOrder() const;

private:
    std::size_t naturalPos(const Row *row) const;
    void erase(std::size_t pos);
    template <typename Pred> void eraseIf(Pred pred);

    Rows m_rows;
    std::unordered_map<RowId, Row *> m_byId;
    RowId m_nextId = 1;
    quint64 m_nextSeq = 1;
    bool m_logChanges = true;
};

} // namespace platform::datasetimpl
