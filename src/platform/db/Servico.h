#pragma once
// The Firebird server's services (service_mgr) over the client library's interfaces:
// version, validation, sweep, backup, restore and the users of the security database.
// Every failure is a DbError with the server's text; the password never appears in it.
#include <QString>
#include <QStringList>

#include <functional>

namespace Firebird {
class IService;
}

namespace platform::db {

class Servico
{
public:
    // host empty: the local server ("service_mgr"); otherwise "host" or "host/port".
    Servico(const QString &host, const QString &user, const QString &password);
    ~Servico(); // detaches
    Servico(const Servico &) = delete;
    Servico &operator=(const Servico &) = delete;

    // Called with each line the running service reports (backup, restore, validation).
    void setProgresso(std::function<void(const QString &)> progresso) { m_progresso = std::move(progresso); }

    QString versaoServidor();
    // The folder the server is installed in (its root, $FIREBIRD).
    QString caminhoInstalacao();
    // Full validation of the database's pages and records; the lines the server reports.
    QStringList valida(const QString &database);
    void sweep(const QString &database);
    void backup(const QString &database, const QString &arquivo);
    // replace false: the restore fails when the target database exists.
    void restore(const QString &arquivo, const QString &database, int pageSize, bool replace);
    QStringList usuarios();
    void adicionaUsuario(const QString &nome, const QString &senha);

private:
    void conecta();
    // One item of the service manager's information; `falta` when the answer lacks it.
    QString informacao(unsigned char item, const QString &falta);
    void inicia(const std::string &spb);
    QStringList aguarda();

    QString m_host, m_user, m_password;
    Firebird::IService *m_svc = nullptr;
    std::function<void(const QString &)> m_progresso;
};

} // namespace platform::db
