#pragma once
// A Firebird server of the test's own: the distribution's server program on a free port of
// 127.0.0.1, with its own configuration, lock folder and security database (SYSDBA with a
// password of its own), so that a test may kill it without touching the shared server on
// 127.0.0.1:3050 or its users. The configuration is a copy of the installed one; the rest
// of the installation (messages, plugins, character sets) is the installed one.
//
//   testsupport::ServidorPrivado srv;          // started and answering
//   auto conn = srv.conecta(db.path());        // "127.0.0.1/<port>:<path>" as SYSDBA
//   srv.mata();                                // SIGKILL, as a crash or a power cut would
//   srv.inicia();                              // again, on the same port and files
#include "platform/db/Connection.h"
#include "platform/db/ConnectionParams.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <thread>

namespace testsupport {

class ServidorPrivado
{
public:
    ServidorPrivado();
    ~ServidorPrivado();
    ServidorPrivado(const ServidorPrivado &) = delete;
    ServidorPrivado &operator=(const ServidorPrivado &) = delete;

    // Whether the installed server program was found and answered; the reason when not.
    bool pronto() const { return m_erro.isEmpty(); }
    QString erro() const { return m_erro; }

    // Starts the server (again) and waits until it accepts a login; false (and erro()) when not.
    bool inicia();
    // Ends the server with SIGKILL. Safe from another thread while the test's own thread
    // waits in a call to the server; the process is reaped by the next inicia() or the end.
    void mata();

    QString host() const; // "127.0.0.1/<port>"
    QString senha() const { return m_senha; } // SYSDBA's password
    QString conexao(const QString &caminho) const; // host() + ":" + caminho
    platform::db::ConnectionParams parametros(const QString &caminho) const;
    std::unique_ptr<platform::db::Connection> conecta(const QString &caminho) const;

private:
    bool prepara();
    void colhe();

    QTemporaryDir m_base;
    QString m_raiz;
    QString m_senha;
    int m_porta = 0;
    QProcess m_processo;
    qint64 m_pid = 0;
    QString m_erro;
};

// Kills the server, from a thread of its own, as soon as a statement of another connection
// whose text contains `trecho` is executing on the database at `caminho` (a save waiting on
// a row another connection holds, for instance): the kill lands inside that statement,
// at a known point, with no timing guess. matou() waits for the thread and answers whether
// it killed (it gives up after two minutes).
class MataDuranteComando
{
public:
    MataDuranteComando(ServidorPrivado &servidor, const QString &caminho, const QString &trecho);
    ~MataDuranteComando();
    bool matou();

private:
    std::thread m_thread;
    std::atomic<bool> m_matou{false};
    std::atomic<bool> m_desiste{false};
};

} // namespace testsupport
