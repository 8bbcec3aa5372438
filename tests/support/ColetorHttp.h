#pragma once
// A local HTTP collector for the telemetry tests: listens on 127.0.0.1 at a port of the
// system's choosing, records the head of every request it receives (request line and
// headers, as sent) and answers each as its mode says: 200, 500, or never (it holds the
// connection open until it is destroyed).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class ColetorHttp
{
public:
    enum class Modo { Ok, Erro500, Segura };

    explicit ColetorHttp(Modo modo = Modo::Ok)
        : m_modo(modo)
    {
        m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(m_escuta, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_escuta, 128);
        socklen_t n = sizeof a;
        ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&a), &n);
        m_porta = ntohs(a.sin_port);
        if (::pipe(m_parada) != 0)
            m_parada[0] = m_parada[1] = -1;
        m_thread = std::thread([this] { atende(); });
    }
    ~ColetorHttp() { para(); }
    ColetorHttp(const ColetorHttp &) = delete;
    ColetorHttp &operator=(const ColetorHttp &) = delete;

    // Stops listening and closes every connection held (the port then refuses).
    void para()
    {
        if (!m_thread.joinable())
            return;
        const char c = 0;
        while (::write(m_parada[1], &c, 1) < 0) { }
        m_thread.join();
        ::close(m_escuta);
        ::close(m_parada[0]);
        ::close(m_parada[1]);
    }

    quint16 porta() const { return m_porta; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_porta); }

    // The heads received so far, in the order they arrived.
    std::vector<QByteArray> pedidos() const
    {
        std::lock_guard lock(m_mutex);
        return m_pedidos;
    }
    // Waits until at least n requests have arrived; false when msec ran out first.
    bool aguarda(size_t n, int msec = 10000) const
    {
        std::unique_lock lock(m_mutex);
        return m_chegou.wait_for(lock, std::chrono::milliseconds(msec), [&] { return m_pedidos.size() >= n; });
    }

    // The request target of a head ("/g/collect?v=2&...").
    static QByteArray alvo(const QByteArray &pedido)
    {
        const QList<QByteArray> partes = pedido.left(pedido.indexOf("\r\n")).split(' ');
        return partes.size() >= 2 ? partes.at(1) : QByteArray();
    }
    // The query parameters of a head, in order, decoded.
    static QList<QPair<QString, QString>> parametros(const QByteArray &pedido)
    {
        const QByteArray a = alvo(pedido);
        const int q = a.indexOf('?');
        QList<QPair<QString, QString>> r;
        if (q < 0)
            return r;
        for (const QByteArray &par : a.mid(q + 1).split('&')) {
            const int igual = par.indexOf('=');
            r.append({QString::fromUtf8(QByteArray::fromPercentEncoding(par.left(igual))),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(par.mid(igual + 1)))});
        }
        return r;
    }
    static QString parametro(const QByteArray &pedido, const QString &nome)
    {
        for (const auto &[n, v] : parametros(pedido))
            if (n == nome)
                return v;
        return {};
    }

private:
    void atende()
    {
        std::vector<int> seguras;
        for (;;) {
            pollfd p[2] = {{m_escuta, POLLIN, 0}, {m_parada[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0)
                continue;
            if (p[1].revents)
                break;
            if (!(p[0].revents & POLLIN))
                continue;
            const int c = ::accept(m_escuta, nullptr, nullptr);
            if (c < 0)
                continue;
            QByteArray cabeca;
            while (!cabeca.contains("\r\n\r\n")) {
                pollfd q[2] = {{c, POLLIN, 0}, {m_parada[0], POLLIN, 0}};
                if (::poll(q, 2, 10000) <= 0 || q[1].revents)
                    break;
                char buf[4096];
                const ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0)
                    break;
                cabeca.append(buf, int(n));
            }
            if (cabeca.contains("\r\n\r\n")) {
                std::lock_guard lock(m_mutex);
                m_pedidos.push_back(cabeca.left(cabeca.indexOf("\r\n\r\n") + 4));
                m_chegou.notify_all();
            }
            if (m_modo == Modo::Segura) {
                seguras.push_back(c);
                continue;
            }
            const QByteArray resposta
                = m_modo == Modo::Ok ? QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok")
                                     : QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n"
                                                  "Connection: close\r\n\r\nfail");
            ::send(c, resposta.constData(), size_t(resposta.size()), MSG_NOSIGNAL);
            ::close(c);
        }
        for (int c : seguras)
            ::close(c);
    }

    Modo m_modo;
    int m_escuta = -1;
    int m_parada[2] = {-1, -1};
    quint16 m_porta = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_chegou;
    std::vector<QByteArray> m_pedidos;
};
