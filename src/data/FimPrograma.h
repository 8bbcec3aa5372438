#pragma once
// The one way the module ends itself on a fatal start-up problem (a database that cannot
// be reached, a missing client library): every such path calls its context's
// finalizaPrograma (TContexto::rotinaFim), so the program's run or a test can put its own
// routine in place of ending the process.
#include "data/Exception.h"

#include <functional>

// Raised when the ending routine returned instead of ending the process: whatever asked
// for the end (a connect, a start-up step) stops there.
class EFimPrograma : public data::Exception
{
public:
    explicit EFimPrograma(int status)
        : data::Exception(QStringLiteral("O Sistema será finalizado."))
        , m_status(status)
    { }
    int status() const { return m_status; }

private:
    int m_status;
};

namespace data {

// What a context does when the program must end: empty ends the process.
using RotinaFim = std::function<void(int status)>;

} // namespace data

// Ends the program with the status (non-zero for a failure) by the routine given (empty:
// the process ends). Never returns: when the routine returns, EFimPrograma is raised.
[[noreturn]] void FinalizaPrograma(const data::RotinaFim &rotina, int status);
