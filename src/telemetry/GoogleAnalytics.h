#pragma once
// The web-analytics client: builds hits on the caller's thread and hands each
// one to the sender on a thread of its own, so a form's show never waits on
// the network.
#include "telemetry/IGoogleAnalytics.h"

#include <memory>

class TGoogleAnalytics : public IGoogleAnalytics
{
public:
    explicit TGoogleAnalytics(TAnalyticsSender sender = {});
    // Gives hits under way up to 500 ms to finish.
    ~TGoogleAnalytics() override;

    TGoogleAnalytics(const TGoogleAnalytics &) = delete;
    TGoogleAnalytics &operator=(const TGoogleAnalytics &) = delete;

    QString UserID() const override;
    IGoogleAnalytics &UserID(const QString &value) override;
    IGoogleAnalytics &PageView(const QString &APage, const QString &ATitle) override;

    // An empty sender drops every hit (the HTTP sender is installed at start-up).
    TAnalyticsSender SetSender(TAnalyticsSender sender); // answers the previous sender
    // Waits until no hit is under way; false when msec ran out first.
    bool WaitIdle(int msec) const;

    // The process-wide client (GetAnalytics refreshes its user before answering it).
    static TGoogleAnalytics &Instance();

private:
    void send(TAnalyticsHit hit);

    struct State;
    std::shared_ptr<State> d;
};
