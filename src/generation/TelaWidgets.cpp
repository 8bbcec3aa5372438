/*
 * Carries the screen verbs out on Qt widgets. Each control arrives as a QObject and is narrowed
 * with qobject_cast, which gives null for a null pointer or another class, so a wrong control
 * reads as unchecked or null and a write to it does nothing.
 */
#include "generation/TelaWidgets.h"

#include "components/EvGauge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

bool TTelaWidgets::marcado(QObject *controle) const
{
    const auto *c = qobject_cast<QCheckBox *>(controle);
    return c && c->isChecked();
}

QVariant TTelaWidgets::indiceCombo(QObject *combo) const
{
    const auto *c = qobject_cast<QComboBox *>(combo);
    // A combo with nothing chosen gives -1, a valid QVariant, distinct from the null one for a
    // wrong object.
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
    if (auto *g = qobject_cast<TEvGauge *>(gauge))
        g->setProgress(g->Progress() + 1);
}

void TTelaWidgets::processaEventos()
{
    // Handles pending user input as well as repaints, so slots of the screen can run in the middle
    // of a generation.
    QCoreApplication::processEvents();
}
