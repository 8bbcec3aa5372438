#pragma once
// The form base's way to the telemetry client. The client is process-wide by nature (one
// analytics client, one session of page views per process, whatever contexts it holds):
// the program installs its environment once at start, a test installs one for a scope.
#include "telemetry/AmbienteAnalytics.h"
#include "telemetry/IGoogleAnalytics.h"

#include <memory>

// The process's client, created on the first call with the installed property id when the
// environment names a collection base; then, at every call, the application name and
// version and the user id (the login; empty when reading it fails) refreshed. Empty when
// no base is set: telemetry is off, nothing is created, read, written or sent. May throw
// what creating the client throws.
std::shared_ptr<IGoogleAnalytics> GetAnalytics();

// Installs the environment the client is created from and the accessor reads; answers the
// previous one. Takes effect for a client created afterwards (see EncerraAnalytics).
TAnalyticsAmbiente SetAnalyticsAmbiente(TAnalyticsAmbiente ambiente);
// The environment installed now.
TAnalyticsAmbiente AmbienteAnalytics();

// Releases the accessor's client (at shutdown): hits under way get up to 500 ms, then are
// abandoned safely. The next GetAnalytics creates a new client.
void EncerraAnalytics();
