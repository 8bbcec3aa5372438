#pragma once
// What the benchmarks over a large loaded exercise share: their folder (the build's, or
// MERAX_BENCH_DIR), the loaded database made once from the exercise template and kept
// until the template changes, and the installation a run works in (ZOLV.INI, the
// reference database and a copy of the loaded one). A benchmark that includes this defines
// MERAX_BENCH_DIR and MERAX_DB_TEMPLATE_DIR (relative to its folder: AoLadoDoPrograma.h).
#include "AoLadoDoPrograma.h"
#include "platform/Win1252.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace bench {

inline QString raiz()
{
    const QByteArray d = qgetenv("MERAX_BENCH_DIR");
    return d.isEmpty() ? aoLadoDoPrograma(MERAX_BENCH_DIR) + QLatin1Char('/')
                       : QString::fromLocal8Bit(d) + QLatin1Char('/');
}
inline QString instalacao() { return raiz() + QStringLiteral("ZOLV_8/"); }
inline QString bancoExercicio(int ano) { return instalacao() + QStringLiteral("ARQ%1/ZOLV%1.FDB").arg(ano); }
inline QString modelos() { return aoLadoDoPrograma(MERAX_DB_TEMPLATE_DIR) + QLatin1Char('/'); }

inline platform::db::ConnectionParams parametros(const QString &banco)
{
    platform::db::ConnectionParams p;
    p.database = banco;
    return p;
}

inline void executa(platform::db::Connection &c, const QString &sql)
{
    platform::db::Query q(c, sql);
    q.exec();
    q.close();
}

// One execution of a statement with its parameters, every row and column fetched: the
// seconds it took, and the rows in *linhas.
inline double segundosLendoTudo(platform::db::Connection &c, const QString &sql, const QVariantMap &parametros,
                                qint64 *linhas)
{
    QElapsedTimer t;
    t.start();
    platform::db::Query q(c, sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    qint64 n = 0;
    const int colunas = int(q.columns().size());
    QVariant v;
    while (q.next()) {
        for (int i = 0; i < colunas; ++i)
            v = q.value(i);
        ++n;
    }
    q.close();
    *linhas = n;
    return double(t.nsecsElapsed()) / 1e9;
}

// Rows are made on the server in one statement each, from the table of numbers the load
// starts with (no round trip per row): 0 .. n-1 as I over a cross join.
inline QString numeros(int n)
{
    return QStringLiteral("(SELECT A.N * 10000 + B.N AS I FROM BENCH_N A CROSS JOIN BENCH_N B "
                          "WHERE A.N <= %1 AND A.N * 10000 + B.N < %2)")
        .arg((n - 1) / 10000)
        .arg(n);
}

inline void escreveArquivo(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + caminho.toStdString());
}

// The start of every load: the table of numbers 0 .. 9999 numeros() reads, the version of a
// database of several entities and the entity row of an SP municipality in the exercise.
inline void iniciaCarga(platform::db::Connection &c, int ano)
{
    executa(c, QStringLiteral("CREATE TABLE BENCH_N (N INTEGER NOT NULL)"));
    executa(c, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                              "WHILE (I < 10000) DO BEGIN INSERT INTO BENCH_N VALUES (:I); I = I + 1; END END"));
    executa(c, QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (22250)"));
    executa(c, QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA) "
                              "VALUES (1, 1, 'SP', '%1', '18.244.276/0001-80', 'PREFEITURA', 'CIDADE', 'S', 1)")
                   .arg(ano));
}

// The loaded database `banco`, built once: a copy of the exercise template (prepara, when
// given, sees the copy before it is opened) filled by povoa. It is kept for later runs while
// its mark is newer than the template, i.e. until the schema changes.
inline void preparaBanco(const QString &banco, const QString &nome, const std::function<void(const QString &)> &prepara,
                         const std::function<void(platform::db::Connection &)> &povoa)
{
    const QString marca = banco + QStringLiteral(".PRONTO");
    if (QFile::exists(marca) && QFile::exists(banco)
        && QFileInfo(marca).lastModified() > QFileInfo(modelos() + QStringLiteral("exercise.fdb")).lastModified())
        return;
    std::printf("loading the %s (kept for later runs) ...\n", qPrintable(nome));
    std::fflush(stdout);
    QDir().mkpath(QFileInfo(banco).absolutePath());
    QFile::remove(marca);
    QFile::remove(banco);
    if (!QFile::copy(modelos() + QStringLiteral("exercise.fdb"), banco))
        throw std::runtime_error("database templates missing: build the project first");
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    if (prepara)
        prepara(banco);
    QElapsedTimer t;
    t.start();
    platform::db::Connection c(parametros(banco));
    c.open();
    povoa(c);
    c.close();
    std::printf("  loaded in %.1f s\n", t.elapsed() / 1000.0);
    escreveArquivo(marca, "ok\n");
}

// The databases of a run: the reference template and a copy of the loaded `carregado` as
// the exercise of `ano`, both writable.
inline void copiaBancos(const QString &carregado, int ano)
{
    QDir().mkpath(raiz() + QStringLiteral("bin"));
    QDir().mkpath(instalacao() + QStringLiteral("ARQ%1").arg(ano));
    QDir().mkpath(instalacao() + QStringLiteral("PRAXEL"));
    const QString referencia = instalacao() + QStringLiteral("PRAXEL/TCE_PCASP.FDB");
    QFile::remove(referencia);
    QFile::remove(bancoExercicio(ano));
    if (!QFile::copy(modelos() + QStringLiteral("reference.fdb"), referencia)
        || !QFile::copy(carregado, bancoExercicio(ano)))
        throw std::runtime_error("cannot copy the databases of the run");
    QFile::setPermissions(bancoExercicio(ano), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(referencia, QFile::ReadOwner | QFile::WriteOwner);
}

// ZOLV.INI of a local installation of `ano` in the benchmark's folder, which becomes the
// program folder the module reads it from.
inline void escreveIni(int ano)
{
    QDir().mkpath(raiz() + QStringLiteral("bin"));
    const QString texto = QStringLiteral("[ZOLV]\r\nAno=%1\r\nServidor=\r\nSO_Servidor=LINUX\r\n"
                                         "Caminho_Base_Dados=%2\r\nDiretorio_Servidor=%2\r\n"
                                         "Caminho_Base_Dados_PRAXEL=%2\r\nTERMINAL_SERVICES=N\r\n")
                              .arg(ano)
                              .arg(instalacao());
    escreveArquivo(raiz() + QStringLiteral("bin/ZOLV.INI"), platform::toWin1252(texto));
    qputenv("MERAX_PROGRAM_DIR", (raiz() + QStringLiteral("bin/")).toLocal8Bit());
}

} // namespace bench
