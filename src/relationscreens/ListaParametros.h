#pragma once
// What the two resource parameter screens share: the check list under its teal header,
// filled from and read back into the parameter items, each item holding its code whole.
#include "relations/ParametrosRecursos.h"

#include <QList>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class TContexto;

namespace telasparametros {

// The teal header over the list and the list itself, added to `layout`.
QListWidget *criaLista(QWidget *dono, QBoxLayout *layout, const QString &cabecalho, const QString &nome);
// One checkable item a parameter item, its text "code - name", its code kept whole.
void preenche(QListWidget *lista, const QList<relations::ItemParametro> &itens);
// The items as the list shows them now (codes from the items, ticks from the list).
QList<relations::ItemParametro> marcados(const QListWidget *lista);
// Every item unticked.
void desmarcaTodos(QListWidget *lista);
// The codes ticked, in list order: what a screen compares with what it showed.
QStringList codigosMarcados(const QListWidget *lista);
// Closing a screen whose ticks differ from the ones shown asks whether to save them first:
// true to go on closing (Não, or a save that worked), false to stay (a save refused).
bool podeFechar(TContexto &ctx, const QListWidget *lista, const QStringList &mostrados,
                const std::function<bool()> &salva);
// The bold title ("Label1") and the instruction under it ("Label2"), added to `layout`.
void criaTitulos(QWidget *dono, QBoxLayout *layout, const QString &titulo, const QString &instrucao, QLabel *&Label1,
                 QLabel *&Label2);
// The dark-red note under the list ("Label3"), added to `layout`.
QLabel *criaNota(QWidget *dono, QBoxLayout *layout, const QString &texto);
// The bottom row, right-aligned: "&Salvar" (`btnOk`, the default button) and "&Cancela"
// (`BitBtn1`), added to `layout`.
void criaBotoes(QWidget *dono, QBoxLayout *layout, QPushButton *&btnOk, QPushButton *&BitBtn1);

} // namespace telasparametros
