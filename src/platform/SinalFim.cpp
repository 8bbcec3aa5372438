#include "platform/SinalFim.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform::sinalfim {

namespace {

volatile sig_atomic_t sinalRecebido = 0;
int tubo[2] = {-1, -1};

void aoSinal(int sinal)
{
    if (sinalRecebido)
        ::_exit(128 + sinal);
    sinalRecebido = sinal;
    const int salvo = errno;
    const char byte = 1;
    (void)!::write(tubo[1], &byte, 1);
    errno = salvo;
}

} // namespace

void instala()
{
    static std::atomic<bool> feito {false};
    if (feito.exchange(true))
        return;
    if (::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) {
        tubo[0] = tubo[1] = -1;
        return; // the default ending stays
    }
    struct sigaction sa {};
    sa.sa_handler = aoSinal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaddset(&sa.sa_mask, SIGTERM);
    sigaddset(&sa.sa_mask, SIGINT);
    for (const int sinal : {SIGTERM, SIGINT})
        ::sigaction(sinal, &sa, nullptr);
}

int descritor()
{
    return tubo[0];
}

int recebido()
{
    return sinalRecebido;
}

const char *nome(int sinal)
{
    switch (sinal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    default: return "sinal";
    }
}

} // namespace platform::sinalfim
