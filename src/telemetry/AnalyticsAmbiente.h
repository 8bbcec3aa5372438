#pragma once
// What the telemetry client needs of the rest of the program: the installation's settings,
// the configuration file, the entity, the logged-in user, the machine. Each context's
// accessor (TAcessoAnalytics) is made with one: the program's reads its run's context, a
// test's its own values. Every member
// may be left empty: it then answers the default written beside it.
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

struct TAnalyticsMaquina
{
    int larguraTela = 0; // pixels
    int alturaTela = 0;
    int profundidadeCor = 0; // bits per pixel; 0 when unknown
    QString sistema; // operating-system name ("uap")
    QString versaoSistema; // its build ("uapv")
    QString arquitetura; // "arIntelX86", "arIntelX64", "arARM32" or "arARM64"
};

struct TAnalyticsAmbiente
{
    // Collection base address, scheme, host and optional port ("https://host"); empty:
    // telemetry is off. Read when the client is created.
    std::function<QString()> base;
    // Property id the client is created with (empty: every hit operation refuses).
    std::function<QString()> propertyId;
    // The file holding section [analytics]; empty answer: the section is neither read nor
    // written (the values are then the defaults below and the run counts as a first open).
    std::function<QString()> arquivoConfiguracao;
    // The entity's city and state, written to the section when its keys are missing.
    std::function<QString()> cidadeEntidade;
    std::function<QString()> estadoEntidade;
    // The user id and application version, refreshed at every accessor call (empty: "").
    std::function<QString()> login;
    std::function<QString()> versao;
    // Application name reported in "an" and in sec-ch-ua (empty: "MERAX").
    QString nomeAplicacao;
    // Screen and operating system (empty: the operating system as Qt reports it, screen 0x0).
    std::function<TAnalyticsMaquina()> maquina;
    // Seconds since 1970 of the local clock read as UTC (empty: the machine's clock).
    std::function<std::int64_t()> relogio;
    // Seed of the client-id digits (empty: drawn from the clock).
    std::optional<std::uint32_t> semente;
    // Connectivity test given the base's host (empty: a non-loopback interface is up, or
    // the host is a loopback address).
    std::function<bool(const QString &host)> conectado;
    // Time-outs of one request.
    int limiteConexaoMs = 5000;
    int limiteTotalMs = 10000;
    // How long the client's shutdown waits for the hits under way before it abandons them.
    int esperaEncerramentoMs = 500;
};
