/*
 * Stands in for the user in boxes, file choosers and modal screens: it logs what would have been
 * shown and answers at once. One instance, installed on request from the environment, serves the
 * process and is reached through a file-level pointer. Answers are read up front and used up in
 * order by message boxes; the other requests are answered as cancelled or empty without touching
 * that queue.
 */
#include "app/InteracaoRegistrada.h"

#include <QFile>
#include <QTextStream>
#include <QWidget>

namespace {

TInteracaoRegistrada *g_instalada = nullptr;

platform::ui::Button botao(const QString &nome)
{
    using platform::ui::Button;
    static const std::pair<const char *, Button> nomes[] = {
        {"ok", Button::Ok},       {"cancel", Button::Cancel}, {"yes", Button::Yes},   {"no", Button::No},
        {"abort", Button::Abort}, {"retry", Button::Retry},   {"ignore", Button::Ignore},
    };
    for (const auto &[n, b] : nomes)
        if (nome.trimmed().compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return b;
    // An unknown name becomes None, which leaves message to fall back on the box's default.
    return Button::None;
}

} // namespace

bool TInteracaoRegistrada::instalaSeSolicitado()
{
    const QString log = qEnvironmentVariable("MERAX_TESTE_CAIXAS");
    // A repeated call keeps the first recorder and answers true; without a log path the answer is
    // false.
    if (log.isEmpty() || g_instalada)
        return g_instalada != nullptr;
    g_instalada = new TInteracaoRegistrada(log, qEnvironmentVariable("MERAX_TESTE_RESPOSTAS"));
    platform::ui::setCurrent(g_instalada);
    return true;
}

bool TInteracaoRegistrada::ativa()
{
    return g_instalada != nullptr;
}

void TInteracaoRegistrada::registra(const QString &titulo, const QString &texto)
{
    if (g_instalada)
        g_instalada->escreve(titulo, texto);
}

TInteracaoRegistrada::TInteracaoRegistrada(const QString &log, const QString &respostas)
    : m_log(log)
{
    QFile f(respostas);
    if (!respostas.isEmpty() && f.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray &linha : f.readAll().split('\n'))
            if (!linha.trimmed().isEmpty())
                m_respostas << QString::fromUtf8(linha.trimmed());
}

void TInteracaoRegistrada::escreve(const QString &titulo, const QString &texto)
{
    QFile f(m_log);
    // Opened and closed per line, so earlier entries survive a later crash; if opening fails the
    // entry is dropped silently.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QString linha = titulo + QStringLiteral(" | ") + texto;
    linha.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    f.write(linha.toUtf8() + '\n');
}

platform::ui::Button TInteracaoRegistrada::message(const platform::ui::MessageRequest &request)
{
    escreve(request.title, request.text);
    if (!m_respostas.isEmpty()) {
        // The answer is consumed even when the box lacks that button: with Yes, Ok queued, an
        // Ok-only box uses up Yes and returns its default, and the next box gets Ok.
        const platform::ui::Button b = botao(m_respostas.takeFirst());
        if (request.buttons.testFlag(b))
            return b;
    }
    return platform::ui::effectiveDefault(request.buttons, request.defaultButton);
}

bool TInteracaoRegistrada::input(const QString &title, const QString &prompt, QString *)
{
    escreve(title, prompt);
    // The caller's value is left untouched.
    return false;
}

QString TInteracaoRegistrada::openFile(const platform::ui::FileRequest &request)
{
    escreve(request.title, QStringLiteral("abrir arquivo"));
    return {};
}

QString TInteracaoRegistrada::saveFile(const platform::ui::FileRequest &request)
{
    escreve(request.title, QStringLiteral("salvar arquivo"));
    return {};
}

int TInteracaoRegistrada::showModal(QWidget &widget)
{
    escreve(QStringLiteral("modal"), widget.objectName());
    return 2; // Cancel
}
