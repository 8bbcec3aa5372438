#pragma once
// The application object: an exception that escapes an event handler reaches the
// application's exception handler instead of ending the program (data::entregaProtegida,
// data/Aplicacao.h).
#include "data/Aplicacao.h"

#include <QApplication>

class TAplicacao : public QApplication
{
    Q_OBJECT
public:
    TAplicacao(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
