#pragma once
// The work screens the main window opens, by their documented class names. Each screen
// lives in the library of its own subsystem; the program's run fills its registry with a
// factory for each at start-up (Telas.cpp) and hands it to the main window, so the window
// needs no form headers. The registry belongs to one run (TPrograma): its factories work
// on that run's context and the end of the run empties it, so none outlives the context
// (tests put stand-ins in it meanwhile).
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TContexto;

using FabricaTela = std::function<QWidget *(QWidget *parent)>;

class TRegistroTelas
{
public:
    // Registers (or replaces) the factory of a class; an empty factory unregisters it.
    void registra(const QString &classe, FabricaTela fabrica);
    // The factory of a class; empty when the class has none.
    FabricaTela fabrica(const QString &classe) const;
    // The classes registered, sorted.
    QStringList classes() const;
    // Unregisters every class.
    void limpa() { m_fabricas.clear(); }

private:
    QHash<QString, FabricaTela> m_fabricas;
};

class TdmRelatorios;

// Fills the registry with every screen this build carries, each working on ctx (the run
// calls it with its context, which outlives the registry's use). relatorios answers the
// run's report-layout data module when a screen is made (null before it exists).
void registraTelas(TRegistroTelas &registro, TContexto &ctx, std::function<TdmRelatorios *()> relatorios = {});
