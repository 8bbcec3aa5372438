#pragma once
// Access to the process-wide telemetry client for the form base. Process-wide by nature:
// the program is one analytics client (one session of page views), whatever contexts it
// holds; the program installs the user provider once at start, tests for a scope.
#include "telemetry/IGoogleAnalytics.h"

#include <functional>

// Answers the process-wide client after setting its user id from the user
// provider (when one is installed); a provider that throws leaves the id empty,
// so the client drops hits until a later call finds a login.
IGoogleAnalytics &GetAnalytics();

// Installed once the logged-in user is known; answers the login at every call.
// Answers the previous provider.
std::function<QString()> SetAnalyticsUserProvider(std::function<QString()> provider);
