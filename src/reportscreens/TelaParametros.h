#pragma once
// Pieces shared by the comparison reports' parameter screens: the gradient section
// headers, check lists of codes, the combo that fills its list when it drops down, and
// the focus movement of Enter and the arrow keys.
#include <QComboBox>
#include <QLabel>
#include <QObject>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QListWidget;
class QPushButton;

namespace telasrelatorio {

// A section header: a gradient from $808040 to $A7A653 (Delphi BGR order) with a white bold caption.
QLabel *cabecalho(const QString &texto, QWidget *parent);

// The button bar of both report screens: "Layout" at the left, "Imprimir" (the default
// button) and "Cancelar" at the right.
QHBoxLayout *barraDeBotoes(QPushButton *layout, QPushButton *imprimir, QPushButton *cancela);
// Sets the Tab order of the controls as given (a page control: its tabs).
void ordemDeTab(std::initializer_list<QWidget *> controles);

// Replaces a list's items by checkable ones, unchecked.
void preencheLista(QListWidget *lista, const QStringList &itens);
// The texts of the checked items, in the list's order.
QStringList marcados(const QListWidget *lista);
// Checks or unchecks every item.
void marcaTodos(QListWidget *lista, bool marca);
// Unchecks every item of a list that has items and disables it (a typed code overrides it).
void desmarcaEDesabilita(QListWidget *lista);

// A drop-down list that runs aoAbrir right before its list shows. Typing in it fills the
// list the same way first, so the letters typed select from it, and drops the list down.
class ComboAoAbrir : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> aoAbrir;
    // Every text the list may hold once filled: the box and its list are as wide as the
    // longest, though the list is filled only as it drops down.
    QStringList rotulosPossiveis;
    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    int larguraDoTextoMaisLongo() const;
};

// Lets only digits and the comma through as typed characters (editing and moving keys
// pass as they are): every other character is dropped before the edit sees it.
class SoDigitos : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

// Enter or Down moves the focus to the next control in tab order, Up to the previous one.
class MoveFoco : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Installs the filter on each widget given.
    void instala(std::initializer_list<QWidget *> controles);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

} // namespace telasrelatorio
