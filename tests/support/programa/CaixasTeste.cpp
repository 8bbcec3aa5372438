/*
 * Answers the program's boxes with nobody at the screen: each request is first appended to the log
 * file, then resolved without waiting. Only message boxes use the scripted answers, taking them
 * from the front; the other requests leave the script as it is and return a cancelled result.
 */
#include "CaixasTeste.h"

#include <QFile>
#include <QWidget>

using platform::ui::Button;

namespace {

Button botaoPorNome(const QString &nome)
{
    static const std::pair<const char *, Button> nomes[] = {
        {"ok", Button::Ok},       {"cancel", Button::Cancel}, {"yes", Button::Yes},       {"no", Button::No},
        {"abort", Button::Abort}, {"retry", Button::Retry},   {"ignore", Button::Ignore}, {"close", Button::Close},
    };
    for (const auto &[n, b] : nomes)
        if (nome.trimmed().compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return b;
    return Button::None;
}

// The first button of the set, in the order the boxes lay them out.
Button primeiroBotao(platform::ui::Buttons botoes)
{
    for (Button b : {Button::Ok, Button::Yes, Button::No, Button::Cancel, Button::Abort, Button::Retry, Button::Ignore,
                     Button::Close})
        if (botoes.testFlag(b))
            return b;
    return Button::None;
}

QString umaLinha(QString texto)
{
    texto.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    texto.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return texto;
}

} // namespace

TCaixasTeste::TCaixasTeste(const QString &arquivo, const QStringList &respostas)
    : m_arquivo(arquivo)
    , m_respostas(respostas)
{ }

void TCaixasTeste::registra(const QString &titulo, const QString &texto)
{
    // Opened and closed for each record, so the line has left the program's buffer before the box
    // is answered. If the file cannot be opened, the line is dropped and the box is still
    // answered.
    QFile f(m_arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write((umaLinha(titulo) + QStringLiteral(" | ") + umaLinha(texto) + QLatin1Char('\n')).toUtf8());
}

Button TCaixasTeste::message(const platform::ui::MessageRequest &request)
{
    registra(request.title, request.text);
    if (!m_respostas.isEmpty()) {
        // The answer is used up even when the box does not offer it: with the script Yes,Ok, a box
        // that has only Ok drops Yes, falls back to its default, and leaves Ok for the next box.
        const Button b = botaoPorNome(m_respostas.takeFirst());
        if (request.buttons.testFlag(b))
            return b;
    }
    return request.defaultButton != Button::None ? request.defaultButton : primeiroBotao(request.buttons);
}

bool TCaixasTeste::input(const QString &title, const QString &prompt, QString *)
{
    registra(title, prompt);
    return false;
}

QString TCaixasTeste::openFile(const platform::ui::FileRequest &request)
{
    registra(request.title, request.fileName);
    return {};
}

QString TCaixasTeste::saveFile(const platform::ui::FileRequest &request)
{
    registra(request.title, request.fileName);
    return {};
}

int TCaixasTeste::showModal(QWidget &widget)
{
    registra(widget.windowTitle(), widget.objectName());
    return 0;
}
