#pragma once
// The application object: an exception that escapes an event handler reaches the
// application's exception handler instead of ending the program.
#include <QApplication>

#include <functional>

class TAplicacao : public QApplication
{
    Q_OBJECT
public:
    TAplicacao(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

namespace core {

// Runs one event delivery; an exception it raises goes to the application's exception
// handler (or on, when none is installed) and the event counts as not handled.
bool entregaProtegida(QObject *receiver, const std::function<bool()> &entrega);

} // namespace core
