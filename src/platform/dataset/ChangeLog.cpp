/*
 * Holds a dataset's rows in their natural order together with what is needed to undo or write each
 * change. The row list owns the Row objects and an id index points at the same objects, so both
 * must change together. An edit or deletion keeps the row's first values in original and takes a
 * sequence number. From there the changes are either listed in order for writing and then merged,
 * or put back by revert or cancelAll.
 */
#include "platform/dataset/ChangeLog.h"

#include "platform/dataset/FieldValues.h"

#include <algorithm>

namespace platform::datasetimpl {

namespace {

void restore(Row &r)
{
    r.values = r.original;
    r.original.clear();
    r.status = UpdateStatus::Unmodified;
    r.seq = 0;
}

} // namespace

void ChangeLog::reset(std::vector<QVector<QVariant>> rows, int fieldCount)
{
    // Clearing leaves the id counter running, so an id held from an earlier load cannot match a
    // new row.
    clear();
    m_rows.reserve(rows.size());
    m_byId.reserve(rows.size());
    for (auto &values : rows) {
        auto row = std::make_unique<Row>();
        row->id = m_nextId++;
        // Short rows are padded with null values and long ones cut, since modify compares by
        // index.
        values.resize(fieldCount);
        row->values = std::move(values);
        m_byId.emplace(row->id, row.get());
        m_rows.push_back(std::move(row));
    }
}

void ChangeLog::clear()
{
    m_rows.clear();
    m_byId.clear();
}

Row *ChangeLog::find(RowId id) const
{
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

void ChangeLog::erase(std::size_t pos)
{
    // The id goes first, because erasing the list entry destroys the Row it is read from.
    m_byId.erase(m_rows[pos]->id);
    m_rows.erase(m_rows.begin() + std::ptrdiff_t(pos));
}

template <typename Pred> void ChangeLog::eraseIf(Pred pred)
{
    std::erase_if(m_rows, [&](const auto &r) {
        if (!pred(r))
            return false;
        m_byId.erase(r->id);
        return true;
    });
}

// A linear search; a row that is not in the list gives the list's size, which erase must not
// receive.
std::size_t ChangeLog::naturalPos(const Row *row) const
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [row](const auto &r) { return r.get() == row; });
    return std::size_t(it - m_rows.begin());
}

Row *ChangeLog::insert(const QVector<QVariant> &values, const Row *before)
{
    auto owned = std::make_unique<Row>();
    Row *row = owned.get();
    row->id = m_nextId++;
    row->values = values;
    if (m_logChanges) {
        row->status = UpdateStatus::Inserted;
        row->seq = m_nextSeq++;
    }
    m_byId.emplace(row->id, row);
    if (before)
        m_rows.insert(m_rows.begin() + std::ptrdiff_t(naturalPos(before)), std::move(owned));
    else
        m_rows.push_back(std::move(owned));
    return row;
}

bool ChangeLog::modify(Row *row, const QVector<QVariant> &values)
{
    bool changed = false;
    // Nullness is compared separately, so going from NULL to a value counts as a change whatever
    // compare makes of the pair.
    for (int i = 0; i < values.size() && !changed; ++i)
        changed = values.at(i).isNull() != row->values.at(i).isNull()
                  || fieldvalues::compare(values.at(i), row->values.at(i)) != 0;
    if (!changed)
        return false;
    // Only the first edit saves the original: a value going 10, 20, 30 keeps 10 and its first
    // sequence number. An inserted row stays Inserted, having no stored image.
    if (m_logChanges && row->status == UpdateStatus::Unmodified) {
        row->original = row->values;
        row->status = UpdateStatus::Modified;
        row->seq = m_nextSeq++;
    }
    row->values = values;
    return true;
}

bool ChangeLog::remove(Row *row)
{
    // True means the Row has been destroyed and the caller's pointer is dangling; an insert
    // removed this way leaves no trace in the log.
    if (row->status == UpdateStatus::Inserted || !m_logChanges) {
        erase(naturalPos(row));
        return true;
    }
    // A modified row already has its original, and its deletion keeps the place of its first edit.
    if (row->status == UpdateStatus::Unmodified) {
        row->original = row->values;
        row->seq = m_nextSeq++;
    }
    row->values = row->original;
    row->status = UpdateStatus::Deleted;
    return false;
}

bool ChangeLog::revert(Row *row)
{
    if (row->status == UpdateStatus::Unmodified)
        return false;
    if (row->status == UpdateStatus::Inserted) {
        erase(naturalPos(row));
        return true;
    }
    restore(*row);
    return false;
}

void ChangeLog::cancelAll()
{
    // Inserted rows must go before the loop: their original is empty, so restore would wipe their
    // values.
    eraseIf([](const auto &r) { return r->status == UpdateStatus::Inserted; });
    for (auto &r : m_rows)
        if (r->status != UpdateStatus::Unmodified)
            restore(*r);
}

void ChangeLog::merge()
{
    // Deleted rows must go first, or the loop would bring them back as unmodified.
    eraseIf([](const auto &r) { return r->status == UpdateStatus::Deleted; });
    for (auto &r : m_rows) {
        r->status = UpdateStatus::Unmodified;
        r->original.clear();
        r->seq = 0;
    }
}

int ChangeLog::changeCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(),
                             [](const auto &r) { return r->status != UpdateStatus::Unmodified; }));
}

std::vector<Row *> ChangeLog::changedInOrder() const
{
    std::vector<Row *> changed;
    for (const auto &r : m_rows)
        if (r->status != UpdateStatus::Unmodified)
            changed.push_back(r.get());
    // Row order is not edit order: if the third row was edited before the first, the third comes
    // out first.
    std::stable_sort(changed.begin(), changed.end(), [](const Row *a, const Row *b) { return a->seq < b->seq; });
    return changed;
}

} // namespace platform::datasetimpl
