#pragma once
// Internal to DataSet: which stored rows are shown (never a deleted one).
#include "platform/dataset/DataSetRow.h"
#include "platform/dataset/Record.h"

#include <functional>
#include <utility>

namespace platform::datasetimpl {

class DataSetFilter
{
public:
    using Predicate = std::function<bool(const Record &)>;

    void set(Predicate predicate) { m_predicate = std::move(predicate); }
    bool isSet() const { return bool(m_predicate); }
    bool passes(const DataSet &dataSet, const Row &row) const
    {
        if (row.status == UpdateStatus::Deleted)
            return false;
        return !m_predicate || m_predicate(Record(dataSet, row.values));
    }

private:
    Predicate m_predicate;
};

} // namespace platform::datasetimpl
