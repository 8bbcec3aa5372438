#include "telemetry/Analytics.h"

#include "telemetry/GoogleAnalytics.h"

#include <utility>

namespace {
std::function<QString()> &userProvider()
{
    static std::function<QString()> provider;
    return provider;
}
} // namespace

IGoogleAnalytics &GetAnalytics()
{
    TGoogleAnalytics &client = TGoogleAnalytics::Instance();
    if (const auto &provider = userProvider()) {
        try {
            client.UserID(provider());
        } catch (...) {
            client.UserID(QString());
        }
    }
    return client;
}

std::function<QString()> SetAnalyticsUserProvider(std::function<QString()> provider)
{
    return std::exchange(userProvider(), std::move(provider));
}
