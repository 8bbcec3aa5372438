#pragma once
// The protected event delivery of the application object: an exception that escapes an
// event handler reaches the exception handler instead of ending the program. The
// application object itself (TAplicacao) lives with the screens (forms/Aplicacao.h); the
// rule is here, headless.
#include <functional>

class QObject;
class TContexto;
namespace platform::ui {
class Interaction;
}

namespace data {

// Runs one event delivery. An exception it raises goes to the exception handler and the
// event counts as not handled; the program goes on either way. While a program runs, the
// exception is reported for ctx, the context of that program. With no program (before its
// start-up, after its end) ctx is null: the boxes go to semContexto and nothing is
// reconnected, there being no connection of a program to reconnect.
bool entregaProtegida(QObject *receiver, const TContexto *ctx, platform::ui::Interaction &semContexto,
                      const std::function<bool()> &entrega);

} // namespace data
