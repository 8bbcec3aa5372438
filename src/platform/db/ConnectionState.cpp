/*
 * Keeps prepared statements per SQL text, starts transactions and turns status vectors into
 * DbError for one attachment. A caller takes a statement with acquire(), which marks it busy, and
 * hands it back with release(), which makes it idle and may free it. trimCache() evicts by the
 * useCounter stamps that both of them write. A busy statement is not reused, trimmed or cleared;
 * closeAll() alone frees it regardless.
 */
#include "platform/db/ConnectionState.h"

#include "platform/Win1252.h"
#include "platform/db/QueryState.h"
#include "platform/db/Transaction.h"

#include <algorithm>

namespace platform::db {
namespace detail {

Firebird::IMaster *master()
{
    static Firebird::IMaster *m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *u = master()->getUtilInterface();
    return u;
}

void Status::raise(const QString &sql)
{
    // The error is built first because init() wipes the vector it reads; the holder can then use
    // the same Status again after catching.
    DbError error = makeError(m_wrapper.getErrors(), sql);
    m_wrapper.init();
    throw error;
}

// Each pointer is nulled once let go, so the destructor finds nothing to do after an explicit
// free().
void Prepared::free()
{
    if (inMeta) {
        inMeta->release();
        inMeta = nullptr;
    }
    if (outMeta) {
        outMeta->release();
        outMeta = nullptr;
    }
    if (statement) {
        Status st;
        statement->free(&st);
        // A successful free() also gives up the interface reference; after a failed one it is
        // still held and has to be released here.
        if (st.failed())
            statement->release();
        statement = nullptr;
    }
}

} // namespace detail

namespace {
constexpr int kIdleLimit = 64;
}

void ConnectionState::requireOpen() const
{
    if (!attachment)
        throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta"));
}

Firebird::ITransaction *ConnectionState::startTransaction(bool readOnly)
{
    requireOpen();
    detail::Status st;
    Firebird::IXpbBuilder *tpb = detail::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0);
    st.check();
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    tpb->insertTag(&st, readOnly ? isc_tpb_read : isc_tpb_write);
    // 0 gives nowait, 10 gives wait with a 10-second lock timeout, and -1 gives wait with no
    // timeout tag, so it waits without limit.
    if (params.lockTimeoutSeconds == 0) {
        tpb->insertTag(&st, isc_tpb_nowait);
    } else {
        tpb->insertTag(&st, isc_tpb_wait);
        if (params.lockTimeoutSeconds > 0)
            tpb->insertInt(&st, isc_tpb_lock_timeout, params.lockTimeoutSeconds);
    }
    if (st.failed()) {
        tpb->dispose();
        st.raise();
    }
    Firebird::ITransaction *tra = attachment->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    // The builder owns the buffer passed above, so it must outlive the start call, yet go before
    // check() can throw and leak it.
    tpb->dispose();
    st.check();
    return tra;
}

std::shared_ptr<detail::Prepared> ConnectionState::acquire(const QString &sql, Firebird::ITransaction *tra)
{
    requireOpen();
    auto &list = cache[sql];
    for (const auto &p : list) {
        // A busy statement is passed over, so two users of the same text at once get separate
        // statements. Entries that free() has emptied are skipped too.
        if (!p->busy && p->statement) {
            p->busy = true;
            p->lastUse = ++useCounter;
            return p;
        }
    }
    auto p = std::make_shared<detail::Prepared>();
    p->sql = sql;
    p->parsed = detail::parseSql(sql);
    detail::Status st;
    // Preparing needs a transaction; without the caller's, a short read-only one.
    Firebird::ITransaction *own = tra ? nullptr : startTransaction(true);
    p->statement = attachment->prepare(&st, tra ? tra : own, detail::tamanhoSql(p->parsed.text),
                                       p->parsed.text.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    // The helper transaction ends whether or not the prepare worked, and its own status object
    // keeps the prepare error in st for the check below.
    if (own) {
        detail::Status cs;
        own->commit(&cs);
        if (cs.failed())
            own->release();
    }
    st.check(sql);
    ++prepareCount;
    p->type = p->statement->getType(&st);
    p->inMeta = p->statement->getInputMetadata(&st);
    st.check(sql);
    p->outMeta = p->statement->getOutputMetadata(&st);
    st.check(sql);
    const unsigned count = p->outMeta->getCount(&st);
    p->outLength = p->outMeta->getMessageLength(&st);
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.name = fromWin1252(QByteArray(p->outMeta->getAlias(&st, i)));
        c.field = fromWin1252(QByteArray(p->outMeta->getField(&st, i)));
        c.relation = fromWin1252(QByteArray(p->outMeta->getRelation(&st, i)));
        // Firebird uses the lowest bit of the type as the nullable flag: 497, a nullable SQL_LONG,
        // becomes 496 and matches its case below.
        c.sqlType = p->outMeta->getType(&st, i) & ~1u;
        c.sqlSubType = p->outMeta->getSubType(&st, i);
        c.length = p->outMeta->getLength(&st, i);
        // Firebird reports the scale as a power of ten: NUMERIC(9,2) comes as -2 and is kept as 2.
        c.scale = -p->outMeta->getScale(&st, i);
        // The low byte is the character set; the collation sits above it and would spoil the
        // comparison with 1 (OCTETS) below.
        c.charSet = p->outMeta->getCharSet(&st, i) & 0xFF;
        c.nullable = p->outMeta->isNullable(&st, i);
        c.offset = p->outMeta->getOffset(&st, i);
        c.nullOffset = p->outMeta->getNullOffset(&st, i);
        c.size = int(c.length);
        switch (c.sqlType) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // NUMERIC and DECIMAL arrive as scaled integers with subtype 1 or 2. NUMERIC(9,0) has
            // scale 0, so the subtype is what keeps it from becoming Integer.
            if (c.scale != 0 || c.sqlSubType == 1 || c.sqlSubType == 2)
                c.type = FieldType::Numeric;
            else
                c.type = c.sqlType == SQL_SHORT  ? FieldType::SmallInt
                         : c.sqlType == SQL_LONG ? FieldType::Integer
                                                 : FieldType::BigInt;
            break;
        case SQL_FLOAT: c.type = FieldType::Float; break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT: c.type = FieldType::Double; break;
        case SQL_TYPE_DATE: c.type = FieldType::Date; break;
        case SQL_TYPE_TIME: c.type = FieldType::Time; break;
        case SQL_TIMESTAMP: c.type = FieldType::Timestamp; break;
        case SQL_TEXT: c.type = c.charSet == 1 ? FieldType::Binary : FieldType::Char; break;
        case SQL_VARYING: c.type = c.charSet == 1 ? FieldType::Binary : FieldType::VarChar; break;
        case SQL_BLOB: c.type = c.sqlSubType == 1 ? FieldType::TextBlob : FieldType::Blob; break;
        case SQL_BOOLEAN: c.type = FieldType::Boolean; break;
        default: c.type = FieldType::Unknown; break;
        }
        if (c.type != FieldType::Numeric)
            c.scale = 0;
        p->columns.append(c);
    }
    st.check(sql);
    p->busy = true;
    p->lastUse = ++useCounter;
    // Cached only once the metadata has been read; an earlier exception destroys p, whose
    // destructor frees the statement. Busy is already set, so trimCache() can't pick it.
    list.push_back(p);
    trimCache();
    return p;
}

void ConnectionState::release(const std::shared_ptr<detail::Prepared> &prepared)
{
    if (!prepared)
        return;
    prepared->busy = false;
    prepared->lastUse = ++useCounter;
    // Keep one idle statement per text; a second idle copy is freed.
    auto it = cache.find(prepared->sql);
    if (it != cache.end()) {
        auto &list = it.value();
        int idle = 0;
        for (auto i = list.begin(); i != list.end();) {
            // The count follows list order, not last use. With A and B both busy on one text,
            // releasing A leaves it as idle number 1; releasing B then makes B number 2 and frees
            // it.
            if (!(*i)->busy && ++idle > 1) {
                (*i)->free();
                i = list.erase(i);
            } else {
                ++i;
            }
        }
    }
    trimCache();
}

void ConnectionState::trimCache()
{
    // Busy statements don't count against the limit, so the cache can hold more than 64 in all.
    // With 65 idle, one goes.
    int idle = 0;
    for (const auto &list : std::as_const(cache))
        for (const auto &p : list)
            idle += p->busy ? 0 : 1;
    while (idle > kIdleLimit) {
        // Drop the least recently used idle statement.
        detail::Prepared *oldest = nullptr;
        QString key;
        for (auto it = cache.cbegin(); it != cache.cend(); ++it)
            for (const auto &p : it.value())
                if (!p->busy && (!oldest || p->lastUse < oldest->lastUse)) {
                    oldest = p.get();
                    key = it.key();
                }
        auto &list = cache[key];
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto &p) { return p.get() == oldest; }),
                   list.end());
        // An emptied entry is removed, or the hash would keep a key for SQL that has no statement
        // left.
        if (list.empty())
            cache.remove(key);
        --idle;
    }
}

void ConnectionState::clearIdle()
{
    for (auto it = cache.begin(); it != cache.end();) {
        auto &list = it.value();
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto &p) { return !p->busy; }), list.end());
        if (list.empty())
            it = cache.erase(it);
        else
            ++it;
    }
}

void ConnectionState::transactionEnded(Transaction *transaction)
{
    for (QueryState *q : queries)
        if (q->transaction == transaction)
            q->dropCursor();
}

void ConnectionState::closeAll()
{
    for (QueryState *q : queries)
        q->close();
    // Copy: rollback() unregisters nothing, but stay safe against changes.
    const auto open = transactions;
    for (Transaction *t : open)
        t->rollback();
    // free() is called outright because a shared_ptr held elsewhere would otherwise keep the
    // Firebird statement alive after the cache is cleared.
    for (auto &list : cache)
        for (auto &p : list)
            p->free();
    cache.clear();
}

} // namespace platform::db
