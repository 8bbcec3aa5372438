// Fetch speed of platform/db: 1,000,000 rows of (INTEGER, VARCHAR(20), NUMERIC(18,2)) read
// field by field as a caller would (typed reads: number, text, money), against the floor: a
// plain loop on the client library's own API over the same SELECT doing the same work
// (decode each field to a number, a QString from Windows-1252 and a Decimal, and sum
// them). isql-fb with its output to /dev/null is a second line (it also formats text).
// All embedded on the same file, never at the same time; the runs alternate and the best
// of each counts. Prints "ratio: X" (ours / plain loop) last; X <= 1.05 is the target.
//   bench_fetch [rows]
#include "platform/Decimal.h"
#include "platform/Win1252.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <firebird/Interface.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace platform;
using namespace platform::db;

namespace {

// Shared by the three readers, so they run the same statement. The column order matters: the plain
// loop reads ID, NOME and VALOR by positions 0, 1 and 2.
const char *kSelect = "SELECT ID, NOME, VALOR FROM T";

// What one pass adds up. Summing makes each loop use every value it decodes, and main compares the
// two results to prove both did the same work.
struct Totals
{
    qint64 rows = 0;
    qint64 ids = 0;
    qint64 chars = 0;
    // Zero at scale 2, the scale of VALOR.
    Decimal sum{0, 2};
};

// The clock covers connecting, preparing, reading and closing, the same span that fetchPlain
// measures, so the two times can be divided.
double fetchOurs(const ConnectionParams &params, Totals &t)
{
    QElapsedTimer timer;
    timer.start();
    Connection conn(params);
    conn.open();
    Query q(conn, QString::fromLatin1(kSelect));
    q.exec();
    // The names are resolved once here, so the loop pays only for reads by index.
    const int id = q.fieldIndex(QStringLiteral("ID"));
    const int nome = q.fieldIndex(QStringLiteral("NOME"));
    const int valor = q.fieldIndex(QStringLiteral("VALOR"));
    // Cleared on each call: a caller that reuses the struct gets one pass's totals, not a running
    // sum.
    t = Totals{};
    while (q.next()) {
        const int i = q.asInt(id);
        const QString s = q.asString(nome);
        const Decimal v = q.asDecimal(valor);
        ++t.rows;
        t.ids += i;
        t.chars += s.size();
        t.sum += v;
    }
    q.close();
    conn.close();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Prints the client library's message and ends the process, so fetchPlain has no failed result to
// hand back to its caller.
[[noreturn]] void falhaFb(Firebird::IStatus *st)
{
    char texto[512];
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    master->getUtilInterface()->formatStatus(texto, sizeof texto, st);
    std::fprintf(stderr, "plain loop: %s\n", texto);
    std::exit(1);
}

// The floor: attach, one read-only read-committed transaction, prepare, open, fetch each
// row into the message buffer and decode its three fields, nothing else.
double fetchPlain(const QString &database, Totals &t)
{
    using namespace Firebird;
    QElapsedTimer timer;
    timer.start();
    IMaster *master = fb_get_master_interface();
    // This wrapper turns an error status into an FbException, which is why no call below tests its
    // result.
    ThrowStatusWrapper st(master->getStatus());
    IAttachment *att = nullptr;
    ITransaction *tra = nullptr;
    IStatement *stmt = nullptr;
    IResultSet *rs = nullptr;
    IMessageMetadata *meta = nullptr;
    try {
        IXpbBuilder *dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        // Text arrives in Windows-1252 because of this setting, and the decoding of NOME below
        // depends on it.
        dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
        const QByteArray caminho = database.toLocal8Bit();
        att = master->getDispatcher()->attachDatabase(&st, caminho.constData(), dpb->getBufferLength(&st),
                                                      dpb->getBuffer(&st));
        // Disposed only after the attach, which reads the builder's own buffer.
        dpb->dispose();
        // With rec_version, a read takes the latest committed version of a row instead of stopping
        // at an uncommitted one.
        const unsigned char tpb[]
            = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
        tra = att->startTransaction(&st, sizeof tpb, tpb);
        // Length 0 means the text ends at its null character, and 3 is the SQL dialect. The
        // prefetch flag brings the column metadata along with the prepare.
        stmt = att->prepare(&st, tra, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
        meta = stmt->getOutputMetadata(&st);
        // One message long and reused: each fetch overwrites the previous row, so values must be
        // decoded before the next one.
        std::vector<unsigned char> buf(meta->getMessageLength(&st));
        const unsigned oId = meta->getOffset(&st, 0), nId = meta->getNullOffset(&st, 0);
        const unsigned oNome = meta->getOffset(&st, 1), nNome = meta->getNullOffset(&st, 1);
        const unsigned oValor = meta->getOffset(&st, 2), nValor = meta->getNullOffset(&st, 2);
        // Firebird gives the scale as a power of ten, -2 for NUMERIC(18,2), so the sign is turned:
        // a stored 1234 with escala 2 is 12.34.
        const int escala = -meta->getScale(&st, 2);
        // The cursor is opened with the same metadata the offsets came from, so they match the
        // layout of the buffer.
        rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        t = Totals{};
        const unsigned char *b = buf.data();
        // The null indicator is a two-byte integer, nonzero for null. It is copied out with
        // memcpy, as the fields are, so no unaligned or wrongly typed pointer is read.
        auto nulo = [b](unsigned o) {
            short n;
            std::memcpy(&n, b + o, sizeof n);
            return n != 0;
        };
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
            // These defaults stand when a field is null, so a null adds nothing to the totals.
            qint32 i = 0;
            QString s;
            Decimal v(0, escala);
            if (!nulo(nId))
                std::memcpy(&i, b + oId, sizeof i);
            if (!nulo(nNome)) {
                // A VARCHAR is a two-byte length followed by its text, hence the + 2. "Município
                // 7" has n = 11, one byte a character.
                quint16 n;
                std::memcpy(&n, b + oNome, sizeof n);
                s = platform::fromWin1252(reinterpret_cast<const char *>(b + oNome + 2), n);
            }
            if (!nulo(nValor)) {
                qint64 u;
                std::memcpy(&u, b + oValor, sizeof u);
                v = Decimal(u, escala);
            }
            ++t.rows;
            t.ids += i;
            t.chars += s.size();
            t.sum += v;
        }
        // Released from the inside out: cursor, statement, transaction, attachment. A successful
        // close, free, commit or detach also releases its interface, so the pointer is only
        // cleared; the metadata needs its own release.
        rs->close(&st);
        rs = nullptr;
        meta->release();
        meta = nullptr;
        stmt->free(&st);
        stmt = nullptr;
        tra->commit(&st);
        tra = nullptr;
        att->detach(&st);
        att = nullptr;
    } catch (const FbException &e) {
        falhaFb(e.getStatus());
    }
    st.dispose();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Times the whole process, its start and its attach included.
double fetchIsql(const QString &database, const QString &scriptPath)
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.setStandardOutputFile(QStringLiteral("/dev/null"));
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral(MERAX_ISQL_FB),
            {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-ch"),
             QStringLiteral("WIN1252"), QStringLiteral("-i"), scriptPath, database});
    // The wait has no time limit. It returns false if the program could not be started, and that
    // ends the benchmark just as a nonzero exit code does.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "isql-fb failed: %s\n", p.readAllStandardError().constData());
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, which leaves the table empty.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    QTemporaryDir dir;
    ConnectionParams params;
    params.database = dir.filePath(QStringLiteral("bench.fdb"));
    params.password = QStringLiteral("masterkey");
    try {
        QElapsedTimer fill;
        fill.start();
        {
            // The block closes this connection before the first timed reader attaches.
            Connection conn;
            conn.create(params);
            conn.executeImmediate(
                QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL, NOME VARCHAR(20), VALOR NUMERIC(18,2))"));
            // Filled on the server side in one statement: the fill is not what we measure.
            conn.executeImmediate(
                QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                               "WHILE (I < %1) DO BEGIN "
                               "INSERT INTO T VALUES (:I, 'Município ' || :I, :I * 0.37 / 3); I = I + 1; "
                               "END END")
                    .arg(rows));
            conn.close();
        }
        std::printf("filled %d rows in %.2f s\n", rows, double(fill.elapsed()) / 1000.0);

        const QString script = dir.filePath(QStringLiteral("select.sql"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        // isql runs a statement only once it meets the terminator, so the semicolon is added here
        // and kept out of kSelect.
        f.write(QByteArray(kSelect) + ";\n");
        f.close();

        // Alternate and keep the best of each, so cache warm-up favours neither.
        double ours = 1e9, plain = 1e9, isql = 1e9;
        // Both hold the last round's totals, which suffices because every round reads the same
        // rows.
        Totals t, tp;
        for (int round = 0; round < 5; ++round) {
            ours = std::min(ours, fetchOurs(params, t));
            plain = std::min(plain, fetchPlain(params.database, tp));
        }
        // Two rounds are enough here, since this time does not enter the final ratio.
        for (int round = 0; round < 2; ++round)
            isql = std::min(isql, fetchIsql(params.database, script));
        // A ratio between loops that read different values would mean nothing, so none is printed.
        // With 3 rows both should have ids 0 + 1 + 2 = 3 and 3 x 11 = 33 characters.
        if (t.rows != tp.rows || t.ids != tp.ids || t.chars != tp.chars || t.sum != tp.sum) {
            std::fprintf(stderr, "the plain loop read other values\n");
            return 1;
        }
        std::printf("rows %lld, id sum %lld, text chars %lld, value sum %s\n", t.rows, t.ids, t.chars,
                    qPrintable(t.sum.toString()));
        std::printf("platform/db: %.3f s (%.0f rows/s)\n", ours, double(t.rows) / ours);
        std::printf("plain loop:  %.3f s\n", plain);
        std::printf("isql-fb:     %.3f s (ours / isql-fb %.3f)\n", isql, ours / isql);
        std::printf("floor: the plain loop, the client library's own API decoding and summing the same fields\n");
        // Best time over best time: 0.84 s against 0.80 s prints 1.050, that is, 5% slower than
        // the floor.
        std::printf("ratio: %.3f\n", ours / plain);
    } catch (const DbError &e) {
        // Errors from platform/db end here; those of the plain loop have already ended the process
        // in falhaFb.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
