#pragma once
// The WHERE text of a report's query built from conditions whose values are bound: each
// value gets a parameter name of its own (:F1, :F2, ...), so nothing typed or chosen on a
// screen becomes SQL text. Shared by the comparison reports.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <utility>

namespace relatorios {

// A condition with its own :NAME parameters and their values (the code-filter edit's form).
struct CondicaoSql
{
    QString texto;
    QList<std::pair<QString, QVariant>> parametros;
    bool isEmpty() const { return texto.trimmed().isEmpty(); }
};

class FiltroRelatorio
{
public:
    // A new parameter holding the value; answers its placeholder (":F3").
    QString valor(const QVariant &valor);
    // Appends a condition written by the caller (its values through valor()).
    void adiciona(const QString &condicao);
    // Appends a condition with parameters of its own, renamed so they never clash.
    void adiciona(const CondicaoSql &condicao);
    // "campo STARTING WITH :Fn" -- a prefix; each blank of the prefix matches any one
    // character (LIKE with the blanks turned into "_", the other wildcards escaped).
    void comecaCom(const QString &campo, const QString &prefixo, bool brancoQualquer = false);
    // "(campo = :F1 OR campo = :F2 ...)"; nothing for an empty list.
    void algumIgual(const QString &campo, const QStringList &valores);
    // "(campo STARTING WITH :F1 OR ...)"; nothing for an empty list.
    void algumComeca(const QString &campo, const QStringList &prefixos);

    bool isEmpty() const { return m_condicoes.isEmpty(); }
    const QStringList &condicoes() const { return m_condicoes; }
    // " WHERE c1 AND c2 ..." or empty.
    QString texto() const;
    const QVariantMap &parametros() const { return m_parametros; }

private:
    QStringList m_condicoes;
    QVariantMap m_parametros;
    int m_proximo = 1;
};

// The code of a check-list item: its text before the first "-", trimmed.
QString codigoDoItem(const QString &item);

} // namespace relatorios
