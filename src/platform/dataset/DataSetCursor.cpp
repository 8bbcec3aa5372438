#include "platform/dataset/DataSetCursor.h"

#include <algorithm>

namespace platform::datasetimpl {

int DataSetCursor::positionOf(const Row *row) const
{
    const auto it = std::find(m_view.begin(), m_view.end(), row);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

void DataSetCursor::replace(std::vector<Row *> rows, Row *keep)
{
    const int oldCur = m_cur;
    m_view = std::move(rows);
    int pos = keep ? positionOf(keep) : -1;
    if (pos < 0)
        pos = std::min(std::max(oldCur, 0), int(m_view.size()) - 1);
    m_cur = pos;
    m_bof = m_eof = m_view.empty();
}

void DataSetCursor::clear()
{
    m_view.clear();
    m_cur = -1;
    m_bof = m_eof = true;
}

void DataSetCursor::insertAt(int position, Row *row)
{
    m_view.insert(m_view.begin() + position, row);
    m_cur = position;
    m_bof = m_eof = false;
}

void DataSetCursor::settleAt(int position)
{
    m_cur = std::min(std::max(position, 0), int(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
}

void DataSetCursor::toFirst()
{
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
}

void DataSetCursor::toLast()
{
    m_cur = int(m_view.size()) - 1;
    m_eof = true;
    m_bof = m_view.empty();
}

bool DataSetCursor::toNext()
{
    if (m_cur + 1 < int(m_view.size())) {
        ++m_cur;
        m_bof = m_eof = false;
        return true;
    }
    m_eof = true;
    m_bof = m_view.empty();
    return false;
}

bool DataSetCursor::toPrior()
{
    if (m_cur > 0) {
        --m_cur;
        m_bof = m_eof = false;
        return true;
    }
    m_bof = true;
    m_eof = m_view.empty();
    return false;
}

void DataSetCursor::moveTo(int position)
{
    m_cur = position;
    m_bof = m_eof = false;
}

void DataSetCursor::afterRemoval(int position)
{
    const int size = int(m_view.size());
    m_cur = std::min(position, size - 1);
    m_bof = size == 0;
    m_eof = position >= size;   // deleting the last record ends a "while not eof" loop
}

} // namespace platform::datasetimpl
