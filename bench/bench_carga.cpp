// The registry fill of the largest band of CE, RN, RR, PB and PI (CE from 2023: 202
// detailed sources, 85 source groups, and first the 258 STN sources) into an empty
// registry, against the floor: inserting the same rows with one prepared statement per table in
// one transaction, on a connection of its own attached for it and detached after it, as the
// fill's checker attaches its own. Each run on fresh copies; the fill and the batch are timed
// with the exercise attached meanwhile by another connection, as in the module; for
// reference, the fill alone on the database and the batch without its attach and detach.
// Prints each run, the median and spread of each and, last, "ratio: X" = median fill /
// median batch.
//   bench_carga [runs]    (default 7)
// MERAX_BENCH_RASTRO=1 prints, for each fill timed with the database held, every attach and
// statement with its time from the start of the fill and to the next one (a statement repeated
// back to back on one line, with its count).
#include "data/Configuracao.h"
#include "platform/db/Connection.h"
#include "platform/db/Observer.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "refdata/VerificacoesCadastro.h"

#include "AoLadoDoPrograma.h"
#include "Mediana.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::linha;
using bench::mediana;

QString copia(const QTemporaryDir &dir, const QString &nome)
{
    const QString destino = dir.filePath(nome);
    if (!QFile::copy(bench::aoLadoDoPrograma(MERAX_DB_TEMPLATE_DIR) + QStringLiteral("/exercise.fdb"), destino))
        throw std::runtime_error("modelo do banco ausente: construa merax_db_templates");
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    return destino;
}

const char *const tabelas[] = {"FONTE_STN", "FONGRUPO", "FONRO"};

struct Rastro
{
    bool ligado = false;
    QElapsedTimer relogio;
    QList<QPair<qint64, QString>> passos; // nanoseconds from the start of the fill
};
Rastro g_rastro;

void observa()
{
    g_rastro.ligado = qEnvironmentVariableIntValue("MERAX_BENCH_RASTRO") > 0;
    if (!g_rastro.ligado)
        return;
    platform::db::Observer o;
    o.attached = [](const platform::db::ConnectionParams &) {
        if (g_rastro.relogio.isValid())
            g_rastro.passos.append({g_rastro.relogio.nsecsElapsed(), QStringLiteral("(attach)")});
    };
    o.executed = [](const platform::db::ConnectionParams &, const QString &sql) {
        if (g_rastro.relogio.isValid())
            g_rastro.passos.append({g_rastro.relogio.nsecsElapsed(), sql.simplified().left(110)});
    };
    platform::db::setObserver(std::move(o));
}

void imprimeRastro(qint64 fim)
{
    const auto &p = g_rastro.passos;
    for (int i = 0; i < p.size();) {
        int j = i + 1;
        while (j < p.size() && p[j].second == p[i].second)
            ++j;
        const qint64 ate = j < p.size() ? p[j].first : fim;
        std::printf("    %7.2f ms %6.2f ms %4dx  %s\n", p[i].first / 1e6, (ate - p[i].first) / 1e6, j - i,
                    qPrintable(p[i].second));
        i = j;
    }
    std::printf("    %7.2f ms  (end)\n", fim / 1e6);
}

// The fill of a fresh copy; held: the copy stays attached by a connection of the run's own
// meanwhile, as the module's main data module keeps the exercise attached, so the fill's
// own detach is not the last (which closes the database in the embedded engine).
double carga(const QString &banco, bool held)
{
    {
        platform::db::Connection c;
        c.open(data::parametrosConexao(banco));
        c.executeImmediate(
            QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, 'CE', '2023', '')"));
        c.close();
    }
    platform::db::Connection modulo;
    if (held)
        modulo.open(data::parametrosConexao(banco));
    TVerificacoesCadastro v(nullptr, QString(), banco, QString(), false, -1);
    QElapsedTimer t;
    g_rastro.passos.clear();
    t.start();
    if (held && g_rastro.ligado)
        g_rastro.relogio.start();
    v.ATUALIZA_FONTES();
    const qint64 ns = t.nsecsElapsed();
    const double s = ns / 1e9;
    if (g_rastro.relogio.isValid()) {
        g_rastro.relogio.invalidate();
        imprimeRastro(ns);
    }
    if (!v.Erros().isEmpty())
        throw std::runtime_error("falha: " + v.Erros().toStdString());
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    std::vector<double> cargas, sozinhas, lotes, semAnexo;
    observa();
    int linhas = 0;
    try {
        for (int r = 0; r < rodadas; ++r) {
            QTemporaryDir dir;
            const QString a = copia(dir, QStringLiteral("A.FDB")), b = copia(dir, QStringLiteral("B.FDB")),
                          c = copia(dir, QStringLiteral("C.FDB"));
            cargas.push_back(carga(a, true));
            sozinhas.push_back(carga(c, false));

            // The same rows, read back, inserted in one batch.
            platform::db::Connection origem;
            origem.open(data::parametrosConexao(a));
            QList<QPair<QString, QList<QVariantList>>> dados;
            linhas = 0;
            for (const char *tabela : tabelas) {
                platform::db::Query q(origem, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabela)));
                q.exec();
                QList<QVariantList> rs;
                QStringList colunas;
                for (int i = 0; i < q.columnCount(); ++i)
                    colunas << q.column(i).name;
                while (q.next()) {
                    QVariantList l;
                    for (int i = 0; i < q.columnCount(); ++i)
                        l << q.value(i);
                    rs << l;
                }
                linhas += rs.size();
                dados.append({QLatin1String(tabela) + QLatin1Char('|') + colunas.join(QLatin1Char(',')), rs});
            }
            origem.close();
            platform::db::Connection modulo;
            modulo.open(data::parametrosConexao(b));
            platform::db::Connection destino;
            QElapsedTimer t;
            t.start();
            destino.open(data::parametrosConexao(b));
            QElapsedTimer s;
            s.start();
            {
                platform::db::Transaction tr(destino);
                for (const auto &[nome, rs] : dados) {
                    const QString tabela = nome.section(QLatin1Char('|'), 0, 0);
                    const QStringList colunas = nome.section(QLatin1Char('|'), 1).split(QLatin1Char(','));
                    QStringList params;
                    for (const QString &col : colunas)
                        params << QLatin1Char(':') + col;
                    platform::db::Query ins(
                        tr, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabela, colunas.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
                    ins.prepare();
                    for (const QVariantList &l : rs) {
                        for (int i = 0; i < colunas.size(); ++i)
                            ins.setParam(colunas.at(i), l.at(i));
                        ins.exec();
                    }
                }
                tr.commit();
            }
            semAnexo.push_back(s.nsecsElapsed() / 1e9);
            destino.close();
            lotes.push_back(t.nsecsElapsed() / 1e9);
            modulo.close();
            std::printf("run %d: fill %.3f s (alone on the database %.3f s), batch %.3f s (without its attach and "
                        "detach %.3f s)\n",
                        r + 1, cargas.back(), sozinhas.back(), lotes.back(), semAnexo.back());
            std::fflush(stdout);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_carga: %s\n", e.what());
        return 1;
    }
    std::printf("rows: %d (FONTE_STN, FONGRUPO, FONRO of CE 2023)\n", linhas);
    linha("fill, the database attached meanwhile as by the module", cargas);
    linha("fill alone on the database (its detach closes the database)", sozinhas);
    linha("batch, attached and detached for it", lotes);
    linha("batch without its attach and detach", semAnexo);
    std::printf("floor: the same rows inserted with one prepared statement per table in one transaction, on a "
                "connection attached for it, the database attached meanwhile as by the module\n");
    std::printf("ratio: %.2f\n", mediana(cargas) / mediana(lotes));
    return 0;
}
