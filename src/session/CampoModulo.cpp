/*
 * Packs short texts into fixed places of a byte block and reads them back, checking the bounds on
 * reading.
 */
#include "session/CampoModulo.h"

namespace session {

void CampoModulo::escreve(QByteArray &block, int offset, int capacity, const QString &text)
{
    // Latin-1 takes one byte per character, so cutting bytes cannot split one. The capacity must
    // not exceed 255, the most the length byte holds.
    const QByteArray bytes = text.toLatin1().left(capacity);
    Q_ASSERT(block.size() >= offset + 1 + capacity);
    block[offset] = char(quint8(bytes.size()));
    for (int i = 0; i < bytes.size(); ++i)
        block[offset + 1 + i] = bytes[i];
}

std::optional<QString> CampoModulo::le(const QByteArray &block, int offset, int capacity)
{
    // A field of capacity 10 at offset 20 needs a block of 31 bytes, the length byte included.
    if (offset < 0 || block.size() < qsizetype(offset) + 1 + capacity)
        return std::nullopt;
    const int length = quint8(block[offset]);
    if (length > capacity)
        return std::nullopt;
    return QString::fromLatin1(block.constData() + offset + 1, length);
}

} // namespace session
