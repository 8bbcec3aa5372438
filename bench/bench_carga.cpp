// The registry fill of the largest band of CE, RN, RR, PB and PI (CE from 2023: 202
// detailed sources, 85 source groups, and first the 258 STN sources) into an empty
// registry, against inserting the same rows with one prepared statement per table in one
// transaction. Prints both times and, last, "ratio: X" = fill / batch.
#include "data/Configuracao.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "refdata/VerificacoesCadastro.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString copia(const QTemporaryDir &dir, const QString &nome)
{
    const QString destino = dir.filePath(nome);
    if (!QFile::copy(QStringLiteral(MERAX_DB_TEMPLATE_DIR "/exercise.fdb"), destino))
        throw std::runtime_error("modelo do banco ausente: construa merax_db_templates");
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    return destino;
}

const char *const tabelas[] = {"FONTE_STN", "FONGRUPO", "FONRO"};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    double melhorCarga = 1e9, melhorLote = 1e9;
    int linhas = 0;
    for (int r = 0; r < rodadas; ++r) {
        QTemporaryDir dir;
        const QString a = copia(dir, QStringLiteral("A.FDB")), b = copia(dir, QStringLiteral("B.FDB"));
        {
            platform::db::Connection c;
            c.open(core::parametrosConexao(a));
            c.executeImmediate(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, 'CE', '2023', '')"));
            c.close();
        }
        TVerificacoesCadastro v(nullptr, QString(), a, QString(), false, -1);
        QElapsedTimer t;
        t.start();
        v.ATUALIZA_FONTES();
        melhorCarga = std::min(melhorCarga, t.nsecsElapsed() / 1e9);
        if (!v.Erros().isEmpty()) {
            std::fprintf(stderr, "falha: %s\n", qPrintable(v.Erros()));
            return 1;
        }

        // The same rows, read back, inserted in one batch.
        platform::db::Connection origem;
        origem.open(core::parametrosConexao(a));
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
        platform::db::Connection destino;
        destino.open(core::parametrosConexao(b));
        t.restart();
        {
            platform::db::Transaction tr(destino);
            for (const auto &[nome, rs] : dados) {
                const QString tabela = nome.section(QLatin1Char('|'), 0, 0);
                const QStringList colunas = nome.section(QLatin1Char('|'), 1).split(QLatin1Char(','));
                QStringList params;
                for (const QString &col : colunas)
                    params << QLatin1Char(':') + col;
                platform::db::Query ins(tr, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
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
        melhorLote = std::min(melhorLote, t.nsecsElapsed() / 1e9);
        destino.close();
    }
    std::printf("rows: %d (FONTE_STN, FONGRUPO, FONRO of CE 2023)\n", linhas);
    std::printf("fill: %.3f s, batch: %.3f s (best of %d)\n", melhorCarga, melhorLote, rodadas);
    std::printf("ratio: %.2f\n", melhorCarga / melhorLote);
    return 0;
}
