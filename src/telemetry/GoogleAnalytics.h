#pragma once
// The web-analytics client. Its state is process-wide (one client per process) and read
// and written under one lock (AnalyticsLock), held only while values are copied or changed,
// never across a request: hits run on threads of their own and prepare their parameters
// there.
#include "telemetry/AmbienteAnalytics.h"
#include "telemetry/IGoogleAnalytics.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <stdexcept>

// A refusal of the client (a blank property id). what() is the message in UTF-8.
class EGoogleAnalytics : public std::runtime_error
{
public:
    explicit EGoogleAnalytics(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The one lock of the process-wide telemetry state (the application information's name and
// version included).
std::recursive_mutex &AnalyticsLock();

class TGoogleAnalytics : public IGoogleAnalytics, public std::enable_shared_from_this<TGoogleAnalytics>
{
public:
    // The process's client: created (reading the environment installed by
    // SetAnalyticsAmbiente) when none lives, else the living one with its property id and
    // user id replaced.
    static std::shared_ptr<IGoogleAnalytics> New(const QString &AGooglePropertyID, const QString &AUserID);
    // Waits up to 500 ms for the hits under way; those still running then stop their
    // transfer and end on their own, touching nothing of the client.
    ~TGoogleAnalytics() override;

    TGoogleAnalytics(const TGoogleAnalytics &) = delete;
    TGoogleAnalytics &operator=(const TGoogleAnalytics &) = delete;

    QString GooglePropertyID() const override;
    IGoogleAnalytics &GooglePropertyID(const QString &Value) override;
    QString ClienteID() const override;
    IGoogleAnalytics &ClienteID(const QString &Value) override;
    QString UserID() const override;
    IGoogleAnalytics &UserID(const QString &Value) override;
    QString SystemPlatform() const override;
    QString ScreenResolution() const override;
    QString URL() const override;
    IGoogleAnalytics &URL(const QString &Value) override;
    std::shared_ptr<IGoogleAppInfo> AppInfo() const override;

    IGoogleAnalytics &Event(const QString &AAction, const std::optional<QStringList> &AParams = {}) override;
    IGoogleAnalytics &Exception(const QString &ADescription, bool AIsFatal) override;
    IGoogleAnalytics &ScreenView(const QString &AScreenName) override;
    IGoogleAnalytics &PageView(const QString &APage, const QString &ATitle) override;
    IGoogleAnalytics &FirstVisit(const QString &APage, const QString &ATitle) override;
    IGoogleAnalytics &FormOpen(const QString &pFormName) override;
    IGoogleAnalytics &StartSession(const QString &APage, const QString &ATitle) override;
    IGoogleAnalytics &EndSession() override;

    void PrepareParams(QStringList &Params) override;
    std::optional<TRequisicaoAnalytics> PreparaEnvio(QStringList pParams,
                                                     const std::optional<QStringList> &pBody) override;
    void SendRequest(const QStringList &pParams, const std::optional<QStringList> &pBody) override;

    // The first-open flag read at creation (StartSession clears it).
    bool FirstOpen() const;

    // While the client's destructor waits for the hits under way, a hit whose weak reference
    // no longer reaches the client still prepares and sends through the process-wide state
    // (so a hit requested just before shutdown is not lost); afterwards it is dropped.
    static bool EmEncerramento();
    // The shutdown's wait: marks the shutdown and gives the hits in flight their time, while
    // the caller still holds the client (so the client never goes on a hit's thread first).
    static void AguardaEncerramento();
    static void PrepareParamsProcesso(QStringList &Params);
    static std::optional<TRequisicaoAnalytics> PreparaEnvioProcesso(QStringList pParams,
                                                                    const std::optional<QStringList> &pBody);
    static QString NomeAplicacaoProcesso();

private:
    TGoogleAnalytics() = default;
    void Create(const QString &AGooglePropertyID, const QString &AUserID);
    void CheckPropertyID() const;
    void dispara(const std::shared_ptr<ICommand> &hit);
    static std::int64_t UnixNow();
};

// Sets `name` in a list of "name=value" lines: an empty value removes the line, an existing
// line (name compared ignoring case) gets the new value in place, else a line is appended.
void DefineValorAnalytics(QStringList &lista, const QString &name, const QString &value);
// The value of `name` in such a list (empty when absent).
QString ValorAnalytics(const QStringList &lista, const QString &name);

// The collection URL (encoded by CodificaURLAnalytics) with the lines as its query, each
// name and each value encoded on its own (CodificaValorAnalytics): a value can never add,
// end or replace a parameter.
QString BuildURLAnalytics(const QString &base, const QStringList &lista);
// One name or value of the query: the characters CodificaURLAnalytics encodes, and also
// "&", "=", "#", "+" and every "%".
QString CodificaValorAnalytics(const QString &valor);
// Percent-encodes a complete URL: in path and query every character of code 32 or below or
// above 127 and each of * < > % " { } | \ ^ [ ] ` becomes "%XX" per UTF-8 byte ("+" too in
// the path), a "%" already followed by two hexadecimal digits stays; a "#" starts the
// fragment, kept as it is and never sent.
QString CodificaURLAnalytics(const QString &url);
// host[:port] of a URL (empty when it names none).
QString AutoridadeAnalytics(const QString &url);

// The client-id rule on a seed and a session id: ten digits (the first 1 to 7, the others
// 0 to 8) drawn from the minimal standard generator, ".", the session id.
QString NovoClienteIDAnalytics(std::uint32_t semente, std::int64_t sessao);

// The default connectivity test: a loopback host, or any non-loopback interface up.
bool ConectadoAnalytics(const QString &host);
