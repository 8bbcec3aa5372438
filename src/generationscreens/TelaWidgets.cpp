/*
 * Carries out a generator's screen requests on real Qt widgets. Controls arrive as plain QObject
 * pointers and each method casts to the widget class it needs: a null or different object makes a
 * setter do nothing and a getter answer false or an invalid QVariant. A status line is opened by
 * adicionaStatus, whose returned row number is the handle that imagemStatus and fechaStatus need
 * later to change the icon and fill the remaining texts.
 */
#include "generationscreens/TelaWidgets.h"

#include "components/EvGauge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

bool TTelaWidgets::marcado(QObject *controle) const
{
    const auto *c = qobject_cast<QCheckBox *>(controle);
    return c && c->isChecked();
}

QVariant TTelaWidgets::indiceCombo(QObject *combo) const
{
    const auto *c = qobject_cast<QComboBox *>(combo);
    return c ? QVariant(c->currentIndex()) : QVariant();
}

QVariant TTelaWidgets::textoCombo(QObject *combo) const
{
    const auto *c = qobject_cast<QComboBox *>(combo);
    return c ? QVariant(c->currentText()) : QVariant();
}

QVariant TTelaWidgets::textoEdit(QObject *edit) const
{
    const auto *e = qobject_cast<QLineEdit *>(edit);
    return e ? QVariant(e->text()) : QVariant();
}

void TTelaWidgets::textoLabel(QObject *label, const QString &texto)
{
    if (auto *l = qobject_cast<QLabel *>(label))
        l->setText(texto);
}

void TTelaWidgets::mostraLabel(QObject *label, bool visivel)
{
    if (auto *l = qobject_cast<QLabel *>(label))
        l->setVisible(visivel);
}

void TTelaWidgets::posicaoGauge(QObject *gauge, int posicao)
{
    if (auto *g = qobject_cast<TEvGauge *>(gauge))
        g->setProgress(posicao);
}

void TTelaWidgets::maximoGauge(QObject *gauge, int maximo)
{
    if (auto *g = qobject_cast<TEvGauge *>(gauge))
        g->setMaxValue(maximo);
}

void TTelaWidgets::avancaGauge(QObject *gauge)
{
    // One step is read back from the gauge itself, so it continues from whatever posicaoGauge last
    // set.
    if (auto *g = qobject_cast<TEvGauge *>(gauge))
        g->setProgress(g->Progress() + 1);
}

void TTelaWidgets::processaEventos() { QCoreApplication::processEvents(); }

QIcon TTelaWidgets::iconeStatus(int imagem)
{
    // 0 incorrect data, 1 generated, 2 being filled, 3 nothing found.
    static const QColor cores[]
        = {QColor(200, 30, 30), QColor(33, 161, 33), QColor(230, 170, 0), QColor(128, 128, 128)};
    // The range check must precede the use of cores, which has four entries; another number gives
    // an empty icon.
    if (imagem < 0 || imagem > 3)
        return {};
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(cores[imagem]);
    pintor.setPen(cores[imagem].darker());
    pintor.drawEllipse(2, 2, 12, 12);
    return QIcon(p);
}

int TTelaWidgets::adicionaStatus(QObject *lista, const QString &arquivo, int imagem)
{
    auto *l = qobject_cast<QTreeWidget *>(lista);
    if (!l)
        return -1;
    // Building the item with the tree as parent appends it as a top-level line and gives the tree
    // ownership, so nothing here deletes it.
    auto *item = new QTreeWidgetItem(l);
    // The column keeps its width: a caption longer than it shows its start, and the whole
    // caption as the line's tip.
    item->setText(0, arquivo);
    item->setToolTip(0, arquivo);
    item->setIcon(0, iconeStatus(imagem));
    item->setData(0, Qt::UserRole, imagem);
    l->scrollToItem(item);
    // The row number stays a valid handle only while no earlier line is removed or reordered.
    return l->indexOfTopLevelItem(item);
}

void TTelaWidgets::imagemStatus(QObject *lista, int linha, int imagem)
{
    auto *l = qobject_cast<QTreeWidget *>(lista);
    // topLevelItem answers null for a row out of range, so the -1 of a failed adicionaStatus is
    // ignored here.
    QTreeWidgetItem *item = l ? l->topLevelItem(linha) : nullptr;
    if (!item)
        return;
    item->setIcon(0, iconeStatus(imagem));
    item->setData(0, Qt::UserRole, imagem);
}

void TTelaWidgets::fechaStatus(QObject *lista, int linha, const QString &ocorrencia, const QString &data)
{
    auto *l = qobject_cast<QTreeWidget *>(lista);
    QTreeWidgetItem *item = l ? l->topLevelItem(linha) : nullptr;
    if (!item)
        return;
    item->setText(1, ocorrencia);
    item->setText(2, data);
}
