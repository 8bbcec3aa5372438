#include "data/Configuracao.h"

#include "data/Contexto.h"
#include "data/Instalacao.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace {

QString caminhoBanco(const QString &pastaPrograma, const QString &arquivo, const QString &codigo)
{
    // The database counterpart of a data-folder code: its first "D" becomes "B".
    QString banco = codigo;
    const qsizetype d = banco.indexOf(QLatin1Char('D'));
    if (d >= 0)
        banco[d] = QLatin1Char('B');
    return core::caminhoNaPasta(pastaPrograma, banco) + arquivo;
}

FalhaConexao diagnostica(const QString &caminho, QString *texto)
{
    namespace isc = platform::db::isc;
    try {
        platform::db::Connection conexao(core::parametrosConexao(caminho));
        conexao.open();
        conexao.close();
        return FalhaConexao::Nenhuma;
    } catch (const platform::db::DbError &e) {
        if (texto)
            *texto = e.message();
        // The server answered that it cannot open the file: it is not there (or not
        // reachable by it), the case the start-up calls "not found".
        if (e.hasCode(isc::io_error))
            return FalhaConexao::Ausente;
        if (e.hasCode(isc::network_error) || e.hasCode(isc::conn_lost) || e.hasCode(335544706))
            return FalhaConexao::Servidor;
        return FalhaConexao::Outra;
    } catch (const std::exception &e) {
        if (texto)
            *texto = QString::fromUtf8(e.what());
        return FalhaConexao::Outra;
    }
}

} // namespace

bool TestaConexaoBanco(const QString &caminho)
{
    return diagnostica(caminho, nullptr) == FalhaConexao::Nenhuma;
}

bool TestaConexaoCaminho(const QString &arquivo, const QString &codigo)
{
    return TestaConexaoBanco(caminhoBanco(core::pastaPrograma(), arquivo, codigo));
}

FalhaConexao DiagnosticaConexaoCaminho(const QString &arquivo, const QString &codigo, QString *texto)
{
    return diagnostica(caminhoBanco(core::pastaPrograma(), arquivo, codigo), texto);
}

bool TestaConexaoCaminho(const TContexto &ctx, const QString &arquivo, const QString &codigo)
{
    return TestaConexaoBanco(caminhoBanco(ctx.pastaPrograma(), arquivo, codigo));
}

FalhaConexao DiagnosticaConexaoCaminho(const TContexto &ctx, const QString &arquivo, const QString &codigo,
                                       QString *texto)
{
    return diagnostica(caminhoBanco(ctx.pastaPrograma(), arquivo, codigo), texto);
}
