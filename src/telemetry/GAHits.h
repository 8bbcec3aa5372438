#pragma once
// The hits of the telemetry client, their factory, the application information and the
// invoker that runs each hit on a thread of its own.
#include "telemetry/IGoogleAnalytics.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

struct TEstadoAnalytics;

// The hit threads of one client (of one accessor's clients): counted while they run, so
// the client's shutdown can give them their time.
class THitsEmCurso
{
public:
    int emCurso() const;
    // Waits until none runs; false when msec ran out first.
    bool aguarda(int msec);
    void comeca();
    void termina();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_fim;
    int m_threads = 0;
};

class TGoogleAppInfo : public IGoogleAppInfo
{
public:
    static std::shared_ptr<IGoogleAppInfo> New();

    // Name and version are read and written under the object's lock (hit threads read them).
    QString AppName() const override;
    IGoogleAppInfo &AppName(const QString &Value) override;
    QString AppVersion() const override;
    IGoogleAppInfo &AppVersion(const QString &Value) override;
    QString AppID() const override;
    IGoogleAppInfo &AppID(const QString &Value) override;
    QString AppInstalerID() const override;
    IGoogleAppInfo &AppInstalerID(const QString &Value) override;
    QString AppLicense() const override;
    IGoogleAppInfo &AppLicense(const QString &Value) override;
    QString AppEdition() const override;
    IGoogleAppInfo &AppEdition(const QString &Value) override;
    void PrepareParams(QStringList &Params) const override;

private:
    mutable std::mutex FLock;
    QString FAppName, FAppVersion, FAppID, FAppInstalerID, FAppLicense, FAppEdition;
};

// What every hit has: a weak reference to its client (a hit whose client has gone is
// dropped, unless the client's shutdown is still waiting for it), the client's state for
// that case, and the send of its parameters.
class TGoogleAnalyticsHit : public ICommand
{
public:
    explicit TGoogleAnalyticsHit(const std::shared_ptr<IGoogleAnalytics> &AParent);
    ICommand &Execute() override;
    // Whether the hit starts a session, decided when it is asked for: its own thread may run
    // only after the next hit has been asked for.
    void InicioSessao(bool v) { FInicioSessao = v; }

protected:
    // The event name, the hit's own query parameters after it, and its body pairs (given
    // the application name current on the hit's thread).
    virtual QString nomeEvento() const = 0;
    virtual void parametros(QStringList &) const { }
    virtual std::optional<QStringList> corpo(const QString &) const { return std::nullopt; }

    void sessao(QStringList &params) const;

    std::weak_ptr<IGoogleAnalytics> FParent;
    std::shared_ptr<TEstadoAnalytics> FEstado;
    std::optional<bool> FInicioSessao;
};

class TGoogleAnalyticsEvent : public TGoogleAnalyticsHit,
                              public IGoogleEvent,
                              public std::enable_shared_from_this<TGoogleAnalyticsEvent>
{
public:
    using TGoogleAnalyticsHit::TGoogleAnalyticsHit;
    static std::shared_ptr<IGoogleEvent> New(const std::shared_ptr<IGoogleAnalytics> &AParent);
    QString Action() const override { return FAction; }
    IGoogleEvent &Action(const QString &Value) override;
    QStringList EventParams() const override { return FParams; }
    IGoogleEvent &EventParams(const QStringList &Value) override;
    IGoogleEvent &EventParam(const QString &Name, const QString &Value) override;
    std::shared_ptr<ICommand> Send() override { return shared_from_this(); }

protected:
    QString nomeEvento() const override { return FAction; }
    std::optional<QStringList> corpo(const QString &) const override { return FParams; }

private:
    QString FAction;
    QStringList FParams;
};

class TGoogleAnalyticsException : public TGoogleAnalyticsHit,
                                  public IGoogleException,
                                  public std::enable_shared_from_this<TGoogleAnalyticsException>
{
public:
    using TGoogleAnalyticsHit::TGoogleAnalyticsHit;
    static std::shared_ptr<IGoogleException> New(const std::shared_ptr<IGoogleAnalytics> &AParent);
    QString Description() const override { return FDescription; }
    IGoogleException &Description(const QString &Value) override;
    bool isFatal() const override { return FisFatal; }
    IGoogleException &isFatal(bool Value) override;
    std::shared_ptr<ICommand> Send() override { return shared_from_this(); }

protected:
    QString nomeEvento() const override { return QStringLiteral("error"); }
    std::optional<QStringList> corpo(const QString &) const override;

private:
    QString FDescription;
    bool FisFatal = false;
};

class TGoogleAnalyticsPageView : public TGoogleAnalyticsHit,
                                 public IGooglePageView,
                                 public std::enable_shared_from_this<TGoogleAnalyticsPageView>
{
public:
    using TGoogleAnalyticsHit::TGoogleAnalyticsHit;
    static std::shared_ptr<IGooglePageView> New(const std::shared_ptr<IGoogleAnalytics> &AParent);
    QString DocumentHostName() const override { return FHostName; }
    IGooglePageView &DocumentHostName(const QString &Value) override;
    QString Page() const override { return FPage; }
    IGooglePageView &Page(const QString &Value) override;
    QString Title() const override { return FTitle; }
    IGooglePageView &Title(const QString &Value) override;
    std::shared_ptr<ICommand> Send() override { return shared_from_this(); }

protected:
    QString nomeEvento() const override { return QStringLiteral("page_view"); }
    void parametros(QStringList &p) const override;

private:
    QString FHostName, FPage, FTitle;
};

class TGoogleAnalyticsScreenView : public TGoogleAnalyticsHit,
                                   public IGoogleScreenView,
                                   public std::enable_shared_from_this<TGoogleAnalyticsScreenView>
{
public:
    using TGoogleAnalyticsHit::TGoogleAnalyticsHit;
    static std::shared_ptr<IGoogleScreenView> New(const std::shared_ptr<IGoogleAnalytics> &AParent);
    QString ScreenName() const override { return FScreenName; }
    IGoogleScreenView &ScreenName(const QString &Value) override;
    std::shared_ptr<ICommand> Send() override { return shared_from_this(); }

protected:
    QString nomeEvento() const override { return QStringLiteral("screen_view"); }
    std::optional<QStringList> corpo(const QString &nomeAplicacao) const override;

private:
    QString FScreenName;
};

class TGoogleAnalyticsFirstVisit : public TGoogleAnalyticsHit,
                                   public IGoogleFirstVisit,
                                   public std::enable_shared_from_this<TGoogleAnalyticsFirstVisit>
{
public:
    using TGoogleAnalyticsHit::TGoogleAnalyticsHit;
    static std::shared_ptr<IGoogleFirstVisit> New(const std::shared_ptr<IGoogleAnalytics> &AParent);
    QString DocumentHostName() const override { return FHostName; }
    IGoogleFirstVisit &DocumentHostName(const QString &Value) override;
    QString Page() const override { return FPage; }
    IGoogleFirstVisit &Page(const QString &Value) override;
    QString Title() const override { return FTitle; }
    IGoogleFirstVisit &Title(const QString &Value) override;
    std::shared_ptr<ICommand> Send() override { return shared_from_this(); }

protected:
    QString nomeEvento() const override { return QStringLiteral("first_visit"); }
    void parametros(QStringList &p) const override;

private:
    QString FHostName, FPage, FTitle;
};

class TGoogleAnalyticsInvoker : public IInvoker
{
public:
    // emCurso: where its threads are counted (a count of its own without one).
    static std::shared_ptr<IInvoker> New(std::shared_ptr<THitsEmCurso> emCurso = {});
    explicit TGoogleAnalyticsInvoker(std::shared_ptr<THitsEmCurso> emCurso);
    IInvoker &Add(std::shared_ptr<ICommand> Value) override;
    IInvoker &Execute() override;

private:
    std::vector<std::shared_ptr<ICommand>> FList;
    std::shared_ptr<THitsEmCurso> FEmCurso;
};

class TGoogleAnalyticsFactory : public IGoogleAnalyticsFactory
{
public:
    static std::shared_ptr<IGoogleAnalyticsFactory> New();
    std::shared_ptr<IGoogleAppInfo> AppInfo() override;
    std::shared_ptr<IGoogleScreenView> ScreeView(const std::shared_ptr<IGoogleAnalytics> &AParent) override;
    std::shared_ptr<IGooglePageView> PageView(const std::shared_ptr<IGoogleAnalytics> &AParent) override;
    std::shared_ptr<IGoogleFirstVisit> FirstVisit(const std::shared_ptr<IGoogleAnalytics> &AParent) override;
    std::shared_ptr<IGoogleEvent> Event(const std::shared_ptr<IGoogleAnalytics> &AParent) override;
    std::shared_ptr<IGoogleException> Exception(const std::shared_ptr<IGoogleAnalytics> &AParent) override;
};

// Whether the calling thread is a hit's thread.
bool EmThreadDeHitAnalytics();

// Sends one prepared hit over HTTP (libcurl): no redirect followed, the body discarded, the
// answer not examined. Never throws; a failure loses the hit.
void EnviaRequisicaoAnalytics(const TRequisicaoAnalytics &requisicao);
