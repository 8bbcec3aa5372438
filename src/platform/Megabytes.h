#pragma once
// A byte count as the messages write it: megabytes with one decimal place, Brazilian
// separators ("1,5", "1.024,0"), worked out in whole numbers (tenths of a megabyte,
// rounded to the nearest).
#include <QString>
#include <QtGlobal>

namespace platform {

QString megabytesText(qint64 bytes);

} // namespace platform
