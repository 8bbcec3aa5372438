#pragma once
// Shared helpers of the core screen tests.
#include "HookGuard.h"
#include "telemetry/Analytics.h"
#include "telemetry/GoogleAnalytics.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <mutex>
#include <vector>

// Records the page views of the process-wide client for one test, as the
// given login, and counts how often the form base asked for the client.
class PageViewRecorder
{
public:
    explicit PageViewRecorder(const QString &login)
        : m_login(login)
    {
    }
    ~PageViewRecorder()
    {
        // The hits under way still reach this recorder; the guards then put the hooks back.
        TGoogleAnalytics::Instance().WaitIdle(5000);
        TGoogleAnalytics::Instance().UserID(QString());
    }

    // Every hit sent so far, once the threads under way have finished.
    std::vector<TAnalyticsHit> hits()
    {
        TGoogleAnalytics::Instance().WaitIdle(5000);
        std::lock_guard lock(m_mutex);
        return m_hits;
    }
    int clientRequests() const { return m_clientRequests; }

private:
    QString m_login;
    std::mutex m_mutex;
    std::vector<TAnalyticsHit> m_hits;
    int m_clientRequests = 0;
    HookGuard m_sender{[](TAnalyticsSender s) { return TGoogleAnalytics::Instance().SetSender(std::move(s)); },
                       [this](const TAnalyticsHit &hit) {
                           std::lock_guard lock(m_mutex);
                           m_hits.push_back(hit);
                       }};
    HookGuard m_provider{&SetAnalyticsUserProvider, [this] {
                             ++m_clientRequests;
                             return m_login;
                         }};
};

// Runs `action` once `w` is visible, from the event loop that shows it
// (so it works inside the nested modal loops of the backdrops).
inline void whenVisible(QWidget *w, std::function<void()> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, target = QPointer<QWidget>(w), action] {
        if (target && !target->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (!target)
            return;
        auto run = action;
        run();
    });
    timer->start();
}
