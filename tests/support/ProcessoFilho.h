#pragma once
// A process a test starts, ended with the test whatever happened: the object's end stops it
// (terminate, then kill), and the kernel kills it should the test process itself die
// (a crash, ctest's time-out), so no leftover holds the test's output pipe and keeps ctest
// waiting.
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

class ProcessoFilho : public QProcess
{
public:
    explicit ProcessoFilho(QObject *parent = nullptr)
        : QProcess(parent)
    {
        const pid_t pai = ::getpid();
        setChildProcessModifier([pai] {
            // Only async-signal-safe calls here (between fork and exec).
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != pai) // the test ended before the signal was asked for
                ::_exit(127);
        });
    }
    ~ProcessoFilho() override { encerra(); }
    ProcessoFilho(const ProcessoFilho &) = delete;
    ProcessoFilho &operator=(const ProcessoFilho &) = delete;

    // Ends the process now (asked first, then killed), waiting until it is gone.
    void encerra()
    {
        if (state() == QProcess::NotRunning)
            return;
        terminate();
        if (!waitForFinished(5000)) {
            kill();
            waitForFinished(5000);
        }
    }
};
