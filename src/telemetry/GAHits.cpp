/*
 * Builds telemetry hits as commands and sends each on a thread of its own. The caller fills a hit
 * through its chained setters and adds it to an invoker, whose Execute starts the threads; the hit
 * then collects its parameters from the client, or from the client's shared state during shutdown,
 * and sends the request. The setters of a hit take no lock, so they must be finished before the
 * invoker runs. A shared count of running threads lets shutdown wait for them.
 */
#include "telemetry/GAHits.h"

#include "telemetry/GoogleAnalytics.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// ---- application information ----------------------------------------------------------

std::shared_ptr<IGoogleAppInfo> TGoogleAppInfo::New() { return std::make_shared<TGoogleAppInfo>(); }

QString TGoogleAppInfo::AppName() const
{
    std::lock_guard lock(FLock);
    return FAppName;
}

// Name and version are locked because the accessor sets them again at each call while hit threads
// may be reading them.
IGoogleAppInfo &TGoogleAppInfo::AppName(const QString &Value)
{
    std::lock_guard lock(FLock);
    FAppName = Value;
    return *this;
}

QString TGoogleAppInfo::AppVersion() const
{
    std::lock_guard lock(FLock);
    return FAppVersion;
}

IGoogleAppInfo &TGoogleAppInfo::AppVersion(const QString &Value)
{
    std::lock_guard lock(FLock);
    FAppVersion = Value;
    return *this;
}

QString TGoogleAppInfo::AppID() const { return FAppID; }
IGoogleAppInfo &TGoogleAppInfo::AppID(const QString &Value)
{
    FAppID = Value;
    return *this;
}
QString TGoogleAppInfo::AppInstalerID() const { return FAppInstalerID; }
IGoogleAppInfo &TGoogleAppInfo::AppInstalerID(const QString &Value)
{
    FAppInstalerID = Value;
    return *this;
}
QString TGoogleAppInfo::AppLicense() const { return FAppLicense; }
IGoogleAppInfo &TGoogleAppInfo::AppLicense(const QString &Value)
{
    FAppLicense = Value;
    return *this;
}
QString TGoogleAppInfo::AppEdition() const { return FAppEdition; }
IGoogleAppInfo &TGoogleAppInfo::AppEdition(const QString &Value)
{
    FAppEdition = Value;
    return *this;
}

// Both fields are read under one lock, and directly, since the getters would take FLock a second
// time. "MERAX" and "2.1" give the text "MERAX 2.1".
void TGoogleAppInfo::PrepareParams(QStringList &Params) const
{
    std::lock_guard lock(FLock);
    DefineValorAnalytics(Params, QStringLiteral("an"), QStringLiteral("%1 %2").arg(FAppName, FAppVersion));
}

// ---- hits --------------------------------------------------------------------------------

TGoogleAnalyticsHit::TGoogleAnalyticsHit(const std::shared_ptr<IGoogleAnalytics> &AParent)
    : FParent(AParent)
{
    // The state is taken now because the client may be gone when the hit runs. For a null parent
    // or another implementation of the interface FEstado stays empty, and the hit can then be sent
    // only while its parent lives.
    if (const auto *cliente = dynamic_cast<const TGoogleAnalytics *>(AParent.get()))
        FEstado = cliente->Estado();
}

// An unset FInicioSessao leaves "_ss" out altogether, which differs from sending it as 0.
void TGoogleAnalyticsHit::sessao(QStringList &params) const
{
    if (FInicioSessao)
        DefineValorAnalytics(params, QStringLiteral("_ss"), *FInicioSessao ? QStringLiteral("1") : QStringLiteral("0"));
}

ICommand &TGoogleAnalyticsHit::Execute()
{
    std::optional<TRequisicaoAnalytics> requisicao;
    {
        // The client is held only while the hit's parameters are made: the request itself
        // runs on what the hit owns.
        QStringList params;
        // The lock yields a strong reference, so the client cannot be destroyed halfway through
        // these calls. It is dropped at the end of this block, before the request is sent, so a
        // slow request does not prolong the client's life.
        if (const std::shared_ptr<IGoogleAnalytics> parent = FParent.lock()) {
            parent->PrepareParams(params);
            sessao(params);
            DefineValorAnalytics(params, QStringLiteral("en"), nomeEvento());
            parametros(params);
            requisicao = parent->PreparaEnvio(params, corpo(parent->AppInfo()->AppName()));
        } else if (FEstado && TGoogleAnalytics::EmEncerramento(*FEstado)) {
            // Shutdown has begun and the client object is gone, but its state survives through
            // FEstado. The steps keep the order of the branch above, so both build the parameters
            // in the same sequence.
            TGoogleAnalytics::PrepareParamsEstado(*FEstado, params);
            sessao(params);
            DefineValorAnalytics(params, QStringLiteral("en"), nomeEvento());
            parametros(params);
            requisicao = TGoogleAnalytics::PreparaEnvioEstado(*FEstado, params,
                                                              corpo(TGoogleAnalytics::NomeAplicacaoEstado(*FEstado)));
        } else {
            return *this; // the client has gone
        }
    }
    // No request was prepared when this is empty, so the hit ends without sending anything.
    if (requisicao)
        EnviaRequisicaoAnalytics(*requisicao);
    return *this;
}

std::shared_ptr<IGoogleEvent> TGoogleAnalyticsEvent::New(const std::shared_ptr<IGoogleAnalytics> &AParent)
{
    return std::make_shared<TGoogleAnalyticsEvent>(AParent);
}

IGoogleEvent &TGoogleAnalyticsEvent::Action(const QString &Value)
{
    FAction = Value;
    return *this;
}

// Replaces the whole list, so pairs added earlier with EventParam are lost; call this first and
// EventParam afterwards.
IGoogleEvent &TGoogleAnalyticsEvent::EventParams(const QStringList &Value)
{
    FParams = Value;
    return *this;
}

// Appends one pair as plain text: "id" and "7" add "id=7".
IGoogleEvent &TGoogleAnalyticsEvent::EventParam(const QString &Name, const QString &Value)
{
    FParams << Name + QLatin1Char('=') + Value;
    return *this;
}

std::shared_ptr<IGoogleException> TGoogleAnalyticsException::New(const std::shared_ptr<IGoogleAnalytics> &AParent)
{
    return std::make_shared<TGoogleAnalyticsException>(AParent);
}

IGoogleException &TGoogleAnalyticsException::Description(const QString &Value)
{
    FDescription = Value;
    return *this;
}

IGoogleException &TGoogleAnalyticsException::isFatal(bool Value)
{
    FisFatal = Value;
    return *this;
}

// These values go into the request body, not among the parameters, and a fatal exception is
// written as -1, not 1.
std::optional<QStringList> TGoogleAnalyticsException::corpo(const QString &) const
{
    QStringList body;
    DefineValorAnalytics(body, QStringLiteral("description"), FDescription);
    DefineValorAnalytics(body, QStringLiteral("fatal"), FisFatal ? QStringLiteral("-1") : QStringLiteral("0"));
    return body;
}

std::shared_ptr<IGooglePageView> TGoogleAnalyticsPageView::New(const std::shared_ptr<IGoogleAnalytics> &AParent)
{
    return std::make_shared<TGoogleAnalyticsPageView>(AParent);
}

IGooglePageView &TGoogleAnalyticsPageView::DocumentHostName(const QString &Value)
{
    FHostName = Value;
    return *this;
}

IGooglePageView &TGoogleAnalyticsPageView::Page(const QString &Value)
{
    FPage = Value;
    return *this;
}

IGooglePageView &TGoogleAnalyticsPageView::Title(const QString &Value)
{
    FTitle = Value;
    return *this;
}

void TGoogleAnalyticsPageView::parametros(QStringList &p) const
{
    DefineValorAnalytics(p, QStringLiteral("dl"), FPage);
    DefineValorAnalytics(p, QStringLiteral("dt"), FTitle);
}

std::shared_ptr<IGoogleScreenView> TGoogleAnalyticsScreenView::New(const std::shared_ptr<IGoogleAnalytics> &AParent)
{
    return std::make_shared<TGoogleAnalyticsScreenView>(AParent);
}

IGoogleScreenView &TGoogleAnalyticsScreenView::ScreenName(const QString &Value)
{
    FScreenName = Value;
    return *this;
}

// The application name comes in as an argument because Execute may have to take it from the
// surviving state when there is no client to ask.
std::optional<QStringList> TGoogleAnalyticsScreenView::corpo(const QString &nomeAplicacao) const
{
    QStringList body;
    DefineValorAnalytics(body, QStringLiteral("app_name"), nomeAplicacao);
    DefineValorAnalytics(body, QStringLiteral("screen_name"), FScreenName);
    return body;
}

std::shared_ptr<IGoogleFirstVisit> TGoogleAnalyticsFirstVisit::New(const std::shared_ptr<IGoogleAnalytics> &AParent)
{
    return std::make_shared<TGoogleAnalyticsFirstVisit>(AParent);
}

IGoogleFirstVisit &TGoogleAnalyticsFirstVisit::DocumentHostName(const QString &Value)
{
    FHostName = Value;
    return *this;
}

IGoogleFirstVisit &TGoogleAnalyticsFirstVisit::Page(const QString &Value)
{
    FPage = Value;
    return *this;
}

IGoogleFirstVisit &TGoogleAnalyticsFirstVisit::Title(const QString &Value)
{
    FTitle = Value;
    return *this;
}

void TGoogleAnalyticsFirstVisit::parametros(QStringList &p) const
{
    DefineValorAnalytics(p, QStringLiteral("dl"), FPage);
    DefineValorAnalytics(p, QStringLiteral("dt"), FTitle);
}

// ---- factory -----------------------------------------------------------------------------

std::shared_ptr<IGoogleAnalyticsFactory> TGoogleAnalyticsFactory::New()
{
    return std::make_shared<TGoogleAnalyticsFactory>();
}

std::shared_ptr<IGoogleAppInfo> TGoogleAnalyticsFactory::AppInfo() { return TGoogleAppInfo::New(); }

std::shared_ptr<IGoogleScreenView> TGoogleAnalyticsFactory::ScreeView(const std::shared_ptr<IGoogleAnalytics> &AParent)
{
    return TGoogleAnalyticsScreenView::New(AParent);
}

std::shared_ptr<IGooglePageView> TGoogleAnalyticsFactory::PageView(const std::shared_ptr<IGoogleAnalytics> &AParent)
{
    return TGoogleAnalyticsPageView::New(AParent);
}

std::shared_ptr<IGoogleFirstVisit> TGoogleAnalyticsFactory::FirstVisit(const std::shared_ptr<IGoogleAnalytics> &AParent)
{
    return TGoogleAnalyticsFirstVisit::New(AParent);
}

std::shared_ptr<IGoogleEvent> TGoogleAnalyticsFactory::Event(const std::shared_ptr<IGoogleAnalytics> &AParent)
{
    return TGoogleAnalyticsEvent::New(AParent);
}

std::shared_ptr<IGoogleException> TGoogleAnalyticsFactory::Exception(const std::shared_ptr<IGoogleAnalytics> &AParent)
{
    return TGoogleAnalyticsException::New(AParent);
}

// ---- invoker -----------------------------------------------------------------------------

namespace {
// Marks the threads started by the invoker. Such a thread is still counted while its command runs,
// so if it waited there for the count to reach zero it would be waiting for itself until the time
// ran out.
thread_local bool t_threadDeHit = false;
} // namespace

int THitsEmCurso::emCurso() const
{
    std::lock_guard lock(m_mutex);
    return m_threads;
}

// Returns as soon as the count is zero, at once if it already is. With two hits running and msec
// 500, it answers true when the second ends, or false after 500 ms.
bool THitsEmCurso::aguarda(int msec)
{
    std::unique_lock lock(m_mutex);
    return m_fim.wait_for(lock, std::chrono::milliseconds(msec), [this] { return m_threads == 0; });
}

void THitsEmCurso::comeca()
{
    std::lock_guard lock(m_mutex);
    ++m_threads;
}

// Pairs with one comeca; a missed call would leave the count above zero and make each later wait
// run to its limit.
void THitsEmCurso::termina()
{
    std::lock_guard lock(m_mutex);
    --m_threads;
    m_fim.notify_all();
}

bool EmThreadDeHitAnalytics() { return t_threadDeHit; }

std::shared_ptr<IInvoker> TGoogleAnalyticsInvoker::New(std::shared_ptr<THitsEmCurso> emCurso)
{
    return std::make_shared<TGoogleAnalyticsInvoker>(std::move(emCurso));
}

// A null count is replaced by a private one, so Execute can use FEmCurso without a test. Hits
// counted there are not seen by a wait on another count.
TGoogleAnalyticsInvoker::TGoogleAnalyticsInvoker(std::shared_ptr<THitsEmCurso> emCurso)
    : FEmCurso(emCurso ? std::move(emCurso) : std::make_shared<THitsEmCurso>())
{ }

IInvoker &TGoogleAnalyticsInvoker::Add(std::shared_ptr<ICommand> Value)
{
    FList.push_back(std::move(Value));
    return *this;
}

// Returns without waiting for the threads, so the hits may finish in a different order from the
// list. The list is not cleared: a second call sends the same commands again.
IInvoker &TGoogleAnalyticsInvoker::Execute()
{
    for (const std::shared_ptr<ICommand> &command : FList) {
        // The thread holds its own references: the command and the count live until it ends.
        std::shared_ptr<THitsEmCurso> emCurso = FEmCurso;
        // Counted before the thread starts, so a wait begun right after Execute already sees this
        // hit. Counting inside the thread would leave a gap in which the total could read zero.
        emCurso->comeca();
        try {
            std::thread([command, emCurso] {
                t_threadDeHit = true;
                // An exception leaving a thread's function would end the whole process; catching
                // it here also ensures that termina below is reached.
                try {
                    command->Execute();
                } catch (...) {
                    // A failed hit is lost; it reaches neither the caller nor the user.
                }
                emCurso->termina();
            }).detach();
        } catch (...) {
            // No thread could be started: the hit is lost.
            emCurso->termina();
        }
    }
    return *this;
}
