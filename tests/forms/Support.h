#pragma once
// Shared helpers of the core screen tests.
#include "ColetorHttp.h"
#include "telemetry/AcessoAnalytics.h"
#include "telemetry/GAHits.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// One page view as the local collector received it.
struct PageViewRecebida
{
    QString page; // dl
    QString title; // dt
    QString userId; // uid
};

// A telemetry accessor of the test's own (a context's) pointed at a local collector, as
// the given login; counts how often the form base asked for the client. A form reports
// through it once given it (TForm::defineAnalytics).
class PageViewRecorder
{
public:
    explicit PageViewRecorder(const QString &login, const QString &tid = QStringLiteral("G-TESTE"))
        : m_login(login)
        , m_tid(tid)
        , m_acesso(ambiente())
    { }
    ~PageViewRecorder()
    {
        m_acesso.AguardaHits(10000);
        m_acesso.Encerra();
    }

    TAcessoAnalytics &acesso() { return m_acesso; }

    // Every page view received so far, once the hits under way have ended.
    std::vector<PageViewRecebida> hits()
    {
        m_acesso.AguardaHits(10000);
        std::vector<PageViewRecebida> r;
        for (const QByteArray &p : m_coletor.pedidos())
            r.push_back({ColetorHttp::parametro(p, QStringLiteral("dl")),
                         ColetorHttp::parametro(p, QStringLiteral("dt")),
                         ColetorHttp::parametro(p, QStringLiteral("uid"))});
        return r;
    }
    int clientRequests() const { return m_clientRequests; }

private:
    TAnalyticsAmbiente ambiente()
    {
        TAnalyticsAmbiente a;
        a.base = [this] { return m_coletor.base(); };
        a.propertyId = [this] { return m_tid; };
        a.login = [this] {
            ++m_clientRequests;
            return m_login;
        };
        return a;
    }

    QString m_login;
    QString m_tid;
    int m_clientRequests = 0;
    ColetorHttp m_coletor;
    TAcessoAnalytics m_acesso;
};

// Runs `action` once `w` is visible, from the event loop that shows it
// (so it works inside the nested modal loops of the backdrops).
inline void whenVisible(QWidget *w, std::function<void()> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, target = QPointer<QWidget>(w), action] {
        if (target && !target->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (!target)
            return;
        auto run = action;
        run();
    });
    timer->start();
}
