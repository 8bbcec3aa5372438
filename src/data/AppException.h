#pragma once
// The application-wide exception handler: every exception that escapes to the event loop
// is explained in Portuguese; a lost server connection reconnects the current exercise.
#include "data/Caixa.h"
#include "platform/ui/HeadlessInteraction.h"

#include <QObject>
#include <QStringList>

#include <exception>
#include <functional>

class TContexto;

class TfrmAppException : public QObject
{
    Q_OBJECT
public:
    // The one handler; null until AtivaTratamentoExcecao ran.
    static TfrmAppException *instancia();

    // Shows what the exception means and reconnects when the connection was lost: the
    // current-exercise connection of ctx, or of the context the handler serves when none
    // is named. The boxes go to ui when given (the interaction of the screen where it
    // happened), else to that context's interaction; with neither, to the handler's
    // headless one (semContexto()). Never raises; a failed reconnection is handled as the
    // next exception.
    void AppException(QObject *sender, std::exception_ptr e, const TContexto *ctx = nullptr,
                      platform::ui::Interaction *ui = nullptr);

    // The context whose connection the handler reconnects for the exceptions that escape
    // to the event loop (they name none): the program's, for the scope of one object.
    class [[nodiscard]] Atende
    {
    public:
        explicit Atende(const TContexto &ctx);
        ~Atende();
        Atende(const Atende &) = delete;
        Atende &operator=(const Atende &) = delete;

    private:
        const TContexto *m_anterior;
    };

    // What was shown with no context at hand.
    const platform::ui::HeadlessInteraction &semContexto() const { return m_semContexto; }

private:
    explicit TfrmAppException(QObject *parent);
    friend void AtivaTratamentoExcecao();
    int m_profundidade = 0;
    const TContexto *m_contexto = nullptr;
    platform::ui::HeadlessInteraction m_semContexto;
};

// Creates the handler once and routes escaping exceptions and fatal signals to it.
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
