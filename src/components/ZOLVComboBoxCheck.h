#pragma once
// The code-filter edit: the user collects account codes, typed one at a time in a masked
// entry (Enter adds) or ticked in the drop-down list, and Filter() turns them into one
// condition over TableName.FieldName: equality for a complete code, LIKE for one with
// unfilled places, joined by OR. Every code reaches the query as a bound parameter.
// The list, the ticks, the filter store and the condition are TFiltroCodigos' (data);
// the widget shows them and forwards the keys and choices.
#include "data/FiltroCodigos.h"

#include <QFrame>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QToolButton;

class TZOLVComboBoxCheck : public QFrame
{
    Q_OBJECT
public:
    // The condition text with its :NAME parameters and their values, in order.
    using Condicao = TFiltroCodigos::Condicao;
    using TEventChange = std::function<void(QObject *sender, bool &hasItems)>;
    using TEventClick = std::function<void(QObject *sender)>;

    explicit TZOLVComboBoxCheck(QWidget *parent = nullptr);

    // Delphi-style mask "#.#.##.##.##;1;_" (the part before ';' and the blank character).
    void setEditMask(const QString &mask);
    QString EditMask() const { return m_mask; }
    QString TableName;
    QString FieldName;
    bool Parentheses = false;
    bool AdUltNivel = false;
    TEventChange OnChange;
    TEventClick OnButtonClick;
    TEventClick OnExit;

    QStringList Items() const;
    void setItems(const QStringList &items);
    // The entry's text, the mask's unfilled places read as blanks.
    QString Text() const;
    void setText(const QString &texto);
    bool IsEmpty() const;
    bool selecionado(int indice) const { return m_filtro.selecionado(indice); }

    // Throws data::Exception without TableName or FieldName, data::EConvertError for a
    // code whose digits are no 64-bit whole number.
    Condicao Filter() const;
    // The codes Filter() would use and the kind of term of each, as plain values for a
    // module that builds its own condition over its column.
    TCodigosFiltro Codigos() const { return m_filtro.codigos(Text()); }

    // What Enter in the entry, a choice in the list and the clear button do.
    void adicionaEntrada();
    void escolhe(int indice);
    void limpa();

    // The key of a code: its digits without "-", ".", "_" and ";", as a 64-bit integer.
    static qint64 chave(const QString &codigo) { return TFiltroCodigos::chave(codigo); }

    QLineEdit *edtCodigo = nullptr;
    QComboBox *cbLista = nullptr;
    QToolButton *btnLimpar = nullptr;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    // The state with this control's names and options.
    TFiltroCodigos &estado() const;
    // The list shows the state's entries and ticks.
    void mostraLista();
    void disparaChange();

    QString m_mask;
    QChar m_branco = QLatin1Char('_');
    QStandardItemModel *m_modelo = nullptr;
    mutable TFiltroCodigos m_filtro;
};
