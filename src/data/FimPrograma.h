#pragma once
// The one way the module ends itself on a fatal start-up problem (a database that cannot
// be reached, a missing client library): every such path calls FinalizaPrograma, so a
// test can put its own routine in place of ending the process.
#include "data/Exception.h"

#include <functional>

// Raised when the ending routine returned instead of ending the process: whatever asked
// for the end (a connect, a start-up step) stops there.
class EFimPrograma : public core::Exception
{
public:
    explicit EFimPrograma(int status)
        : core::Exception(QStringLiteral("O Sistema será finalizado.")), m_status(status)
    {
    }
    int status() const { return m_status; }

private:
    int m_status;
};

// Ends the program with the status (non-zero for a failure). Never returns: when the
// routine in force returns, EFimPrograma is raised.
[[noreturn]] void FinalizaPrograma(int status);

namespace core {

// Process-wide by nature: ending the program ends every context of the process. Only a
// test or demo driver replaces the routine, for a scope (tests/support/HookGuard.h).
using RotinaFim = std::function<void(int status)>;
// Installs the ending routine (empty: back to ending the process) and answers the
// previous one.
RotinaFim setRotinaFim(RotinaFim rotina);

} // namespace core
