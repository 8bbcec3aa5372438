#pragma once
// Internal to platform/db: the state behind a Query.
#include "platform/db/ConnectionState.h"

#include <QVariant>

#include <memory>
#include <vector>

namespace platform::db {

class Connection;
class Transaction;

// One field of an input message.
struct InField
{
    unsigned type = 0; // without the nullable bit
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charSet = 0;
    bool operator==(const InField &) const = default;
};

struct QueryState
{
    Connection *connection = nullptr;
    std::shared_ptr<ConnectionState> conn;
    Transaction *transaction = nullptr;

    QString sql;
    detail::ParsedSql parsed;
    std::vector<QVariant> values; // per distinct name
    std::vector<int> positionName; // per '?': index into values
    std::shared_ptr<detail::Prepared> prepared;

    // Input message as last built.
    std::vector<InField> declared;
    std::vector<InField> layout;
    std::vector<unsigned> inOffsets;
    std::vector<unsigned> inNullOffsets;
    Firebird::IMessageMetadata *inMsg = nullptr;
    std::unique_ptr<unsigned char[]> inBuf;
    unsigned inLength = 0;

    // Output.
    std::unique_ptr<unsigned char[]> outBuf;
    Firebird::IResultSet *cursor = nullptr;
    Firebird::ITransaction *autoTra = nullptr;
    bool singletonPending = false;
    bool singletonActive = false;
    bool onRow = false;
    std::vector<QVariant> singletonBlobs; // blobs of a returned row, read before its commit
    qint64 affected = -1;

    detail::Status status;

    QueryState();
    ~QueryState();

    void setSql(const QString &text);
    void ensurePrepared(Firebird::ITransaction *tra = nullptr);
    void unprepare();
    void exec();
    bool next();
    void close(); // closes the cursor; commits an own transaction. Never throws.
    void dropCursor(); // the cursor's transaction has ended
    Firebird::ITransaction *currentTransaction() const;

    void bind(Firebird::ITransaction *tra);
    QByteArray readBlob(const ISC_QUAD &id) const;
    QVariant decode(int index) const;
    bool isNull(int index) const;
    // A field of the current row: its column, and whether it is NULL (one check of both).
    const Column &rowColumn(int index, bool *null) const;
    void requireRow(int index) const;
};

} // namespace platform::db
