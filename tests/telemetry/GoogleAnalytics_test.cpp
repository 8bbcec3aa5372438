#include "HookGuard.h"
#include "telemetry/Analytics.h"
#include "telemetry/GoogleAnalytics.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {
struct Recorder
{
    std::mutex mutex;
    std::vector<TAnalyticsHit> hits;
    std::vector<std::thread::id> threads;

    TAnalyticsSender sender()
    {
        return [this](const TAnalyticsHit &hit) {
            std::lock_guard lock(mutex);
            hits.push_back(hit);
            threads.push_back(std::this_thread::get_id());
        };
    }
};
} // namespace

TEST(GoogleAnalytics, PageViewReachesTheSenderOffTheCallersThreadAndChains)
{
    Recorder rec;
    TGoogleAnalytics client(rec.sender());
    client.UserID(QStringLiteral("joao"));
    IGoogleAnalytics &answer = client.PageView(QStringLiteral("TFRelatorio"), QStringLiteral("Título"));
    EXPECT_EQ(&answer, &client);
    answer.PageView(QStringLiteral("TFLista2021"), QStringLiteral("TFLista2021"));
    ASSERT_TRUE(client.WaitIdle(5000));

    std::lock_guard lock(rec.mutex);
    ASSERT_EQ(rec.hits.size(), 2u);
    // Two threads may finish in either order.
    const TAnalyticsHit &a = rec.hits[0].page == QLatin1String("TFRelatorio") ? rec.hits[0] : rec.hits[1];
    EXPECT_EQ(a.kind, QStringLiteral("page_view"));
    EXPECT_EQ(a.title, QStringLiteral("Título"));
    EXPECT_EQ(a.userId, QStringLiteral("joao"));
    for (auto id : rec.threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST(GoogleAnalytics, CallReturnsWhileTheSenderIsStillBusy)
{
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    TGoogleAnalytics client([&](const TAnalyticsHit &) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return released; });
    });
    client.UserID(QStringLiteral("joao"));
    client.PageView(QStringLiteral("p"), QStringLiteral("t"));
    EXPECT_FALSE(client.WaitIdle(50)); // still blocked in the sender, yet we are here
    {
        std::lock_guard lock(m);
        released = true;
    }
    cv.notify_all();
    EXPECT_TRUE(client.WaitIdle(5000));
}

TEST(GoogleAnalytics, HitsWithoutARealUserAreDropped)
{
    for (const QString &user : {QString(), QStringLiteral("MASTER")}) {
        Recorder rec;
        TGoogleAnalytics client(rec.sender());
        client.UserID(user);
        client.PageView(QStringLiteral("TFRelatorio"), QStringLiteral("TFRelatorio"));
        ASSERT_TRUE(client.WaitIdle(5000));
        EXPECT_TRUE(rec.hits.empty()) << qPrintable(user);
    }
}

TEST(GoogleAnalytics, SenderFailureIsSwallowedAndNoSenderDropsTheHit)
{
    TGoogleAnalytics client([](const TAnalyticsHit &) { throw std::runtime_error("offline"); });
    client.UserID(QStringLiteral("joao"));
    client.PageView(QStringLiteral("p"), QStringLiteral("t"));
    EXPECT_TRUE(client.WaitIdle(5000));

    TGoogleAnalytics silent;
    silent.UserID(QStringLiteral("joao"));
    silent.PageView(QStringLiteral("p"), QStringLiteral("t"));
    EXPECT_TRUE(silent.WaitIdle(0));
}

TEST(GetAnalytics, RefreshesTheUserFromTheProviderAtEveryCall)
{
    QString login = QStringLiteral("ana");
    {
        HookGuard provedor(&SetAnalyticsUserProvider, [&] { return login; });
        IGoogleAnalytics &first = GetAnalytics();
        EXPECT_EQ(first.UserID(), QStringLiteral("ana"));
        login = QStringLiteral("bruno");
        EXPECT_EQ(&GetAnalytics(), &first);
        EXPECT_EQ(first.UserID(), QStringLiteral("bruno"));
    }
    HookGuard provedor(&SetAnalyticsUserProvider, []() -> QString { throw std::runtime_error("sem login"); });
    EXPECT_EQ(GetAnalytics().UserID(), QString());
}
