#pragma once
// What the data modules and screens of one run share: the main data module (its
// connections and the entity), and the services the layers above install for the layers
// below (the chart-of-accounts engine factory, the standard-plan answer, how a screen is
// closed). Built by the program at start-up (tests build their own) and handed to the
// modules that need it; two contexts in one process serve two entities side by side.
#include <QString>

#include <functional>
#include <memory>

class IPCASP;
class QWidget;
class Tdm;

class TContexto
{
public:
    // Builds the chart-of-accounts engine of the context's main data module for a state,
    // an exercise and an entity number. Without one no engine is built.
    using FabricaPCASP = std::function<std::shared_ptr<IPCASP>(Tdm &dm, const QString &estado,
                                                               const QString &exercicio, int db)>;

    TContexto() = default;
    TContexto(const TContexto &) = delete;
    TContexto &operator=(const TContexto &) = delete;

    // The main data module of this context (it registers itself while it is created).
    // dm() throws when none exists yet.
    Tdm &dm() const;
    Tdm *dmOuNulo() const { return m_dm; }

    // Installed by the program (the engine lives in a library above the data modules).
    FabricaPCASP fabricaPCASP;
    // The standard-plan answer of the engine data module's engine, for the checker.
    std::function<bool()> planoPadraoPCASP;
    // How FECHA_FORM closes the main window's active child (installed by the main window):
    // answers false when the widget is not that child.
    std::function<bool(QWidget *)> fechaFilhaAtiva;

private:
    friend class Tdm;
    Tdm *m_dm = nullptr;
};
