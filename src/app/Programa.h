#pragma once
// The program's entry routine: the application title, the data modules in their order of
// creation, then the main window with the hand-off and its show steps.
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TContexto;
class TRegistroTelas;
namespace platform::ui {
class Interaction;
}
class TfrmPrincipalMERAX;

extern const char *const kTituloAplicacao;

// What another executable built on the program (a test or demo driver) adds to a run;
// the program itself passes none. Each hook is optional.
struct GanchosPrograma
{
    // Right after the application object exists, before any box can show (also in the
    // fresh process that shows the internal-error message).
    std::function<void()> aplicacaoCriada;
    // Before the start-up, with the fatal-signal handler in place: a status answered ends
    // the program with it instead of starting up.
    std::function<std::optional<int>()> antesDoInicio;
    // Once the main window is up, before the event loop runs.
    std::function<void(TfrmPrincipalMERAX &)> janelaPronta;
    // Once the run has ended and freed its context, with the status it ended with; a status
    // answered ends the program with it instead.
    std::function<std::optional<int>(int status)> depoisDoFim;
    // In place of the field-catalogue rebuild of the main window's show steps.
    std::function<void(const QString &planilhaIni)> rotinaCatalogo;
    // The boxes of the run in place of the widget ones (QtInteraction): installed on the
    // run's context, and taking the boxes shown while no run's context exists (the
    // internal-error message of its fresh process, an exception that reaches the event
    // loop before the start-up or after the end). Asked for after aplicacaoCriada;
    // nullptr: the widget ones.
    std::function<platform::ui::Interaction *()> interacao;
};

// One run of the program: the context (what escapes to the event loop is reported for it
// meanwhile), the data modules in their order of
// creation (the application object owns the Qt ones, should the end never come), the
// registry of the work screens and the main window. The executable makes one
// (EntradaPrograma); a driver that starts the program in-process makes its own. Its end
// (the destructor) frees what is still up.
class TPrograma
{
public:
    // interacao: the boxes of its runs (installed on each run's context) in place of the
    // widget ones; a driver's hook (GanchosPrograma::interacao) goes before it.
    explicit TPrograma(platform::ui::Interaction *interacao = nullptr);
    ~TPrograma();
    TPrograma(const TPrograma &) = delete;
    TPrograma &operator=(const TPrograma &) = delete;

    // The whole start-up. Answers -1 when the main window is up and the event loop should
    // run, else the exit status (non-zero when start-up refused or ended the program).
    // args: the whole command line, program first. Needs the application object.
    int inicia(const QStringList &args, const GanchosPrograma &ganchos = {});
    // inicia, then the event loop; answers the exit status. With the ending signals
    // installed (platform/SinalFim.h), SIGTERM or SIGINT ends the run as "Sair" does: a line
    // on the standard error, every box from then on answered unseen with what confirms
    // nothing (cached edits not saved are discarded), the open boxes and the loop ended,
    // open transactions rolled back and temporary files removed as the modules close, and
    // status 128 + signal; the end is forced after kEsperaFimSinalS seconds.
    int executa(const QStringList &args, const GanchosPrograma &ganchos = {});
    static constexpr int kEsperaFimSinalS = 8;
    // Frees the main window, the data modules and the run's context, and with it the
    // session values of the run's hand-off (at exit; tests call it between runs).
    void encerra();
    // The same; the drivers that end the modules while their databases still exist call it.
    void encerraModulos();

    // The running program's context (its main data module, the engine data module) and
    // main window; nullptr when none.
    TContexto *contexto() const;
    TfrmPrincipalMERAX *janela() const;
    // The work screens the main window opens; filled by inicia, emptied by the end of the
    // run (a test puts stand-ins in it meanwhile).
    TRegistroTelas &telas();

private:
    void avisaSinal(int sinal);
    void fimPorSinal(int sinal);

    struct Estado;
    std::unique_ptr<Estado> m_estado;
};

// The executable's whole life from main(): the application object, the internal-error
// box of a relaunch after a fatal signal, the fatal-signal handler, then one run.
int EntradaPrograma(int argc, char **argv, const GanchosPrograma &ganchos = {});
