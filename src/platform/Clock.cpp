/*
 * Hands out one shared clock, built on first use, that reads the date at each call.
 */
#include "platform/Clock.h"

namespace platform {

namespace {
class SystemClock : public Clock
{
public:
    QDate today() const override { return QDate::currentDate(); }
};
} // namespace

const Clock &systemClock()
{
    static const SystemClock clock;
    return clock;
}

} // namespace platform
