#include "telemetry/AcessoAnalytics.h"

#include "telemetry/GAHits.h"
#include "telemetry/GoogleAnalytics.h"

#include <mutex>
#include <utility>

namespace {

const QString kNomeAplicacaoPadrao = QStringLiteral("MERAX");

QString chama(const std::function<QString()> &f) { return f ? f() : QString(); }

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

TAcessoAnalytics::TAcessoAnalytics(TAnalyticsAmbiente ambiente)
    : m_ambiente(std::move(ambiente))
    , m_emCurso(std::make_shared<THitsEmCurso>())
{ }

TAcessoAnalytics::~TAcessoAnalytics() { Encerra(); }

std::shared_ptr<IGoogleAnalytics> TAcessoAnalytics::GetAnalytics()
{
    std::shared_ptr<IGoogleAnalytics> cliente;
    TAnalyticsAmbiente amb;
    {
        std::lock_guard lock(m_mutex);
        cliente = m_cliente;
        amb = m_ambiente;
    }
    if (!cliente) {
        if (!baseUtil(chama(amb.base)))
            return nullptr;
        cliente = TGoogleAnalytics::New(chama(amb.propertyId), QString(), amb, m_emCurso);
        std::lock_guard lock(m_mutex);
        m_cliente = cliente;
    }
    cliente->AppInfo()->AppName(amb.nomeAplicacao.isEmpty() ? kNomeAplicacaoPadrao : amb.nomeAplicacao);
    QString versao;
    try {
        versao = chama(amb.versao);
    } catch (...) { }
    cliente->AppInfo()->AppVersion(versao);
    try {
        cliente->UserID(chama(amb.login));
    } catch (...) {
        cliente->UserID(QString());
    }
    return cliente;
}

TAnalyticsAmbiente TAcessoAnalytics::DefineAmbiente(TAnalyticsAmbiente ambiente)
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_ambiente, std::move(ambiente));
}

TAnalyticsAmbiente TAcessoAnalytics::Ambiente() const
{
    std::lock_guard lock(m_mutex);
    return m_ambiente;
}

void TAcessoAnalytics::Encerra()
{
    std::shared_ptr<IGoogleAnalytics> cliente;
    {
        std::lock_guard lock(m_mutex);
        cliente = std::move(m_cliente);
    }
    // The hits in flight get their time while this reference keeps the client alive: were a
    // hit's thread left with the last reference, the client would go there without waiting
    // and cut the hits short. The client goes here, outside the accessor's lock.
    if (auto *c = dynamic_cast<TGoogleAnalytics *>(cliente.get()))
        c->AguardaEncerramento();
}

int TAcessoAnalytics::HitsEmCurso() const { return m_emCurso->emCurso(); }

bool TAcessoAnalytics::AguardaHits(int msec) { return m_emCurso->aguarda(msec); }
