#pragma once
// The form base's way to the telemetry client. Each context's run owns one accessor (the
// program makes it with its context's environment; a test makes its own): it holds that
// context's client, so two contexts side by side report each with its own client, user,
// property and session.
#include "telemetry/AnalyticsAmbiente.h"
#include "telemetry/IGoogleAnalytics.h"

#include <memory>
#include <mutex>

class THitsEmCurso;

class TAcessoAnalytics
{
public:
    explicit TAcessoAnalytics(TAnalyticsAmbiente ambiente = {});
    // Releases the client as Encerra does.
    ~TAcessoAnalytics();
    TAcessoAnalytics(const TAcessoAnalytics &) = delete;
    TAcessoAnalytics &operator=(const TAcessoAnalytics &) = delete;

    // The accessor's client, created on the first call with the environment's property id
    // when the environment names a collection base; then, at every call, the application
    // name and version and the user id (the login; empty when reading it fails)
    // refreshed. Empty when no base is set: telemetry is off, nothing is created, read,
    // written or sent. May throw what creating the client throws.
    std::shared_ptr<IGoogleAnalytics> GetAnalytics();

    // Replaces the environment the client is created from and the accessor reads; answers
    // the previous one. Takes effect for a client created afterwards (see Encerra).
    TAnalyticsAmbiente DefineAmbiente(TAnalyticsAmbiente ambiente);
    TAnalyticsAmbiente Ambiente() const;

    // Releases the client (at shutdown): hits under way get up to the environment's wait,
    // then are abandoned safely. The next GetAnalytics creates a new client.
    void Encerra();

    // Hit threads of this accessor's clients still running, and the wait for them (false
    // when msec ran out first).
    int HitsEmCurso() const;
    bool AguardaHits(int msec);

private:
    mutable std::mutex m_mutex;
    TAnalyticsAmbiente m_ambiente;
    std::shared_ptr<IGoogleAnalytics> m_cliente;
    std::shared_ptr<THitsEmCurso> m_emCurso;
};
