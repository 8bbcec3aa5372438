#include "data/Configuracao.h"

#include "data/Contexto.h"
#include "data/Instalacao.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QFileInfo>

namespace {

QString caminhoBanco(const QString &pastaPrograma, const QString &arquivo, const QString &codigo)
{
    // The database counterpart of a data-folder code: its first "D" becomes "B".
    QString banco = codigo;
    const qsizetype d = banco.indexOf(QLatin1Char('D'));
    if (d >= 0)
        banco[d] = QLatin1Char('B');
    return data::caminhoNaPasta(pastaPrograma, banco) + arquivo;
}

// What the failure being handled says of the database at `caminho`.
FalhaConexao classifica(const QString &caminho, QString *texto)
{
    namespace isc = platform::db::isc;
    try {
        throw;
    } catch (const platform::db::DbError &e) {
        if (texto)
            *texto = e.message();
        if (e.hasCode(isc::network_error) || e.hasCode(isc::conn_lost) || e.hasCode(335544706))
            return FalhaConexao::Servidor;
        // An I/O error names what failed: the lock of a file another process's embedded
        // engine holds, the open of a file that is not there, or the reading of one that
        // is too short or not a database.
        if (e.hasCode(isc::already_opened))
            return FalhaConexao::EmUso;
        if (e.hasCode(isc::bad_db_format))
            return FalhaConexao::Invalida;
        if (e.hasCode(isc::io_error)) {
            if (!e.hasCode(isc::io_open_err))
                return FalhaConexao::Invalida;
            // A local file that is there but will not open is no missing file.
            if (caminho.startsWith(QLatin1Char('/')) && QFileInfo::exists(caminho))
                return FalhaConexao::Outra;
            return FalhaConexao::Ausente;
        }
        return FalhaConexao::Outra;
    } catch (const std::exception &e) {
        if (texto)
            *texto = QString::fromUtf8(e.what());
        return FalhaConexao::Outra;
    }
}

FalhaConexao diagnostica(const QString &caminho, QString *texto, const QString &pastaPrograma = QString())
{
    try {
        platform::db::Connection conexao(data::parametrosConexao(caminho, pastaPrograma));
        conexao.open();
        conexao.close();
        return FalhaConexao::Nenhuma;
    } catch (...) {
        return classifica(caminho, texto);
    }
}

} // namespace

bool TestaConexaoBanco(const QString &caminho) { return diagnostica(caminho, nullptr) == FalhaConexao::Nenhuma; }

bool TestaConexaoCaminho(const QString &arquivo, const QString &codigo)
{
    return TestaConexaoBanco(caminhoBanco(data::pastaPrograma(), arquivo, codigo));
}

FalhaConexao DiagnosticaConexaoCaminho(const QString &arquivo, const QString &codigo, QString *texto)
{
    return diagnostica(caminhoBanco(data::pastaPrograma(), arquivo, codigo), texto);
}

bool TestaConexaoCaminho(const TContexto &ctx, const QString &arquivo, const QString &codigo)
{
    const QString pasta = ctx.pastaPrograma();
    return diagnostica(caminhoBanco(pasta, arquivo, codigo), nullptr, pasta) == FalhaConexao::Nenhuma;
}

FalhaConexao DiagnosticaConexaoCaminho(const TContexto &ctx, const QString &arquivo, const QString &codigo,
                                       QString *texto)
{
    const QString pasta = ctx.pastaPrograma();
    return diagnostica(caminhoBanco(pasta, arquivo, codigo), texto, pasta);
}

FalhaConexao ConectaDiagnosticando(platform::db::Connection &conexao, QString *texto)
{
    try {
        conexao.open();
        return FalhaConexao::Nenhuma;
    } catch (...) {
        conexao.close();
        return classifica(conexao.params().database, texto);
    }
}
