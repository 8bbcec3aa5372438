/*
 * Packs three texts into a fixed block and unpacks them again, using the same offsets on both
 * sides. Each field takes 101 bytes, a length byte and 100 of content, so they start at 0, 101 and
 * 202 and fill the 303 bytes exactly.
 */
#include "session/RequisicaoModulo.h"

#include "session/CampoModulo.h"
#include "session/EvCriptografa.h"

namespace {

constexpr int kCapacidade = 100;
constexpr int kJanela = 0;
constexpr int kProva = 101;
constexpr int kModulo = 202;

} // namespace

QByteArray TRequisicaoModulo::bytes(const TEvCriptografa &crip) const
{
    QByteArray block(kTamanho, '\0');
    session::CampoModulo::escreve(block, kJanela, kCapacidade, crip.TextToCriptoHex(janela));
    session::CampoModulo::escreve(block, kProva, kCapacidade, crip.TextToCriptoHex(prova));
    session::CampoModulo::escreve(block, kModulo, kCapacidade, crip.TextToCriptoHex(modulo));
    return block;
}

std::optional<TRequisicaoModulo> TRequisicaoModulo::le(const QByteArray &block, const TEvCriptografa &crip)
{
    const auto j = session::CampoModulo::le(block, kJanela, kCapacidade);
    const auto p = session::CampoModulo::le(block, kProva, kCapacidade);
    const auto m = session::CampoModulo::le(block, kModulo, kCapacidade);
    // One bad field rejects the whole block, before anything is unscrambled.
    if (!j || !p || !m)
        return std::nullopt;
    TRequisicaoModulo r;
    r.janela = crip.CriptoHexToText(*j).left(kCapacidade);
    r.prova = crip.CriptoHexToText(*p).left(kCapacidade);
    r.modulo = crip.CriptoHexToText(*m).left(kCapacidade);
    return r;
}
