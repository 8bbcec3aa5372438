#pragma once
// Installs a process-wide hook for one scope and puts the previous one back when the scope
// ends, also when the test leaves it by an exception or a failed ASSERT, so the next test of
// the binary never calls into a dead test's captures.
//   HookGuard gancho(&Classe::setGancho, [&](...) { ... });
// The setter takes the new hook and answers the one it replaces.
#include <functional>
#include <utility>

class [[nodiscard]] HookGuard
{
public:
    template <typename Setter, typename Hook> HookGuard(Setter set, Hook hook)
    {
        auto previous = set(std::move(hook));
        m_restore = [set = std::move(set), previous = std::move(previous)]() mutable { set(std::move(previous)); };
    }
    ~HookGuard()
    {
        if (m_restore)
            m_restore();
    }

    HookGuard(const HookGuard &) = delete;
    HookGuard &operator=(const HookGuard &) = delete;

private:
    std::function<void()> m_restore;
};
