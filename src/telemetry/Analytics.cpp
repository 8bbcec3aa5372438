#include "telemetry/Analytics.h"

#include "telemetry/GoogleAnalytics.h"

#include <mutex>
#include <utility>

namespace {

const QString kNomeAplicacaoPadrao = QStringLiteral("MERAX");

struct Acesso
{
    std::mutex mutex;
    TAnalyticsAmbiente ambiente;
    std::shared_ptr<IGoogleAnalytics> cliente;
    // Released at the end of the process when the program did not release it before.
    ~Acesso()
    {
        std::shared_ptr<IGoogleAnalytics> c;
        {
            std::lock_guard lock(mutex);
            c = std::move(cliente);
        }
    }
};

Acesso &acesso()
{
    static Acesso a;
    return a;
}

QString chama(const std::function<QString()> &f)
{
    return f ? f() : QString();
}

// A base with a blank or a control character inside names no collector (it would also
// reach the request's headers): telemetry stays off.
bool baseUtil(const QString &base)
{
    const QString b = base.trimmed();
    if (b.isEmpty())
        return false;
    for (const QChar c : b)
        if (c.unicode() <= 32 || c.unicode() == 127)
            return false;
    return true;
}

} // namespace

std::shared_ptr<IGoogleAnalytics> GetAnalytics()
{
    Acesso &a = acesso();
    std::shared_ptr<IGoogleAnalytics> cliente;
    TAnalyticsAmbiente amb;
    {
        std::lock_guard lock(a.mutex);
        cliente = a.cliente;
        amb = a.ambiente;
    }
    if (!cliente) {
        if (!baseUtil(chama(amb.base)))
            return nullptr;
        cliente = TGoogleAnalytics::New(chama(amb.propertyId), QString());
        std::lock_guard lock(a.mutex);
        a.cliente = cliente;
    }
    cliente->AppInfo()->AppName(amb.nomeAplicacao.isEmpty() ? kNomeAplicacaoPadrao : amb.nomeAplicacao);
    QString versao;
    try {
        versao = chama(amb.versao);
    } catch (...) {
    }
    cliente->AppInfo()->AppVersion(versao);
    try {
        cliente->UserID(chama(amb.login));
    } catch (...) {
        cliente->UserID(QString());
    }
    return cliente;
}

TAnalyticsAmbiente SetAnalyticsAmbiente(TAnalyticsAmbiente ambiente)
{
    std::lock_guard lock(acesso().mutex);
    return std::exchange(acesso().ambiente, std::move(ambiente));
}

TAnalyticsAmbiente AmbienteAnalytics()
{
    std::lock_guard lock(acesso().mutex);
    return acesso().ambiente;
}

void EncerraAnalytics()
{
    std::shared_ptr<IGoogleAnalytics> cliente;
    {
        std::lock_guard lock(acesso().mutex);
        cliente = std::move(acesso().cliente);
    }
    // The hits in flight get their time while this reference keeps the client alive: were a
    // hit's thread left with the last reference, the client would go there without waiting
    // and cut the hits short. The client goes here, outside the accessor's lock.
    if (cliente)
        TGoogleAnalytics::AguardaEncerramento();
}
