#pragma once
// The screen verbs over real widgets: check boxes, combo boxes, line edits, labels and the
// TEvGauge gauges of a generation screen. Only screens create it.
#include "generation/TelaGerador.h"

#include <QIcon>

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
    // The status list is a QTreeWidget of four columns; the state image's number is kept
    // in the first column's Qt::UserRole.
    int adicionaStatus(QObject *lista, const QString &arquivo, int imagem) override;
    void imagemStatus(QObject *lista, int linha, int imagem) override;
    void fechaStatus(QObject *lista, int linha, const QString &ocorrencia, const QString &data) override;

    // The four state images of the status list, by number.
    static QIcon iconeStatus(int imagem);
};
