/*
 * Builds the shared widgets of the parameter screens and moves parameter items in and out of a
 * check list. preenche stores each item's code and name in data roles beside the visible text;
 * marcados and codigosMarcados read them back with the current tick, so the text is not parsed.
 * podeFechar compares the ticked codes with a list the screen took earlier through
 * codigosMarcados, and calls the screen's own save when the user wants it.
 */
#include "relationscreens/ListaParametros.h"

#include "data/Contexto.h"
#include "platform/ui/Interaction.h"

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace telasparametros {

namespace {
// Roles from Qt::UserRole up are left to the application, so these do not clash with the item's
// text or tick.
constexpr int kPapelCodigo = Qt::UserRole;
constexpr int kPapelNome = Qt::UserRole + 1;
} // namespace

QListWidget *criaLista(QWidget *dono, QBoxLayout *layout, const QString &cabecalho, const QString &nome)
{
    auto *titulo = new QLabel(cabecalho, dono);
    // The header's object name derives from the list's: "CheckVINCULO" gives
    // "CheckVINCULOCabecalho".
    titulo->setObjectName(nome + QStringLiteral("Cabecalho"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(
        QStringLiteral("QLabel { background: #008080; color: white; font-weight: bold; padding: 3px; }"));
    auto *lista = new QListWidget(dono);
    lista->setObjectName(nome);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addSpacing(4);
    layout->addWidget(titulo);
    // Puts the header flush on the list. It changes the whole layout passed in, so the caller
    // should give the list a layout of its own.
    layout->setSpacing(0);
    layout->addWidget(lista, 1);
    return lista;
}

void preenche(QListWidget *lista, const QList<relations::ItemParametro> &itens)
{
    lista->clear();
    for (const relations::ItemParametro &i : itens) {
        auto *item = new QListWidgetItem(i.texto(), lista);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Set for unticked items too: Qt draws no check box on an item that has no check state.
        item->setCheckState(i.marcado ? Qt::Checked : Qt::Unchecked);
        item->setData(kPapelCodigo, i.codigo);
        item->setData(kPapelNome, i.nome);
    }
}

// Returns every item in list order, ticked or not, with `marcado` taken from the check box. A
// caller that wants only the ticked codes uses codigosMarcados.
QList<relations::ItemParametro> marcados(const QListWidget *lista)
{
    QList<relations::ItemParametro> itens;
    for (int n = 0; n < lista->count(); ++n) {
        const QListWidgetItem *item = lista->item(n);
        itens.append({item->data(kPapelCodigo).toString(), item->data(kPapelNome).toString(),
                      item->checkState() == Qt::Checked});
    }
    return itens;
}

void desmarcaTodos(QListWidget *lista)
{
    for (int n = 0; n < lista->count(); ++n)
        lista->item(n)->setCheckState(Qt::Unchecked);
}

QStringList codigosMarcados(const QListWidget *lista)
{
    QStringList codigos;
    for (int n = 0; n < lista->count(); ++n)
        if (lista->item(n)->checkState() == Qt::Checked)
            codigos << lista->item(n)->data(kPapelCodigo).toString();
    return codigos;
}

bool podeFechar(TContexto &ctx, const QListWidget *lista, const QStringList &mostrados,
                const std::function<bool()> &salva)
{
    // Both lists follow the list's order, so they are equal exactly when the same items are
    // ticked. A tick set and taken off again raises no question.
    if (codigosMarcados(lista) == mostrados)
        return true;
    // Any answer but Yes goes on closing and drops the changes.
    if (ctx.interacao().messageBox(QStringLiteral("Atenção"),
                                   QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"),
                                   platform::ui::MessageKind::Question, platform::ui::kYesNo)
        != platform::ui::Button::Yes)
        return true;
    // The save's own result decides: a failed one returns false and keeps the screen open.
    return salva();
}

void criaTitulos(QWidget *dono, QBoxLayout *layout, const QString &titulo, const QString &instrucao, QLabel *&Label1,
                 QLabel *&Label2)
{
    Label1 = new QLabel(titulo, dono);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrito = Label1->font();
    negrito.setBold(true);
    // Scaled from the label's current font, so a 10 point font gives a 12 point title.
    negrito.setPointSizeF(negrito.pointSizeF() * 1.2);
    Label1->setFont(negrito);
    Label2 = new QLabel(instrucao, dono);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label1);
    layout->addWidget(Label2);
}

QLabel *criaNota(QWidget *dono, QBoxLayout *layout, const QString &texto)
{
    auto *nota = new QLabel(texto, dono);
    nota->setObjectName(QStringLiteral("Label3"));
    nota->setStyleSheet(QStringLiteral("QLabel { color: #800000; }"));
    layout->addWidget(nota);
    return nota;
}

void criaBotoes(QWidget *dono, QBoxLayout *layout, QPushButton *&btnOk, QPushButton *&BitBtn1)
{
    btnOk = new QPushButton(QStringLiteral("&Salvar"), dono);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("&Cancela"), dono);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Keeps "&Salvar" the default button even when the focus moves to this one.
    BitBtn1->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(BitBtn1);
    layout->addLayout(botoes);
}

} // namespace telasparametros
