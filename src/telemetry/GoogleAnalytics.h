#pragma once
// The web-analytics client. Each client owns its state (one client per context, through
// the context's accessor TAcessoAnalytics), shared with its hits and read and written under
// the state's one lock, held only while values are copied or changed, never across a
// request: hits run on threads of their own and prepare their parameters there.
#include "telemetry/AnalyticsAmbiente.h"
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
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    QString message() const { return m_message; }

private:
    QString m_message;
};

class THitsEmCurso;
// A client's state (defined with the client): its hits keep it while they run.
struct TEstadoAnalytics;

class TGoogleAnalytics : public IGoogleAnalytics, public std::enable_shared_from_this<TGoogleAnalytics>
{
public:
    // A new client, created from the environment given; its hit threads are counted in
    // emCurso (a count of its own without one).
    static std::shared_ptr<IGoogleAnalytics> New(const QString &AGooglePropertyID, const QString &AUserID,
                                                 const TAnalyticsAmbiente &ambiente,
                                                 std::shared_ptr<THitsEmCurso> emCurso = {});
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

    // The state this client shares with its hits.
    std::shared_ptr<TEstadoAnalytics> Estado() const { return m_estado; }

    // While the client's shutdown waits for the hits under way, a hit whose weak reference
    // no longer reaches the client still prepares and sends through the client's state
    // (so a hit requested just before shutdown is not lost); afterwards it is dropped.
    static bool EmEncerramento(const TEstadoAnalytics &estado);
    // The shutdown's wait: marks the shutdown and gives the hits in flight their time, while
    // the caller still holds the client (so the client never goes on a hit's thread first).
    void AguardaEncerramento();
    static void PrepareParamsEstado(TEstadoAnalytics &estado, QStringList &Params);
    static std::optional<TRequisicaoAnalytics> PreparaEnvioEstado(TEstadoAnalytics &estado, QStringList pParams,
                                                                  const std::optional<QStringList> &pBody);
    static QString NomeAplicacaoEstado(TEstadoAnalytics &estado);

private:
    TGoogleAnalytics();
    void Create(const QString &AGooglePropertyID, const QString &AUserID, const TAnalyticsAmbiente &amb);
    void CheckPropertyID() const;
    void dispara(const std::shared_ptr<ICommand> &hit);
    std::int64_t UnixNow() const;
    static std::int64_t UnixNow(const TEstadoAnalytics &estado);

    std::shared_ptr<TEstadoAnalytics> m_estado;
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
