#pragma once
// Interfaces of the usage-telemetry client and of its hits. Objects live as long as a
// shared pointer to them exists; setters answer the object itself so that calls chain.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class IGoogleAnalytics;

// One hit ready to leave: the encoded URL, the headers in order and the time-outs. It owns
// everything it needs, so sending it touches nothing of the client.
struct TRequisicaoAnalytics
{
    QByteArray url;
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    int limiteConexaoMs = 5000;
    int limiteTotalMs = 10000;
    // Set when the client goes while the hit is still under way: the transfer stops.
    std::shared_ptr<const std::atomic<bool>> abandonado;
};

class ICommand
{
public:
    virtual ~ICommand() = default;
    virtual ICommand &Execute() = 0;
};

class IInvoker
{
public:
    virtual ~IInvoker() = default;
    virtual IInvoker &Add(std::shared_ptr<ICommand> Value) = 0;
    // Starts one thread per command, in the order added, and answers at once.
    virtual IInvoker &Execute() = 0;
};

class IGoogleAppInfo
{
public:
    virtual ~IGoogleAppInfo() = default;
    virtual QString AppName() const = 0;
    virtual IGoogleAppInfo &AppName(const QString &Value) = 0;
    virtual QString AppVersion() const = 0;
    virtual IGoogleAppInfo &AppVersion(const QString &Value) = 0;
    virtual QString AppID() const = 0;
    virtual IGoogleAppInfo &AppID(const QString &Value) = 0;
    virtual QString AppInstalerID() const = 0;
    virtual IGoogleAppInfo &AppInstalerID(const QString &Value) = 0;
    virtual QString AppLicense() const = 0;
    virtual IGoogleAppInfo &AppLicense(const QString &Value) = 0;
    virtual QString AppEdition() const = 0;
    virtual IGoogleAppInfo &AppEdition(const QString &Value) = 0;
    // Sets "an" in Params to the name, a blank and the version.
    virtual void PrepareParams(QStringList &Params) const = 0;
};

class IGoogleEvent
{
public:
    virtual ~IGoogleEvent() = default;
    virtual QString Action() const = 0;
    virtual IGoogleEvent &Action(const QString &Value) = 0;
    virtual QStringList EventParams() const = 0;
    // The hit keeps its own copy of the list: the caller may change or free its list at once.
    virtual IGoogleEvent &EventParams(const QStringList &Value) = 0;
    virtual IGoogleEvent &EventParam(const QString &Name, const QString &Value) = 0;
    virtual std::shared_ptr<ICommand> Send() = 0;
};

class IGoogleException
{
public:
    virtual ~IGoogleException() = default;
    virtual QString Description() const = 0;
    virtual IGoogleException &Description(const QString &Value) = 0;
    virtual bool isFatal() const = 0;
    virtual IGoogleException &isFatal(bool Value) = 0;
    virtual std::shared_ptr<ICommand> Send() = 0;
};

class IGooglePageView
{
public:
    virtual ~IGooglePageView() = default;
    virtual QString DocumentHostName() const = 0;
    virtual IGooglePageView &DocumentHostName(const QString &Value) = 0;
    virtual QString Page() const = 0;
    virtual IGooglePageView &Page(const QString &Value) = 0;
    virtual QString Title() const = 0;
    virtual IGooglePageView &Title(const QString &Value) = 0;
    virtual std::shared_ptr<ICommand> Send() = 0;
};

class IGoogleScreenView
{
public:
    virtual ~IGoogleScreenView() = default;
    virtual QString ScreenName() const = 0;
    virtual IGoogleScreenView &ScreenName(const QString &Value) = 0;
    virtual std::shared_ptr<ICommand> Send() = 0;
};

class IGoogleFirstVisit
{
public:
    virtual ~IGoogleFirstVisit() = default;
    virtual QString DocumentHostName() const = 0;
    virtual IGoogleFirstVisit &DocumentHostName(const QString &Value) = 0;
    virtual QString Page() const = 0;
    virtual IGoogleFirstVisit &Page(const QString &Value) = 0;
    virtual QString Title() const = 0;
    virtual IGoogleFirstVisit &Title(const QString &Value) = 0;
    virtual std::shared_ptr<ICommand> Send() = 0;
};

class IGoogleAnalyticsFactory
{
public:
    virtual ~IGoogleAnalyticsFactory() = default;
    virtual std::shared_ptr<IGoogleAppInfo> AppInfo() = 0;
    virtual std::shared_ptr<IGoogleScreenView> ScreeView(const std::shared_ptr<IGoogleAnalytics> &AParent) = 0;
    virtual std::shared_ptr<IGooglePageView> PageView(const std::shared_ptr<IGoogleAnalytics> &AParent) = 0;
    virtual std::shared_ptr<IGoogleFirstVisit> FirstVisit(const std::shared_ptr<IGoogleAnalytics> &AParent) = 0;
    virtual std::shared_ptr<IGoogleEvent> Event(const std::shared_ptr<IGoogleAnalytics> &AParent) = 0;
    virtual std::shared_ptr<IGoogleException> Exception(const std::shared_ptr<IGoogleAnalytics> &AParent) = 0;
};

class IGoogleAnalytics
{
public:
    virtual ~IGoogleAnalytics() = default;

    virtual QString GooglePropertyID() const = 0;
    virtual IGoogleAnalytics &GooglePropertyID(const QString &Value) = 0;
    virtual QString ClienteID() const = 0;
    virtual IGoogleAnalytics &ClienteID(const QString &Value) = 0;
    virtual QString UserID() const = 0;
    virtual IGoogleAnalytics &UserID(const QString &Value) = 0;
    virtual QString SystemPlatform() const = 0;
    virtual QString ScreenResolution() const = 0;
    virtual QString URL() const = 0;
    virtual IGoogleAnalytics &URL(const QString &Value) = 0;
    virtual std::shared_ptr<IGoogleAppInfo> AppInfo() const = 0;

    // Each hit operation checks the property id on the caller's thread (a blank one throws
    // EGoogleAnalytics), then sends its hit on a thread of its own and answers at once.
    virtual IGoogleAnalytics &Event(const QString &AAction, const std::optional<QStringList> &AParams = {}) = 0;
    virtual IGoogleAnalytics &Exception(const QString &ADescription, bool AIsFatal) = 0;
    virtual IGoogleAnalytics &ScreenView(const QString &AScreenName) = 0;
    virtual IGoogleAnalytics &PageView(const QString &APage, const QString &ATitle) = 0;
    virtual IGoogleAnalytics &FirstVisit(const QString &APage, const QString &ATitle) = 0;
    virtual IGoogleAnalytics &FormOpen(const QString &pFormName) = 0;
    virtual IGoogleAnalytics &StartSession(const QString &APage, const QString &ATitle) = 0;
    virtual IGoogleAnalytics &EndSession() = 0;

    // Adds the common parameters of a hit (and counts it). Runs on the hit's thread.
    virtual void PrepareParams(QStringList &Params) = 0;
    // The send step up to the request: connectivity, user and address checks, the body pairs
    // as "ep." parameters, the URL and headers. Nothing when the hit is dropped.
    virtual std::optional<TRequisicaoAnalytics> PreparaEnvio(QStringList pParams,
                                                             const std::optional<QStringList> &pBody)
        = 0;
    // PreparaEnvio, then the request itself; its failures are ignored.
    virtual void SendRequest(const QStringList &pParams, const std::optional<QStringList> &pBody) = 0;
};
