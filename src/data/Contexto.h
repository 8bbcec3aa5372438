#pragma once
// What the data modules and screens of one run share: the main data module (its
// connections and the entity), the services it offers the routines below the screens
// (the entity filter, the reconnection the exception handler runs, the lookups of the
// database-error translator) and the services the layers above install for the layers
// below (the chart-of-accounts engine factory and data module, the standard-plan answer,
// how a screen is closed). Built by the program at start-up (tests build their own) and
// handed to the modules that need it; two contexts in one process serve two entities
// side by side.
#include "data/AppException.h"
#include "data/ErroBanco.h"

#include <QString>

#include <functional>
#include <memory>

class IPCASP;
class Tdm;
class TdmPCASP;
namespace report {
class Relatorio;
}

class TContexto
{
public:
    // Builds the chart-of-accounts engine of the context's main data module for a state,
    // an exercise and an entity number. Without one no engine is built.
    using FabricaPCASP = std::function<std::shared_ptr<IPCASP>(Tdm &dm, const QString &estado,
                                                               const QString &exercicio, int db)>;
    using FiltroEmpresa = std::function<QString(const QString &alias, const QString &conector)>;
    // Shows a report of the report layer in the print preview: the report, the window's
    // title and object name; answers the window's result.
    using VisualizacaoRelatorio =
        std::function<int(const report::Relatorio &relatorio, const QString &titulo, const QString &nome)>;

    // The error translator's lookups start as the default ones on this context's filter.
    TContexto();
    TContexto(const TContexto &) = delete;
    TContexto &operator=(const TContexto &) = delete;

    // The main data module of this context (it registers itself while it is created).
    // dm() throws when none exists yet.
    Tdm &dm() const;
    Tdm *dmOuNulo() const { return m_dm; }

    // The program folder of the installation this context serves, ending with "/": the one
    // given to definePastaPrograma (two contexts may serve two installations side by side),
    // else the process's own (core::pastaPrograma: MERAX_PROGRAM_DIR or the executable's
    // folder). ZOLV.INI and every path code of the context's modules are read from it.
    QString pastaPrograma() const;
    // Set before the main data module is created; empty: back to the process's own.
    void definePastaPrograma(const QString &pasta);

    // The entity filter of the context's entity (" AND A.DB = 3 "); empty without one.
    QString filtroEmpresa(const QString &alias, const QString &conector) const;
    // Whether revenue-nature codes follow the structure in force from 2018: the answer of
    // the main data module's engine; throws while there is none.
    bool utilizaPCASP() const;

    // Installed by the main data module while it lives (tests without one set their own).
    FiltroEmpresa provedorFiltroEmpresa;
    // The screens' print preview, installed by the program (and by tests that look at
    // reports); without one a report is not shown.
    VisualizacaoRelatorio visualizaRelatorio;
    // The current-exercise connection the exception handler reconnects.
    core::ConexaoPrincipal conexaoPrincipal;
    // What the database-error translator reads (core::consultasErroBancoPadrao(*this)).
    core::ConsultasErroBanco consultasErroBanco;

    // Installed by the program (the engine lives in a library above the data modules).
    FabricaPCASP fabricaPCASP;
    // The chart-of-accounts data module made at start-up (owned by the program).
    TdmPCASP *dmPCASP = nullptr;
    // The standard-plan answer of the engine data module's engine, for the checker.
    std::function<bool()> planoPadraoPCASP;
    // How FECHA_FORM closes the main window's active child (installed by the main window):
    // answers false when the form is not that child.
    std::function<bool(QObject *)> fechaFilhaAtiva;

private:
    friend class Tdm;
    Tdm *m_dm = nullptr;
    QString m_pastaPrograma;
};
