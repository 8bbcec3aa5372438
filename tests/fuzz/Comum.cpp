#include "Alvo.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

void falhaAlvo(const char *oque)
{
    std::fprintf(stderr, "fuzz target: broken promise: %s\n", oque);
    std::abort();
}

// A private folder for the targets that read files, on a memory file system when there is one.
QString pastaDoAlvo()
{
    static const QString pasta = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString p = base + QStringLiteral("/merax-fuzz-%1").arg(qint64(::getpid()));
        QDir().mkpath(p);
        return p;
    }();
    return pasta;
}
