#pragma once
// The suite's audit-log data module: the statement that writes one LOG_DB row, the CPF of
// the logged-in user from the users table SENHA, whether the database logs by triggers,
// and the folder of the per-user configuration copy.
#include "data/FDConnection.h"
#include "data/FDQuery.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

#include <memory>

class TContexto;

class TdmLog
{
public:
    explicit TdmLog(TContexto &ctx);
    ~TdmLog();
    TdmLog(const TdmLog &) = delete;
    TdmLog &operator=(const TdmLog &) = delete;

    // Prepares the LOG_DB insert for the database's structure (done at creation).
    void logEstruturaDB();
    // Writes one audit row with the prepared statement (the values of sqlLogParams).
    void gravaLog();
    void setUsuarioCPF(const QString &_vZOLV_Login, const QString &_vZOLV_Usuario, const QString &_vZOLV_UsuarioCPF);
    QVariant getUsuarioCPF(const QString &_Usuario, const QString &_CPF);
    bool logPorTriggers();
    QString camIniUsr();
    QString FiltraDB(const QString &ALIAS, const QString &TPFILTRO) const;
    static QString GetEnvVarValue(const QString &VarName);

    TFDConnection BDLog;
    // The LOG_DB insert and its parameters.
    QString sqlLogText;
    QVariantMap sqlLogParams;
    // The audit rows, read-only; opened without a text it gives LOG_DB's shape, no rows.
    TFDQuery cdsPesq;
    // The primary-key columns, and those of the unique constraints named "IXU_...", of the
    // table in parameter TABELA: TABELA, CAMPO, POSICAO, TIPO, TIPO_NOME, TAMANHO.
    TFDQuery qrPK;
    TFDQuery qrUnqIXU;

    // The connection the statements above work on: BDLog for the audit statements and
    // Tdm.Conexao for the key look-ups until one is set; setting it points them all at it.
    TFDConnection *ConexaoProjeto() const { return FCnxProjeto; }
    void setConexaoProjeto(TFDConnection *conexao);

    QString CaminhoLOG;
    QString vUsuarioAtivo;
    QString vUsuarioCPF;
    QString vCamCnxDataBase;
    bool vLogPorTriggers = false;
    TFDConnection *dmConexaoLogPorTriggers = nullptr;
    // How many SENHA look-ups ran (the cache keeps repeats away from the database).
    int consultasSenha = 0;

private:
    bool multiEntidade() const;
    // The first row of a SENHA look-up: its columns, or an empty map.
    QVariantMap primeiraLinha(const QString &sql, const QVariantMap &params);
    void antesDeConectar(TFDConnection &c);

    // The connection of the audit statements (sqlLog, sqlAux).
    TFDConnection &conexaoLog() { return FCnxProjeto ? *FCnxProjeto : BDLog; }
    void abrePesquisa(platform::DataSet &ds);

    TContexto &m_ctx;
    TFDConnection *FCnxProjeto = nullptr;
};

// A CPF has digits when, without "." and "-" and trimmed, it is not empty.
bool cpfTemDigitos(const QString &cpf);
