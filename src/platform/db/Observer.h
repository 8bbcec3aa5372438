#pragma once
// What the connections of this process do, seen from outside: each attachment made and
// each statement run, with the database it went to (for checks of how much a piece of
// work reaches the databases). Install it before that work, not while other threads use
// connections; an empty observer stops the watching.
#include "platform/db/ConnectionParams.h"

#include <QString>

#include <functional>

namespace platform::db {

struct Observer
{
    std::function<void(const ConnectionParams &params)> attached;
    std::function<void(const ConnectionParams &params, const QString &sql)> executed;
};

void setObserver(Observer observer);

namespace detail {
const Observer &observer();
}

} // namespace platform::db
