#pragma once
// For the tests of what the module does with a FIFO or a device where it expects a file: the
// reading runs on a thread of its own and is waited for a few seconds. A reading still held
// then fails the test (instead of holding the whole run), and the FIFO is opened for writing
// and closed again, which lets the held reading end so the thread can be joined.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO at `caminho`; false when it cannot be made.
inline bool criaFifo(const QString &caminho) { return ::mkfifo(QFile::encodeName(caminho).constData(), 0600) == 0; }

// Opens the FIFO for writing and closes it at once: a reading held on it sees its end.
inline void soltaFifo(const QString &fifo)
{
    if (fifo.isEmpty())
        return;
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

// Runs `leitura` and rethrows what it raised; a reading not done within `limite` fails the
// test. `fifo` is the FIFO the reading may be held on (empty: none).
inline void semTravar(const std::function<void()> &leitura, const QString &fifo,
                      std::chrono::seconds limite = std::chrono::seconds(10))
{
    std::promise<void> fim;
    std::future<void> feito = fim.get_future();
    std::thread t([&leitura, &fim] {
        try {
            leitura();
            fim.set_value();
        } catch (...) {
            fim.set_exception(std::current_exception());
        }
    });
    if (feito.wait_for(limite) != std::future_status::ready) {
        ADD_FAILURE() << "the reading of " << qPrintable(fifo) << " was still held after " << limite.count() << " s";
        // A writer that comes and goes, again until the reading is over (it may open the
        // FIFO more than once): each held open or read sees the end of the FIFO.
        do
            soltaFifo(fifo);
        while (feito.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
    }
    t.join();
    feito.get();
}

// For a reading that must stay on the calling thread (a screen's click): while it lives, a
// watcher waits `limite`; past that it marks the reading as held and lets the FIFO end, so
// the held reading returns and the test fails instead of waiting.
class VigiaFifo
{
public:
    explicit VigiaFifo(const QString &fifo, std::chrono::seconds limite = std::chrono::seconds(10))
        : m_fifo(fifo)
    {
        m_vigia = std::thread([this, limite] {
            std::unique_lock<std::mutex> trava(m_mutex);
            if (m_fim.wait_for(trava, limite, [this] { return m_terminou; }))
                return;
            m_disparou = true;
            // Again until the watch ends: the reading may open the FIFO more than once.
            do
                soltaFifo(m_fifo);
            while (!m_fim.wait_for(trava, std::chrono::milliseconds(100), [this] { return m_terminou; }));
        });
    }
    ~VigiaFifo() { termina(); }
    VigiaFifo(const VigiaFifo &) = delete;
    VigiaFifo &operator=(const VigiaFifo &) = delete;

    // Ends the watch; true when the reading was held past the limit.
    bool termina()
    {
        if (m_vigia.joinable()) {
            {
                std::lock_guard<std::mutex> trava(m_mutex);
                m_terminou = true;
            }
            m_fim.notify_all();
            m_vigia.join();
        }
        return m_disparou;
    }

private:
    QString m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_fim;
    bool m_terminou = false;
    std::atomic<bool> m_disparou = false;
    std::thread m_vigia;
};

// Runs `leitura` as a user who may not read what the test made (the test's files are
// private to it): as root, under another user id for the time of the call (root reads
// every file); otherwise as the test's own user, for whom a file of mode 0 is unreadable.
inline void comoOutroUsuario(const std::function<void()> &leitura)
{
    if (::geteuid() != 0) {
        leitura();
        return;
    }
    constexpr uid_t kOutro = 4321;
    ASSERT_EQ(::setegid(kOutro), 0);
    ASSERT_EQ(::seteuid(kOutro), 0);
    struct Volta
    {
        ~Volta()
        {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    } volta;
    leitura();
}
