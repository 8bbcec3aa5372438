#pragma once
// The state and the condition of the code-filter edit, without the widget: the list of
// codes with their ticks, the filter store (one code per key) and the condition that
// turns the stored codes, or the entry's own text, into SQL over TableName.FieldName.
// TZOLVComboBoxCheck (components) shows this state and forwards its keys and choices here.
// Every code reaches the query as a bound parameter; the column's names go through the
// shared identifier quoting.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

// What the edit holds, as plain values: the codes in the store (or, with none, the entry's
// own code) and the kind of term each gives. The report module that owns the column turns
// them into its condition (TFiltroCodigos::condicaoDe).
struct TCodigosFiltro
{
    enum class Termo {
        Igual, // the column equals the code
        Parecido, // the column is LIKE the code followed by "%" ("_" any one character)
    };
    struct Codigo
    {
        QString codigo;
        Termo termo = Termo::Igual;
    };
    QList<Codigo> codigos;
    bool isEmpty() const { return codigos.isEmpty(); }
};

class TFiltroCodigos
{
public:
    // The condition text with its :NAME parameters and their values, in order.
    struct Condicao
    {
        QString texto;
        QList<std::pair<QString, QVariant>> parametros;
        bool isEmpty() const { return texto.isEmpty(); }
    };

    QString TableName;
    QString FieldName;
    bool Parentheses = false;
    bool AdUltNivel = false;

    const QStringList &itens() const { return m_itens; }
    // The list replaced by these texts, all unticked; the store is kept.
    void defineItens(const QStringList &itens);
    bool selecionado(int indice) const { return m_selecionados.value(indice); }
    bool temFiltros() const { return !m_filtros.isEmpty(); }

    // Enter on the entry whose text (blanks of the mask as spaces) is given. Returns true
    // when the code was appended to the list (ticked; "Todos" first on an empty list),
    // false when nothing changed. Throws data::EConvertError for a code whose digits are
    // no 64-bit whole number; the appended entry then stays.
    bool adiciona(const QString &textoEntrada);
    // A choice of the list's entry: "Todos" (0) sets every tick alternately off and on,
    // another entry inverts its own; the store is rebuilt from the ticked entries. Returns
    // false for an index outside the list. Throws data::EConvertError like adiciona.
    bool escolhe(int indice);
    // Empties the list, the ticks and the store.
    void limpa();

    // The condition of the stored codes, or with none a LIKE on the entry's text when it
    // holds digits. Throws data::Exception without TableName or FieldName, naming the
    // control.
    Condicao condicao(const QString &textoEntrada, const QString &nomeControle = QString()) const;
    // The same codes as plain values: the stored ones in the store's order, or with none the
    // entry's text (blanks as "_") as one LIKE code when it holds digits.
    TCodigosFiltro codigos(const QString &textoEntrada) const;
    // The condition over tabela.campo of the given codes, one term each joined by OR, every
    // code a bound parameter; with parenteses a non-empty condition is enclosed as " (...) ".
    static Condicao condicaoDe(const QString &tabela, const QString &campo, const TCodigosFiltro &codigos,
                               bool parenteses);

    // The key of a code: its digits without "-", ".", "_" and ";", as a 64-bit integer.
    static qint64 chave(const QString &codigo);
    // The key's text: the code without "-", ".", "_" and ";", trimmed.
    static QString textoChave(const QString &codigo);

private:
    void guarda(const QString &codigo, bool substitui, const QString &fimPai);

    QStringList m_itens;
    QList<bool> m_selecionados;
    bool m_selecionaTodos = false;
    QMap<qint64, QString> m_filtros; // FDicListFilter
};
