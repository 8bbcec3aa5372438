/*
 * Holds the declared state of a pretend screen and lets a caller read back what a generator did to
 * it. The define methods must come first, since the writing verbs ignore an undeclared control;
 * then the run goes through the ITelaGerador overrides, and linhasStatus, textoDoLabel,
 * labelVisivel and gauge show the outcome. processaEventos is not overridden, so it does nothing
 * here.
 */
#pragma once
// Screen verbs without widgets: each control is a plain QObject whose state is kept here,
// so a generator runs headless. The gauges keep the rules of TEvGauge (position clamped
// into the range, a maximum taken only when above the minimum).
#include "generation/TelaGerador.h"

#include <QHash>
#include <QList>

class TTelaMemoria : public ITelaGerador
{
public:
    struct Gauge
    {
        int minimo = 0;
        int maximo = 100;
        int posicao = 0;
    };

    // Declares the controls and their state.
    void defineMarcado(QObject *check, bool marcado) { m_marcados.insert(check, marcado); }
    // Declaring the same control again replaces its earlier state, as QHash::insert does.
    void defineCombo(QObject *combo, int indice, const QString &texto) { m_combos.insert(combo, {indice, texto}); }
    void defineEdit(QObject *edit, const QString &texto) { m_edits.insert(edit, texto); }
    void defineLabel(QObject *label) { m_labels.insert(label, {}); }
    void defineGauge(QObject *gauge) { m_gauges.insert(gauge, Gauge{}); }
    // Starts the list without lines, so the first adicionaStatus on it returns 0.
    void defineStatus(QObject *lista) { m_status.insert(lista, {}); }

    struct LinhaStatus
    {
        QString arquivo;
        QString ocorrencia;
        QString data;
        int imagem = -1;
    };
    // A copy: lines added later do not show in it. An undeclared list gives an empty one.
    QList<LinhaStatus> linhasStatus(QObject *lista) const { return m_status.value(lista); }

    QString textoDoLabel(QObject *label) const { return m_labels.value(label).texto; }
    // An undeclared label reads as visible, from the default in Label.
    bool labelVisivel(QObject *label) const { return m_labels.value(label).visivel; }
    Gauge gauge(QObject *g) const { return m_gauges.value(g); }

    bool marcado(QObject *controle) const override { return m_marcados.value(controle, false); }
    QVariant indiceCombo(QObject *combo) const override;
    QVariant textoCombo(QObject *combo) const override;
    QVariant textoEdit(QObject *edit) const override;
    void textoLabel(QObject *label, const QString &texto) override;
    void mostraLabel(QObject *label, bool visivel) override;
    void posicaoGauge(QObject *gauge, int posicao) override;
    void maximoGauge(QObject *gauge, int maximo) override;
    void avancaGauge(QObject *gauge) override;
    int adicionaStatus(QObject *lista, const QString &arquivo, int imagem) override;
    void imagemStatus(QObject *lista, int linha, int imagem) override;
    void fechaStatus(QObject *lista, int linha, const QString &ocorrencia, const QString &data) override;

private:
    struct Combo
    {
        int indice = -1;
        QString texto;
    };
    struct Label
    {
        QString texto;
        bool visivel = true;
    };
    // The keys are addresses only: the controls are neither owned nor dereferenced here.
    QHash<QObject *, bool> m_marcados;
    QHash<QObject *, Combo> m_combos;
    QHash<QObject *, QString> m_edits;
    QHash<QObject *, Label> m_labels;
    QHash<QObject *, Gauge> m_gauges;
    QHash<QObject *, QList<LinhaStatus>> m_status;
};
