#pragma once
// The audit-session service: tells the database session who works, from where and with
// which program, through the suite's stored procedures (SET_CONTEXTO, ADDLOG,
// EXEC_SESSION_EXCEPT_TABLES). Every operation answers the same object, so calls chain:
//   TLogDB::GetInstance(&conexao)->logDesligado();
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TFDConnection;

namespace platform::db {
class Connection;
}

// The audit actions; the database receives the name.
enum class TAcaoLogDB {
    INCLUIU,
    ALTEROU,
    EXCLUIU,
    EXECUTOU,
    ENTROU,
    SAIU,
    SQL,
    ERRO,
    MSG,
    BACKUP,
    IMPLANTA,
    REIMPL,
    ACESSO,
    TERMO,
    AUTORIZA,
    LAYOUT,
    INCORPDE,
    DESINCDE,
    DESINCLE,
    PRAXEL,
};
QString nomeAcaoLogDB(TAcaoLogDB acao);

class ILogDB
{
public:
    virtual ~ILogDB() = default;
    virtual ILogDB &iniciaLog() = 0;
    virtual ILogDB &logLigado() = 0;
    virtual ILogDB &logDesligado() = 0;
    virtual ILogDB &logNomeUsuarioZOLV(const QString &ANomeUsuarioZOLV) = 0;
    virtual ILogDB &logCpfUsuarioZOLV(const QString &ACpfUsuarioZOLV) = 0;
    virtual ILogDB &logAddHeaderLog(const QString &ATexto) = 0;
    virtual ILogDB &addTabelaIgnoraLog(const QString &ATabela) = 0;
    virtual ILogDB &removeTabelaIgnoraLog(const QString &ATabela) = 0;
    virtual ILogDB &addTextoLog(const QString &ATexto, int ADB) = 0;
    virtual ILogDB &addTextoLog(const QString &ATexto, TAcaoLogDB AAcao, int ADB) = 0;
    virtual ILogDB &addTextoLog(const QString &ATexto, TAcaoLogDB AAcao, const QString &ATabela, int ADB) = 0;
};

class TLogDB : public ILogDB
{
public:
    // A new object bound to the connection (not owned). A null connection raises
    // "Obrigado informar a conexão!!!". A closed connection with a database path is
    // opened and the session started on it (iniciaLog); an open one is left alone.
    static std::shared_ptr<ILogDB> GetInstance(TFDConnection *conexao);
    static std::shared_ptr<ILogDB> GetInstance(platform::db::Connection *conexao);

    // Objects come only from GetInstance: this one always raises.
    TLogDB();

    ILogDB &iniciaLog() override;
    ILogDB &logLigado() override;
    ILogDB &logDesligado() override;
    ILogDB &logNomeUsuarioZOLV(const QString &ANomeUsuarioZOLV) override;
    ILogDB &logCpfUsuarioZOLV(const QString &ACpfUsuarioZOLV) override;
    ILogDB &logAddHeaderLog(const QString &ATexto) override;
    ILogDB &addTabelaIgnoraLog(const QString &ATabela) override;
    ILogDB &removeTabelaIgnoraLog(const QString &ATabela) override;
    ILogDB &addTextoLog(const QString &ATexto, int ADB) override;
    ILogDB &addTextoLog(const QString &ATexto, TAcaoLogDB AAcao, int ADB) override;
    ILogDB &addTextoLog(const QString &ATexto, TAcaoLogDB AAcao, const QString &ATabela, int ADB) override;

    // Runs a statement with :NAME parameters (names and values in step; otherwise
    // "Quantidade de parametros e valores diferente.").
    void executaComParametros(const QString &sql, const QStringList &nomes, const QVariantList &valores);

    // The session stamp of iniciaLog for a connection id and the CADCLI row pieces.
    static QString carimbo(const QString &idConexao, const QStringList &colunas);
    // CH1 and CH2 from the scrambled stamp and the connection id.
    static QString ch1(const QString &embaralhado);
    static QString ch2(const QString &embaralhado, const QString &idConexao);

private:
    struct Conexao
    {
        std::function<bool()> conectada;
        std::function<void()> abre;
        std::function<QString()> banco;
        std::function<platform::db::Connection &()> conexao;
    };
    explicit TLogDB(Conexao conexao);
    static std::shared_ptr<ILogDB> cria(Conexao conexao);
    void contexto(const QString &variavel, const QString &valor);
    void executaGuardado(const QString &sql);
    QString versaoServidor();

    Conexao FConexaoFD;
};

// The audit session of a maintenance run (the context's iniciaSessaoAuditoria): with a
// user name the session starts (iniciaLog) under it; with logLigado false, logging is
// switched off. Errors propagate; the callers ignore them.
void iniciaSessaoAuditoria(platform::db::Connection &conexao, const QString &usuario, bool logLigado);
