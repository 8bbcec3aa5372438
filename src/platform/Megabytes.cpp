#include "platform/Megabytes.h"

#include <QLocale>

namespace platform {

QString megabytesText(qint64 bytes)
{
    constexpr qint64 kMega = 1024 * 1024;
    const bool negativo = bytes < 0;
    // |bytes| / 1 MB in tenths, the nearest one, a half (a quarter of a megabyte and its
    // odd multiples) going away from zero.
    const quint64 absoluto = negativo ? quint64(0) - quint64(bytes) : quint64(bytes);
    const quint64 decimos = (absoluto * 20 + kMega) / (2 * kMega);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return (negativo && decimos != 0 ? QStringLiteral("-") : QString()) + br.toString(qulonglong(decimos / 10))
           + br.decimalPoint() + QString::number(decimos % 10);
}

} // namespace platform
