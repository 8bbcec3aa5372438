#pragma once
// Today's date as the program writes it (status lines of a run, report footers). The
// system clock answers in the program; tests put a fixed date in its place.
#include <QDate>

namespace platform {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

// The machine's local date.
const Clock &systemClock();

} // namespace platform
