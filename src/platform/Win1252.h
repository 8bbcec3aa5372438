#pragma once
// Windows-1252, the code page of the suite's databases and shared files.
#include <QByteArray>
#include <QString>

namespace platform {

// Bytes in Windows-1252 to text. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as Windows does.
QString fromWin1252(const QByteArray &bytes);
QString fromWin1252(const char *data, qsizetype size);

// Text to Windows-1252; characters the code page cannot hold become '?'.
QByteArray toWin1252(const QString &text);

// True when every character of the text has a Windows-1252 byte.
bool fitsWin1252(const QString &text);

} // namespace platform
