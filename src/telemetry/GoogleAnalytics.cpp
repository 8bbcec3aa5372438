/*
 * Builds a telemetry client whose hits go out as one URL each, with all data carried in the query
 * string. Creation gathers ids, machine data, location and the collection address into a shared
 * state object. A call such as PageView then checks the property id, makes a hit and passes it to
 * dispara, which starts it through an invoker. The static methods that work on the state alone
 * fill in the common parameters and decide whether a request is made at all, so they can serve a
 * hit after its client has gone. The state's lock guards what the client and the hit threads
 * share, and the destructor waits a limited time for running hits before telling them to stop.
 */
#include "telemetry/GoogleAnalytics.h"

#include "telemetry/AcessoAnalytics.h"
#include "telemetry/GAHits.h"

#include "platform/IniFile.h"

#include <QDateTime>
#include <QSysInfo>
#include <QUrl>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>
#include <random>
#include <utility>

namespace {

// The leading slash is the only one at the joint, because Create strips trailing slashes from the
// base before appending this.
const QString kCollectPath = QStringLiteral("/g/collect");
const QString kSecao = QStringLiteral("analytics");

} // namespace

// The state of one client, shared with its hits (a hit thread abandoned at shutdown may
// still read it: it goes with the last of them); every member is read and written under
// its lock.
struct TEstadoAnalytics
{
    // Recursive because Create holds it while calling UnixNow, which locks it again on the same
    // thread.
    mutable std::recursive_mutex lock;
    QString propertyId, clienteId, userId;
    QString osName, osBuild, osArch, screenSize, screenDepth;
    QString country, city, region;
    // Number of parameter sets prepared so far; it goes out as "seg", so the first set carries 1.
    // EndSession does not reset it.
    std::int64_t hitCounter = 0;
    // Clock value taken once at creation. It is also the suffix of the generated client id, and
    // EndSession leaves it as it is.
    std::int64_t sessionId = 0;
    // Clock second of the last hit dispatched. Zero, at creation and after EndSession, makes the
    // next hit count as the start of a session.
    std::int64_t lastEvent = 0;
    bool firstOpen = false;
    QString url;
    std::shared_ptr<IGoogleAppInfo> appInfo;
    // What the installed environment gave at creation.
    std::function<std::int64_t()> relogio;
    // Receives the host without its port; an IPv6 literal still has its brackets, for example
    // "[::1]".
    std::function<bool(const QString &)> conectado;
    int limiteConexaoMs = 5000, limiteTotalMs = 10000;
    int esperaEncerramentoMs = 500;
    // Set when the client goes: its hits still under way stop their transfer.
    std::shared_ptr<std::atomic<bool>> abandonado;
    // The client's destructor is waiting for the hits under way.
    bool encerrando = false;
    // Where the client's hit threads are counted.
    std::shared_ptr<THitsEmCurso> emCurso;
};

namespace {

// Leading and trailing blanks and control characters off.
QString apara(const QString &s)
{
    // Two indexes close in from both ends. For a string of blanks only, i reaches j in the first
    // loop, the second does not run and the result is empty.
    qsizetype i = 0, j = s.size();
    while (i < j && s.at(i).unicode() <= 32)
        ++i;
    while (j > i && s.at(j - 1).unicode() <= 32)
        --j;
    return s.mid(i, j - i);
}

// Local wall-clock time expressed as if it were UTC: the zone's offset is added to the real epoch
// seconds. At UTC-3 the offset is -10800, so noon UTC gives the number that belongs to 09:00 UTC.
std::int64_t relogioLocalComoUTC()
{
    const QDateTime agora = QDateTime::currentDateTime();
    return agora.toSecsSinceEpoch() + agora.offsetFromUtc();
}

// Fallback values for whatever the environment does not supply. An architecture outside the four
// cases stays empty, and the screen fields keep the type's defaults.
TAnalyticsMaquina maquinaPadrao()
{
    TAnalyticsMaquina m;
    m.sistema = QSysInfo::prettyProductName();
    m.versaoSistema = QSysInfo::kernelVersion();
    const QString cpu = QSysInfo::currentCpuArchitecture();
    if (cpu == QLatin1String("x86_64"))
        m.arquitetura = QStringLiteral("arIntelX64");
    else if (cpu == QLatin1String("i386"))
        m.arquitetura = QStringLiteral("arIntelX86");
    else if (cpu == QLatin1String("arm64"))
        m.arquitetura = QStringLiteral("arARM64");
    else if (cpu.startsWith(QLatin1String("arm")))
        m.arquitetura = QStringLiteral("arARM32");
    return m;
}

bool hexa(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Percent-encodes one part of a URL as UTF-8, leaving escapes that are already there alone. The
// flag mais also encodes "+", which the path needs but an existing query must not have.
QString codificaParte(const QString &parte, bool mais)
{
    static const QString especiais = QStringLiteral("*<>%\"{}|\\^[]`");
    QString r;
    r.reserve(parte.size());
    for (int i = 0; i < parte.size(); ++i) {
        const QChar c = parte.at(i);
        // A "%" followed by two hex digits is taken as a finished escape: "%20" stays "%20", while
        // "100%" becomes "100%25". Only the "%" is copied here; the digits pass through as
        // ordinary characters in the next rounds.
        if (c == QLatin1Char('%') && i + 2 < parte.size() && hexa(parte.at(i + 1)) && hexa(parte.at(i + 2))) {
            r += c;
            continue;
        }
        const ushort u = c.unicode();
        if (u <= 32 || u > 127 || especiais.contains(c) || (mais && c == QLatin1Char('+'))) {
            // A surrogate pair is one character: both halves go into its UTF-8 form.
            QString ch(c);
            // The extra increment skips the low half, which would otherwise be encoded a second
            // time on its own.
            if (c.isHighSurrogate() && i + 1 < parte.size() && parte.at(i + 1).isLowSurrogate())
                ch += parte.at(++i);
            // One escape per UTF-8 byte: "é" is C3 A9 and becomes "%C3%A9". The cast to uchar
            // keeps bytes above 127 from turning into large numbers through sign extension.
            for (const char b : ch.toUtf8())
                r += QStringLiteral("%%1").arg(uint(uchar(b)), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            r += c;
        }
    }
    return r;
}

} // namespace

// ---- helpers -----------------------------------------------------------------------------

void DefineValorAnalytics(QStringList &lista, const QString &name, const QString &value)
{
    // The list holds "name=value" lines, and the name is matched without regard to case. The "="
    // belongs to the prefix so that "s" does not match "sid=1".
    const QString prefixo = name + QLatin1Char('=');
    int i = 0;
    for (; i < lista.size(); ++i)
        if (lista.at(i).startsWith(prefixo, Qt::CaseInsensitive))
            break;
    // An empty value means the parameter is absent: an existing line is removed and no new one is
    // added. This is how an empty user id or city stays out of a request.
    if (value.isEmpty()) {
        if (i < lista.size())
            lista.removeAt(i);
        return;
    }
    // Replacing in place keeps the order of the parameters: setting "b" to 9 in {"a=1", "b=2",
    // "c=3"} gives {"a=1", "b=9", "c=3"}.
    if (i < lista.size())
        lista[i] = prefixo + value;
    else
        lista << prefixo + value;
}

// Returns the value of the first matching line. A missing name and an empty value both come back
// as an empty string.
QString ValorAnalytics(const QStringList &lista, const QString &name)
{
    const QString prefixo = name + QLatin1Char('=');
    for (const QString &l : lista)
        if (l.startsWith(prefixo, Qt::CaseInsensitive))
            return l.mid(prefixo.size());
    return {};
}

QString CodificaURLAnalytics(const QString &url)
{
    // scheme://authority stays as it is.
    qsizetype inicioCaminho = 0;
    const qsizetype esquema = url.indexOf(QLatin1String("://"));
    if (esquema >= 0) {
        inicioCaminho = esquema + 3;
        while (inicioCaminho < url.size() && url.at(inicioCaminho) != QLatin1Char('/')
               && url.at(inicioCaminho) != QLatin1Char('?') && url.at(inicioCaminho) != QLatin1Char('#'))
            ++inicioCaminho;
    }
    // The fragment is cut off before the "?" is looked for, so a "?" inside the fragment does not
    // start a query.
    const qsizetype cerquilha = url.indexOf(QLatin1Char('#'), inicioCaminho);
    const QString semFragmento = cerquilha < 0 ? url : url.left(cerquilha);
    const QString fragmento = cerquilha < 0 ? QString() : url.mid(cerquilha);
    const qsizetype interrogacao = semFragmento.indexOf(QLatin1Char('?'), inicioCaminho);
    // A length of -1 takes everything to the end, for a URL without a query.
    const QString caminho = semFragmento.mid(inicioCaminho, interrogacao < 0 ? -1 : interrogacao - inicioCaminho);
    QString r = url.left(inicioCaminho) + codificaParte(caminho, true);
    if (interrogacao >= 0)
        r += QLatin1Char('?') + codificaParte(semFragmento.mid(interrogacao + 1), false);
    return r + fragmento;
}

QString CodificaValorAnalytics(const QString &valor)
{
    // A value is data only: whatever would end it or start another parameter ("&", "=",
    // "#", "+" read as a blank, a "%" of its own) is encoded along with the characters of
    // the whole-URL rule.
    static const QString separadores = QStringLiteral("&=#+%");
    QString r;
    r.reserve(valor.size());
    for (int i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        // Handled before codificaParte, whose rule for finished escapes must not apply to data: a
        // literal "%20" in a value becomes "%2520" and is decoded back to "%20".
        if (separadores.contains(c)) {
            r += QStringLiteral("%%1").arg(uint(c.unicode()), 2, 16, QLatin1Char('0')).toUpper();
            continue;
        }
        QString ch(c);
        if (c.isHighSurrogate() && i + 1 < valor.size() && valor.at(i + 1).isLowSurrogate())
            ch += valor.at(++i);
        // Exactly one character, or one surrogate pair, goes in at a time, so a pair has to be
        // joined first to get its proper UTF-8 form.
        r += codificaParte(ch, true);
    }
    return r;
}

QString BuildURLAnalytics(const QString &base, const QStringList &lista)
{
    QStringList pares;
    pares.reserve(lista.size());
    for (const QString &linha : lista) {
        // Only the first "=" separates name from value; later ones are data. "ep.x=a=b" gives
        // "ep.x=a%3Db". A line without "=" is encoded whole and sent as a bare name.
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        pares << (igual < 0 ? CodificaValorAnalytics(linha)
                            : CodificaValorAnalytics(linha.left(igual)) + QLatin1Char('=')
                                  + CodificaValorAnalytics(linha.mid(igual + 1)));
    }
    QString url = CodificaURLAnalytics(base);
    if (!pares.isEmpty())
        url += QLatin1Char('?') + pares.join(QLatin1Char('&'));
    return url;
}

QString AutoridadeAnalytics(const QString &url)
{
    const qsizetype esquema = url.indexOf(QLatin1String("://"));
    if (esquema < 0)
        return {};
    qsizetype fim = esquema + 3;
    while (fim < url.size() && url.at(fim) != QLatin1Char('/') && url.at(fim) != QLatin1Char('?')
           && url.at(fim) != QLatin1Char('#'))
        ++fim;
    return url.mid(esquema + 3, fim - esquema - 3);
}

// The id is ten digits, a dot and the session number. The first digit runs from 1 to 7 and the
// others from 0 to 8. With seed 1 the generator first gives 48271, and 48270 % 7 + 1 makes the
// first digit 6. The same seed and session give the same id.
QString NovoClienteIDAnalytics(std::uint32_t semente, std::int64_t sessao)
{
    std::minstd_rand gerador(semente);
    // The generator answers 1 .. 2^31-2, a count divisible by 7 and by 9: every digit
    // is equally likely.
    QString id = QString::number((gerador() - 1) % 7 + 1);
    for (int i = 0; i < 9; ++i)
        id += QString::number((gerador() - 1) % 9);
    return id + QLatin1Char('.') + QString::number(sessao);
}

// Tells whether it makes sense to try sending, without contacting or resolving the host. A
// loopback collector counts as reachable with no network at all; for other hosts some active
// interface is enough.
bool ConectadoAnalytics(const QString &host)
{
    QString h = host;
    // inet_pton does not accept the brackets that a URL puts around an IPv6 address.
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        h = h.mid(1, h.size() - 2);
    if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray texto = h.toLatin1();
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, texto.constData(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127)
        return true;
    if (inet_pton(AF_INET6, texto.constData(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    ifaddrs *lista = nullptr;
    if (getifaddrs(&lista) != 0)
        return false;
    bool conectado = false;
    for (ifaddrs *i = lista; i && !conectado; i = i->ifa_next) {
        // An interface entry may have no address, so the pointer is tested before the family is
        // read.
        if (!i->ifa_addr || (i->ifa_addr->sa_family != AF_INET && i->ifa_addr->sa_family != AF_INET6))
            continue;
        // Loopback is excluded because it is normally up even on a machine with no connection. The
        // loop ends at the first interface that qualifies.
        conectado = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(lista);
    return conectado;
}

// ---- the client --------------------------------------------------------------------------

TGoogleAnalytics::TGoogleAnalytics()
    : m_estado(std::make_shared<TEstadoAnalytics>())
{ }

std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::New(const QString &AGooglePropertyID, const QString &AUserID,
                                                        const TAnalyticsAmbiente &ambiente,
                                                        std::shared_ptr<THitsEmCurso> emCurso)
{
    std::shared_ptr<TGoogleAnalytics> novo(new TGoogleAnalytics);
    // A counter passed in lets several clients share one count of threads. Otherwise the client
    // gets its own, so the shutdown wait has an object to work on. It is set before Create because
    // that does not touch it.
    novo->m_estado->emCurso = emCurso ? std::move(emCurso) : std::make_shared<THitsEmCurso>();
    novo->Create(AGooglePropertyID, AUserID, ambiente);
    return novo;
}

void TGoogleAnalytics::Create(const QString &AGooglePropertyID, const QString &AUserID, const TAnalyticsAmbiente &amb)
{
    TEstadoAnalytics &e = *m_estado;
    // Held for the whole set-up, environment callbacks included.
    std::lock_guard lock(e.lock);
    e.propertyId = AGooglePropertyID;
    e.userId = AUserID;
    // The clock must be in place before the session id is taken below, since UnixNow reads it from
    // the state.
    e.relogio = amb.relogio ? amb.relogio : relogioLocalComoUTC;
    e.conectado = amb.conectado ? amb.conectado : ConectadoAnalytics;
    e.limiteConexaoMs = amb.limiteConexaoMs;
    e.limiteTotalMs = amb.limiteTotalMs;
    e.esperaEncerramentoMs = amb.esperaEncerramentoMs;
    e.abandonado = std::make_shared<std::atomic<bool>>(false);

    // The settings file, opened once here.
    QString arquivo;
    // A failing callback counts as no settings file: the defaults are used and nothing is stored.
    try {
        if (amb.arquivoConfiguracao)
            arquivo = amb.arquivoConfiguracao();
    } catch (...) { }
    std::optional<platform::IniFile> ini;
    if (!arquivo.isEmpty())
        ini.emplace(arquivo);

    // Client and session ids.
    const std::uint32_t semente
        = amb.semente ? *amb.semente : std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count());
    e.sessionId = UnixNow();
    e.clienteId = NovoClienteIDAnalytics(semente, e.sessionId);

    // The operating system as Qt reports it where the environment names none.
    const TAnalyticsMaquina padrao = maquinaPadrao();
    // Each field falls back on its own, so an environment that supplies only the screen size still
    // gets system, version and architecture from Qt. A callback that throws leaves m at its
    // defaults.
    TAnalyticsMaquina m;
    try {
        if (amb.maquina)
            m = amb.maquina();
    } catch (...) { }
    if (m.sistema.isEmpty())
        m.sistema = padrao.sistema;
    if (m.versaoSistema.isEmpty())
        m.versaoSistema = padrao.versaoSistema;
    if (m.arquitetura.isEmpty())
        m.arquitetura = padrao.arquitetura;
    e.osName = m.sistema;
    e.osBuild = m.versaoSistema;
    e.osArch = m.arquitetura;
    // A width of 1920 and a height of 1080 give "1920x1080"; a colour depth of 24 gives "24-bits".
    e.screenSize = QStringLiteral("%1x%2").arg(m.larguraTela).arg(m.alturaTela);
    e.screenDepth = QString::number(m.profundidadeCor) + QStringLiteral("-bits");

    e.hitCounter = 0;
    e.lastEvent = 0;

    // Each value read on its own: a failure leaves it empty and the others are still read.
    auto le = [&](const QString &chave, const std::function<QString()> &calculaPadrao) -> QString {
        try {
            const QString valorPadrao = calculaPadrao ? calculaPadrao() : QString();
            if (!ini)
                return valorPadrao;
            // A missing key is written with its default, so it appears in the file and can be
            // edited there; a value already present wins over the default.
            if (!ini->keyExists(kSecao, chave))
                ini->writeString(kSecao, chave, valorPadrao);
            return ini->readString(kSecao, chave, valorPadrao);
        } catch (...) {
            return {};
        }
    };
    e.city = le(QStringLiteral("cidade"), amb.cidadeEntidade);
    e.region = le(QStringLiteral("estado"), amb.estadoEntidade);
    e.country = le(QStringLiteral("pais"), [] { return QStringLiteral("Brasil"); });
    try {
        if (!ini) {
            e.firstOpen = true;
        } else if (ini->keyExists(kSecao, QStringLiteral("first_open"))) {
            // Only "S" makes this a first opening; "N" or other text does not.
            e.firstOpen = ini->readString(kSecao, QStringLiteral("first_open")) == QLatin1String("S");
        } else {
            // Storing "N" now makes the next creation with this file read false. A failed write
            // ends in the catch below, which still treats this run as the first.
            ini->writeString(kSecao, QStringLiteral("first_open"), QStringLiteral("N"));
            e.firstOpen = true;
        }
    } catch (...) {
        e.firstOpen = true;
    }

    QString base;
    try {
        if (amb.base)
            base = apara(amb.base());
    } catch (...) { }
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The ends were trimmed above, so a blank found here lies inside the address. as_const keeps
    // the loop from detaching the string.
    for (const QChar c : std::as_const(base))
        if (c.unicode() <= 32 || c.unicode() == 127) {
            base.clear(); // names no collector: every hit is dropped
            // The loop has to end here, because clear() has invalidated the iterators it runs on.
            break;
        }
    // With an empty base this is just "/g/collect", which has no authority, and PreparaEnvioEstado
    // then returns no request.
    e.url = base + kCollectPath;
    e.appInfo = TGoogleAnalyticsFactory::New()->AppInfo();
}

// Gives running hits their time while the client still exists. The flag it sets also tells the
// destructor not to wait a second time.
void TGoogleAnalytics::AguardaEncerramento()
{
    int espera = 500;
    {
        std::lock_guard lock(m_estado->lock);
        m_estado->encerrando = true;
        espera = m_estado->esperaEncerramentoMs;
    }
    // Waits with the lock released: preparing a request takes the same lock, so a hit could not
    // finish while it was held.
    m_estado->emCurso->aguarda(espera);
}

TGoogleAnalytics::~TGoogleAnalytics()
{
    std::shared_ptr<std::atomic<bool>> abandonado;
    bool jaAguardou = false;
    int espera = 500;
    {
        std::lock_guard lock(m_estado->lock);
        // Copied together with the other settings before the wait, which must run without the
        // lock.
        abandonado = m_estado->abandonado;
        espera = m_estado->esperaEncerramentoMs;
        jaAguardou = m_estado->encerrando;
    }
    // The shutdown has already given the hits their time; and a hit's thread that happens to
    // drop the last reference does not wait for itself.
    if (!jaAguardou && !EmThreadDeHitAnalytics()) {
        {
            std::lock_guard lock(m_estado->lock);
            // Set before the wait, since by now the hits' weak references have expired and the
            // state is where they can learn that they are still being waited for.
            m_estado->encerrando = true;
        }
        m_estado->emCurso->aguarda(espera);
    }
    std::lock_guard lock(m_estado->lock);
    // The waiting period is over before the stop signal is given. Hits still running keep the
    // state alive through their own reference, so both values remain readable after this object is
    // gone.
    m_estado->encerrando = false;
    // The flag is null if Create ended with an exception before making it.
    if (abandonado)
        abandonado->store(true);
}

QString TGoogleAnalytics::GooglePropertyID() const
{
    std::lock_guard lock(m_estado->lock);
    return m_estado->propertyId;
}

IGoogleAnalytics &TGoogleAnalytics::GooglePropertyID(const QString &Value)
{
    std::lock_guard lock(m_estado->lock);
    m_estado->propertyId = Value;
    return *this;
}

QString TGoogleAnalytics::ClienteID() const
{
    std::lock_guard lock(m_estado->lock);
    return m_estado->clienteId;
}

IGoogleAnalytics &TGoogleAnalytics::ClienteID(const QString &Value)
{
    std::lock_guard lock(m_estado->lock);
    m_estado->clienteId = Value;
    return *this;
}

QString TGoogleAnalytics::UserID() const
{
    std::lock_guard lock(m_estado->lock);
    return m_estado->userId;
}

IGoogleAnalytics &TGoogleAnalytics::UserID(const QString &Value)
{
    std::lock_guard lock(m_estado->lock);
    m_estado->userId = Value;
    return *this;
}

QString TGoogleAnalytics::SystemPlatform() const
{
    std::lock_guard lock(m_estado->lock);
    return m_estado->osName;
}

QString TGoogleAnalytics::ScreenResolution() const
{
    std::lock_guard lock(m_estado->lock);
    return m_estado->screenSize;
}

QString TGoogleAnalytics::URL() const
{
    std::lock_guard lock(m_estado->lock);
    return m_estado->url;
}

IGoogleAnalytics &TGoogleAnalytics::URL(const QString &Value)
{
    std::lock_guard lock(m_estado->lock);
    m_estado->url = Value;
    return *this;
}

std::shared_ptr<IGoogleAppInfo> TGoogleAnalytics::AppInfo() const
{
    std::lock_guard lock(m_estado->lock);
    return m_estado->appInfo;
}

bool TGoogleAnalytics::FirstOpen() const
{
    std::lock_guard lock(m_estado->lock);
    return m_estado->firstOpen;
}

std::int64_t TGoogleAnalytics::UnixNow() const { return UnixNow(*m_estado); }

std::int64_t TGoogleAnalytics::UnixNow(const TEstadoAnalytics &estado)
{
    std::function<std::int64_t()> relogio;
    {
        std::lock_guard lock(estado.lock);
        // The function is copied under the lock and called after this lock is released, so a slow
        // clock does not hold up other threads. During Create the outer lock is still held.
        relogio = estado.relogio;
    }
    return relogio ? relogio() : relogioLocalComoUTC();
}

// Runs on the caller's thread before a hit is made, so a missing id reaches the caller as an
// exception instead of being lost on a hit thread. An id of blanks only counts as missing.
void TGoogleAnalytics::CheckPropertyID() const
{
    if (apara(GooglePropertyID()).isEmpty())
        throw EGoogleAnalytics(QStringLiteral("Google Property ID \"TID\" não informado!"));
}

// Common last step of the hit methods: it decides the session mark, starts the hit and then
// records its time. One clock reading serves both the decision and the record.
void TGoogleAnalytics::dispara(const std::shared_ptr<ICommand> &hit)
{
    const std::int64_t agora = UnixNow();
    if (auto *h = dynamic_cast<TGoogleAnalyticsHit *>(hit.get())) {
        std::lock_guard lock(m_estado->lock);
        // Strictly later is required. With lastEvent at 0 the first hit starts a session; a second
        // hit in the same clock second compares equal and does not. The lock ends with this block,
        // before the hit is started.
        h->InicioSessao(agora > m_estado->lastEvent);
    }
    TGoogleAnalyticsInvoker::New(m_estado->emCurso)->Add(hit).Execute();
    std::lock_guard lock(m_estado->lock);
    m_estado->lastEvent = agora;
}

// Pattern shared by the hit methods: check the id, create the hit with a reference to this client,
// fill it in, dispatch it. shared_from_this needs the client to be owned by a shared_ptr, which
// New provides.
IGoogleAnalytics &TGoogleAnalytics::Event(const QString &AAction, const std::optional<QStringList> &AParams)
{
    CheckPropertyID();
    std::shared_ptr<IGoogleEvent> hit = TGoogleAnalyticsFactory::New()->Event(shared_from_this());
    hit->Action(AAction);
    // Without parameters the hit keeps its empty list, so it adds no "ep." pairs.
    if (AParams)
        hit->EventParams(*AParams);
    // Send only returns the hit as a command; nothing is transmitted until dispara executes it.
    dispara(hit->Send());
    return *this;
}

IGoogleAnalytics &TGoogleAnalytics::Exception(const QString &ADescription, bool AIsFatal)
{
    CheckPropertyID();
    std::shared_ptr<IGoogleException> hit = TGoogleAnalyticsFactory::New()->Exception(shared_from_this());
    hit->Description(ADescription).isFatal(AIsFatal);
    dispara(hit->Send());
    return *this;
}

IGoogleAnalytics &TGoogleAnalytics::ScreenView(const QString &AScreenName)
{
    CheckPropertyID();
    std::shared_ptr<IGoogleScreenView> hit = TGoogleAnalyticsFactory::New()->ScreeView(shared_from_this());
    hit->ScreenName(AScreenName);
    dispara(hit->Send());
    return *this;
}

IGoogleAnalytics &TGoogleAnalytics::PageView(const QString &APage, const QString &ATitle)
{
    CheckPropertyID();
    std::shared_ptr<IGooglePageView> hit = TGoogleAnalyticsFactory::New()->PageView(shared_from_this());
    hit->Page(APage).Title(ATitle);
    dispara(hit->Send());
    return *this;
}

IGoogleAnalytics &TGoogleAnalytics::FirstVisit(const QString &APage, const QString &ATitle)
{
    CheckPropertyID();
    std::shared_ptr<IGoogleFirstVisit> hit = TGoogleAnalyticsFactory::New()->FirstVisit(shared_from_this());
    hit->Page(APage).Title(ATitle);
    dispara(hit->Send());
    return *this;
}

IGoogleAnalytics &TGoogleAnalytics::FormOpen(const QString &pFormName)
{
    CheckPropertyID();
    std::shared_ptr<IGooglePageView> hit = TGoogleAnalyticsFactory::New()->PageView(shared_from_this());
    // A form is reported as a page view, with the application name standing in for the host and
    // the form name for the page.
    hit->DocumentHostName(AppInfo()->AppName()).Page(pFormName).Title(QString());
    dispara(hit->Send());
    return *this;
}

// Reports "session_start" with the location, version and user, followed on a first opening by the
// first-visit hit.
IGoogleAnalytics &TGoogleAnalytics::StartSession(const QString &APage, const QString &ATitle)
{
    QString city, region, country, user;
    bool primeira = false;
    {
        // Values are copied so that the lock is free while the hits are created and started.
        std::lock_guard lock(m_estado->lock);
        const TEstadoAnalytics &e = *m_estado;
        city = e.city;
        region = e.region;
        country = e.country;
        user = e.userId;
        primeira = e.firstOpen;
    }
    // Pairs with an empty value go in too (they send nothing).
    const QStringList lista{
        QStringLiteral("user_city=") + city,       QStringLiteral("user_region=") + region,
        QStringLiteral("user_country=") + country, QStringLiteral("app_version=") + AppInfo()->AppVersion(),
        QStringLiteral("user_login=") + user,
    };
    Event(QStringLiteral("session_start"), lista);
    if (primeira) {
        FirstVisit(APage, ATitle);
        std::lock_guard lock(m_estado->lock);
        // Cleared only after FirstVisit has returned: if it throws, the next StartSession tries
        // again. Later sessions of this client send "session_start" alone.
        m_estado->firstOpen = false;
    }
    return *this;
}

IGoogleAnalytics &TGoogleAnalytics::EndSession()
{
    Event(QStringLiteral("session_end"));
    std::lock_guard lock(m_estado->lock);
    // Must follow Event, because dispara stores the current time in lastEvent. Back at zero, it
    // makes the next hit start a session.
    m_estado->lastEvent = 0;
    return *this;
}

// Takes the state instead of the object, so it can be asked once the client itself is no longer
// reachable.
bool TGoogleAnalytics::EmEncerramento(const TEstadoAnalytics &estado)
{
    std::lock_guard lock(estado.lock);
    return estado.encerrando;
}

QString TGoogleAnalytics::NomeAplicacaoEstado(TEstadoAnalytics &estado)
{
    std::lock_guard lock(estado.lock);
    // The state's lock is taken first and the application information's own lock inside it, the
    // same order as in the two preparation methods below.
    return estado.appInfo ? estado.appInfo->AppName() : QString();
}

void TGoogleAnalytics::PrepareParams(QStringList &Params) { PrepareParamsEstado(*m_estado, Params); }

std::optional<TRequisicaoAnalytics> TGoogleAnalytics::PreparaEnvio(QStringList pParams,
                                                                   const std::optional<QStringList> &pBody)
{
    return PreparaEnvioEstado(*m_estado, std::move(pParams), pBody);
}

// Adds the common parameters to a hit's own. Since DefineValorAnalytics replaces a line of the
// same name, the values set here win over ones already in the list, and empty ones are left out.
void TGoogleAnalytics::PrepareParamsEstado(TEstadoAnalytics &e, QStringList &Params)
{
    const std::int64_t agora = UnixNow(e);
    std::lock_guard lock(e.lock);
    // Incremented and read under the lock, so hits prepared at the same time get different
    // numbers. The order is that of preparation, which may differ from the order of the calls.
    const std::int64_t seg = ++e.hitCounter;
    DefineValorAnalytics(Params, QStringLiteral("v"), QStringLiteral("2"));
    DefineValorAnalytics(Params, QStringLiteral("tid"), e.propertyId);
    DefineValorAnalytics(Params, QStringLiteral("cid"), e.clienteId);
    DefineValorAnalytics(Params, QStringLiteral("uid"), e.userId);
    DefineValorAnalytics(Params, QStringLiteral("ul"), QStringLiteral("pt-br"));
    DefineValorAnalytics(Params, QStringLiteral("sr"), e.screenSize);
    DefineValorAnalytics(Params, QStringLiteral("uap"), e.osName);
    DefineValorAnalytics(Params, QStringLiteral("uapv"), e.osBuild);
    DefineValorAnalytics(Params, QStringLiteral("uapa"), e.osArch);
    if (e.appInfo)
        e.appInfo->PrepareParams(Params);
    DefineValorAnalytics(Params, QStringLiteral("ds"), QStringLiteral("app"));
    // The commas stay when a part is empty, so each part keeps its position: without a city it
    // reads ",SP,Brasil".
    DefineValorAnalytics(Params, QStringLiteral("geoid"),
                         e.city + QLatin1Char(',') + e.region + QLatin1Char(',') + e.country);
    DefineValorAnalytics(Params, QStringLiteral("de"), QStringLiteral("UTF-8"));
    DefineValorAnalytics(Params, QStringLiteral("sd"), e.screenDepth);
    DefineValorAnalytics(Params, QStringLiteral("gtm"), QStringLiteral("7lgs38"));
    DefineValorAnalytics(Params, QStringLiteral("uaw"), QStringLiteral("0"));
    DefineValorAnalytics(Params, QStringLiteral("_s"), QStringLiteral("1"));
    DefineValorAnalytics(Params, QStringLiteral("sid"), QString::number(e.sessionId));
    DefineValorAnalytics(Params, QStringLiteral("sct"), QStringLiteral("1"));
    DefineValorAnalytics(Params, QStringLiteral("seg"), QString::number(seg));
    DefineValorAnalytics(Params, QStringLiteral("_ee"), QStringLiteral("1"));
    // Compares with lastEvent as it is at preparation time: 1000 against 1000 gives "0", 1001
    // against 1000 gives "1". dispara may already have stored the hit's own second by then, which
    // is why it also hands its decision to the hit.
    DefineValorAnalytics(Params, QStringLiteral("_ss"),
                         agora > e.lastEvent ? QStringLiteral("1") : QStringLiteral("0"));
}

// Returns a complete request, or nothing when the hit is to be dropped: no authority in the URL,
// no connection, or a user who is not reported. The state is only read, so a dropped hit leaves it
// unchanged.
std::optional<TRequisicaoAnalytics> TGoogleAnalytics::PreparaEnvioEstado(TEstadoAnalytics &estado, QStringList pParams,
                                                                         const std::optional<QStringList> &pBody)
{
    QString url, user, nome, versao;
    std::function<bool(const QString &)> conectado;
    TRequisicaoAnalytics r;
    {
        // Everything needed is copied in one go, which keeps the values consistent with each other
        // and lets the connection check run without the lock.
        std::lock_guard lock(estado.lock);
        const TEstadoAnalytics &e = estado;
        url = e.url;
        user = e.userId;
        conectado = e.conectado;
        r.limiteConexaoMs = e.limiteConexaoMs;
        r.limiteTotalMs = e.limiteTotalMs;
        r.abandonado = e.abandonado;
        if (e.appInfo) {
            nome = e.appInfo->AppName();
            versao = e.appInfo->AppVersion();
        }
    }
    const QString autoridade = AutoridadeAnalytics(url);
    // No collection address: telemetry is off.
    if (autoridade.isEmpty())
        return std::nullopt;
    QString host = autoridade;
    // The bracket case comes first because an IPv6 address contains colons itself: "[::1]:8080"
    // gives "[::1]", and "h:8443" gives "h".
    if (host.startsWith(QLatin1Char('[')))
        host = host.left(host.indexOf(QLatin1Char(']')) + 1);
    else if (host.contains(QLatin1Char(':')))
        host = host.left(host.indexOf(QLatin1Char(':')));
    if (!(conectado ? conectado(host) : ConectadoAnalytics(host)))
        return std::nullopt;
    // Trimmed for this test only, so " MASTER " is dropped as well. The comparison is
    // case-sensitive, and a blank user is dropped too.
    const QString u = apara(user);
    if (u.isEmpty() || u == QLatin1String("MASTER"))
        return std::nullopt;

    // The authority header keeps the port that was removed from host. The content length is zero
    // because the body pairs travel in the query string.
    r.cabecalhos = {
        {"authority", autoridade.toUtf8()},
        {"accept", "*/*"},
        {"accept-language", "pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7"},
        {"content-length", "0"},
        {"sec-ch-ua", QStringLiteral("\"%1\";v=\"%2\"").arg(nome, versao).toUtf8()},
        {"sec-ch-ua-mobile", "?0"},
        {"sec-ch-ua-platform", "\"Windows\""},
        {"sec-fetch-mode", "no-cors"},
        {"sec-fetch-site", "cross-site"},
    };
    if (pBody) {
        try {
            for (const QString &linha : *pBody) {
                const qsizetype igual = linha.indexOf(QLatin1Char('='));
                const QString nomePar = igual < 0 ? linha : linha.left(igual);
                const QString valor = igual < 0 ? QString() : linha.mid(igual + 1);
                // "method=a=b" becomes "ep.method=a=b", split at the first "=". A line with no "="
                // has an empty value, so it sends nothing and removes an earlier pair of that
                // name.
                DefineValorAnalytics(pParams, QStringLiteral("ep.") + nomePar, valor);
            }
        } catch (...) {
            // The pairs copied so far go; the request is still sent.
        }
    }
    // Encoding happens here, once, on the raw pairs; values placed in pParams must not be encoded
    // beforehand.
    r.url = BuildURLAnalytics(url, pParams).toUtf8();
    return r;
}

void TGoogleAnalytics::SendRequest(const QStringList &pParams, const std::optional<QStringList> &pBody)
{
    // Failures in preparing or sending end here, so the caller sees no exception and the hit is
    // lost. The transfer runs on the calling thread, not on one started by an invoker.
    try {
        if (std::optional<TRequisicaoAnalytics> r = PreparaEnvio(pParams, pBody))
            EnviaRequisicaoAnalytics(*r);
    } catch (...) { }
}
