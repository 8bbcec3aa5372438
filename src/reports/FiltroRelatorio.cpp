/*
 * Collects SQL conditions with the values bound to them and joins them into the WHERE text of a
 * report's statement. A value enters through valor(), which stores it under the next :Fn name and
 * answers the placeholder; the condition builders put that placeholder in their text and hand the
 * text to adiciona(). Texts and values belong together, so a statement built from texto() has to
 * run with parametros() of the same object.
 */
#include "reports/FiltroRelatorio.h"

#include <QRegularExpression>

namespace relatorios {

QString FiltroRelatorio::valor(const QVariant &valor)
{
    const QString nome = QStringLiteral("F%1").arg(m_proximo++);
    m_parametros.insert(nome, valor);
    return QLatin1Char(':') + nome;
}

void FiltroRelatorio::adiciona(const QString &condicao)
{
    if (!condicao.trimmed().isEmpty())
        m_condicoes << condicao.trimmed();
}

void FiltroRelatorio::adiciona(const CondicaoSql &condicao)
{
    if (condicao.isEmpty())
        return;
    QString texto = condicao.texto;
    // Longest names first, so :P1 never eats the start of :P10.
    QList<std::pair<QString, QVariant>> ps = condicao.parametros;
    std::sort(ps.begin(), ps.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    // With :P1 and :P10 in the text and F3 as the next name, :P10 becomes :F3 and then :P1 becomes
    // :F4. The word boundary also keeps :P1 from matching inside :P10.
    for (const auto &[nome, v] : ps) {
        const QString novo = valor(v);
        const QRegularExpression re(QLatin1Char(':') + QRegularExpression::escape(nome) + QStringLiteral("\\b"),
                                    QRegularExpression::CaseInsensitiveOption);
        texto.replace(re, novo);
    }
    adiciona(texto);
}

void FiltroRelatorio::comecaCom(const QString &campo, const QString &prefixo, bool brancoQualquer)
{
    if (!brancoQualquer || !prefixo.contains(QLatin1Char(' '))) {
        adiciona(campo + QStringLiteral(" STARTING WITH ") + valor(prefixo));
        return;
    }
    QString padrao;
    // The prefix "1 3%" becomes the pattern "1_3\%%": the blank takes any one character, the typed
    // "%" stands for itself and the added last one takes any ending.
    for (const QChar ch : prefixo) {
        if (ch == QLatin1Char(' '))
            padrao += QLatin1Char('_');
        else if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\'))
            padrao += QLatin1Char('\\') + ch;
        else
            padrao += ch;
    }
    adiciona(campo + QStringLiteral(" LIKE ") + valor(QString(padrao + QLatin1Char('%')))
             + QStringLiteral(" ESCAPE '\\'"));
}

void FiltroRelatorio::algumIgual(const QString &campo, const QStringList &valores)
{
    QStringList partes;
    for (const QString &v : valores)
        partes << campo + QStringLiteral(" = ") + valor(v);
    // The parentheses keep the ORs together once texto() joins the conditions with AND.
    if (!partes.isEmpty())
        adiciona(QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
}

void FiltroRelatorio::algumComeca(const QString &campo, const QStringList &prefixos)
{
    QStringList partes;
    for (const QString &v : prefixos)
        partes << campo + QStringLiteral(" STARTING WITH ") + valor(v);
    if (!partes.isEmpty())
        adiciona(QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
}

QString FiltroRelatorio::texto() const
{
    return m_condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_condicoes.join(QStringLiteral(" AND "));
}

QString codigoDoItem(const QString &item)
{
    // "101-Name" gives "101"; an item without a dash is taken whole.
    const qsizetype hifen = item.indexOf(QLatin1Char('-'));
    return (hifen < 0 ? item : item.left(hifen)).trimmed();
}

} // namespace relatorios
