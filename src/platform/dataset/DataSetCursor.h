#pragma once
// Internal to DataSet: the records shown (filtered, in index order) and the position on
// them, with the begin and end marks a "while not eof" loop reads.
// Under an index, a row whose key an edit changed (or a new row) waits for its place
// until the order is next read: a loop that edits many rows of a sorted grid does not
// shift the whole view once per row. The current record is held by its row, so a jump by
// bookmark needs no position either; the position is found again when asked for.
#include "platform/dataset/DataSetIndex.h"
#include "platform/dataset/DataSetRow.h"

#include <vector>

namespace platform::datasetimpl {

class DataSetCursor
{
public:
    // The order kept under a non-empty index; the object outlives the cursor.
    void setIndex(const DataSetIndex *index) { m_index = index; }

    const std::vector<Row *> &rows() const
    {
        settle();
        return m_view;
    }
    int size() const { return int(m_view.size()); }
    bool empty() const { return m_view.empty(); }
    Row *at(int position) const
    {
        settle();
        return m_view[std::size_t(position)];
    }
    Row *current() const { return m_curRow; }
    int position() const; // -1 when there is no record
    int positionOf(const Row *row) const; // -1 when not shown
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }

    // New rows shown, given in natural order (the index, if any, sorts them); the position
    // stays on keep when it is among them, else as near to where it was as the new size
    // allows. Never reads the rows shown before: the change log may have freed some.
    void replace(std::vector<Row *> rows, Row *keep);
    void clear(); // nothing shown, no position
    void insertAt(int position, Row *row); // shows it there and stands on it
    void place(Row *row); // shows it in index order, stands on it
    // The current row changed under the index: it moves after the rows of its key, or
    // keeps its place when that is where it stands.
    void reorder(Row *row);
    void removeAt(int position); // the caller sets the position next
    // Stands at a position kept within the rows (-1 when empty), marks set by emptiness.
    void settleAt(int position);
    // Stands on a shown row: the position is found when asked for.
    void standOn(Row *row);

    void toFirst();
    void toLast();
    bool toNext(); // false at the end: eof set
    bool toPrior(); // false at the start: bof set
    void moveTo(int position); // a record: neither mark set
    void afterRemoval(int position); // the record there was deleted

private:
    bool indexed() const { return m_index && !m_index->isEmpty(); }
    void settle() const; // rows waiting go to their places
    static constexpr int kPoucosPendentes = 8; // up to this many waiting: each by a binary search
    void setCurrentAt(int position) const;

    const DataSetIndex *m_index = nullptr;
    mutable std::vector<Row *> m_view;
    mutable int m_pending = 0; // rows waiting for their place
    mutable bool m_numbered = false; // Row::viewPos right for every row
    mutable Row *m_curRow = nullptr;
    mutable int m_curPos = -1; // -1: not known yet
    quint64 m_nextOrder = 1;
    bool m_bof = true;
    bool m_eof = true;
};

} // namespace platform::datasetimpl
