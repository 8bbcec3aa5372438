/*
 * Builds the lookups through which the error translator reads the discount parameters and the
 * lock. consultasCom makes two closures; each works out the database path when called, opens a
 * connection of its own, runs its queries and lets the connection go on return. Building them
 * opens nothing. Every exception inside them becomes an empty answer, so a lookup cannot hide the
 * error being translated behind a new one.
 */
#include "data/ErroBanco.h"

#include "data/ArquivoIni.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Instalacao.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace {

// The current exercise's database of the installation in the program folder (a connection
// of its own, closed on return).
QString caminhoExercicio(const QString &pastaPrograma)
{
    const QString ini = data::localizaArquivo(
        data::diretorioIniNaPasta(pastaPrograma, QStringLiteral("ZOLV.INI"), false), QStringLiteral("ZOLV.INI"));
    const QString ano = data::lerChaveIni(ini, QStringLiteral("ZOLV"), QStringLiteral("Ano"));
    // The pieces are joined without adding a separator: with Ano 2020 the text from caminhoNaPasta
    // is followed directly by ZOLV2020.FDB.
    return data::caminhoNaPasta(pastaPrograma, QStringLiteral("B")) + QStringLiteral("ZOLV") + ano
           + QStringLiteral(".FDB");
}

using PastaPrograma = std::function<QString()>;

using Filtro = std::function<QString(const QString &alias, const QString &conector)>;

QString valorConfig(platform::db::Connection &conexao, const QString &parametro, bool doModuloContas,
                    const Filtro &filtro)
{
    // The filter's text is placed right behind :PARAMETRO, so it has to bring its own leading
    // blank and the connector it is handed. An empty filter adds no condition.
    platform::db::Query q(conexao, QStringLiteral("SELECT A.VALOR FROM CONFIG_ZOLV A WHERE ")
                                       + (doModuloContas ? QStringLiteral("A.MODULO = 'CONTAS' AND ") : QString())
                                       + QStringLiteral("A.PARAMETRO = :PARAMETRO")
                                       + (filtro ? filtro(QStringLiteral("A"), QStringLiteral("AND")) : QString()));
    q.setParam(QStringLiteral("PARAMETRO"), parametro);
    q.exec();
    // Only the first row counts. A parameter without a row gives an empty text, the same as a
    // blank value, and the translator treats neither as N.
    const QString valor = q.next() ? q.value(0).toString().trimmed() : QString();
    q.close();
    return valor;
}

} // namespace

namespace data {

namespace {

ConsultasErroBanco consultasCom(Filtro filtro, PastaPrograma pasta)
{
    ConsultasErroBanco c;
    c.parametrosDesconto = [filtro, pasta]() -> std::optional<std::pair<QString, QString>> {
        try {
            platform::db::Connection conexao(parametrosConexao(caminhoExercicio(pasta()), pasta()));
            conexao.open();
            // Both parameters are read over the same connection, but only this one is limited to
            // module CONTAS.
            const QString detalhe = valorConfig(conexao, QStringLiteral("RECEITA_DETALHE"), true, filtro);
            const QString pagamento = valorConfig(conexao, QStringLiteral("CTA_PAG_DESCO"), false, filtro);
            return std::make_pair(detalhe, pagamento);
        } catch (...) {
            return std::nullopt;
        }
    };
    c.bloqueio = [pasta]() -> std::optional<ConsultasErroBanco::Bloqueio> {
        try {
            platform::db::Connection conexao(parametrosConexao(caminhoExercicio(pasta()), pasta()));
            conexao.open();
            platform::db::Query q(conexao, QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
            q.exec();
            // Without a row in CADCLI this stays blank and is still returned, which means the lock
            // was read and is not set; only a failure gives nullopt.
            ConsultasErroBanco::Bloqueio b;
            if (q.next())
                b = {q.value(QStringLiteral("BLOQBANCO")).toString(), q.value(QStringLiteral("BLOQNOME")).toString(),
                     q.value(QStringLiteral("BLOQMSG")).toString()};
            q.close();
            return b;
        } catch (...) {
            return std::nullopt;
        }
    };
    return c;
}

} // namespace

ConsultasErroBanco consultasErroBancoPadrao()
{
    return consultasCom({}, [] { return pastaPrograma(); });
}

ConsultasErroBanco consultasErroBancoPadrao(const TContexto &ctx)
{
    // The context is captured by reference, so folder and filter are asked of it at the moment of
    // each lookup, not when the lookups are built.
    return consultasCom(
        [&ctx](const QString &alias, const QString &conector) { return ctx.filtroEmpresa(alias, conector); },
        [&ctx] { return ctx.pastaPrograma(); });
}

} // namespace data
