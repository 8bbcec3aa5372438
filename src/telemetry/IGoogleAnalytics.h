#pragma once
// Usage-telemetry client interface, as the form base sees it.
#include <QString>
#include <functional>

// One hit as it leaves the client: the send step gets a copy of everything it
// needs, so it never touches the client from its own thread.
struct TAnalyticsHit
{
    QString kind;   // "page_view"
    QString page;
    QString title;
    QString userId;
};

// Delivers one hit. Runs on a short-lived thread of its own; must not touch widgets.
using TAnalyticsSender = std::function<void(const TAnalyticsHit &)>;

class IGoogleAnalytics
{
public:
    virtual ~IGoogleAnalytics() = default;

    virtual QString UserID() const = 0;
    virtual IGoogleAnalytics &UserID(const QString &value) = 0;

    // Queues one page-view hit and returns at once; answers the client for chaining.
    virtual IGoogleAnalytics &PageView(const QString &APage, const QString &ATitle) = 0;
};
