#pragma once
// The peer's side of the hand-off: listens on the socket of a window class and answers
// each request with the blocks the handler returns, then ends the call. Requests from
// another user are dropped unread. Runs on a thread of its own.
#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace platform::handoff {

class Server
{
public:
    using Handler = std::function<QList<QByteArray>(const QByteArray &request)>;

    // Binds at `socketPath` (a stale socket left by an ended peer is replaced; a live
    // one, or another kind of file, is an error) and starts answering. Throws HandoffError.
    Server(const QString &socketPath, Handler handler);
    ~Server(); // stops and removes the socket
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    QString path() const { return m_path; }
    int requestsServed() const { return m_served; }

private:
    void run();
    void serve(int client);

    QString m_path;
    Handler m_handler;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<int> m_served{0};
    std::thread m_thread;
};

} // namespace platform::handoff
