// Fetch speed of platform/db against isql-fb: 1,000,000 rows of (INTEGER, VARCHAR(20),
// NUMERIC(18,2)) read field by field as a caller would, then the same SELECT through
// isql-fb with its output to /dev/null, both embedded on the same file (never at the
// same time). Prints "ratio: X" (ours / isql-fb) last; X <= 1.0 is the target.
//   bench_fetch [rows]
#include "platform/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace platform;
using namespace platform::db;

namespace {

const char *kSelect = "SELECT ID, NOME, VALOR FROM T";

struct Totals
{
    qint64 rows = 0;
    qint64 ids = 0;
    qint64 chars = 0;
    Decimal sum{0, 2};
};

double fetchOurs(const ConnectionParams &params, Totals &t)
{
    QElapsedTimer timer;
    timer.start();
    Connection conn(params);
    conn.open();
    Query q(conn, QString::fromLatin1(kSelect));
    q.exec();
    const int id = q.fieldIndex(QStringLiteral("ID"));
    const int nome = q.fieldIndex(QStringLiteral("NOME"));
    const int valor = q.fieldIndex(QStringLiteral("VALOR"));
    t = Totals{};
    while (q.next()) {
        const int i = q.value(id).toInt();
        const QString s = q.value(nome).toString();
        const Decimal v = q.value(valor).value<Decimal>();
        ++t.rows;
        t.ids += i;
        t.chars += s.size();
        t.sum += v;
    }
    q.close();
    conn.close();
    return double(timer.nsecsElapsed()) / 1e9;
}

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
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    QTemporaryDir dir;
    ConnectionParams params;
    params.database = dir.filePath(QStringLiteral("bench.fdb"));
    params.password = QStringLiteral("masterkey");
    try {
        QElapsedTimer fill;
        fill.start();
        {
            Connection conn;
            conn.create(params);
            conn.executeImmediate(
                QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL, NOME VARCHAR(20), VALOR NUMERIC(18,2))"));
            // Filled on the server side in one statement: the fill is not what we measure.
            conn.executeImmediate(QStringLiteral(
                                      "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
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
        f.write(QByteArray(kSelect) + ";\n");
        f.close();

        // Alternate and keep the best of each, so cache warm-up favours neither.
        double ours = 1e9, isql = 1e9;
        Totals t;
        for (int round = 0; round < 2; ++round) {
            ours = std::min(ours, fetchOurs(params, t));
            isql = std::min(isql, fetchIsql(params.database, script));
        }
        std::printf("rows %lld, id sum %lld, text chars %lld, value sum %s\n", t.rows, t.ids, t.chars,
                    qPrintable(t.sum.toString()));
        std::printf("platform/db: %.3f s (%.0f rows/s)\n", ours, double(t.rows) / ours);
        std::printf("isql-fb:     %.3f s\n", isql);
        std::printf("ratio: %.3f\n", ours / isql);
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
