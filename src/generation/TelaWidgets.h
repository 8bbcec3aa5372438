#pragma once
// The screen verbs over real widgets: check boxes, combo boxes, line edits, labels and the
// TEvGauge gauges of a generation screen. Only screens create it.
#include "generation/TelaGerador.h"

class TTelaWidgets : public ITelaGerador
{
public:
    bool marcado(QObject *controle) const override;
    QVariant indiceCombo(QObject *combo) const override;
    QVariant textoCombo(QObject *combo) const override;
    QVariant textoEdit(QObject *edit) const override;
    void textoLabel(QObject *label, const QString &texto) override;
    void mostraLabel(QObject *label, bool visivel) override;
    void posicaoGauge(QObject *gauge, int posicao) override;
    void maximoGauge(QObject *gauge, int maximo) override;
    void avancaGauge(QObject *gauge) override;
    void processaEventos() override;
};
