// The profile-file reader: any file reads without harm, every key it lists is found
// again, and a write is read back (the parse kept between calls follows the file).
//
// Each input is written with a modification time long past, as the files the module reads
// are (nobody changed them in the last seconds), and a time of its own (a millisecond
// after the last input's), as a changed file has: the look-ups then go the way they go in
// use, one parse per change of the file, and only the write-back at the end takes the
// path of a file changed within the file system's time step (read again and compared).
// Written as just changed, every look-up would read the file again and the target would
// run a few hundred inputs a second.
#include "Alvo.h"

#include "platform/IniFile.h"

#include <QDateTime>
#include <QFile>

QString pastaDoAlvo();

namespace {
QString caminho;
QDateTime passado;
qint64 entradas = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    caminho = pastaDoAlvo() + QStringLiteral("/ZOLV.INI");
    passado = QDateTime::currentDateTime().addDays(-30);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            falhaAlvo("cannot write the input file");
        f.write(reinterpret_cast<const char *>(data), qint64(size));
        f.flush();
        if (!f.setFileTime(passado.addMSecs(++entradas), QFileDevice::FileModificationTime))
            falhaAlvo("cannot set the input file's time");
    }
    platform::IniFile ini(caminho);
    const QStringList secoes = ini.sections();
    for (const QString &s : secoes.mid(0, 8)) {
        ALVO_EXIGE(ini.sectionExists(s));
        const auto valores = ini.readSectionValues(s);
        for (const auto &kv : valores.mid(0, 8)) {
            ALVO_EXIGE(ini.keyExists(s, kv.first));
            ini.readInteger(s, kv.first, 7);
        }
        ALVO_EXIGE(ini.readSection(s).size() == valores.size());
    }
    const QString secao = secoes.isEmpty() ? QStringLiteral("ZOLV") : secoes.first();
    try {
        ini.writeString(secao, QStringLiteral("Ano"), QStringLiteral("2031"));
    } catch (const platform::IniError &) {
        return 0; // a section name that cannot be written back (a line break, empty)
    }
    ALVO_EXIGE(ini.readString(secao, QStringLiteral("ano")) == QStringLiteral("2031"));
    ALVO_EXIGE(ini.sections().size() >= secoes.size());
    ini.deleteKey(secao, QStringLiteral("ANO"));
    return 0;
}
