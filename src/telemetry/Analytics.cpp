#include "telemetry/Analytics.h"

#include "telemetry/GoogleAnalytics.h"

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

void SetAnalyticsUserProvider(std::function<QString()> provider)
{
    userProvider() = std::move(provider);
}
