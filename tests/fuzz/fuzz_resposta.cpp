// The hand-off reply parser: any block the peer sends is read as a reply or refused
// (nothing read outside the block); the fields it keeps stay within their capacities.
#include "Alvo.h"

#include "data/Exception.h"
#include "session/CampoModulo.h"
#include "session/EvCriptografa.h"
#include "session/RespostaModulo.h"

namespace {
const TEvCriptografa *crip = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    crip = new TEvCriptografa(QStringLiteral("Chave de ensaio 8"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bloco(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const auto r = TRespostaModulo::le(bloco, *crip);
        if (r) {
            ALVO_EXIGE(bloco.size() >= TRespostaModulo::kTamanho);
            ALVO_EXIGE(r->login.size() <= 120 && r->usuario.size() <= 120);
            ALVO_EXIGE(r->logado.size() <= 10 && r->permissao.size() <= 30 && r->db.size() <= 11);
        } else {
            ALVO_EXIGE(r == std::nullopt);
        }
    } catch (const data::Exception &) {
        // Refused as no reply of the main application, as the hand-off does.
    }
    // Fields at any place of a short or long block: never read outside it.
    if (size >= 2) {
        const int offset = data[0] * 8;
        const int capacidade = data[1];
        const auto campo = session::CampoModulo::le(bloco, offset, capacidade);
        if (campo)
            ALVO_EXIGE(campo->size() <= capacidade && offset + 1 + capacidade <= bloco.size());
    }
    return 0;
}
