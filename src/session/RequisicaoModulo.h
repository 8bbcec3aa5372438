#pragma once
// The hand-off request, 303 bytes: three scrambled fields (hexadecimal form).
#include <QByteArray>
#include <QString>

#include <optional>

class TEvCriptografa;

struct TRequisicaoModulo
{
    static constexpr int kTamanho = 303;

    QString janela; // offset 0: the decimal handle the reply is for
    QString prova; // offset 101: proof token followed by that handle
    QString modulo; // offset 202: the module number

    // The block to send, each field scrambled with `crip` and cut to its capacity.
    QByteArray bytes(const TEvCriptografa &crip) const;
    // The fields of a received block; nothing when it is short or a length byte is bad.
    static std::optional<TRequisicaoModulo> le(const QByteArray &block, const TEvCriptografa &crip);
};
