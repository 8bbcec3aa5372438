// The relation-file import: the exchange file is loaded as a dataset, its CONTA_MERAX and
// CODIGO columns checked, and every row's two values read, as the relation screen does
// before it applies them to its grid.
#include "Alvo.h"

#include "platform/dataset/DataSet.h"

#include <exception>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::DataSet troca;
    try {
        troca.loadFromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const std::exception &) {
        return 0; // "not a relation file"
    }
    const QString conta = QStringLiteral("CONTA_MERAX");
    const QString codigo = QStringLiteral("CODIGO");
    if (!troca.hasField(conta) || !troca.hasField(codigo) || troca.isEmpty())
        return 0;
    const int fConta = troca.checkedFieldIndex(conta);
    const int fCodigo = troca.checkedFieldIndex(codigo);
    qsizetype total = 0;
    for (int i = 0; i < troca.recordCount(); ++i) {
        const platform::Record r = troca.recordAt(i);
        total += r.value(fConta).toString().trimmed().size() + r.value(fCodigo).toString().trimmed().size();
    }
    ALVO_EXIGE(total >= 0);
    return 0;
}
