// The HTTP send of a prepared hit, through libcurl: one easy handle per hit.
#include "telemetry/GAHits.h"

#include <curl/curl.h>

#include <mutex>

namespace {

// libcurl's global state, made once for the process before the first handle and never torn
// down: a hit abandoned at shutdown may still be ending.
bool iniciaCurl()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

size_t descarta(char *, size_t size, size_t nmemb, void *) { return size * nmemb; }

// Stops the transfer once the client has gone.
int progresso(void *abandonado, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *flag = static_cast<const std::atomic<bool> *>(abandonado);
    return flag && flag->load() ? 1 : 0;
}

} // namespace

void EnviaRequisicaoAnalytics(const TRequisicaoAnalytics &requisicao)
{
    if (!iniciaCurl())
        return;
    CURL *curl = curl_easy_init();
    if (!curl)
        return;
    curl_slist *cabecalhos = nullptr;
    for (const auto &[nome, valor] : requisicao.cabecalhos) {
        const QByteArray linha = nome + ": " + valor;
        if (curl_slist *mais = curl_slist_append(cabecalhos, linha.constData()))
            cabecalhos = mais;
    }
    curl_easy_setopt(curl, CURLOPT_URL, requisicao.url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabecalhos);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(requisicao.limiteConexaoMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(requisicao.limiteTotalMs));
    // Threads: no signal for the resolver's time-out.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &descarta);
    if (requisicao.abandonado) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progresso);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool> *>(requisicao.abandonado.get()));
    }
    curl_easy_perform(curl); // the answer, whatever it is, is not examined
    curl_easy_cleanup(curl);
    curl_slist_free_all(cabecalhos);
}
