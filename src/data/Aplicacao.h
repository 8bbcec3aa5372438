#pragma once
// The protected event delivery of the application object: an exception that escapes an
// event handler reaches the application's exception handler instead of ending the
// program. The application object itself (TAplicacao) lives with the screens
// (forms/Aplicacao.h); the rule is here, headless.
#include <functional>

class QObject;

namespace data {

// Runs one event delivery; an exception it raises goes to the application's exception
// handler (or on, when none is installed) and the event counts as not handled.
bool entregaProtegida(QObject *receiver, const std::function<bool()> &entrega);

} // namespace data
