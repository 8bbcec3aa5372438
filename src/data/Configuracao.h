#pragma once
// The suite's configuration file "ZOLV.INI" and the path codes: every folder and database
// path of the module is named by a short code and resolved here at the moment of use
// (nothing is cached).
#include "platform/db/ConnectionParams.h"

#include <QString>

#include <functional>

// Folder (ending with "/") in which the configuration file is read: the program folder,
// or the per-user copy when TERMINAL_SERVICES is "S". Also installs the application's
// exception handler.
QString RetornaDiretorioIni(const QString &nomeArquivo = QStringLiteral("ZOLV.INI"), bool forcarCopia = false);

// Folder or Firebird connection path of a path code ("D", "B", "DS", "BS", "TD", "TB",
// "RTM", ...); empty for a code without meaning in server mode. Creates the folders some
// codes name; raises data::Exception when one cannot be created and data::EConvertError
// on a year that is not a number where the code shifts the year.
QString RetornaCaminho(const QString &codigo);

class TContexto;

// The same for the installation a context serves (its program folder,
// TContexto::pastaPrograma); the forms above, without a context, read the process's own
// program folder (data::pastaPrograma).
QString RetornaDiretorioIni(const TContexto &ctx, const QString &nomeArquivo = QStringLiteral("ZOLV.INI"),
                            bool forcarCopia = false);
QString RetornaCaminho(const TContexto &ctx, const QString &codigo);

// Whether the database file `arquivo` opens in the database folder matching the path code
// (its first "D" read as "B": "DS" tests "BS"). Never raises for an unreachable database.
bool TestaConexaoCaminho(const QString &arquivo, const QString &codigo);
bool TestaConexaoBanco(const QString &caminho);

// Why that database does not open: the file is not there (the server or the engine finds
// no such file), it is held by another process (the embedded engine opens a file in one
// process only), it is no database the engine can read (truncated, corrupt or another
// kind of file), the server cannot be reached, or another failure (its text in *texto).
enum class FalhaConexao { Nenhuma, Ausente, EmUso, Invalida, Servidor, Outra };
FalhaConexao DiagnosticaConexaoCaminho(const QString &arquivo, const QString &codigo, QString *texto = nullptr);
bool TestaConexaoCaminho(const TContexto &ctx, const QString &arquivo, const QString &codigo);
FalhaConexao DiagnosticaConexaoCaminho(const TContexto &ctx, const QString &arquivo, const QString &codigo,
                                       QString *texto = nullptr);
namespace platform::db {
class Connection;
}
// Attaches the connection with its parameters and answers, as the diagnosis above does,
// why it did not attach (left closed then): a check that is the attachment itself, so a
// database is not opened twice to be used once.
FalhaConexao ConectaDiagnosticando(platform::db::Connection &conexao, QString *texto = nullptr);

QString LeVariavelAmbiente(const QString &nome);
// The running executable's file name, lower case, without its extension.
QString NomeExecutavel();

// The entity filter of the context's entity (" AND A.DB = 3 "); empty until its main data
// module exists.
QString FiltroEmpresa(const TContexto &ctx, const QString &alias, const QString &conector);

namespace data {

// RetornaDiretorioIni and RetornaCaminho on a given program folder (ending with "/").
QString diretorioIniNaPasta(const QString &pastaPrograma, const QString &nomeArquivo, bool forcarCopia);
QString caminhoNaPasta(const QString &pastaPrograma, const QString &codigo);

// Connection parameters of the suite's database account for the given path, the account
// read from the settings of the installation whose program folder is given (empty: the
// process's own).
platform::db::ConnectionParams parametrosConexao(const QString &caminho, const QString &pastaPrograma = QString());

// NomeExecutavel's rule on a given file name.
QString nomeExecutavelDe(const QString &arquivo);

} // namespace data
