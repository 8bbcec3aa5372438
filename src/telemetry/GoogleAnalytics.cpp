#include "telemetry/GoogleAnalytics.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

struct TGoogleAnalytics::State
{
    mutable std::mutex mutex;
    std::condition_variable idle;
    int underWay = 0;
    QString userId;
    TAnalyticsSender sender;
};

TGoogleAnalytics::TGoogleAnalytics(TAnalyticsSender sender)
    : d(std::make_shared<State>())
{
    d->sender = std::move(sender);
}

TGoogleAnalytics::~TGoogleAnalytics()
{
    WaitIdle(500);
}

QString TGoogleAnalytics::UserID() const
{
    std::lock_guard lock(d->mutex);
    return d->userId;
}

IGoogleAnalytics &TGoogleAnalytics::UserID(const QString &value)
{
    std::lock_guard lock(d->mutex);
    d->userId = value;
    return *this;
}

IGoogleAnalytics &TGoogleAnalytics::PageView(const QString &APage, const QString &ATitle)
{
    send(TAnalyticsHit{QStringLiteral("page_view"), APage, ATitle, UserID()});
    return *this;
}

TAnalyticsSender TGoogleAnalytics::SetSender(TAnalyticsSender sender)
{
    std::lock_guard lock(d->mutex);
    return std::exchange(d->sender, std::move(sender));
}

bool TGoogleAnalytics::WaitIdle(int msec) const
{
    std::unique_lock lock(d->mutex);
    return d->idle.wait_for(lock, std::chrono::milliseconds(msec),
                            [this] { return d->underWay == 0; });
}

void TGoogleAnalytics::send(TAnalyticsHit hit)
{
    // Without a known user (or as the developer login) nothing is reported.
    if (hit.userId.isEmpty() || hit.userId == QLatin1String("MASTER"))
        return;

    TAnalyticsSender sender;
    {
        std::lock_guard lock(d->mutex);
        if (!d->sender)
            return;
        sender = d->sender;
        ++d->underWay;
    }
    // The thread holds the shared state, not the client: it may outlive a
    // client that stopped waiting for it.
    std::thread([state = d, sender = std::move(sender), hit = std::move(hit)] {
        try {
            sender(hit);
        } catch (...) {
            // A failed hit is lost; telemetry never disturbs the user.
        }
        std::lock_guard lock(state->mutex);
        --state->underWay;
        state->idle.notify_all();
    }).detach();
}

TGoogleAnalytics &TGoogleAnalytics::Instance()
{
    static TGoogleAnalytics client;
    return client;
}
