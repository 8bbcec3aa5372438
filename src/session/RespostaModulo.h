#pragma once
// The hand-off reply of the suite's main application: at least 1003 bytes, every field
// scrambled (hexadecimal form). Fields this module does not use are kept so a peer can
// fill the whole block.
#include <QByteArray>
#include <QString>

#include <optional>

class TEvCriptografa;

struct TRespostaModulo
{
    static constexpr int kTamanho = 1003;

    QString login; // 0, capacity 120
    QString campo121; // 121, not used by this module
    QString usuario; // 222, capacity 120
    QString codUsuario; // 343
    QString campo444; // 444, not used
    QString campo545; // 545, not used
    QString prova; // 646: echo of the request's proof
    QString logado; // 747, capacity 10: "T" logged in
    QString campo758; // 758, not read
    QString permissao; // 859, capacity 30: "T" may open this module
    QString db; // 890, capacity 11
    QString pkSenha; // 902

    QByteArray bytes(const TEvCriptografa &crip) const;
    // Nothing when the block is shorter than kTamanho or a field read has a length
    // byte past its capacity.
    static std::optional<TRespostaModulo> le(const QByteArray &block, const TEvCriptografa &crip);
};
