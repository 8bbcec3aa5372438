// The relation-file import: the exchange file read by the relation screen's reader (a data
// packet with CONTA_MERAX and CODIGO) and every line's two values trimmed, as the match
// does before it applies them to a grid.
#include "Alvo.h"

#include "relations/ArquivoRelacao2021.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto linhas = relations::leRelacoes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!linhas)
        return 0; // "not a relation file"
    qsizetype total = 0;
    for (const relations::LinhaRelacao &l : *linhas)
        total += l.conta.trimmed().size() + l.codigo.trimmed().size();
    ALVO_EXIGE(total >= 0);
    return 0;
}
