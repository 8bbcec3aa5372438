#pragma once
// The protected event delivery of the application object: an exception that escapes an
// event handler reaches the exception handler, reported for the application's program's
// context, instead of ending the program. The application object itself (TAplicacao) lives with the screens
// (forms/Aplicacao.h); the rule is here, headless.
#include <functional>

class QObject;
class TContexto;

namespace data {

// Runs one event delivery; an exception it raises goes to the exception handler, reported
// for ctx (the context of the application's program; on when there is none) and the event counts
// as not handled.
bool entregaProtegida(QObject *receiver, const TContexto *ctx, const std::function<bool()> &entrega);

} // namespace data
