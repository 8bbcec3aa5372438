#include "data/ErroBanco.h"

#include "data/ArquivoIni.h"
#include "data/Configuracao.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace {

// The current exercise's database on a connection of its own, closed on return.
QString caminhoExercicio()
{
    const QString ini = core::localizaArquivo(RetornaDiretorioIni(), QStringLiteral("ZOLV.INI"));
    const QString ano = core::lerChaveIni(ini, QStringLiteral("ZOLV"), QStringLiteral("Ano"));
    return RetornaCaminho(QStringLiteral("B")) + QStringLiteral("ZOLV") + ano + QStringLiteral(".FDB");
}

QString valorConfig(platform::db::Connection &conexao, const QString &parametro, bool doModuloContas)
{
    platform::db::Query q(conexao, QStringLiteral("SELECT A.VALOR FROM CONFIG_ZOLV A WHERE ")
                                       + (doModuloContas ? QStringLiteral("A.MODULO = 'CONTAS' AND ") : QString())
                                       + QStringLiteral("A.PARAMETRO = :PARAMETRO")
                                       + FiltroEmpresa(QStringLiteral("A"), QStringLiteral("AND")));
    q.setParam(QStringLiteral("PARAMETRO"), parametro);
    q.exec();
    const QString valor = q.next() ? q.value(0).toString().trimmed() : QString();
    q.close();
    return valor;
}

} // namespace

namespace core {

ConsultasErroBanco consultasErroBancoPadrao()
{
    ConsultasErroBanco c;
    c.parametrosDesconto = []() -> std::optional<std::pair<QString, QString>> {
        try {
            platform::db::Connection conexao(parametrosConexao(caminhoExercicio()));
            conexao.open();
            const QString detalhe = valorConfig(conexao, QStringLiteral("RECEITA_DETALHE"), true);
            const QString pagamento = valorConfig(conexao, QStringLiteral("CTA_PAG_DESCO"), false);
            return std::make_pair(detalhe, pagamento);
        } catch (...) {
            return std::nullopt;
        }
    };
    c.bloqueio = []() -> std::optional<ConsultasErroBanco::Bloqueio> {
        try {
            platform::db::Connection conexao(parametrosConexao(caminhoExercicio()));
            conexao.open();
            platform::db::Query q(conexao, QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
            q.exec();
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

} // namespace core
