#include "InteracaoCenario.h"

#include <QDialog>
#include <QWidget>

using platform::ui::Button;

InteracaoCenario::InteracaoCenario(QList<Button> respostas)
    : m_respostas(std::move(respostas))
{
    setUnexpectedHandler([this](const QString &why) { m_falhas << why; });
}

Button InteracaoCenario::message(const platform::ui::MessageRequest &request)
{
    const auto botoes = platform::ui::buttonsOf(request.buttons);
    if (botoes.isEmpty() || (botoes.size() == 1 && botoes.first() == Button::Ok))
        answerMessage(Button::Ok);
    else if (!m_respostas.isEmpty())
        answerMessage(m_respostas.takeFirst());
    // The base records the box and reports a missing answer or a button the box lacks.
    return ScriptedInteraction::message(request);
}

int InteracaoCenario::showModal(QWidget &widget)
{
    int resultado = 0;
    if (aoMostrar) {
        // Taken while it runs: a form the work opens in turn is only recorded, unless the
        // work puts a work of its own in place first.
        const auto trabalho = std::move(aoMostrar);
        aoMostrar = nullptr;
        trabalho(widget);
        // A dialog the work closed (OK pressed in a picker) ends as it was closed.
        if (auto *dialogo = qobject_cast<QDialog *>(&widget); dialogo && !dialogo->isVisible())
            resultado = dialogo->result();
    }
    m_formularios << widget.objectName() + QStringLiteral(" | ") + escapa(widget.windowTitle());
    answerModal(resultado);
    return ScriptedInteraction::showModal(widget);
}

QStringList InteracaoCenario::caixas() const
{
    QStringList linhas;
    for (const auto &c : calls())
        if (c.kind == platform::ui::CallKind::Message)
            linhas << c.title + QStringLiteral(" | ")
                          + escapa(m_trabalho.isEmpty()
                                       ? c.text
                                       : QString(c.text).replace(m_trabalho, QStringLiteral("{work}")));
    return linhas;
}

QStringList InteracaoCenario::falhas() const
{
    QStringList todas = m_falhas;
    for (const Button b : m_respostas)
        todas << QStringLiteral("answer never asked for: %1").arg(platform::ui::buttonCaption(b));
    return todas;
}

Button InteracaoCenario::botao(const QString &nome)
{
    const QString n = nome.trimmed().toLower();
    if (n == QLatin1String("yes") || n == QLatin1String("sim"))
        return Button::Yes;
    if (n == QLatin1String("no") || n == QLatin1String("não") || n == QLatin1String("nao"))
        return Button::No;
    if (n == QLatin1String("ok"))
        return Button::Ok;
    if (n == QLatin1String("cancel") || n == QLatin1String("cancelar"))
        return Button::Cancel;
    return Button::None;
}

QString InteracaoCenario::escapa(const QString &texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return t;
}
