#pragma once
// The one-transaction save service: the cached changes of several datasets saved, or
// several statements run, in one transaction of the call's own that is committed or rolled
// back as a whole. Reached only through TZOLVCommit::New(), which always answers the same
// instance; the instance keeps nothing between calls.
#include <QList>
#include <QStringList>

#include <memory>

namespace platform {
class DataSet;
namespace db {
class Connection;
}
} // namespace platform

class IZOLVCommit
{
public:
    virtual ~IZOLVCommit() = default;
    // Writes the change log of every open dataset that has changes, in array order, inside
    // one transaction of the first dataset's connection; commits, then merges each log.
    // A refused row fails the whole save: rolled back, every dataset's changes cancelled,
    // and the failure (naming the dataset, its position from 0, the count of refused rows
    // and each with its key) raised, or, with pSilent, answered false. An empty array saves
    // nothing and answers true.
    virtual bool SalvarQuery(const QList<platform::DataSet *> &pQuerys, bool pSilent) = 0;
    // Runs each statement that is not blank, as written, in one transaction.
    virtual bool ExecutarSql(platform::db::Connection &pConecao, const QStringList &pSQL, bool pSilent) = 0;
};

class TZOLVCommit final : public IZOLVCommit
{
public:
    static std::shared_ptr<IZOLVCommit> New();
    // Always refused: the instance comes from New.
    TZOLVCommit();

    bool SalvarQuery(const QList<platform::DataSet *> &pQuerys, bool pSilent) override;
    bool ExecutarSql(platform::db::Connection &pConecao, const QStringList &pSQL, bool pSilent) override;

private:
    struct Privado
    { };
    explicit TZOLVCommit(Privado);
};
