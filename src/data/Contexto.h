#pragma once
// What the data modules and screens of one run share: the main data module (its
// connections and the entity), the logged-in user (the session values), the
// installation it serves (its program folder, with
// ZOLV.INI and the installation settings, and the client library its start-up checks),
// how the program ends on a fatal problem, the services the main data module offers the
// routines below the screens (the entity filter, the reconnection the exception handler
// runs, the lookups of the database-error translator) and the services the layers above
// install for the layers below (the chart-of-accounts engine factory and data module, the
// standard-plan answer, how a screen is closed). Built by the program at start-up (tests build their own) and
// handed to the modules that need it; two contexts in one process serve two entities
// and two logins side by side.
#include "data/AppException.h"
#include "data/ErroBanco.h"
#include "data/FimPrograma.h"
#include "data/Instalacao.h"
#include "data/InterceptFlags.h"
#include "platform/ui/HeadlessInteraction.h"
#include "data/Sessao.h"

#include <QString>

#include <functional>
#include <memory>

class IJanelaPrincipalDm;
class IPCASP;
class Tdm;
class TdmExer;
class TdmLog;
class TdmPCASP;
namespace platform::db {
class Connection;
}
namespace printing {
class Relatorio;
}

class TContexto
{
public:
    // Builds the chart-of-accounts engine of the context's main data module for a state,
    // an exercise and an entity number. Without one no engine is built.
    using FabricaPCASP
        = std::function<std::shared_ptr<IPCASP>(Tdm &dm, const QString &estado, const QString &exercicio, int db)>;
    using FiltroEmpresa = std::function<QString(const QString &alias, const QString &conector)>;
    // Shows a report of the report layer in the print preview: the report, the window's
    // title and object name; answers the window's result.
    using VisualizacaoRelatorio
        = std::function<int(const printing::Relatorio &relatorio, const QString &titulo, const QString &nome)>;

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
    // else the process's own (data::pastaPrograma: MERAX_PROGRAM_DIR or the executable's
    // folder). ZOLV.INI and every path code of the context's modules are read from it.
    QString pastaPrograma() const;
    // Set before the main data module is created; empty: back to the process's own.
    void definePastaPrograma(const QString &pasta);
    // An installation setting (database account, install folder, ...) of the installation
    // this context serves: from the settings file in its program folder (data::ajuste).
    QString ajuste(data::Ajuste qual) const { return data::ajuste(qual, pastaPrograma()); }
    QString arquivoInstalacao() const { return data::arquivoInstalacao(pastaPrograma()); }

    // The boxes, input boxes, file dialogs and modal forms of this context's modules: the
    // interaction installed with defineInteracao (the program installs the widget one,
    // a test a scripted one), else the context's own headless one (no box shown, each
    // answered as refused; what it would have shown is kept in interacaoPadrao()). The
    // reference stays the same for the context's life and follows what is installed, so
    // a class handed it at construction shows its boxes through the one in force.
    platform::ui::Interaction &interacao() const;
    // Installs an interaction for this context (nullptr: back to the default) and returns
    // the previous one (nullptr when it was the default).
    platform::ui::Interaction *defineInteracao(platform::ui::Interaction *interacao);
    // The headless interaction in force while none is installed.
    platform::ui::HeadlessInteraction &interacaoPadrao() const { return m_interacaoPadrao; }

    // The logged-in user of this context: filled by its hand-off (or by its start-up in
    // developer mode), read by its permission checks, status bar and telemetry.
    TSessao &sessao() { return m_sessao; }
    const TSessao &sessao() const { return m_sessao; }

    // The entity filter of the context's entity (" AND A.DB = 3 "); empty without one.
    QString filtroEmpresa(const QString &alias, const QString &conector) const;
    // The Firebird client library the start-up of the context's main data module checks
    // for before it reaches the reference database ("libfbclient.so.2" unless told): the
    // one the installation this context serves must carry.
    QString bibliotecaCliente() const { return m_bibliotecaCliente; }
    // Empty: back to "libfbclient.so.2".
    void defineBibliotecaCliente(const QString &nome);

    // Ends the program on a fatal problem of this context (a database that cannot be
    // reached, a missing client library): runs rotinaFim, the process's end when it is
    // empty. Never returns (EFimPrograma is raised when the routine returns).
    [[noreturn]] void finalizaPrograma(int status) const { FinalizaPrograma(rotinaFim, status); }
    // The program's run installs one that unwinds its start-up; a test one that records
    // the status.
    data::RotinaFim rotinaFim;

    // Whether revenue-nature codes follow the structure in force from 2018: the answer of
    // the main data module's engine; throws while there is none.
    bool utilizaPCASP() const;

    // The developer switches of this context's command line ("design", "ignorapk"), set by
    // its start-up before its data modules exist; their connections follow them.
    TInterceptFlags interceptFlags;

    // Installed by the main data module while it lives (tests without one set their own).
    FiltroEmpresa provedorFiltroEmpresa;
    // The screens' print preview, installed by the program (and by tests that look at
    // reports); without one a report is not shown.
    VisualizacaoRelatorio visualizaRelatorio;
    // The current-exercise connection the exception handler reconnects.
    data::ConexaoPrincipal conexaoPrincipal;
    // The process's one exception handler (made by AtivaTratamentoExcecao when none exists);
    // its reports for this context name it (AppException(..., *this)) and go to this
    // context's interaction and connection.
    TfrmAppException &tratadorExcecao() const;
    // What the database-error translator reads (data::consultasErroBancoPadrao(*this)).
    data::ConsultasErroBanco consultasErroBanco;

    // Installed by the program (the engine lives in a library above the data modules).
    FabricaPCASP fabricaPCASP;
    // The chart-of-accounts data module made at start-up (owned by the program).
    TdmPCASP *dmPCASP = nullptr;
    // The exercise-list and audit data modules made at start-up (owned by the program).
    TdmExer *dmExer = nullptr;
    TdmLog *dmLog = nullptr;
    // Starts an audit session on a connection (the audit service lives above the data
    // modules): with a user name the session starts under it; with logLigado false,
    // logging is off for the session. Installed by the program; without one, nothing.
    std::function<void(platform::db::Connection &conexao, const QString &usuario, bool logLigado)>
        iniciaSessaoAuditoria;
    // The standard-plan answer of the engine data module's engine, for the checker.
    std::function<bool()> planoPadraoPCASP;
    // The main window while it exists (it installs itself): how FECHA_FORM closes its
    // active work screen.
    IJanelaPrincipalDm *janelaPrincipal = nullptr;

private:
    friend class Tdm;
    Tdm *m_dm = nullptr;
    // What interacao() answers: each call goes to the one installed, else the headless one.
    class InteracaoEmVigor final : public platform::ui::Interaction
    {
    public:
        explicit InteracaoEmVigor(const TContexto &ctx)
            : m_ctx(ctx)
        { }
        platform::ui::Button message(const platform::ui::MessageRequest &request) override;
        bool input(const QString &title, const QString &prompt, QString *value) override;
        QString openFile(const platform::ui::FileRequest &request) override;
        QString saveFile(const platform::ui::FileRequest &request) override;
        int showModal(QWidget &widget) override;

    private:
        platform::ui::Interaction &alvo() const;
        const TContexto &m_ctx;
    };

    platform::ui::Interaction *m_interacao = nullptr;
    mutable platform::ui::HeadlessInteraction m_interacaoPadrao;
    mutable InteracaoEmVigor m_emVigor{*this};
    TSessao m_sessao;
    QString m_pastaPrograma;
    QString m_bibliotecaCliente = QStringLiteral("libfbclient.so.2");
};
