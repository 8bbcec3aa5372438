#pragma once
// Installation settings: values shared with the suite's other programs that are not
// constants of this program (database account, scrambler key, install folder, ...).
//
// Each is read, at the point of use, from its environment variable when that is set,
// else from section INSTALACAO of "merax-instalacao.ini" in the program folder of the
// installation (or the file MERAX_INSTALL_FILE names), else its default. Code that serves
// a context reads its context's (TContexto::ajuste: the context's program folder); an
// empty folder is the process's own (pastaPrograma below). Keep that file readable by its
// owner only: it may hold the database password.
#include <QString>

namespace data {

enum class Ajuste {
    PastaInstalacao, // the suite's install folder (workstation side)
    UsuarioBanco, // database user of every connection
    SenhaBanco, // its password (no built-in value)
    ChaveCriptografia, // default key of TEvCriptografa (no built-in value)
    DominioFabricante, // the maker's own domain, upper case (no built-in value)
    ProgramaSemTratamento, // the suite program that keeps its own exception handling
    ContatoSuporte, // support contact shown on a corrupt database
    AnalyticsBase, // telemetry collection address "https://host[:port]" (none: telemetry off)
    AnalyticsTID, // telemetry property id (no built-in value)
    CnpjEspecialMG, // CNPJ of the MG entity whose source rules differ up to 2017 (none by default)
    AdministradorBanco, // the database server's administrator ("SYSDBA")
    SenhaAdministrador, // its password (no built-in value)
    ExecutorScripts, // executable name of the suite's script-executor program ("ZOLV8.EXE")
    ProgramaBackup, // executable name of the suite's backup program (no built-in value)
};

QString ajuste(Ajuste qual, const QString &pastaPrograma = QString());

// Where a setting is given, for the message of a missing one: "ChaveCriptografia na seção
// INSTALACAO de merax-instalacao.ini, ou a variável de ambiente MERAX_CRIPTO_KEY". The
// second form names a setting read elsewhere (the hand-off's).
QString ondeAjuste(Ajuste qual);
QString ondeAjuste(const char *chave, const char *ambiente);

// The settings file of the installation whose program folder is given (may not exist).
QString arquivoInstalacao(const QString &pastaPrograma = QString());

// The program folder, ending with "/": MERAX_PROGRAM_DIR when set, else the folder of
// the running executable.
QString pastaPrograma();

} // namespace data
