#pragma once
// Internal to DataSet: the records shown (filtered, in index order) and the position on
// them, with the begin and end marks a "while not eof" loop reads.
#include "platform/dataset/DataSetRow.h"

#include <vector>

namespace platform::datasetimpl {

class DataSetCursor {
public:
    const std::vector<Row *> &rows() const { return m_view; }
    int size() const { return int(m_view.size()); }
    bool empty() const { return m_view.empty(); }
    Row *at(int position) const { return m_view[position]; }
    Row *current() const { return m_cur >= 0 && m_cur < int(m_view.size()) ? m_view[m_cur] : nullptr; }
    int position() const { return m_cur; }
    int positionOf(const Row *row) const;                  // -1 when not shown
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }

    // New rows shown; the position stays on keep when it is among them, else as near
    // to where it was as the new size allows.
    void replace(std::vector<Row *> rows, Row *keep);
    void clear();                                          // nothing shown, no position
    void insertAt(int position, Row *row);                 // shows it and stands on it
    void removeAt(int position) { m_view.erase(m_view.begin() + position); }
    // Stands at a position kept within the rows (-1 when empty), marks set by emptiness.
    void settleAt(int position);

    void toFirst();
    void toLast();
    bool toNext();                                         // false at the end: eof set
    bool toPrior();                                        // false at the start: bof set
    void moveTo(int position);                             // a record: neither mark set
    void afterRemoval(int position);                       // the record there was deleted

private:
    std::vector<Row *> m_view;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
};

} // namespace platform::datasetimpl
