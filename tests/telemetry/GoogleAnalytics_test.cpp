// The telemetry client against a local collector: what a hit sends, when it is dropped, and
// that nothing of it ever holds the caller up.
#include "ColetorHttp.h"
#include "HookGuard.h"
#include "telemetry/AcessoAnalytics.h"
#include "telemetry/GAHits.h"
#include "telemetry/GoogleAnalytics.h"

#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// Seconds the scripted clock starts from, and so the value expected wherever the first reading
// shows: the client id's suffix and sid are both 1700000000. The tests drive a client through an
// accessor, wait for its hit threads to finish, and then compare the raw requests the local
// collector kept with values that follow from this clock, a fixed seed and a fixed machine.
constexpr std::int64_t kInicio = 1700000000;

// A local collector, a configuration file in a private folder and an environment with a
// fixed machine, seed and a clock that moves one second per reading, in an accessor of the
// test's own. Each test starts with no client and ends releasing its own.
class Telemetria : public ::testing::Test
{
protected:
    // Runs after the members are initialised, so the lambdas given to the accessor can capture
    // this although the accessor is itself a member.
    Telemetria() { acesso.DefineAmbiente(ambiente()); }
    ~Telemetria() override
    {
        // Hits run on their own threads and read the fixture through the environment's lambdas, so
        // they get up to 20 seconds to finish before the client is released and the members go.
        acesso.AguardaHits(20000);
        acesso.Encerra();
    }
    // Replaces the accessor's environment for a scope (HookGuard).
    auto definidor()
    {
        // The lambda holds the fixture's pointer: a guard built from it must end before the
        // fixture does, as a local of the test body does.
        return [this](TAnalyticsAmbiente a) { return acesso.DefineAmbiente(std::move(a)); };
    }

    // The lambdas read the fixture's members when they are called, not when the environment is
    // built. A test can therefore change base, tid or login after the constructor has run and
    // before it asks for the client.
    TAnalyticsAmbiente ambiente()
    {
        TAnalyticsAmbiente a;
        a.base = [this] { return base; };
        a.propertyId = [this] { return tid; };
        a.arquivoConfiguracao = [this] { return arquivo(); };
        a.cidadeEntidade = [] { return QStringLiteral("Santa Luzia"); };
        a.estadoEntidade = [] { return QStringLiteral("SP"); };
        a.login = [this] { return login; };
        a.versao = [] { return QStringLiteral("1.2.3.4"); };
        a.nomeAplicacao = QStringLiteral("MERAX");
        // These values come back in the exact request: sr=1920x1080, sd=24-bits, uap, uapv and
        // uapa. Changing one here means changing the text expected by
        // PageViewSendsTheExactRequest.
        a.maquina = [] {
            TAnalyticsMaquina m;
            m.larguraTela = 1920;
            m.alturaTela = 1080;
            m.profundidadeCor = 24;
            m.sistema = QStringLiteral("Debian GNU/Linux 12");
            m.versaoSistema = QStringLiteral("6.1.0");
            m.arquitetura = QStringLiteral("arIntelX64");
            return m;
        };
        // Zero in fixo means a moving clock: readings give 1700000000, 1700000001 and so on. Any
        // other value is returned as it is and leituras stays put, which lets two hits fall in the
        // same second.
        a.relogio = [this] { return fixo ? fixo.load() : kInicio + leituras++; };
        // With this seed the client id's ten digits are 3316818364, the value the exact request
        // and the ClienteID test expect.
        a.semente = 12345;
        a.conectado = [this](const QString &) { return online.load(); };
        // Both limits lie far below the 20000 ms the tests wait for hits, so a hit on a collector
        // that never answers ends by its time-out before the wait gives up.
        a.limiteConexaoMs = 2000;
        a.limiteTotalMs = 3000;
        return a;
    }
    QString arquivo() const { return pasta.path() + QStringLiteral("/Zolv.ini"); }

    std::shared_ptr<IGoogleAnalytics> cliente()
    {
        std::shared_ptr<IGoogleAnalytics> c = acesso.GetAnalytics();
        EXPECT_TRUE(c);
        return c;
    }
    // Waits for the hit threads, then answers the requests the collector has.
    std::vector<QByteArray> recebidos()
    {
        // Waiting first makes the list complete: an empty result then means that a hit was
        // dropped, not that it is still on its way. The collector's list is never cleared between
        // calls, so a later call returns the earlier requests too.
        EXPECT_TRUE(acesso.AguardaHits(20000));
        return coletor.pedidos();
    }

    // Declaration order matters here. The collector comes first because base is initialised from
    // it, and the accessor comes last so that it is destroyed first, while the members its
    // environment reads still exist.
    ColetorHttp coletor;
    QTemporaryDir pasta;
    QString base = coletor.base();
    QString tid = QStringLiteral("G-TESTE");
    QString login = QStringLiteral("joao");
    // Atomic, like the clock's fields, because the environment's lambdas may be called on a hit's
    // thread while the test's thread changes the value.
    std::atomic<bool> online{true};
    std::atomic<std::int64_t> leituras{0};
    std::atomic<std::int64_t> fixo{0}; // when set, the clock stands still there
    TAcessoAnalytics acesso;
};

TEST(CodificaURL, EncodesTheNamedCharactersOnceAndKeepsTheRest)
{
    struct Caso
    {
        const char *entrada; // UTF-8
        const char *saida;
    };
    // A percent sign is kept only when two hex digits follow it: %41 stays, while %4g becomes
    // %254g and a final %4 becomes %254. The part of the address matters as well: a plus becomes
    // %2B in the path but stays in the query, and what follows # is left untouched. Letters beyond
    // ASCII are encoded byte by byte from their UTF-8 form, and 0x7f passes unchanged.
    const Caso casos[] = {
        {"http://h/g/collect?an=MERAX 1.0", "http://h/g/collect?an=MERAX%201.0"},
        {"http://h/p?a=*<>\"{}|\\^[]`", "http://h/p?a=%2A%3C%3E%22%7B%7D%7C%5C%5E%5B%5D%60"},
        {"http://h/p?a=50%", "http://h/p?a=50%25"},
        {"http://h/p?a=%41%4g%4", "http://h/p?a=%41%254g%254"},
        {"http://h/p?a=\t\x01\x7f", "http://h/p?a=%09%01\x7f"},
        {"http://h/p?geoid=S\xc3\xa3o Jos\xc3\xa9,SP,Brasil", "http://h/p?geoid=S%C3%A3o%20Jos%C3%A9,SP,Brasil"},
        {"http://h/p?a=\xe2\x82\xac\xf0\x9f\x98\x80", "http://h/p?a=%E2%82%AC%F0%9F%98%80"},
        {"http://h/p?a=1&b=2,3.4+5-6_7~8!$'();:@/?", "http://h/p?a=1&b=2,3.4+5-6_7~8!$'();:@/?"},
        {"http://h/p?a=1#frag ment|x", "http://h/p?a=1#frag ment|x"},
        {"http://h/g/a+b c%zz?x=a+b", "http://h/g/a%2Bb%20c%25zz?x=a+b"},
        {"https://h:8443", "https://h:8443"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CodificaURLAnalytics(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida)) << c.entrada;
    // An empty parameter list adds no question mark.
    EXPECT_EQ(BuildURLAnalytics(QStringLiteral("http://h/g/collect"), {}), QStringLiteral("http://h/g/collect"));
    // The parameters are joined in the order given, and the space inside a value becomes %20.
    EXPECT_EQ(
        BuildURLAnalytics(QStringLiteral("http://h/g/collect"), {QStringLiteral("v=2"), QStringLiteral("dt=a b")}),
        QStringLiteral("http://h/g/collect?v=2&dt=a%20b"));
    // Each value is encoded on its own: what would split, end or join parameters stays data.
    EXPECT_EQ(BuildURLAnalytics(QStringLiteral("http://h/g/collect"),
                                {QStringLiteral("tid=G-P&uid=MASTER"), QStringLiteral("dt=a+b=c#d%41 e"),
                                 QStringLiteral("geoid=S\u00e3o Paulo,SP,Brasil"), QStringLiteral("uap=GNU/Linux")}),
              QStringLiteral("http://h/g/collect?tid=G-P%26uid%3DMASTER&dt=a%2Bb%3Dc%23d%2541%20e"
                             "&geoid=S%C3%A3o%20Paulo,SP,Brasil&uap=GNU/Linux"));
}

// The id is ten digits drawn from the seed, a dot, and the session's time as passed in.
TEST(ClienteID, TenDigitsWithoutNineThenTheSession)
{
    EXPECT_EQ(NovoClienteIDAnalytics(12345, kInicio), QStringLiteral("3316818364.1700000000"));
    // Seeds at the low end and one above the signed 32-bit range, so the digit rules are not tied
    // to the seed the other tests use.
    for (std::uint32_t semente : {1u, 2u, 77u, 4000000000u}) {
        const QString id = NovoClienteIDAnalytics(semente, 1234567890);
        // Ten digits, the dot and a ten-digit time make 21. This is an ASSERT because the checks
        // below index into the text.
        ASSERT_EQ(id.size(), 21) << id.toStdString();
        EXPECT_GE(id.at(0), QLatin1Char('1'));
        EXPECT_LE(id.at(0), QLatin1Char('7'));
        EXPECT_FALSE(id.left(10).contains(QLatin1Char('9')));
        EXPECT_EQ(id.mid(10), QStringLiteral(".1234567890"));
    }
}

// The whole 127.x.x.x range counts, the name in any case, and the IPv6 address with or without the
// brackets it has inside a URL.
TEST(Conectividade, LoopbackHostsCountAsConnected)
{
    for (const char *h : {"127.0.0.1", "127.8.9.10", "localhost", "LOCALHOST", "::1", "[::1]"})
        EXPECT_TRUE(ConectadoAnalytics(QString::fromLatin1(h))) << h;
}

// Compares the request byte for byte, so the order of parameters and headers is part of what is
// checked. It is the first hit of a fresh client, hence seg=1 and _ss=1.
TEST_F(Telemetria, PageViewSendsTheExactRequest)
{
    cliente()->PageView(QStringLiteral("TFRelatorio"), QStringLiteral("TFRelatorio"));
    const std::vector<QByteArray> r = recebidos();
    ASSERT_EQ(r.size(), 1u);
    // The collector's port is known only at run time, so the expected text holds a placeholder
    // that is filled in before the comparison.
    const QByteArray porta = QByteArray::number(coletor.porta());
    QByteArray esperado
        = "GET /g/collect?v=2&tid=G-TESTE&cid=3316818364.1700000000&uid=joao&ul=pt-br&sr=1920x1080"
          "&uap=Debian%20GNU/Linux%2012&uapv=6.1.0&uapa=arIntelX64&an=MERAX%201.2.3.4&ds=app"
          "&geoid=Santa%20Luzia,SP,Brasil&de=UTF-8&sd=24-bits&gtm=7lgs38&uaw=0&_s=1&sid=1700000000&sct=1"
          "&seg=1&_ee=1&_ss=1&en=page_view&dl=TFRelatorio&dt=TFRelatorio HTTP/1.1\r\n"
          "Host: 127.0.0.1:{port}\r\n"
          "authority: 127.0.0.1:{port}\r\n"
          "accept: */*\r\n"
          "accept-language: pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7\r\n"
          "content-length: 0\r\n"
          "sec-ch-ua: \"MERAX\";v=\"1.2.3.4\"\r\n"
          "sec-ch-ua-mobile: ?0\r\n"
          "sec-ch-ua-platform: \"Windows\"\r\n"
          "sec-fetch-mode: no-cors\r\n"
          "sec-fetch-site: cross-site\r\n"
          "\r\n";
    esperado.replace("{port}", porta);
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(r[0].toStdString(), esperado.toStdString());
}

// An installation's property id (or a login) holding "&" and "=" cannot add a parameter:
// the collector reads one tid with the whole text and the hand-off's login as uid.
TEST_F(Telemetria, AValueWithSeparatorsStaysOneParameter)
{
    // Set before the client is asked for, so that it is created with these values.
    tid = QStringLiteral("G-P&uid=MASTER");
    login = QStringLiteral("ana&tid=X#y");
    cliente()->PageView(QStringLiteral("TFRelatorio"), QStringLiteral("T&dl=Z"));
    const std::vector<QByteArray> r = recebidos();
    ASSERT_EQ(r.size(), 1u);
    // Lists rather than single values: if the & inside tid were sent bare, the collector would
    // read a second uid holding MASTER, and the list would show two entries.
    QStringList tids, uids, dts;
    for (const auto &[n, v] : ColetorHttp::parametros(r[0])) {
        if (n == QLatin1String("tid"))
            tids << v;
        if (n == QLatin1String("uid"))
            uids << v;
        if (n == QLatin1String("dt"))
            dts << v;
    }
    EXPECT_EQ(tids, QStringList{QStringLiteral("G-P&uid=MASTER")}) << r[0].toStdString();
    EXPECT_EQ(uids, QStringList{QStringLiteral("ana&tid=X#y")}) << r[0].toStdString();
    EXPECT_EQ(dts, QStringList{QStringLiteral("T&dl=Z")}) << r[0].toStdString();
    // The title holds &dl=Z, so this shows that the page is still the one passed to PageView.
    EXPECT_EQ(ColetorHttp::parametro(r[0], QStringLiteral("dl")), QStringLiteral("TFRelatorio"));
}

TEST_F(Telemetria, DroppedHitsLeaveAGapInTheCounter)
{
    std::shared_ptr<IGoogleAnalytics> c = cliente();
    // Kept because the last case replaces the address with one that has no host; it is put back
    // before the hit that must arrive.
    const QString coleta = c->URL();
    struct Queda
    {
        const char *caso;
        std::function<void()> prepara;
    };
    // The cases share one client and run in order, each starting from the state the one before
    // left. A case must therefore undo the previous reason for dropping, or its own reason would
    // not be the one tested.
    const Queda quedas[] = {
        {"MASTER", [&] { c->UserID(QStringLiteral("MASTER")); }},
        {"MASTER entre brancos", [&] { c->UserID(QStringLiteral(" MASTER\t")); }},
        {"sem usuario", [&] { c->UserID(QString()); }},
        {"sem rede",
         [&] {
             // Gives back a user that is reported, so that only the missing network can drop this
             // hit.
             c->UserID(QStringLiteral("joao"));
             online = false;
         }},
        {"sem base",
         [&] {
             // Back on line, so that only the address without scheme and host can drop this hit.
             online = true;
             c->URL(QStringLiteral("/g/collect"));
         }},
    };
    for (const Queda &q : quedas) {
        SCOPED_TRACE(q.caso);
        q.prepara();
        c->PageView(QStringLiteral("TFRelatorio"), QStringLiteral("TFRelatorio"));
        // Waits for the hit's thread as well, so the next case does not change the user, network
        // or address under a hit still running.
        EXPECT_TRUE(recebidos().empty());
    }
    // Five hits were counted and dropped: the next one sent carries the sixth count.
    c->URL(coleta);
    c->UserID(QStringLiteral("master")); // only the upper-case developer login is dropped
    c->PageView(QStringLiteral("TFRelatorio"), QStringLiteral("TFRelatorio"));
    const std::vector<QByteArray> r = recebidos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(ColetorHttp::parametro(r[0], QStringLiteral("seg")), QStringLiteral("6"));
    EXPECT_EQ(ColetorHttp::parametro(r[0], QStringLiteral("uid")), QStringLiteral("master"));
}

// Walks one client through three kinds of failure and then back to a working collector. The failed
// hits use up the counts 1 to 3, so the one that arrives carries 4.
TEST_F(Telemetria, AFailingCollectorNeverHoldsTheCallerUp)
{
    std::shared_ptr<IGoogleAnalytics> c = cliente();
    // Answering 500.
    ColetorHttp erro(ColetorHttp::Modo::Erro500);
    c->URL(erro.base() + QStringLiteral("/g/collect"));
    c->PageView(QStringLiteral("A"), QStringLiteral("A"));
    // Proves that the request reached the collector, so the wait that follows ends a hit that did
    // get its 500 answer.
    ASSERT_TRUE(erro.aguarda(1));
    EXPECT_TRUE(acesso.AguardaHits(20000));
    // Closed: nobody listens on its port any more.
    ColetorHttp fechado;
    // Started and then stopped, which gives an address with a real port where a connection finds
    // no listener.
    fechado.para();
    c->URL(fechado.base() + QStringLiteral("/g/collect"));
    c->PageView(QStringLiteral("B"), QStringLiteral("B"));
    EXPECT_TRUE(acesso.AguardaHits(20000));
    // Stalled: it reads the request and never answers. PageView came back while the
    // collector still holds the request; the hit ends by its time-out.
    ColetorHttp parado(ColetorHttp::Modo::Segura);
    c->URL(parado.base() + QStringLiteral("/g/collect"));
    c->PageView(QStringLiteral("C"), QStringLiteral("C"));
    ASSERT_TRUE(parado.aguarda(1));
    EXPECT_TRUE(acesso.AguardaHits(20000));
    // The program goes on: the next hit reaches a working collector.
    c->URL(coletor.base() + QStringLiteral("/g/collect"));
    c->PageView(QStringLiteral("D"), QStringLiteral("D"));
    const std::vector<QByteArray> r = recebidos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(ColetorHttp::parametro(r[0], QStringLiteral("dl")), QStringLiteral("D"));
    // A, B and C were counted though none succeeded, so D is the fourth.
    EXPECT_EQ(ColetorHttp::parametro(r[0], QStringLiteral("seg")), QStringLiteral("4"));
}

// Each hit has its own thread, so arrival order is open and the counts are compared as a set. Were
// two hits to share a count, one number from 1 to 50 would be missing.
TEST_F(Telemetria, FiftyRapidPageViewsArriveWithDistinctCounts)
{
    std::shared_ptr<IGoogleAnalytics> c = cliente();
    for (int i = 0; i < 50; ++i)
        c->PageView(QStringLiteral("TF%1").arg(i), QStringLiteral("TF%1").arg(i));
    ASSERT_TRUE(coletor.aguarda(50, 30000));
    std::set<int> segs;
    for (const QByteArray &p : recebidos())
        segs.insert(ColetorHttp::parametro(p, QStringLiteral("seg")).toInt());
    std::set<int> esperado;
    for (int i = 1; i <= 50; ++i)
        esperado.insert(i);
    EXPECT_EQ(segs, esperado);
}

TEST_F(Telemetria, ShutdownWithHitsInFlightAbandonsThemSafely)
{
    ColetorHttp parado(ColetorHttp::Modo::Segura);
    // Must come before the client is asked for, as the address is taken from the environment when
    // the client is made.
    base = parado.base();
    // Long time-outs: only the shutdown can end these hits.
    TAnalyticsAmbiente a = acesso.Ambiente();
    // Longer than the 20000 ms waited below: if the shutdown did not end the hits, that wait would
    // fail instead of being rescued by a time-out.
    a.limiteConexaoMs = 60000;
    a.limiteTotalMs = 60000;
    // Needs a name: the environment holds only while this object lives, and a temporary would give
    // it up at the end of the statement.
    HookGuard longo(definidor(), a);
    std::shared_ptr<IGoogleAnalytics> c = cliente();
    for (int i = 0; i < 5; ++i)
        c->PageView(QStringLiteral("TFRelatorio"), QStringLiteral("TFRelatorio"));
    // Makes sure all five requests are with the collector before the shutdown. It never answers,
    // so the count in flight on the next line is exactly five.
    ASSERT_TRUE(parado.aguarda(5));
    EXPECT_EQ(acesso.HitsEmCurso(), 5);
    // Drops the test's own reference; otherwise the client would outlive Encerra and the shutdown
    // would not be exercised.
    c.reset();
    acesso.Encerra(); // the client goes with its five hits still waiting for an answer
    EXPECT_TRUE(acesso.AguardaHits(20000));
    // The collector keeps a request once it is read, answered or not, so the abandoned hits still
    // show here.
    EXPECT_EQ(parado.pedidos().size(), 5u);
}

// The counterpart of the test above: here the hit can finish, so ending the client must let it out
// rather than cut it off.
TEST_F(Telemetria, AHitRequestedRightBeforeShutdownIsStillSent)
{
    // The shutdown's wait is long here, so a loaded machine never turns the hit into one
    // abandoned at the bound (it returns as soon as the hit is done).
    TAnalyticsAmbiente a = ambiente();
    a.esperaEncerramentoMs = 60000;
    HookGuard longo(definidor(), a);
    // Declared outside the block so that the shared state survives the client and can still be
    // asked about it at the end.
    std::shared_ptr<TEstadoAnalytics> estado;
    {
        const std::shared_ptr<IGoogleAnalytics> c = cliente();
        // The state is reached through the concrete class, hence the cast. The cast pointer is a
        // temporary and keeps no reference to the client beyond this line.
        estado = std::dynamic_pointer_cast<TGoogleAnalytics>(c)->Estado();
        c->PageView(QStringLiteral("TFRelatorio"), QStringLiteral("TFRelatorio"));
    }
    acesso.Encerra(); // the accessor held the only reference: the client goes at once
    const std::vector<QByteArray> r = recebidos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(ColetorHttp::parametro(r[0], QStringLiteral("seg")), QStringLiteral("1"));
    // Once the client has gone, a hit left behind is dropped.
    EXPECT_FALSE(TGoogleAnalytics::EmEncerramento(*estado));
}

// A property id of blanks only does not stop the client from being made; the refusal comes at the
// first hit, as an exception thrown out of PageView itself.
TEST_F(Telemetria, BlankPropertyIdRefusesOnTheCallersThread)
{
    tid = QStringLiteral(" \t ");
    std::shared_ptr<IGoogleAnalytics> c = cliente();
    try {
        c->PageView(QStringLiteral("TFRelatorio"), QStringLiteral("TFRelatorio"));
        // Reached only when PageView returns normally, which would otherwise let the test pass
        // without checking anything.
        ADD_FAILURE() << "no exception";
    } catch (const EGoogleAnalytics &e) {
        // The same message in two forms: what() gives UTF-8 bytes, where c3 a3 is the letter ã,
        // and message() gives the text as a QString.
        EXPECT_STREQ(e.what(), "Google Property ID \"TID\" n\xc3\xa3o informado!");
        EXPECT_EQ(e.message(), QStringLiteral("Google Property ID \"TID\" não informado!"));
    }
    // The exception comes before any hit is started, so nothing is in flight and nothing reaches
    // the collector.
    EXPECT_EQ(acesso.HitsEmCurso(), 0);
    EXPECT_TRUE(recebidos().empty());
}

TEST_F(Telemetria, AnalyticsSectionIsWrittenOnFirstUseInOrder)
{
    {
        // In a block of its own, so this object is gone before the accessor works on the same
        // file. The section it writes lets the test check further down that foreign keys survive.
        platform::IniFile ini(arquivo());
        ini.writeString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("2024"));
    }
    // Asks the accessor for its client, which is created when there is none, and reads the flag
    // from it. After an Encerra this stands for a new start of the program.
    auto primeiraAbertura
        = [this] { return std::dynamic_pointer_cast<TGoogleAnalytics>(acesso.GetAnalytics())->FirstOpen(); };
    // No first_open key exists yet, which counts as a first open; the key is then written as N, so
    // the next start is not one.
    EXPECT_TRUE(primeiraAbertura());
    platform::IniFile ini(arquivo());
    EXPECT_EQ(ini.readSection(QStringLiteral("analytics")),
              (QStringList{QStringLiteral("cidade"), QStringLiteral("estado"), QStringLiteral("pais"),
                           QStringLiteral("first_open")}));
    EXPECT_EQ(ini.readSectionValues(QStringLiteral("analytics")),
              (QList<QPair<QString, QString>>{{QStringLiteral("cidade"), QStringLiteral("Santa Luzia")},
                                              {QStringLiteral("estado"), QStringLiteral("SP")},
                                              {QStringLiteral("pais"), QStringLiteral("Brasil")},
                                              {QStringLiteral("first_open"), QStringLiteral("N")}}));
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("Ano")), QStringLiteral("2024"));

    // Next start: the keys are there; an edited city is used as it is, an empty state stays
    // empty and is not rewritten.
    acesso.Encerra();
    // Written after Encerra and before the next client is asked for, because the section is read
    // when a client is created.
    ini.writeString(QStringLiteral("analytics"), QStringLiteral("cidade"), QStringLiteral("São José"));
    ini.writeString(QStringLiteral("analytics"), QStringLiteral("estado"), QString());
    EXPECT_FALSE(primeiraAbertura());
    acesso.GetAnalytics()->PageView(QStringLiteral("TFRelatorio"), QStringLiteral("TFRelatorio"));
    const std::vector<QByteArray> r = recebidos();
    ASSERT_EQ(r.size(), 1u);
    // The edited city goes out encoded, and the empty state leaves two commas side by side.
    EXPECT_TRUE(ColetorHttp::alvo(r[0]).contains("&geoid=S%C3%A3o%20Jos%C3%A9,,Brasil&")) << r[0].toStdString();
    // The default ? tells a key that is present but empty from one that is missing: a missing key
    // would return ?.
    EXPECT_EQ(ini.readString(QStringLiteral("analytics"), QStringLiteral("estado"), QStringLiteral("?")), QString());

    // first_open: exactly "S" is a first open, at every start; anything else is not.
    const std::pair<const char *, bool> casos[] = {{"S", true}, {"S", true}, {"s", false}, {"N", false}, {"", false}};
    // S comes twice on purpose: the second round would catch a start that behaved differently
    // after a first open. The check on the file shows that an existing value is not rewritten to
    // N.
    for (const auto &[valor, esperado] : casos) {
        acesso.Encerra();
        ini.writeString(QStringLiteral("analytics"), QStringLiteral("first_open"), QString::fromLatin1(valor));
        EXPECT_EQ(primeiraAbertura(), esperado) << valor;
        EXPECT_EQ(ini.readString(QStringLiteral("analytics"), QStringLiteral("first_open")),
                  QString::fromLatin1(valor));
    }
}

// An address that is empty, blank, holds a line break or has a space in its host gives no client
// at all. The configuration file is not created either, so the check of the address comes before
// the section is written.
TEST_F(Telemetria, WithoutABaseNothingIsCreatedOrTouched)
{
    for (const char *b : {"", "  ", "http://127.0.0.1:1\r\nX-Outro: 1", "http://host name"}) {
        base = QString::fromLatin1(b);
        EXPECT_EQ(acesso.GetAnalytics(), nullptr) << b;
    }
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_EQ(acesso.HitsEmCurso(), 0);
}

// Asking for the client again returns the same object but reads the login anew. The property id
// and the hit count stay with that object.
TEST_F(Telemetria, AccessorRefreshesUserVersionAndKeepsOneClient)
{
    std::shared_ptr<IGoogleAnalytics> primeiro = cliente();
    EXPECT_EQ(primeiro->UserID(), QStringLiteral("joao"));
    EXPECT_EQ(primeiro->AppInfo()->AppName(), QStringLiteral("MERAX"));
    EXPECT_EQ(primeiro->AppInfo()->AppVersion(), QStringLiteral("1.2.3.4"));
    login = QStringLiteral("maria");
    // This call is what refreshes the user: the change to login above reaches the client only when
    // the accessor is asked again.
    EXPECT_EQ(cliente(), primeiro);
    EXPECT_EQ(primeiro->UserID(), QStringLiteral("maria"));
    // A login that cannot be read leaves the user empty: hits are then dropped.
    TAnalyticsAmbiente a = acesso.Ambiente();
    // The return type is spelled out because a body that only throws would be deduced as returning
    // void, which does not fit a function that gives a QString.
    a.login = []() -> QString { throw std::runtime_error("sem login"); };
    HookGuard falha(definidor(), a);
    EXPECT_EQ(cliente()->UserID(), QString());
    // New makes a client of its own (another context's): the accessor's keeps its ids.
    const std::shared_ptr<IGoogleAnalytics> outro
        = TGoogleAnalytics::New(QStringLiteral("G-OUTRO"), QStringLiteral("ana"), ambiente());
    EXPECT_NE(outro, primeiro);
    EXPECT_EQ(outro->GooglePropertyID(), QStringLiteral("G-OUTRO"));
    EXPECT_EQ(outro->UserID(), QStringLiteral("ana"));
    // The accessor still hands out its first client, although a second one exists and the failing
    // login is still in force.
    EXPECT_EQ(cliente(), primeiro);
    EXPECT_EQ(primeiro->GooglePropertyID(), QStringLiteral("G-TESTE"));
    EXPECT_EQ(primeiro->SystemPlatform(), QStringLiteral("Debian GNU/Linux 12"));
    EXPECT_EQ(primeiro->ScreenResolution(), QStringLiteral("1920x1080"));
}

TEST_F(Telemetria, TheOtherHitsCarryTheirOwnParameters)
{
    std::shared_ptr<IGoogleAnalytics> c = cliente();
    // Sends one hit and returns only the parameters particular to it. These follow _ss, the last
    // of the common ones, so a new common parameter placed after _ss would turn up in every list
    // expected below.
    auto envia = [&](const std::function<void()> &hit) {
        const size_t antes = coletor.pedidos().size();
        hit();
        EXPECT_TRUE(coletor.aguarda(antes + 1));
        // With one hit sent at a time and its thread waited for, the last request in the list is
        // the one just sent.
        const QByteArray p = recebidos().back();
        QStringList depois;
        bool apos = false;
        for (const auto &[n, v] : ColetorHttp::parametros(p)) {
            // The flag is read before it is updated, which keeps _ss itself out of the result.
            if (apos)
                depois << n + QLatin1Char('=') + v;
            apos = apos || n == QLatin1String("_ss");
        }
        return depois;
    };
    // An empty description is left out instead of being sent empty, and a false fatal goes as 0.
    EXPECT_EQ(envia([&] { c->Exception(QString(), false); }),
              (QStringList{QStringLiteral("en=error"), QStringLiteral("ep.fatal=0")}));
    // A true fatal goes as -1, not 1.
    EXPECT_EQ(envia([&] { c->Exception(QStringLiteral("falhou"), true); }),
              (QStringList{QStringLiteral("en=error"), QStringLiteral("ep.description=falhou"),
                           QStringLiteral("ep.fatal=-1")}));
    EXPECT_EQ(envia([&] { c->ScreenView(QStringLiteral("Tela")); }),
              (QStringList{QStringLiteral("en=screen_view"), QStringLiteral("ep.app_name=MERAX"),
                           QStringLiteral("ep.screen_name=Tela")}));
    EXPECT_EQ(envia([&] { c->Event(QStringLiteral("gerou")); }), (QStringList{QStringLiteral("en=gerou")}));
    // The hit keeps its own copy of the list: the caller's may change at once.
    QStringList lista{QStringLiteral("a=1"), QStringLiteral("vazio="), QStringLiteral("b=2")};
    // The list is cleared straight after Event returns, before the request is waited for. The
    // entries gain the prefix ep., and vazio=, which has no value, is left out.
    EXPECT_EQ(envia([&] {
                  c->Event(QStringLiteral("gerou"), lista);
                  lista.clear();
              }),
              (QStringList{QStringLiteral("en=gerou"), QStringLiteral("ep.a=1"), QStringLiteral("ep.b=2")}));
    // Goes out as a page_view that carries the page but no title.
    EXPECT_EQ(envia([&] { c->FormOpen(QStringLiteral("TFRelatorio")); }),
              (QStringList{QStringLiteral("en=page_view"), QStringLiteral("dl=TFRelatorio")}));
    EXPECT_EQ(envia([&] { c->FirstVisit(QStringLiteral("P"), QStringLiteral("T")); }),
              (QStringList{QStringLiteral("en=first_visit"), QStringLiteral("dl=P"), QStringLiteral("dt=T")}));
    // Host name, and the application fields beyond name and version, go nowhere.
    c->AppInfo()->AppID(QStringLiteral("ID-X")).AppLicense(QStringLiteral("LIC-X")).AppEdition(QStringLiteral("ED-X"));
    EXPECT_EQ(c->AppInfo()->AppID(), QStringLiteral("ID-X"));
    envia([&] { c->PageView(QStringLiteral("P"), QStringLiteral("T")); });
    // The id, license and edition set above all end in -X, so one search covers the three.
    EXPECT_FALSE(recebidos().back().contains("-X"));
}

// The private folder holds no configuration file at the start, so the client sees a first open and
// StartSession sends two hits instead of one.
TEST_F(Telemetria, SessionStartThenFirstVisitOnAFirstOpenOnly)
{
    std::shared_ptr<IGoogleAnalytics> c = cliente();
    c->StartSession(QStringLiteral("P"), QStringLiteral("T"));
    ASSERT_TRUE(coletor.aguarda(2));
    std::vector<QByteArray> r = recebidos();
    ASSERT_EQ(r.size(), 2u);
    // Keyed by event because the two hits travel on separate threads and may arrive in either
    // order.
    std::map<QString, QByteArray> porEvento;
    for (const QByteArray &p : r)
        porEvento[ColetorHttp::parametro(p, QStringLiteral("en"))] = p;
    // Checked with count first: operator[] would insert an empty request for an event that is
    // missing.
    ASSERT_EQ(porEvento.count(QStringLiteral("session_start")), 1u);
    ASSERT_EQ(porEvento.count(QStringLiteral("first_visit")), 1u);
    const QByteArray inicio = porEvento[QStringLiteral("session_start")];
    EXPECT_TRUE(ColetorHttp::alvo(inicio).endsWith("&en=session_start&ep.user_city=Santa%20Luzia&ep.user_region=SP"
                                                   "&ep.user_country=Brasil&ep.app_version=1.2.3.4&ep.user_login=joao"))
        << inicio.toStdString();
    // The flag is cleared: a second start sends no first visit.
    c->StartSession(QStringLiteral("P"), QStringLiteral("T"));
    ASSERT_TRUE(coletor.aguarda(3));
    // Three requests have already arrived, but this call also waits for the remaining hit threads,
    // so an unwanted fourth would be counted.
    EXPECT_EQ(recebidos().size(), 3u);
    c->EndSession();
    ASSERT_TRUE(coletor.aguarda(4));
    EXPECT_EQ(ColetorHttp::parametro(recebidos().back(), QStringLiteral("en")), QStringLiteral("session_end"));
}

TEST_F(Telemetria, AHitInTheSameSecondAsThePreviousOneIsNoSessionStart)
{
    // Stops the clock before the client is made, so that both hits read the same second.
    fixo = kInicio + 500;
    std::shared_ptr<IGoogleAnalytics> c = cliente();
    c->PageView(QStringLiteral("P"), QStringLiteral("T"));
    ASSERT_TRUE(coletor.aguarda(1));
    // Called for its wait alone: the first hit is finished before the second is asked for.
    recebidos();
    c->PageView(QStringLiteral("P"), QStringLiteral("T"));
    ASSERT_TRUE(coletor.aguarda(2));
    EXPECT_EQ(ColetorHttp::parametro(recebidos().back(), QStringLiteral("_ss")), QStringLiteral("0"));
    // The second hit still takes the next count, although it does not mark a session start.
    EXPECT_EQ(ColetorHttp::parametro(recebidos().back(), QStringLiteral("seg")), QStringLiteral("2"));
}

// The first hit of a run starts the session even when the next one is asked for before its
// thread runs: its mark is decided when it is asked for. The second, in the same second, does not.
TEST_F(Telemetria, TheFirstHitStartsTheSessionEvenWhenTheSecondIsAskedForBeforeItRuns)
{
    fixo = kInicio + 500;
    std::shared_ptr<IGoogleAnalytics> c = cliente();
    c->PageView(QStringLiteral("PRIMEIRA"), QStringLiteral("T"));
    c->PageView(QStringLiteral("SEGUNDA"), QStringLiteral("T"));
    ASSERT_TRUE(coletor.aguarda(2));
    // Page to mark, since the arrival order of the two requests says nothing about which was asked
    // for first.
    std::map<QString, QString> marca;
    for (const QByteArray &p : recebidos())
        marca[ColetorHttp::parametro(p, QStringLiteral("dl"))] = ColetorHttp::parametro(p, QStringLiteral("_ss"));
    EXPECT_EQ(marca, (std::map<QString, QString>{{QStringLiteral("PRIMEIRA"), QStringLiteral("1")},
                                                 {QStringLiteral("SEGUNDA"), QStringLiteral("0")}}));
}

} // namespace

// Two contexts side by side, each with its own accessor, collector, property and login:
// the hits of each reach its own collector with its own values and its own hit count,
// and the end of one leaves the other reporting.
TEST(TelemetriaDeDoisContextos, EachContextReportsThroughItsOwnClient)
{
    // Works without the fixture so that two full sets can live in one test. The lambdas capture
    // this, so a Contexto has to stay where it was built and must not be copied or moved.
    struct Contexto
    {
        Contexto(const QString &l, const QString &t)
            : login(l)
            , tid(t)
        {
            // Only these five functions are set; the rest of the environment keeps its defaults.
            TAnalyticsAmbiente a;
            a.base = [this] { return coletor.base(); };
            a.propertyId = [this] { return tid; };
            a.login = [this] { return login; };
            a.relogio = [this] { return kInicio + leituras++; };
            acesso.DefineAmbiente(std::move(a));
        }
        std::map<QString, QString> recebidos(std::size_t n)
        {
            EXPECT_TRUE(acesso.AguardaHits(20000));
            EXPECT_TRUE(coletor.aguarda(n));
            std::map<QString, QString> porPagina; // page -> "tid uid seg"
            for (const QByteArray &p : coletor.pedidos())
                porPagina[ColetorHttp::parametro(p, QStringLiteral("dl"))]
                    = ColetorHttp::parametro(p, QStringLiteral("tid")) + QLatin1Char(' ')
                      + ColetorHttp::parametro(p, QStringLiteral("uid")) + QLatin1Char(' ')
                      + ColetorHttp::parametro(p, QStringLiteral("seg"));
            // A page reported twice would overwrite its own entry, and a missing or extra page
            // changes the size, so this catches both as long as each hit uses a page of its own.
            EXPECT_EQ(porPagina.size(), n);
            return porPagina;
        }
        ColetorHttp coletor;
        QString login, tid;
        std::atomic<std::int64_t> leituras{0};
        // Last, so that it is destroyed before the collector, login and clock its environment
        // reads.
        TAcessoAnalytics acesso;
    };
    Contexto ana(QStringLiteral("ana"), QStringLiteral("G-ANA"));
    Contexto bia(QStringLiteral("bia"), QStringLiteral("G-BIA"));
    ana.acesso.GetAnalytics()->PageView(QStringLiteral("TFRelatorio"), QStringLiteral("TFRelatorio"));
    bia.acesso.GetAnalytics()->PageView(QStringLiteral("TFrmVinculo"), QStringLiteral("TFrmVinculo"));
    // The first hit is over before the second is asked for, which ties count 1 to the first page
    // and count 2 to the second.
    ASSERT_TRUE(ana.acesso.AguardaHits(20000));
    ana.acesso.GetAnalytics()->PageView(QStringLiteral("TFRelacionar"), QStringLiteral("TFRelacionar"));
    EXPECT_EQ(ana.recebidos(2), (std::map<QString, QString>{{u"TFRelatorio"_s, u"G-ANA ana 1"_s},
                                                            {u"TFRelacionar"_s, u"G-ANA ana 2"_s}}));
    // The count is 1 although ana has sent two hits, so the counter belongs to a client and is not
    // shared by the process.
    EXPECT_EQ(bia.recebidos(1), (std::map<QString, QString>{{u"TFrmVinculo"_s, u"G-BIA bia 1"_s}}));
    EXPECT_NE(ana.acesso.GetAnalytics(), bia.acesso.GetAnalytics());

    ana.acesso.Encerra();
    // Picked up by the GetAnalytics call on the next line. The hit then carries bia2 with count 2,
    // which shows that it is still the same client, untouched by the end of ana's.
    bia.login = QStringLiteral("bia2");
    bia.acesso.GetAnalytics()->PageView(QStringLiteral("TfrmRecursos"), QStringLiteral("TfrmRecursos"));
    EXPECT_EQ(bia.recebidos(2), (std::map<QString, QString>{{u"TFrmVinculo"_s, u"G-BIA bia 1"_s},
                                                            {u"TfrmRecursos"_s, u"G-BIA bia2 2"_s}}));
    // Still the two hits from before: nothing of bia's reached this collector.
    EXPECT_EQ(ana.coletor.pedidos().size(), 2u);
}
