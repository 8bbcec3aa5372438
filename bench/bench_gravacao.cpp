// The save of a relation grid's cached edits: 4,000 revenue fichas (two codes each in a
// fifth of them, two entities), every relation changed, written as the relation screens
// write them (platform/dataset: one update a row, found by ficha, code and entity, checking
// the relation read, refusing a key of several rows) beside the same save without that
// refusal, against the floor: the same updates by one prepared statement in a loop. Each
// run in a transaction of its own, rolled back, so every run writes the same; each save
// prepares its statement anew, as a screen's first save does, and the two saves take turns
// going first. Prints each run, the median and spread of each, "refusal: X" = median save /
// median save without the refusal and, last, "ratio: X" = median save / median floor.
//   bench_gravacao [rows] [runs] [--servidor]   (default 4000 and 9; embedded, or the
//   server of MERAX_FB_SERVER, 127.0.0.1 unless set, password MERAX_FB_PASSWORD)
#include "data/Configuracao.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "AoLadoDoPrograma.h"
#include "Mediana.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using bench::linha;
using bench::mediana;

QString copia(const QTemporaryDir &dir)
{
    const QString destino = dir.filePath(QStringLiteral("GRAVACAO.FDB"));
    if (!QFile::copy(bench::aoLadoDoPrograma(MERAX_DB_TEMPLATE_DIR) + QStringLiteral("/exercise.fdb"), destino))
        throw std::runtime_error("modelo do banco ausente: construa merax_db_templates");
    // The server's own user opens it too.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                       | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    return destino;
}

// The fichas: every fifth with a second code; ficha numbers of entity 2 repeat entity 1's.
void carrega(platform::db::Connection &c, int linhas)
{
    platform::db::Transaction tr(c);
    platform::db::Query conta(tr, QStringLiteral("INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO)"
                                                 " VALUES (:PK, :DB, :CODRE, 'CONTA', 'A')"));
    platform::db::Query ficha(tr, QStringLiteral("INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA)"
                                                 " VALUES (:PK, :DB, :FICHA, :CODRE, 'N')"));
    int pk = 0;
    for (int db = 1; db <= 2; ++db)
        for (int codigo = 0; codigo < 2; ++codigo) {
            conta.setParam(QStringLiteral("PK"), ++pk);
            conta.setParam(QStringLiteral("DB"), db);
            conta.setParam(QStringLiteral("CODRE"), QStringLiteral("1112.%1").arg(codigo));
            conta.exec();
        }
    for (int i = 0, pkFicha = 0; pkFicha < linhas; ++i) {
        const int db = i % 2 + 1;
        for (int codigo = 0; codigo < (i % 5 == 0 ? 2 : 1) && pkFicha < linhas; ++codigo) {
            ficha.setParam(QStringLiteral("PK"), ++pkFicha);
            ficha.setParam(QStringLiteral("DB"), db);
            ficha.setParam(QStringLiteral("FICHA"), i / 2 + 1);
            ficha.setParam(QStringLiteral("CODRE"), QStringLiteral("1112.%1").arg(codigo));
            ficha.exec();
        }
    }
    tr.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool servidor = args.removeAll(QStringLiteral("--servidor")) > 0;
    const int linhas = args.size() > 0 ? std::max(10, args.at(0).toInt()) : 4000;
    const int rodadas = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 9;
    std::vector<double> gravacoes, semRecusa, pisos;
    try {
        QTemporaryDir dir;
        platform::db::Connection c;
        platform::db::ConnectionParams p = data::parametrosConexao(copia(dir));
        if (servidor) {
            const QString host = qEnvironmentVariable("MERAX_FB_SERVER", QStringLiteral("127.0.0.1"));
            p.database = host + QLatin1Char(':') + p.database;
            p.user = QStringLiteral("SYSDBA");
            p.password = qEnvironmentVariable("MERAX_FB_PASSWORD");
        }
        c.open(p);
        carrega(c, linhas);

        // The grid as the revenue tab reads it, every relation changed.
        platform::DataSet grade;
        grade.setConnection(&c);
        grade.setCommandText(QStringLiteral("SELECT CONTA_MERAX, FICHA, CODRE, DB FROM RECDIS ORDER BY CODRE"));
        grade.open();
        for (int i = 0; i < grade.fieldCount(); ++i)
            grade.fieldDef(i).inUpdate = grade.fieldDef(i).name == QLatin1String("CONTA_MERAX");
        grade.setUpdateTableName(QStringLiteral("RECDIS"));
        grade.setKeyFields(QStringLiteral("FICHA;CODRE;DB"));
        grade.setCheckOriginals(true);
        for (int i = 0; i < grade.recordCount(); ++i) {
            grade.gotoBookmark(grade.bookmarkAt(i));
            grade.edit();
            grade.setValue(QStringLiteral("CONTA_MERAX"), QStringLiteral("41112%1").arg(i));
            grade.post();
        }
        std::vector<QVariantList> valores;
        for (int i = 0; i < grade.recordCount(); ++i) {
            grade.gotoBookmark(grade.bookmarkAt(i));
            valores.push_back({grade.value(QStringLiteral("CONTA_MERAX")), grade.value(QStringLiteral("FICHA")),
                               grade.value(QStringLiteral("CODRE")), grade.value(QStringLiteral("DB"))});
        }

        const auto grava = [&](bool recusa) {
            grade.setRefusesAmbiguousKeys(recusa);
            c.clearStatementCache();
            platform::db::Transaction tr(c);
            QElapsedTimer t;
            t.start();
            const platform::ApplyResult res = grade.applyUpdates(tr);
            const double s = t.nsecsElapsed() / 1e9;
            if (!res.ok() || res.applied != linhas)
                throw std::runtime_error("a gravação recusou linhas");
            tr.rollback();
            return s;
        };
        for (int r = 0; r < rodadas + 1; ++r) {
            QElapsedTimer t;
            const bool primeiroComRecusa = r % 2 == 0;
            const double a = grava(primeiroComRecusa);
            const double b = grava(!primeiroComRecusa);
            if (r > 0) {
                gravacoes.push_back(primeiroComRecusa ? a : b);
                semRecusa.push_back(primeiroComRecusa ? b : a);
            }
            {
                c.clearStatementCache();
                platform::db::Transaction tr(c);
                t.start();
                platform::db::Query q(tr, QStringLiteral("UPDATE RECDIS SET CONTA_MERAX = :V WHERE FICHA = :F"
                                                         " AND CODRE = :C AND DB = :D AND CONTA_MERAX IS NULL"));
                q.prepare();
                for (const QVariantList &v : valores) {
                    q.setParam(QStringLiteral("V"), v.at(0));
                    q.setParam(QStringLiteral("F"), v.at(1));
                    q.setParam(QStringLiteral("C"), v.at(2));
                    q.setParam(QStringLiteral("D"), v.at(3));
                    q.exec();
                    if (q.rowsAffected() != 1)
                        throw std::runtime_error("o piso não achou uma linha");
                }
                const double s = t.nsecsElapsed() / 1e9;
                tr.rollback();
                if (r > 0)
                    pisos.push_back(s);
            }
            if (r > 0) {
                std::printf("run %d: save %.3f s, without the refusal %.3f s, floor %.3f s\n", r, gravacoes.back(),
                            semRecusa.back(), pisos.back());
                std::fflush(stdout);
            }
        }
        c.close();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_gravacao: %s\n", e.what());
        return 1;
    }
    std::printf("%d rows, %s\n", linhas, servidor ? "server" : "embedded");
    linha("save", gravacoes);
    linha("save without the refusal", semRecusa);
    linha("floor", pisos);
    std::printf("refusal: %.3f\n", mediana(gravacoes) / mediana(semRecusa));
    std::printf("ratio: %.2f\n", mediana(gravacoes) / mediana(pisos));
    return 0;
}
