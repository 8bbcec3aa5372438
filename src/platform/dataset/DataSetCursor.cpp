/*
 * Keeps the list of shown rows in order and tracks the current one, with its position and the
 * begin and end flags. Placing or reordering a row mostly just marks it pending; settle() later
 * moves the marked rows to their sorted places, before a position is used. The current row is held
 * by pointer and its position is a cache, where -1 means unknown and position() finds it again.
 * Without an index, positions come from numbers stored in the rows themselves.
 */
#include "platform/dataset/DataSetCursor.h"

#include <algorithm>

namespace platform::datasetimpl {

// Const because look-ups call it, though it rewrites m_view and the pending marks. It compares
// through m_index, so that must be set whenever rows are pending.
void DataSetCursor::settle() const
{
    if (m_pending == 0)
        return;
    const auto less = [this](const Row *a, const Row *b) { return m_index->less(*a, *b); };
    // The rows in place are still in order. A few waiting ones (a row appended or edited at a
    // time, between look-ups, as a fill by key does) each go to their place by a binary
    // search: a merge would compare them with every row before their place, each time.
    if (m_pending <= kPoucosPendentes) {
        std::vector<Row *> espera;
        espera.reserve(std::size_t(m_pending));
        std::size_t fica = 0;
        for (Row *r : m_view) {
            if (r->pending) {
                r->pending = false;
                espera.push_back(r);
            } else {
                // Compacts in place: with B pending, A B C becomes A C. The write index never
                // passes the row being read.
                m_view[fica++] = r;
            }
        }
        m_view.resize(fica);
        // Rows go in one by one, so each search sees the list already sorted with the earlier
        // ones.
        for (Row *r : espera)
            m_view.insert(std::upper_bound(m_view.begin(), m_view.end(), r, less), r);
        m_pending = 0;
        m_numbered = false;
        // The current row stays the same, but its index may have shifted.
        m_curPos = -1;
        return;
    }
    // Many: sorted and merged in.
    std::vector<Row *> fixos, movidos;
    fixos.reserve(m_view.size());
    movidos.reserve(std::size_t(m_pending));
    for (Row *r : m_view) {
        (r->pending ? movidos : fixos).push_back(r);
        r->pending = false;
    }
    std::sort(movidos.begin(), movidos.end(), less);
    // Both lists are copies and together hold as many rows as m_view, so the merge can overwrite
    // it without resizing.
    std::merge(fixos.begin(), fixos.end(), movidos.begin(), movidos.end(), m_view.begin(), less);
    m_pending = 0;
    m_numbered = false;
    m_curPos = -1;
}

int DataSetCursor::positionOf(const Row *row) const
{
    if (!row || !row->shown)
        return -1;
    settle();
    if (indexed()) {
        const auto it = std::lower_bound(m_view.begin(), m_view.end(), row,
                                         [this](const Row *a, const Row *b) { return m_index->less(*a, *b); });
        if (it != m_view.end() && *it == row)
            return int(it - m_view.begin());
    } else {
        // Numbers are written on demand, so repeated look-ups between changes share one pass over
        // the rows.
        if (!m_numbered) {
            for (std::size_t i = 0; i < m_view.size(); ++i)
                m_view[i]->viewPos = int(i);
            m_numbered = true;
        }
        const int p = row->viewPos;
        // The stored number counts only if that slot really holds this row.
        if (p >= 0 && p < int(m_view.size()) && m_view[std::size_t(p)] == row)
            return p;
    }
    // Reached when the quick look-up landed on another row or outside the list; a full scan
    // decides.
    const auto it = std::find(m_view.begin(), m_view.end(), row);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

int DataSetCursor::position() const
{
    if (!m_curRow)
        return -1;
    if (m_curPos < 0 || m_pending > 0)
        m_curPos = positionOf(m_curRow);
    return m_curPos;
}

void DataSetCursor::setCurrentAt(int position) const
{
    m_curPos = position;
    m_curRow = position >= 0 && position < int(m_view.size()) ? m_view[std::size_t(position)] : nullptr;
}

// Leaves the shown flag alone: keep must already carry it, or positionOf() treats it as absent.
void DataSetCursor::replace(std::vector<Row *> rows, Row *keep)
{
    const int oldCur = m_curRow && m_pending == 0 ? m_curPos : -1;
    for (Row *r : rows) {
        r->order = m_nextOrder++;
        r->pending = false;
    }
    if (indexed())
        m_index->sort(rows);
    m_view = std::move(rows);
    m_pending = 0;
    m_numbered = false;
    int pos = keep ? positionOf(keep) : -1;
    // Falls back to the old index, clamped: 7 in a new list of 5 rows gives 4, and an empty list
    // gives -1, which means no current row.
    if (pos < 0)
        pos = std::min(std::max(oldCur, 0), int(m_view.size()) - 1);
    setCurrentAt(pos);
    m_bof = m_eof = m_view.empty();
}

void DataSetCursor::clear()
{
    m_view.clear();
    m_pending = 0;
    m_numbered = false;
    m_curRow = nullptr;
    m_curPos = -1;
    m_bof = m_eof = true;
}

// The position refers to the settled order and must lie between 0 and the row count.
void DataSetCursor::insertAt(int position, Row *row)
{
    settle();
    m_view.insert(m_view.begin() + position, row);
    row->shown = true;
    row->order = m_nextOrder++;
    m_numbered = false;
    setCurrentAt(position);
    m_bof = m_eof = false;
}

void DataSetCursor::place(Row *row)
{
    row->shown = true;
    row->order = m_nextOrder++;
    row->pending = true;
    m_view.push_back(row);
    ++m_pending;
    m_numbered = false;
    m_curRow = row;
    m_curPos = -1;
    m_bof = m_eof = false;
}

void DataSetCursor::reorder(Row *row)
{
    // Last among the rows of its key: one that stays between its neighbours keeps its place.
    row->order = m_nextOrder++;
    m_curRow = row;
    m_bof = m_eof = false;
    // Already counted in m_pending; counting it twice would spoil the total.
    if (row->pending)
        return;
    const int pos = m_pending == 0 ? m_curPos : -1;
    if (pos >= 0 && pos < int(m_view.size()) && m_view[std::size_t(pos)] == row) {
        // With keys 10, 20, 30, changing 20 to 25 passes both tests and the row stays; 35 fails
        // against 30 and it becomes pending.
        const bool depoisDoAnterior = pos == 0 || !m_index->less(*row, *m_view[std::size_t(pos - 1)]);
        const bool antesDoSeguinte
            = pos + 1 >= int(m_view.size()) || m_index->less(*row, *m_view[std::size_t(pos + 1)]);
        if (depoisDoAnterior && antesDoSeguinte)
            return;
    }
    row->pending = true;
    ++m_pending;
    m_curPos = -1;
}

// Leaves no current row and does not touch the flags; afterRemoval() with the same position sets
// both.
void DataSetCursor::removeAt(int position)
{
    settle();
    Row *row = m_view[std::size_t(position)];
    row->shown = false;
    m_view.erase(m_view.begin() + position);
    m_numbered = false;
    m_curRow = nullptr;
    m_curPos = -1;
}

void DataSetCursor::settleAt(int position)
{
    settle();
    setCurrentAt(std::min(std::max(position, 0), int(m_view.size()) - 1));
    m_bof = m_eof = m_view.empty();
}

void DataSetCursor::standOn(Row *row)
{
    // A walk by bookmark goes row after row: the next record and the current one are
    // tried first, so such a walk keeps its position known at no cost.
    const int pos = m_pending == 0 && m_curRow ? m_curPos : -1;
    int novo = -1;
    if (pos >= 0) {
        for (const int i : {pos + 1, pos})
            if (i < int(m_view.size()) && m_view[std::size_t(i)] == row) {
                novo = i;
                break;
            }
    }
    m_curRow = row;
    // May be -1 here; position() then searches for the row when asked.
    m_curPos = novo;
    m_bof = m_eof = false;
}

void DataSetCursor::toFirst()
{
    settle();
    setCurrentAt(m_view.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_view.empty();
}

void DataSetCursor::toLast()
{
    settle();
    setCurrentAt(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
}

bool DataSetCursor::toNext()
{
    const int pos = position();
    // With no current row the position is -1, so this steps to row 0.
    if (pos + 1 < int(m_view.size())) {
        setCurrentAt(pos + 1);
        m_bof = m_eof = false;
        return true;
    }
    m_eof = true;
    m_bof = m_view.empty();
    return false;
}

bool DataSetCursor::toPrior()
{
    const int pos = position();
    if (pos > 0) {
        setCurrentAt(pos - 1);
        m_bof = m_eof = false;
        return true;
    }
    m_bof = true;
    m_eof = m_view.empty();
    return false;
}

void DataSetCursor::moveTo(int position)
{
    settle();
    setCurrentAt(position);
    m_bof = m_eof = false;
}

void DataSetCursor::afterRemoval(int position)
{
    settle();
    const int size = int(m_view.size());
    // Removing index 2 of 3 leaves 2 rows: the current one becomes index 1 and the end flag is
    // set. Removing index 0 keeps 0, now the following row.
    setCurrentAt(std::min(position, size - 1));
    m_bof = size == 0;
    m_eof = position >= size; // deleting the last record ends a "while not eof" loop
}

} // namespace platform::datasetimpl
