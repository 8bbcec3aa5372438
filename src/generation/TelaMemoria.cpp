/*
 * Answers the screen verbs from hash tables keyed by the control's address. Each verb first looks
 * the control up in the table of its own kind, so a control that was not declared reads as null
 * and writes to it are dropped. Status lines are addressed by the number adicionaStatus returned,
 * which stays valid until defineStatus resets the list, because lines are otherwise just appended.
 */
#include "generation/TelaMemoria.h"

#include <algorithm>

QVariant TTelaMemoria::indiceCombo(QObject *combo) const
{
    const auto it = m_combos.constFind(combo);
    return it == m_combos.cend() ? QVariant() : QVariant(it->indice);
}

QVariant TTelaMemoria::textoCombo(QObject *combo) const
{
    const auto it = m_combos.constFind(combo);
    return it == m_combos.cend() ? QVariant() : QVariant(it->texto);
}

QVariant TTelaMemoria::textoEdit(QObject *edit) const
{
    const auto it = m_edits.constFind(edit);
    return it == m_edits.cend() ? QVariant() : QVariant(*it);
}

void TTelaMemoria::textoLabel(QObject *label, const QString &texto)
{
    // Tested before operator[], which would otherwise insert a label that was never declared.
    if (m_labels.contains(label))
        m_labels[label].texto = texto;
}

void TTelaMemoria::mostraLabel(QObject *label, bool visivel)
{
    if (m_labels.contains(label))
        m_labels[label].visivel = visivel;
}

void TTelaMemoria::posicaoGauge(QObject *gauge, int posicao)
{
    if (!m_gauges.contains(gauge))
        return;
    Gauge &g = m_gauges[gauge];
    // std::clamp needs minimo <= maximo; maximoGauge keeps that by taking a maximum only above the
    // minimum.
    g.posicao = std::clamp(posicao, g.minimo, g.maximo);
}

void TTelaMemoria::maximoGauge(QObject *gauge, int maximo)
{
    if (!m_gauges.contains(gauge))
        return;
    Gauge &g = m_gauges[gauge];
    if (maximo > g.minimo)
        g.maximo = maximo; // the position is not re-clamped, as on the real gauge
}

void TTelaMemoria::avancaGauge(QObject *gauge)
{
    // Going through posicaoGauge keeps the clamp: at 100 of 100 another step stays at 100.
    if (m_gauges.contains(gauge))
        posicaoGauge(gauge, m_gauges.value(gauge).posicao + 1);
}

int TTelaMemoria::adicionaStatus(QObject *lista, const QString &arquivo, int imagem)
{
    if (!m_status.contains(lista))
        return -1;
    QList<LinhaStatus> &linhas = m_status[lista];
    linhas.append({arquivo, {}, {}, imagem});
    return int(linhas.size()) - 1;
}

void TTelaMemoria::imagemStatus(QObject *lista, int linha, int imagem)
{
    if (!m_status.contains(lista) || linha < 0 || linha >= m_status[lista].size())
        return;
    m_status[lista][linha].imagem = imagem;
}

void TTelaMemoria::fechaStatus(QObject *lista, int linha, const QString &ocorrencia, const QString &data)
{
    if (!m_status.contains(lista) || linha < 0 || linha >= m_status[lista].size())
        return;
    m_status[lista][linha].ocorrencia = ocorrencia;
    m_status[lista][linha].data = data;
}
