// Runs stored inputs (files, or every file of the folders named) through a fuzz target
// without libFuzzer: the seed corpus and the inputs of past findings stay in the suite.
#include "Alvo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    int corridos = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QStringList arquivos;
        if (QFileInfo(arg).isDir()) {
            for (const QFileInfo &f : QDir(arg).entryInfoList(QDir::Files, QDir::Name))
                arquivos << f.filePath();
        } else {
            arquivos << arg;
        }
        for (const QString &a : arquivos) {
            QFile f(a);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(a));
                return 2;
            }
            const QByteArray bytes = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
            ++corridos;
        }
    }
    std::printf("%d inputs run\n", corridos);
    return corridos > 0 ? 0 : 1;
}
