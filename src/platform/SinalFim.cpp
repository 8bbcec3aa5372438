#include "platform/SinalFim.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace platform::sinalfim {

namespace {

std::atomic<int> sinalRecebido{0};
int tubo[2] = {-1, -1};

} // namespace

void instala()
{
    static std::atomic<bool> feito{false};
    if (feito.exchange(true))
        return;
    if (::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) {
        tubo[0] = tubo[1] = -1;
        return; // the default ending stays
    }
    // Blocked here, before any other thread exists, so every thread started from now on
    // (the database engine's among them) has them blocked too: no thread is interrupted
    // in a system call, and no library's own handler for them (the Firebird client
    // installs one that shuts its engine down) ever runs. One thread takes them.
    sigset_t fim;
    sigemptyset(&fim);
    sigaddset(&fim, SIGTERM);
    sigaddset(&fim, SIGINT);
    ::pthread_sigmask(SIG_BLOCK, &fim, nullptr);
    std::thread([fim] {
        for (;;) {
            int sinal = 0;
            if (::sigwait(&fim, &sinal) != 0)
                continue;
            int esperado = 0;
            if (!sinalRecebido.compare_exchange_strong(esperado, sinal))
                ::_exit(128 + sinal); // a second one: at once
            const char byte = 1;
            (void)!::write(tubo[1], &byte, 1);
        }
    }).detach();
}

void padrao()
{
    sigset_t fim;
    sigemptyset(&fim);
    sigaddset(&fim, SIGTERM);
    sigaddset(&fim, SIGINT);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::pthread_sigmask(SIG_UNBLOCK, &fim, nullptr);
}

int descritor() { return tubo[0]; }

int recebido() { return sinalRecebido.load(); }

const char *nome(int sinal)
{
    switch (sinal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    default: return "sinal";
    }
}

} // namespace platform::sinalfim
