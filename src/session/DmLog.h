#pragma once
// The suite's audit-log data module: the statement that writes one LOG_DB row, the CPF of
// the logged-in user from the users table SENHA, whether the database logs by triggers,
// and the folder of the per-user configuration copy.
#include "data/FDConnection.h"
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

    TContexto &m_ctx;
};

// A CPF has digits when, without "." and "-" and trimmed, it is not empty.
bool cpfTemDigitos(const QString &cpf);
