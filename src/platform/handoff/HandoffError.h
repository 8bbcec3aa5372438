#pragma once
// Failure of the hand-off transport (folder, socket or peer), with a readable reason.
#include <stdexcept>
#include <string>

namespace platform::handoff {

class HandoffError : public std::runtime_error
{
public:
    explicit HandoffError(const std::string &what)
        : std::runtime_error(what)
    { }
};

} // namespace platform::handoff
