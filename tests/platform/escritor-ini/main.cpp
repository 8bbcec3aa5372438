// escritor-ini: the other program of the tests of two programs writing one INI at once.
//   escritor-ini INI PREFIXO CHAVES [UID]
// As user UID when given (started by root), prints "pronto" and waits for a line on its
// standard input, so that both programs start writing together; then, CHAVES times, writes
// key PREFIXO_<n> of [PARAMINDIVIDUAL] and the key both programs write, [COMUM] Ultimo (a
// value whose length changes each time, so the file grows and shrinks). A refused write is
// printed on the standard error and ends the program with status 1.
#include "platform/IniFile.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <grp.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "uso: escritor-ini INI PREFIXO CHAVES [UID]\n");
        return 2;
    }
    if (argc == 5) {
        const auto uid = static_cast<uid_t>(std::strtoul(argv[4], nullptr, 10));
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) {
            std::perror("escritor-ini: setuid");
            return 3;
        }
    }
    const QString ini = QString::fromLocal8Bit(argv[1]);
    const QString prefixo = QString::fromLocal8Bit(argv[2]);
    const int chaves = std::atoi(argv[3]);
    std::printf("pronto\n");
    std::fflush(stdout);
    std::string linha;
    std::getline(std::cin, linha);
    try {
        for (int i = 0; i < chaves; ++i) {
            platform::IniFile f(ini);
            f.writeString(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("%1_%2").arg(prefixo).arg(i),
                          QStringLiteral("valor %1 de %2").arg(i).arg(prefixo));
            f.writeString(QStringLiteral("COMUM"), QStringLiteral("Ultimo"),
                          prefixo + QString(i % 13, QLatin1Char('x')));
        }
    } catch (const platform::IniError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
