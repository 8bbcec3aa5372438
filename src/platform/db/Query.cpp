/*
 * Runs SQL statements with named parameters through the Firebird client interface and turns the
 * rows into Qt values. Query is a thin front; QueryState holds the statement, the message buffers,
 * the cursor and any transaction the query started itself. An execution goes through
 * ensurePrepared(), which describes the parameters, then bind(), which fills the input message,
 * then either an open cursor or a single returned row. next() puts a row in the output buffer, and
 * the read methods decode from there by column offset, so they need a current row. close() ends
 * the run but keeps the prepared statement for the next exec().
 */
#include "platform/db/Query.h"

#include "platform/Win1252.h"
#include "platform/db/Connection.h"
#include "platform/db/Observer.h"
#include "platform/db/QueryState.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace platform::db {

namespace {

// Before each call into the engine for a row: the upper halves of the vector registers
// cleared. Qt's string hashing (any QHash keyed by QString, such as the statement cache)
// runs 256-bit AES code that leaves them in use, and while they are the engine's SSE code
// (the row's moves into the message) pays a false dependency on every vector instruction:
// a fetch loop ran about 40% slower. vzeroupper costs one instruction; a processor without
// AVX has no such state (and no such instruction).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx"))) void zeroUpperAvx() { _mm256_zeroupper(); }
const bool kHasAvx = __builtin_cpu_supports("avx");
inline void clearVectorUpper()
{
    if (kHasAvx)
        zeroUpperAvx();
}
#else
inline void clearVectorUpper() { }
#endif

constexpr int kIscDateOffset = 2400001; // Julian day of 1858-11-17, day 0 of ISC_DATE

// Day 0 becomes Julian day 2400001, that is 1858-11-17, and day 1 becomes 1858-11-18; fromQDate()
// is the exact inverse.
inline QDate toQDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + kIscDateOffset); }

// ISC_TIME counts tenths of a millisecond, so 12345 becomes 1234 ms and the last digit is dropped.
// fromQTime() multiplies by 10 and therefore always writes that digit as 0.
inline QTime toQTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }

inline ISC_DATE fromQDate(const QDate &d) { return ISC_DATE(d.toJulianDay() - kIscDateOffset); }

inline ISC_TIME fromQTime(const QTime &t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

// The kind of value a QVariant carries, reduced to the distinctions that bind() and asDecimal()
// need to choose a conversion.
enum class Natural { Null, Integer, Real, Dec, Bool, Str, Bytes, Date, Time, DateTime, Other };

Natural naturalOf(const QVariant &v)
{
    // In Qt 6 a null QString inside a QVariant does not make the variant null, so such a string is
    // bound as empty text. Only an empty variant (or one holding a null pointer) becomes NULL
    // here.
    if (!v.isValid() || v.isNull())
        return Natural::Null;
    const int id = v.metaType().id();
    // An invalid date or time has no value to store: it is NULL.
    if ((id == QMetaType::QDate && !v.toDate().isValid()) || (id == QMetaType::QTime && !v.toTime().isValid())
        || (id == QMetaType::QDateTime && !v.toDateTime().isValid()))
        return Natural::Null;
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar: return Natural::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return Natural::Real;
    case QMetaType::Bool: return Natural::Bool;
    case QMetaType::QString:
    case QMetaType::QChar: return Natural::Str;
    case QMetaType::QByteArray: return Natural::Bytes;
    case QMetaType::QDate: return Natural::Date;
    case QMetaType::QTime: return Natural::Time;
    case QMetaType::QDateTime: return Natural::DateTime;
    default: break;
    }
    // The metatype id of Decimal is assigned at run time, so it cannot be a case label in the
    // switch above.
    if (id == qMetaTypeId<Decimal>())
        return Natural::Dec;
    return Natural::Other;
}

// Bool counts as a number, so true can be bound to a numeric parameter, where decimalOf() makes it
// 1.
bool isNumber(Natural n)
{
    return n == Natural::Integer || n == Natural::Real || n == Natural::Dec || n == Natural::Bool;
}

// Text form of a value for text and blob parameters, WIN1252. Text the code page cannot
// hold is refused naming the parameter: the server would store it as '?'.
QByteArray textOf(const QVariant &v, Natural n, const QString &param)
{
    switch (n) {
    case Natural::Bytes: return v.toByteArray();
    case Natural::Dec: return v.value<Decimal>().toString().toLatin1();
    // Seventeen significant digits are enough for a double to be read back from the text as
    // exactly the same value.
    case Natural::Real: return QByteArray::number(v.toDouble(), 'g', 17);
    case Natural::Bool: return v.toBool() ? QByteArrayLiteral("TRUE") : QByteArrayLiteral("FALSE");
    case Natural::Date: return v.toDate().toString(Qt::ISODate).toLatin1();
    case Natural::Time: return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case Natural::DateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    // Takes integers, strings and unclassified types. Null does not get here: bind() calls this
    // function for non-null values only.
    default: {
        const QString text = v.toString();
        const QString fora = primeiroForaWin1252(text);
        if (!fora.isEmpty())
            throw DbError(mensagemForaWin1252(param, fora, text));
        return toWin1252(text);
    }
    }
}

// Brings a numeric value to the given number of decimal places, so that its units() is the integer
// the message field stores. For example, the integer 12 at scale 2 gives 1200 units. Values that
// do not fit throw, and bind() turns the exception into a DbError naming the parameter.
Decimal decimalOf(const QVariant &v, Natural n, int scale)
{
    switch (n) {
    case Natural::Dec: return v.value<Decimal>().rescaled(scale);
    case Natural::Real: return Decimal::fromDouble(v.toDouble(), scale);
    case Natural::Bool: return Decimal(v.toBool() ? 1 : 0, 0).rescaled(scale);
    default:
        // An unsigned value above 9223372036854775807 would come out of toLongLong() negative, so
        // it is refused before the conversion.
        if (v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            throw std::overflow_error("overflow");
        return Decimal(v.toLongLong(), 0).rescaled(scale);
    }
}

// The flag is 16 bits wide: zero means the field has a value, anything else means NULL. bind()
// writes -1 for NULL on the way in.
inline qint16 nullFlag(const unsigned char *buf, unsigned offset)
{
    qint16 f;
    std::memcpy(&f, buf + offset, sizeof f);
    return f;
}

// Copying with memcpy lets a value be read from any byte offset of a message without relying on
// alignment or breaking the aliasing rules; store() does the same for writing.
template <typename T> inline T load(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> inline void store(unsigned char *p, T v) { std::memcpy(p, &v, sizeof v); }

[[noreturn]] void noRow() { throw DbError(QStringLiteral("Não há registro corrente na consulta")); }

} // namespace

// ---------------------------------------------------------------- QueryState

QueryState::QueryState() = default;

QueryState::~QueryState()
{
    // The order matters: the cursor and the query's own transaction are finished while the
    // statement still exists, and only then does the statement go back to the connection.
    close();
    unprepare();
    if (conn) {
        // The connection's list holds plain pointers to its queries, so this one has to be taken
        // out before the object disappears.
        auto &list = conn->queries;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

// Resets everything tied to the old text and sets up the parameter tables without contacting the
// server. values has one slot per distinct name; positionName maps each occurrence to its slot.
// For "A = :X OR B = :Y OR C = :X" the names are X, Y and positionName is 0, 1, 0, so one
// setParam() feeds both places.
void QueryState::setSql(const QString &text)
{
    close();
    unprepare();
    sql = text;
    parsed = detail::parseSql(text);
    values.assign(static_cast<std::size_t>(parsed.names.size()), QVariant());
    positionName.clear();
    for (const QString &name : std::as_const(parsed.positions))
        positionName.push_back(int(parsed.names.indexOf(name)));
}

// Undoes ensurePrepared() and bind(): drops the reference held on the input message, returns the
// statement to the connection, and frees the buffers and layouts, which describe that statement
// only. The SQL text and the parameter values stay, so the query can be prepared again.
void QueryState::unprepare()
{
    if (inMsg) {
        inMsg->release();
        inMsg = nullptr;
    }
    if (prepared && conn)
        conn->release(prepared);
    prepared.reset();
    declared.clear();
    layout.clear();
    inBuf.reset();
    outBuf.reset();
}

// The transaction in which blobs of the current row can be opened. It is null once an auto-commit
// statement has committed, which is why exec() reads the blobs of a returned row beforehand.
Firebird::ITransaction *QueryState::currentTransaction() const
{
    if (autoTra)
        return autoTra;
    return transaction ? transaction->handle() : nullptr;
}

// Does nothing while a live statement is held, so repeated executions and the metadata methods can
// call it freely. When called without a transaction it uses the query's own one if that is active,
// and otherwise passes null to acquire().
void QueryState::ensurePrepared(Firebird::ITransaction *tra)
{
    if (prepared && prepared->statement)
        return;
    if (prepared)
        unprepare(); // the connection was closed under us
    if (sql.trimmed().isEmpty())
        throw DbError(QStringLiteral("Comando SQL vazio"));
    conn->requireOpen();
    if (!tra && transaction && transaction->isActive())
        tra = transaction->handle();
    prepared = conn->acquire(sql, tra);

    Firebird::IMessageMetadata *meta = prepared->inMeta;
    const unsigned count = meta->getCount(&status);
    status.check(sql);
    // bind() pairs the i-th field described by the engine with the i-th parameter occurrence found
    // in the text, so both counts have to agree.
    if (count != positionName.size())
        throw DbError(QStringLiteral("Parâmetros do comando não conferem com o SQL: %1").arg(sql));
    declared.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        InField &f = declared[i];
        // The lowest bit of a Firebird type code only says that the field is nullable. Clearing it
        // turns 449 into 448 (SQL_VARYING), so the switches in bind() need one case per type.
        f.type = meta->getType(&status, i) & ~1u;
        f.subType = meta->getSubType(&status, i);
        f.length = meta->getLength(&status, i);
        f.scale = meta->getScale(&status, i);
        f.charSet = meta->getCharSet(&status, i);
    }
    status.check(sql);
    layout.clear();
    // Never zero bytes long, so a statement without output columns still has a valid buffer. Each
    // fetch overwrites it, so only the current row can be read.
    outBuf.reset(new unsigned char[std::max(1u, prepared->outLength)]());
}

// Works in two passes. The first chooses the type and length in which each value is sent and
// converts text and blob contents; the second writes the values into the message. The message
// metadata lies between them because the field offsets depend on the chosen types. Blobs are
// created in tra, so it must be the transaction that executes the statement.
void QueryState::bind(Firebird::ITransaction *tra)
{
    const size_t count = declared.size();
    std::vector<InField> want(count);
    std::vector<QByteArray> bytes(count);
    std::vector<Natural> natural(count);
    for (size_t i = 0; i < count; ++i) {
        const InField &d = declared[i];
        const QVariant &v = values[size_t(positionName[i])];
        const Natural n = naturalOf(v);
        natural[i] = n;
        // Starts from the declared field. A null value keeps it unchanged, since only its null
        // flag will be written.
        InField w = d;
        bool asText = false;
        if (n != Natural::Null) {
            // A value whose kind does not suit the declared type is sent as text and the engine
            // does the conversion; a string given to a DATE parameter goes this way.
            switch (d.type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT: asText = !isNumber(n); break;
            case SQL_TYPE_DATE: asText = n != Natural::Date && n != Natural::DateTime; break;
            case SQL_TYPE_TIME: asText = n != Natural::Time && n != Natural::DateTime; break;
            case SQL_TIMESTAMP: asText = n != Natural::DateTime && n != Natural::Date; break;
            case SQL_BOOLEAN: asText = n != Natural::Bool && n != Natural::Integer; break;
            // The message field stays a blob id; the contents wait in bytes until the second pass
            // creates the blob.
            case SQL_BLOB: bytes[i] = textOf(v, n, parsed.positions[int(i)]); break;
            case SQL_TEXT:
            case SQL_VARYING:
            case SQL_NULL: asText = true; break;
            default: throw DbError(QStringLiteral("Tipo de parâmetro não suportado (%1) em: %2").arg(d.type).arg(sql));
            }
        }
        if (asText) {
            bytes[i] = textOf(v, n, parsed.positions[int(i)]);
            const bool textDeclared = d.type == SQL_TEXT || d.type == SQL_VARYING;
            const unsigned need = unsigned(bytes[i].size());
            // A field grows when the text is longer than declared, in steps of 64 bytes, so values
            // of similar size share one layout and the message is not rebuilt each time. With a
            // declared length of 10, an 8-byte value keeps 10, 25 bytes give 64 and 70 bytes give
            // 128. The size stops at 32765, which leaves room for the two-byte length prefix;
            // longer text is refused in the second pass.
            unsigned len = textDeclared ? std::max(d.length, need) : need;
            if (len > d.length || !textDeclared)
                len = std::min(32765u, std::max(len, (need + 63u) & ~63u));
            // CHAR parameters are sent as VARYING too, so the value carries its own length and the
            // second pass needs only one text case.
            w = InField{SQL_VARYING, 0, len, 0, textDeclared ? d.charSet : 53u};
        }
        want[i] = w;
    }

    // Building metadata is skipped when the layout is the same as in the last execution. The test
    // on inMsg covers the first run, including a statement without parameters, where both layouts
    // are empty and compare equal.
    if (want != layout || !inMsg) {
        if (inMsg) {
            inMsg->release();
            inMsg = nullptr;
        }
        Firebird::IMessageMetadata *base = prepared->inMeta;
        if (want == declared) {
            // The shared metadata gets an extra reference so that inMsg is always owned here and
            // can be released the same way whichever branch set it.
            base->addRef();
            inMsg = base;
        } else {
            Firebird::IMetadataBuilder *b = base->getBuilder(&status);
            status.check(sql);
            for (unsigned i = 0; i < count; ++i) {
                const InField &w = want[i];
                if (w == declared[i])
                    continue;
                // The nullable bit removed in ensurePrepared() is put back, because a changed
                // field must still be able to carry NULL in a later execution with the same
                // layout.
                b->setType(&status, i, w.type | 1u);
                b->setSubType(&status, i, w.subType);
                b->setLength(&status, i, w.length);
                b->setScale(&status, i, w.scale);
                b->setCharSet(&status, i, w.charSet);
            }
            if (!status.failed())
                inMsg = b->getMetadata(&status);
            // The builder is released before the status check, since a throw from the check would
            // otherwise leak it.
            b->release();
            status.check(sql);
        }
        inLength = inMsg->getMessageLength(&status);
        inOffsets.resize(count);
        inNullOffsets.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            inOffsets[i] = inMsg->getOffset(&status, i);
            inNullOffsets[i] = inMsg->getNullOffset(&status, i);
        }
        status.check(sql);
        // Allocated only when the layout changes; later executions write over the same buffer.
        inBuf.reset(new unsigned char[std::max(1u, inLength)]());
        layout = want;
    }

    unsigned char *buf = inBuf.get();
    for (size_t i = 0; i < count; ++i) {
        const InField &f = layout[i];
        const Natural n = natural[i];
        unsigned char *p = buf + inOffsets[i];
        // Written for every field in every execution, because the reused buffer still has the
        // flags of the previous one. The data bytes of a NULL field are left as they are.
        store<qint16>(buf + inNullOffsets[i], n == Natural::Null ? -1 : 0);
        if (n == Natural::Null)
            continue;
        const QVariant &v = values[size_t(positionName[i])];
        switch (f.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            qint64 units;
            try {
                // Firebird gives the scale as a negative exponent, so it is negated: for scale -2
                // the value 12.34 is sent as 1234 units.
                units = decimalOf(v, n, -f.scale).units();
            } catch (const std::exception &) {
                throw DbError(QStringLiteral("Valor fora da faixa para o parâmetro %1").arg(parsed.positions[int(i)]));
            }
            if (f.type == SQL_SHORT) {
                // The check is on the scaled units, not on the visible number: in a SMALLINT field
                // of scale -2 the value 400 needs 40000 units and is refused, as the maximum is
                // 32767.
                if (units < std::numeric_limits<qint16>::min() || units > std::numeric_limits<qint16>::max())
                    throw DbError(
                        QStringLiteral("Valor fora da faixa para o parâmetro %1").arg(parsed.positions[int(i)]));
                store<qint16>(p, qint16(units));
            } else if (f.type == SQL_LONG) {
                if (units < std::numeric_limits<qint32>::min() || units > std::numeric_limits<qint32>::max())
                    throw DbError(
                        QStringLiteral("Valor fora da faixa para o parâmetro %1").arg(parsed.positions[int(i)]));
                store<qint32>(p, qint32(units));
            } else {
                store<qint64>(p, units);
            }
            break;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            const double d = n == Natural::Dec ? v.value<Decimal>().toDouble() : v.toDouble();
            if (f.type == SQL_FLOAT)
                store<float>(p, float(d));
            else
                store<double>(p, d);
            break;
        }
        case SQL_TYPE_DATE:
            store<ISC_DATE>(p, fromQDate(n == Natural::DateTime ? v.toDateTime().date() : v.toDate()));
            break;
        case SQL_TYPE_TIME:
            store<ISC_TIME>(p, fromQTime(n == Natural::DateTime ? v.toDateTime().time() : v.toTime()));
            break;
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            // A plain date bound to a timestamp means midnight of that day.
            if (n == Natural::Date) {
                ts.timestamp_date = fromQDate(v.toDate());
                ts.timestamp_time = 0;
            } else {
                const QDateTime dt = v.toDateTime();
                ts.timestamp_date = fromQDate(dt.date());
                ts.timestamp_time = fromQTime(dt.time());
            }
            store(p, ts);
            break;
        }
        // An integer is also accepted here, and any non-zero value is stored as true.
        case SQL_BOOLEAN: *p = v.toBool() ? 1 : 0; break;
        case SQL_VARYING: {
            const QByteArray &b = bytes[i];
            // Reached only when the first pass capped the field at 32765 bytes. Without it the
            // copy below would run past the field.
            if (unsigned(b.size()) > f.length)
                throw DbError(QStringLiteral("Texto longo demais para o parâmetro %1").arg(parsed.positions[int(i)]));
            // A VARYING field is a 16-bit byte count followed by the bytes, with no terminator.
            store<quint16>(p, quint16(b.size()));
            std::memcpy(p + 2, b.constData(), size_t(b.size()));
            break;
        }
        case SQL_BLOB: {
            const QByteArray &b = bytes[i];
            ISC_QUAD id{};
            // Creates the blob in the executing transaction and puts only its id in the message.
            // An empty value still creates a blob, so it is stored as an empty blob and not as
            // NULL.
            Firebird::IBlob *blob = conn->attachment->createBlob(&status, tra, &id, 0, nullptr);
            status.check(sql);
            for (qsizetype at = 0; at < b.size() && !status.failed();) {
                // A segment length must fit in 16 bits, so the contents are split: 70000 bytes go
                // as 32768, 32768 and 4464.
                const unsigned chunk = unsigned(std::min<qsizetype>(b.size() - at, 32768));
                blob->putSegment(&status, chunk, b.constData() + at);
                at += chunk;
            }
            if (status.failed()) {
                blob->cancel(&status);
                status.raise(sql);
            }
            blob->close(&status);
            if (status.failed()) {
                // A successful close() also releases the blob interface; only after a failure is
                // the reference still ours to drop.
                blob->release();
                status.raise(sql);
            }
            store(p, id);
            break;
        }
        default: break;
        }
    }
}

// Runs the statement in the caller's transaction, or in one started here when none is set. A
// SELECT returns with its cursor before the first row and its own transaction still open, to be
// ended by next() or close(). Other statements finish here, including the commit of that own
// transaction.
void QueryState::exec()
{
    // Ends the previous execution first; if it had its own transaction, that one is committed now,
    // before the new one starts.
    close();
    affected = -1;
    if (sql.trimmed().isEmpty())
        throw DbError(QStringLiteral("Comando SQL vazio"));
    Firebird::ITransaction *tra = nullptr;
    if (transaction) {
        // A transaction supplied by the caller is never started, committed or rolled back by the
        // query.
        if (!transaction->isActive())
            throw DbError(QStringLiteral("A transação da consulta não está ativa"));
        tra = transaction->handle();
    } else {
        conn->requireOpen();
        autoTra = conn->startTransaction(false);
        tra = autoTra;
    }
    // Ends only the transaction started here. It uses a separate status so that the error being
    // reported is not overwritten. A successful rollback releases the interface, hence the
    // explicit release only on failure.
    auto fail = [&]() {
        if (autoTra) {
            detail::Status st;
            autoTra->rollback(&st);
            if (st.failed())
                autoTra->release();
            autoTra = nullptr;
        }
    };
    try {
        ensurePrepared(tra);
        bind(tra);
        // Called after binding and before the engine runs the statement: a statement refused by
        // bind() is not reported, while one that the engine then rejects is.
        if (const Observer &o = detail::observer(); o.executed)
            o.executed(conn->params, sql);
        const unsigned type = prepared->type;
        Firebird::IStatement *stmt = prepared->statement;
        // Idle prepared statements hold their tables; let DDL change them.
        if (type == isc_info_sql_stmt_ddl)
            conn->clearIdle();
        if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
            cursor = stmt->openCursor(&status, tra, inMsg, inBuf.get(), prepared->outMeta, 0);
            status.check(sql);
            return;
        }
        // Output columns on something that is not a SELECT mean a single row, as with RETURNING or
        // a procedure, which execute() writes straight to outBuf.
        const bool hasOutput = !prepared->columns.isEmpty();
        stmt->execute(&status, tra, inMsg, inBuf.get(), hasOutput ? prepared->outMeta : nullptr,
                      hasOutput ? outBuf.get() : nullptr);
        status.check(sql);
        if (type == isc_info_sql_stmt_insert || type == isc_info_sql_stmt_update || type == isc_info_sql_stmt_delete) {
            affected = qint64(stmt->getAffectedRecords(&status));
            // The statement has already run, so a missing count is not an error: the result stays
            // unknown and the status is cleaned for the commit check below.
            if (status.failed()) {
                affected = -1;
                status.clear();
            }
        }
        singletonBlobs.clear();
        if (hasOutput) {
            // singletonPending means the row has not been handed out by next() yet;
            // singletonActive lasts until next() has reported the end.
            singletonPending = true;
            singletonActive = true;
            if (autoTra) {
                // The row outlives its transaction: read its blobs now.
                singletonBlobs.resize(size_t(prepared->columns.size()));
                // decode() refuses to work without a current row, so one is declared just for this
                // loop.
                onRow = true;
                for (int i = 0; i < prepared->columns.size(); ++i)
                    if (prepared->columns[i].sqlType == SQL_BLOB)
                        singletonBlobs[size_t(i)] = decode(i);
                onRow = false;
            }
        }
        if (autoTra) {
            // autoTra is cleared only after the check, so when the commit fails the handler below
            // still finds the transaction and rolls it back.
            autoTra->commit(&status);
            status.check(sql);
            autoTra = nullptr;
        }
    } catch (DbError &e) {
        // An error that already carries its statement keeps it.
        if (e.sql().isEmpty())
            e.setSql(sql);
        if (cursor) {
            cursor->release();
            cursor = nullptr;
        }
        fail();
        throw;
    } catch (...) {
        fail();
        throw;
    }
}

bool QueryState::next()
{
    // A returned row imitates a cursor: the first call gives true, the second gives false and ends
    // the result. The data is already in outBuf, so nothing is fetched.
    if (singletonActive) {
        onRow = singletonPending;
        singletonPending = false;
        if (!onRow)
            singletonActive = false;
        return onRow;
    }
    if (!cursor) {
        onRow = false;
        return false;
    }
    clearVectorUpper();
    const int r = cursor->fetchNext(&status, outBuf.get());
    if (status.failed()) {
        // The error is copied out of the status before it is cleared, because the cleanup that
        // follows must not lose it. After a failed fetch the cursor is gone and the query's own
        // transaction is rolled back; a caller's transaction stays as it is.
        DbError e = detail::makeError(status.operator&()->getErrors(), sql);
        status.clear();
        cursor->release();
        cursor = nullptr;
        onRow = false;
        if (autoTra) {
            detail::Status st;
            autoTra->rollback(&st);
            if (st.failed())
                autoTra->release();
            autoTra = nullptr;
        }
        throw e;
    }
    if (r == Firebird::IStatus::RESULT_OK) {
        onRow = true;
        return true;
    }
    // Reaching the end closes the cursor and commits the query's own transaction, so a loop that
    // runs to false needs no close().
    close();
    return false;
}

// Ends the current result but leaves the prepared statement, the parameter values and the affected
// row count, so rowsAffected() can still be read afterwards. It may be called at any time, even
// with nothing open.
void QueryState::close()
{
    onRow = false;
    singletonPending = false;
    singletonActive = false;
    singletonBlobs.clear();
    if (cursor) {
        detail::Status st;
        // The cursor goes before its transaction. As with the other Firebird interfaces here,
        // success releases it and failure leaves that to us.
        cursor->close(&st);
        if (st.failed())
            cursor->release();
        cursor = nullptr;
    }
    if (autoTra) {
        detail::Status st;
        autoTra->commit(&st);
        if (st.failed()) {
            // If the commit fails, a rollback is tried, and if that fails too the interface is
            // just released. These errors stay in the local status and do not reach the caller.
            st.clear();
            autoTra->rollback(&st);
            if (st.failed())
                autoTra->release();
        }
        autoTra = nullptr;
    }
}

// Unlike close(), this releases the cursor without asking the engine to close it, and it does not
// touch autoTra.
void QueryState::dropCursor()
{
    if (cursor) {
        cursor->release();
        cursor = nullptr;
    }
    onRow = false;
    singletonPending = false;
    singletonActive = false;
}

// Guards every read of outBuf: the buffer holds meaningful data only on a row, and a valid index
// is what keeps the offsets inside it.
void QueryState::requireRow(int index) const
{
    if (!onRow)
        noRow();
    if (!prepared || index < 0 || index >= prepared->columns.size())
        throw DbError(QStringLiteral("Campo %1 inexistente na consulta").arg(index));
}

bool QueryState::isNull(int index) const
{
    requireRow(index);
    return nullFlag(outBuf.get(), prepared->columns[index].nullOffset) != 0;
}

// Returns the column and its null state with a single check, for the typed reads that go straight
// to the buffer. The reference points into the prepared statement's column list, so it must not be
// kept across setSql().
const Column &QueryState::rowColumn(int index, bool *null) const
{
    requireRow(index);
    const Column &c = prepared->columns[index];
    *null = nullFlag(outBuf.get(), c.nullOffset) != 0;
    return c;
}

QByteArray QueryState::readBlob(const ISC_QUAD &id) const
{
    Firebird::ITransaction *tra = currentTransaction();
    if (!tra)
        throw DbError(QStringLiteral("O BLOB não pode ser lido fora da transação da consulta"));
    detail::Status st;
    ISC_QUAD copy = id;
    Firebird::IBlob *blob = conn->attachment->openBlob(&st, tra, &copy, 0, nullptr);
    st.check(sql);
    QByteArray out;
    // The total length is asked for only to reserve memory once. If the request fails, the reading
    // below still works and the buffer simply grows as needed.
    const unsigned char items[] = {isc_info_blob_total_length};
    unsigned char info[32] = {};
    blob->getInfo(&st, sizeof items, items, sizeof info, info);
    if (!st.failed() && info[0] == isc_info_blob_total_length) {
        // The reply is a tag byte, a two-byte length and the number, both low byte first. A blob
        // of 70000 bytes answers with length 4 and bytes 70 11 01 00 in hexadecimal: 112 + 4352 +
        // 65536 = 70000.
        const unsigned len = unsigned(info[1]) | (unsigned(info[2]) << 8);
        qint64 total = 0;
        for (unsigned k = 0; k < len && k < 8; ++k)
            total |= qint64(info[3 + k]) << (8 * k);
        if (total > 0)
            out.reserve(total);
    }
    st.clear();
    // 65535 is the largest segment possible. A longer remainder would just arrive in further
    // rounds, as the loop stops only at the end of data or on an error.
    char chunk[65535];
    for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
        if (st.failed()) {
            DbError e = detail::makeError(st.operator&()->getErrors(), sql);
            blob->release();
            throw e;
        }
        if (r == Firebird::IStatus::RESULT_NO_DATA)
            break;
        out.append(chunk, got);
    }
    blob->close(&st);
    // The contents are complete by now, so a failure to close is not reported; only the reference
    // is dropped.
    if (st.failed())
        blob->release();
    return out;
}

// Converts one field of the current row according to its storage type. Scaled integers become
// Decimal, so 1234 with scale 2 is 12.34 with no floating-point step. Most typed reads of Query go
// through here. NULL gives an invalid QVariant.
QVariant QueryState::decode(int index) const
{
    requireRow(index);
    const Column &c = prepared->columns[index];
    const unsigned char *buf = outBuf.get();
    if (nullFlag(buf, c.nullOffset) != 0)
        return {};
    const unsigned char *p = buf + c.offset;
    switch (c.sqlType) {
    case SQL_SHORT:
        if (c.type == FieldType::Numeric)
            return QVariant::fromValue(Decimal(load<qint16>(p), c.scale));
        return int(load<qint16>(p));
    case SQL_LONG:
        if (c.type == FieldType::Numeric)
            return QVariant::fromValue(Decimal(load<qint32>(p), c.scale));
        return int(load<qint32>(p));
    case SQL_INT64:
        if (c.type == FieldType::Numeric)
            return QVariant::fromValue(Decimal(load<qint64>(p), c.scale));
        return qlonglong(load<qint64>(p));
    case SQL_FLOAT: return double(load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return load<double>(p);
    case SQL_TYPE_DATE: return toQDate(load<ISC_DATE>(p));
    case SQL_TYPE_TIME: return toQTime(load<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        return QDateTime(toQDate(ts.timestamp_date), toQTime(ts.timestamp_time));
    }
    case SQL_TEXT: {
        const char *s = reinterpret_cast<const char *>(p);
        if (c.type == FieldType::Binary)
            return QByteArray(s, c.length);
        // "AB" in a CHAR(5) arrives with three blanks and is cut back to two characters; a field
        // of blanks only becomes an empty string, not a null value. Binary columns above keep
        // their full length.
        qsizetype n = c.length;
        while (n > 0 && s[n - 1] == ' ')
            --n;
        return fromWin1252(s, n);
    }
    case SQL_VARYING: {
        const quint16 n = load<quint16>(p);
        const char *s = reinterpret_cast<const char *>(p + 2);
        if (c.type == FieldType::Binary)
            return QByteArray(s, n);
        return fromWin1252(s, n);
    }
    case SQL_BLOB: {
        // Serves the copy made by exec() once the auto-commit transaction has ended, when the id
        // in the buffer can no longer be opened. While exec() is making that copy autoTra is still
        // set, so the call falls through to readBlob().
        if (singletonActive && size_t(index) < singletonBlobs.size() && !autoTra && !transaction
            && singletonBlobs[size_t(index)].isValid())
            return singletonBlobs[size_t(index)];
        const QByteArray bytes = readBlob(load<ISC_QUAD>(p));
        if (c.type == FieldType::TextBlob)
            return fromWin1252(bytes);
        return bytes;
    }
    case SQL_BOOLEAN: return *p != 0;
    default: return {};
    }
}

// ---------------------------------------------------------------- Query

Query::Query(Connection &connection, const QString &sql)
    : d(std::make_unique<QueryState>())
{
    d->connection = &connection;
    d->conn = connection.state();
    // Registers the state by address. The state lives on the heap and belongs to the unique_ptr,
    // so moving a Query does not change that address and the registration stays valid.
    d->conn->queries.push_back(d.get());
    if (!sql.isEmpty())
        d->setSql(sql);
}

Query::Query(Transaction &transaction, const QString &sql)
    : Query(transaction.connection(), sql)
{
    d->transaction = &transaction;
}

// Defined here because QueryState is an incomplete type in the header, and destroying a unique_ptr
// needs the full type. A moved-from Query has no state and may only be destroyed or assigned to.
Query::~Query() = default;
Query::Query(Query &&other) noexcept = default;
Query &Query::operator=(Query &&other) noexcept = default;

void Query::setSql(const QString &sql)
{
    // Setting the same text again keeps the prepared statement and also the parameter values,
    // which is what makes reuse in a loop cheap.
    if (sql == d->sql && !sql.isEmpty()) {
        d->close();
        return;
    }
    d->setSql(sql);
}

const QString &Query::sql() const { return d->sql; }

void Query::setTransaction(Transaction *transaction)
{
    if (transaction == d->transaction)
        return;
    // An open cursor belongs to the old transaction, so it is closed before the switch. The
    // prepared statement is kept.
    d->close();
    d->transaction = transaction;
}

Transaction *Query::transaction() const { return d->transaction; }

Connection &Query::connection() const { return *d->connection; }

void Query::prepare() { d->ensurePrepared(); }

bool Query::isPrepared() const { return d->prepared && d->prepared->statement; }

Query::Kind Query::kind() const
{
    // Although const, this and the column methods prepare the statement if necessary, so they can
    // contact the server and throw.
    d->ensurePrepared();
    switch (d->prepared->type) {
    case isc_info_sql_stmt_select: return Kind::Select;
    case isc_info_sql_stmt_select_for_upd: return Kind::SelectForUpdate;
    case isc_info_sql_stmt_insert: return Kind::Insert;
    case isc_info_sql_stmt_update: return Kind::Update;
    case isc_info_sql_stmt_delete: return Kind::Delete;
    case isc_info_sql_stmt_exec_procedure: return Kind::ExecProcedure;
    case isc_info_sql_stmt_ddl: return Kind::Ddl;
    default: return Kind::Other;
    }
}

QStringList Query::paramNames() const { return d->parsed.names; }

bool Query::hasParam(const QString &name) const { return d->parsed.names.contains(name.toUpper()); }

// Only stores the value. Conversion and range checks happen in bind(), so an unsuitable value is
// reported by exec() and not here.
void Query::setParam(const QString &name, const QVariant &value)
{
    const qsizetype i = d->parsed.names.indexOf(name.toUpper());
    if (i < 0)
        throw DbError(QStringLiteral("Parâmetro %1 inexistente no comando SQL").arg(name));
    d->values[size_t(i)] = value;
}

QVariant Query::param(const QString &name) const
{
    const qsizetype i = d->parsed.names.indexOf(name.toUpper());
    // An unknown name gives the same empty result as a null parameter; hasParam() tells them
    // apart.
    return i < 0 ? QVariant() : d->values[size_t(i)];
}

void Query::clearParams() { std::fill(d->values.begin(), d->values.end(), QVariant()); }

void Query::exec() { d->exec(); }

bool Query::next() { return d->next(); }

void Query::close() { d->close(); }

bool Query::isActive() const { return d->cursor != nullptr || d->singletonActive; }

bool Query::hasRow() const { return d->onRow; }

qint64 Query::rowsAffected() const { return d->affected; }

int Query::columnCount() const
{
    d->ensurePrepared();
    return int(d->prepared->columns.size());
}

const Column &Query::column(int index) const
{
    // Needs a prepared statement but no current row, so columns can be inspected before exec().
    d->ensurePrepared();
    if (index < 0 || index >= d->prepared->columns.size())
        throw DbError(QStringLiteral("Campo %1 inexistente na consulta").arg(index));
    return d->prepared->columns[index];
}

const QList<Column> &Query::columns() const
{
    d->ensurePrepared();
    return d->prepared->columns;
}

int Query::indexOf(const QString &name) const
{
    d->ensurePrepared();
    const auto &cols = d->prepared->columns;
    // An exact match wins over one that ignores case: with columns "Nome" and "NOME", asking for
    // "NOME" finds the second. Among equal names the first column is taken.
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].name == name)
            return i;
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Query::fieldIndex(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(name));
    return i;
}

bool Query::isNull(int index) const { return d->isNull(index); }

QVariant Query::value(int index) const { return d->decode(index); }

int Query::asInt(int index) const { return int(asInt64(index)); }

// Plain integer columns are read from the buffer without building a QVariant; everything else is
// decoded first. NULL gives 0, so isNull() is needed to distinguish it from a stored zero.
qint64 Query::asInt64(int index) const
{
    bool nulo = false;
    const Column &c = d->rowColumn(index, &nulo);
    if (nulo)
        return 0;
    const unsigned char *p = d->outBuf.get() + c.offset;
    if (c.type == FieldType::SmallInt)
        return load<qint16>(p);
    if (c.type == FieldType::Integer)
        return load<qint32>(p);
    if (c.type == FieldType::BigInt)
        return load<qint64>(p);
    const QVariant v = d->decode(index);
    if (c.type == FieldType::Numeric)
        return v.value<Decimal>().toInt64();
    return v.toLongLong();
}

double Query::asDouble(int index) const
{
    const QVariant v = d->decode(index);
    if (v.metaType().id() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toDouble();
    return v.toDouble();
}

Decimal Query::asDecimal(int index) const
{
    bool nulo = false;
    const Column &c = d->rowColumn(index, &nulo);
    // NULL becomes a zero with the column's own scale, so it has the same number of decimals as
    // the other rows.
    if (nulo)
        return Decimal(0, c.type == FieldType::Numeric ? c.scale : 0);
    // Straight from the buffer: a row loop reads money field by field.
    if (c.type == FieldType::Numeric) {
        const unsigned char *p = d->outBuf.get() + c.offset;
        switch (c.sqlType) {
        case SQL_SHORT: return Decimal(load<qint16>(p), c.scale);
        case SQL_LONG: return Decimal(load<qint32>(p), c.scale);
        case SQL_INT64: return Decimal(load<qint64>(p), c.scale);
        default: break;
        }
    }
    const QVariant v = d->decode(index);
    switch (naturalOf(v)) {
    case Natural::Dec: return v.value<Decimal>();
    case Natural::Integer: return Decimal(v.toLongLong(), 0);
    // A floating-point column has no decimal scale of its own, so four places are used.
    case Natural::Real: return Decimal::fromDouble(v.toDouble(), 4);
    case Natural::Bool: return Decimal(v.toBool() ? 1 : 0, 0);
    default: return Decimal::fromString(v.toString());
    }
}

QString Query::asString(int index) const
{
    bool nulo = false;
    const Column &c = d->rowColumn(index, &nulo);
    // VARCHAR text is converted directly from the buffer: the count is in the first two bytes and
    // the characters follow. NULL returns a null QString, while an empty field goes through the
    // conversion.
    if (c.sqlType == SQL_VARYING && c.type != FieldType::Binary) {
        if (nulo)
            return QString();
        const unsigned char *p = d->outBuf.get() + c.offset;
        return fromWin1252(reinterpret_cast<const char *>(p + 2), load<quint16>(p));
    }
    const QVariant v = d->decode(index);
    if (v.metaType().id() == QMetaType::QString)
        return v.toString();
    if (v.metaType().id() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toString();
    if (v.metaType().id() == QMetaType::QByteArray)
        return fromWin1252(v.toByteArray());
    return v.toString();
}

QByteArray Query::asBytes(int index) const
{
    const QVariant v = d->decode(index);
    // Text is encoded back to WIN1252, the encoding in which it was read, rather than the UTF-8
    // that QVariant would produce.
    if (v.metaType().id() == QMetaType::QString)
        return toWin1252(v.toString());
    return v.toByteArray();
}

QDate Query::asDate(int index) const
{
    const QVariant v = d->decode(index);
    // A timestamp column gives its date part here and its time part in asTime().
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QTime Query::asTime(int index) const
{
    const QVariant v = d->decode(index);
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
}

QDateTime Query::asDateTime(int index) const
{
    const QVariant v = d->decode(index);
    // A DATE column has no time, so it is returned as midnight.
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

bool Query::asBool(int index) const
{
    const QVariant v = d->decode(index);
    // Text is true only for S, 1, TRUE or T, ignoring case and surrounding blanks: " s " is true,
    // while "N", "2" and an empty string are false. NULL is false as well, through the last line.
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        return s == u"S" || s == u"1" || s == u"TRUE" || s == u"T";
    }
    if (v.metaType().id() == qMetaTypeId<Decimal>())
        return !v.value<Decimal>().isZero();
    return v.toBool();
}

} // namespace platform::db
