/*
 * Turns the generators' verb calls into calls on ITelaGerador, testing for a null control first so
 * that an implementation is not called with one.
 */
#include "generation/TelaGerador.h"

namespace {
// Passed for a gauge value to leave alone: position -99 with maximum 7 sets just the maximum.
constexpr int kInalterado = -99;
}

bool MARCADO(const ITelaGerador &tela, QObject *controle) { return controle && tela.marcado(controle); }

QVariant LE_COMBO(const ITelaGerador &tela, const QString &verbo, QObject *combo)
{
    if (!combo)
        return {};
    if (verbo == QLatin1String("PEGA_INDEX"))
        return tela.indiceCombo(combo);
    if (verbo == QLatin1String("PEGA_TEXTO"))
        return tela.textoCombo(combo);
    return {};
}

QVariant LE_EDIT(const ITelaGerador &tela, const QString &verbo, QObject *edit)
{
    if (!edit || verbo != QLatin1String("PEGA_TEXTO"))
        return {};
    return tela.textoEdit(edit);
}

void ESCREVE_LABEL(ITelaGerador &tela, const QString &verbo, QObject *label, const QVariant &valor)
{
    if (!label)
        return;
    if (verbo == QLatin1String("TEXTO"))
        tela.textoLabel(label, valor.toString());
    else if (verbo == QLatin1String("MOSTRAR"))
        tela.mostraLabel(label, valor.toBool());
}

void AJUSTA_GAUGE(ITelaGerador &tela, QObject *gauge, int posicao, int maximo, bool passo)
{
    if (!gauge)
        return;
    if (passo) {
        tela.avancaGauge(gauge);
        return;
    }
    // The position goes first, so it meets the old maximum: in a TTelaMemoria gauge of 0 to 100,
    // asking for 150 of 200 ends at 100 of 200.
    if (posicao != kInalterado)
        tela.posicaoGauge(gauge, posicao);
    if (maximo != kInalterado)
        tela.maximoGauge(gauge, maximo);
}
