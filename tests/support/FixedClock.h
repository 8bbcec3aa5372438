#pragma once
// A clock that always answers the date it was given.
#include "platform/Clock.h"

class FixedClock : public platform::Clock
{
public:
    explicit FixedClock(QDate date)
        : m_date(date)
    { }
    QDate today() const override { return m_date; }

private:
    QDate m_date;
};
