#pragma once
// What the automatic relations share to walk a grid dataset: the grid's screen updates
// stay suspended during a walk, with one refresh at the end on the first row. Rows are
// visited in the order they had when the walk began, by bookmark, so a row that moves in
// the index when its relation changes is neither skipped nor visited twice.
#include "platform/dataset/DataSet.h"

#include <QSignalBlocker>
#include <QString>
#include <QVariant>

#include <vector>

namespace relations {

class TCaminhadaGrade
{
public:
    explicit TCaminhadaGrade(platform::DataSet &ds)
        : m_ds(ds)
        , m_bloqueio(&ds)
    {
        m_ds.checkBrowseMode();
        m_linhas.reserve(std::size_t(m_ds.recordCount()));
        for (int i = 0; i < m_ds.recordCount(); ++i)
            m_linhas.push_back(m_ds.bookmarkAt(i));
    }
    ~TCaminhadaGrade()
    {
        if (m_ds.state() == platform::DataSetState::Edit || m_ds.state() == platform::DataSetState::Insert)
            m_ds.cancel();
        m_bloqueio.unblock();
        if (m_ds.isActive()) {
            m_ds.first();
            emit m_ds.dataChanged();
        }
    }
    TCaminhadaGrade(const TCaminhadaGrade &) = delete;
    TCaminhadaGrade &operator=(const TCaminhadaGrade &) = delete;

    const std::vector<platform::RowId> &linhas() const { return m_linhas; }
    int total() const { return int(m_linhas.size()); }

private:
    platform::DataSet &m_ds;
    QSignalBlocker m_bloqueio;
    std::vector<platform::RowId> m_linhas;
};

// Writes a proposal into field `campo` of the current row as a cached edit; an equal
// value logs nothing. True when the row changed.
inline bool gravaProposta(platform::DataSet &ds, int campo, const QString &codigo)
{
    const QVariant atual = ds.value(campo);
    if (!atual.isNull() && atual.toString() == codigo)
        return false;
    ds.edit();
    ds.setValue(campo, codigo);
    ds.post();
    return true;
}

// Fixed-width columns come padded; the account code is what the user typed.
inline QString semBrancosFinais(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

} // namespace relations
