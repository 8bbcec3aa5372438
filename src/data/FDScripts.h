#pragma once
// Maintenance tools for one Firebird database: connection test, SQL scripts with or
// without a transaction, server and on-disk structure versions, the other attachments,
// and the server's services (validation, sweep, backup, restore, users).
// Passwords never appear in the error texts or progress lines this object keeps.
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TContexto;

struct TParamsConfig
{
    QString Server_Port_Database;
    QString User_Name;
    QString Password;
    QString PageSize = QStringLiteral("8192");
    QString DefaultCharacter = QStringLiteral("WIN1252");
    // The server administrator: the installation settings AdministradorBanco and
    // SenhaAdministrador (no built-in password).
    QString Default_User_Name = QStringLiteral("SYSDBA");
    QString Default_Password;
};

struct TGetParams
{
    QString GetFD, GetDescFD, GetSiglaFD, GetVrsFBClientRequired;
    QString GetODS, GetDescODS, GetSiglaODS, GetPageSize, GetDescPageSize;
};

class TFDScripts
{
public:
    // Starts the audit session of a script run on the runner's connection: with a user
    // name, the session is started and the user named; with logLigado false, logging is
    // switched off for the session. The audit service lives above this library, so the
    // caller hands it in (the context's iniciaSessaoAuditoria).
    using InicioSessao = std::function<void(platform::db::Connection &conexao, const QString &usuario, bool logLigado)>;

    // The administrator and the executor's name come from the installation settings of
    // the program folder given (empty: the process's own).
    explicit TFDScripts(const QString &pastaPrograma = QString(), InicioSessao inicioSessao = {});
    // The same for the installation a context serves, with its audit session.
    explicit TFDScripts(const TContexto &ctx);
    ~TFDScripts();

    TParamsConfig _paramsConfig;
    TGetParams _getParams;

    void setParamsConfig();
    QString pServer() const { return m_server; }
    QString pPort() const { return m_port; }
    QString pDatabase() const { return m_database; }

    // True when the connection opens; with vMsgError the failure propagates (DbError).
    bool testCnx(bool vMsgError);
    void closeCnx();
    platform::db::Connection &conexao() { return *m_conn; }

    // With usaTransaction every statement runs in one transaction: any failure rolls all
    // back, names the failure and answers false. Without it each statement commits on its
    // own; a failure is listed and the run answers false after running the rest.
    // With a user in logUsuarioSistema an audit session is started on the connection
    // under that name; with logLigado false, logging is off for the run. Errors of the
    // audit session never stop the script.
    bool execScripts(const QString &sqls, int nroScript, bool usaTransaction, bool logLigado = true,
                     const QString &logUsuarioSistema = QString());
    // Runs one statement on its own; false with the error kept in pErrorScriptExec.
    bool ExecDireto(const QString &sql);

    bool execAnalyze(bool showUserNameMsgProgress, QStringList *vMemoLines);
    bool execSweep(bool showUserNameMsgProgress, QStringList *vMemoLines);
    // Written to a temporary name beside the target and renamed when the server reports success.
    bool execBackup(const QString &pathBackupFile, bool showUserNameMsgProgress, QStringList *vMemoLines);
    // replace: overwrite an existing database; otherwise an existing target makes it fail.
    bool execRestore(const QString &pathBackupFile, bool showUserNameMsgProgress, QStringList *vMemoLines,
                     bool replace = false);

    // The folder the server is installed in, read by the administrator.
    QString getCaminhoFD();
    QString getVrsFD();
    QString getVrsDB();
    // The on-disk structure fields for major.minor and the page size.
    static void preencheODS(TGetParams &g, const QString &ods, const QString &pageSize);
    QString getListaProcessosConectados();
    bool verifFD_addUsrDB();

    QString pErrorScriptExec, pErrorValidateExec, pErrorBackupExec, pErrorRestoreExec;
    // The executable of the suite's script-executor program, whose attachments from this
    // machine the list of other programs leaves out (setting ExecutorScripts).
    QString pExecutorScripts;

    // The text with the configured passwords replaced by "*****".
    QString mascara(const QString &texto) const;

private:
    QString host() const;
    QString bancoServico() const;
    static void acrescenta(QString &alvo, const QString &msg);
    void progresso(QStringList *linhas, bool mostraUsuario, const QString &msg) const;

    QString m_server = QStringLiteral("localhost");
    QString m_port = QStringLiteral("3050");
    QString m_database;
    int m_nroScript = -1;
    QString m_script;
    std::unique_ptr<platform::db::Connection> m_conn;
    InicioSessao m_inicioSessao;
};
