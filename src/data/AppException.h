#pragma once
// The application-wide exception handler: every exception that escapes to the event loop
// is explained in Portuguese; a lost server connection reconnects the current exercise.
#include "data/Caixa.h"
#include "platform/ui/Interaction.h"

#include <QObject>
#include <QStringList>

#include <exception>
#include <functional>

class TContexto;

class TfrmAppException : public QObject
{
    Q_OBJECT
public:
    // The one handler of the process (the application object holds it); null until
    // AtivaTratamentoExcecao ran.
    static TfrmAppException *instancia();

    // Shows what the exception means and reconnects the current-exercise connection of ctx
    // when it was lost. The boxes go to ui when given (the interaction of the screen where
    // it happened), else to the interaction of ctx. Never raises; a failed reconnection is
    // handled as the next exception of the same context. Each report names its context:
    // two contexts side by side share the handler and nothing of their reports.
    void AppException(QObject *sender, std::exception_ptr e, const TContexto &ctx,
                      platform::ui::Interaction *ui = nullptr);
    // The same for an exception with no program's context (one that reaches the event loop
    // before the program's start-up or after its end): the boxes go to ui, and nothing is
    // reconnected. Never raises.
    void AppException(QObject *sender, std::exception_ptr e, platform::ui::Interaction &ui);

    // The report of AppException(sender, e, ui) for when the handler itself is gone (an event
    // that still comes while the application object is destroyed): the same rule, its bound
    // on nested reports included, with no handler object. Never raises.
    static void relataSemTratador(std::exception_ptr e, platform::ui::Interaction &ui);

private:
    TfrmAppException();
    friend void AtivaTratamentoExcecao();
    // ctx null: no context, no reconnection. Reports nest (a failed reconnection reported
    // inside the report, a box's own loop meeting another exception) at most three deep for
    // each context; a deeper one shows nothing. The depth is kept for the thread, not in the
    // handler object, so the report without the object nests under the same bound.
    static void relata(std::exception_ptr e, const TContexto *ctx, platform::ui::Interaction *ui);
};

// Creates the handler when none exists, has the application object hold it and routes the
// fatal signals to the internal-error message; runs on every call.
void AtivaTratamentoExcecao();

namespace data {

enum class Reconexao { Nenhuma, Simples, ComParametros };

struct Tratamento
{
    QList<Caixa> caixas;
    Reconexao reconexao = Reconexao::Nenhuma;
};

// What the handler does for an exception (boxes in order, then the reconnection).
Tratamento trataExcecao(std::exception_ptr e);

// The current-exercise connection as the main data module offers it to the handler
// (TContexto::conexaoPrincipal).
struct ConexaoPrincipal
{
    std::function<QStringList()> parametros; // name=value lines
    std::function<void()> reconectar; // close and open again; may raise
};

// The parameter lines with every occurrence of the database user and password masked.
QString parametrosMascarados(const QStringList &parametros, const QString &usuario, const QString &senha);

// The message shown before the program ends on a fatal signal (an invalid memory access).
QString mensagemErroInterno();
// Fatal signals write the message to the standard error and end the process with status
// 3; with relaunch on, the process first replaces itself by the program started with
// argument "--erro-interno", which shows the message in a box (see below).
void instalaSinaisFatais(bool relancar);
// For the entry routine: true when the program was started to show the internal-error
// message (it has then been shown through ui); the program should end with status 3.
bool exibeErroInternoSeSolicitado(platform::ui::Interaction &ui, int argc, char **argv);

} // namespace data
