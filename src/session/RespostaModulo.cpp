/*
 * Converts the reply to and from its block by walking one table, so the writer and the reader
 * share the same offsets and capacities.
 */
#include "session/RespostaModulo.h"

#include "session/CampoModulo.h"
#include "session/EvCriptografa.h"

namespace {

// A field takes one length byte plus its capacity: login is 1 + 120, so the next starts at 121,
// and the last ends at 902 + 1 + 100 = 1003, which is kTamanho.
struct Campo
{
    int offset;
    int capacidade;
    QString TRespostaModulo::*membro;
    bool lido; // read by this module
};

// The layout, as data.
const Campo campos[] = {
    {0, 120, &TRespostaModulo::login, true},       {121, 100, &TRespostaModulo::campo121, false},
    {222, 120, &TRespostaModulo::usuario, true},   {343, 100, &TRespostaModulo::codUsuario, true},
    {444, 100, &TRespostaModulo::campo444, false}, {545, 100, &TRespostaModulo::campo545, false},
    {646, 100, &TRespostaModulo::prova, true},     {747, 10, &TRespostaModulo::logado, true},
    {758, 100, &TRespostaModulo::campo758, false}, {859, 30, &TRespostaModulo::permissao, true},
    {890, 11, &TRespostaModulo::db, true},         {902, 100, &TRespostaModulo::pkSenha, true},
};

} // namespace

QByteArray TRespostaModulo::bytes(const TEvCriptografa &crip) const
{
    QByteArray block(kTamanho, '\0');
    for (const Campo &c : campos)
        session::CampoModulo::escreve(block, c.offset, c.capacidade, crip.TextToCriptoHex(this->*c.membro));
    return block;
}

std::optional<TRespostaModulo> TRespostaModulo::le(const QByteArray &block, const TEvCriptografa &crip)
{
    if (block.size() < kTamanho)
        return std::nullopt;
    TRespostaModulo r;
    for (const Campo &c : campos) {
        // A skipped field stays empty in the result, and a bad length byte in it does not reject
        // the reply.
        if (!c.lido)
            continue;
        const auto hex = session::CampoModulo::le(block, c.offset, c.capacidade);
        if (!hex)
            return std::nullopt;
        r.*c.membro = crip.CriptoHexToText(*hex).left(c.capacidade);
    }
    return r;
}
