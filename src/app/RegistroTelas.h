#pragma once
// The work screens the main window opens, by their documented class names. Each screen
// lives in the library of its own subsystem; the program registers a factory for it at
// start-up (Telas.cpp), so the main window needs no form headers. One registry per
// process, as the program has one main window, and it lives for one run: IniciaPrograma
// fills it with factories on the run's context and the end of the run empties it, so no
// factory outlives the context it works on (tests put stand-ins in it meanwhile).
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TContexto;

using FabricaTela = std::function<QWidget *(QWidget *parent)>;

// Registers (or replaces) the factory of a class; an empty factory unregisters it.
void registraTela(const QString &classe, FabricaTela fabrica);
// The factory of a class; empty when the class has none.
FabricaTela fabricaTela(const QString &classe);
// The classes registered, sorted.
QStringList telasRegistradas();

// Fills the registry with every screen this build carries, each working on ctx (the entry
// routine calls it with the program's context, which outlives the registry's use).
void registraTelas(TContexto &ctx);
