// The profile-file reader: any file reads without harm, every key it lists is found
// again, and a write is read back (the parse kept between calls follows the file).
#include "Alvo.h"

#include "platform/IniFile.h"

#include <QFile>

QString pastaDoAlvo();

namespace {
QString caminho;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    caminho = pastaDoAlvo() + QStringLiteral("/ZOLV.INI");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            falhaAlvo("cannot write the input file");
        f.write(reinterpret_cast<const char *>(data), qint64(size));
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
