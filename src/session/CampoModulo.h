#pragma once
// A field of the hand-off blocks: one length byte followed by `capacity` bytes of
// single-byte text (bytes after the text undefined).
#include <QByteArray>
#include <QString>

#include <optional>

namespace session {

class CampoModulo
{
public:
    // Writes `text` (single-byte, cut to the capacity) at `offset` of `block`, which
    // must hold offset + 1 + capacity bytes.
    static void escreve(QByteArray &block, int offset, int capacity, const QString &text);

    // The text of the field, or nothing when the block ends before the field does or
    // its length byte is past the capacity: nothing is read outside the field.
    static std::optional<QString> le(const QByteArray &block, int offset, int capacity);
};

} // namespace session
