#pragma once
// The reports' screens as a headless test sees them: every preview, print, choice of a
// default and manager call is counted and answered by the test's own routine, so the report
// modules run with no widget at all.
#include "reports/TelasRelatorio.h"

#include <functional>

struct TelasGravadas final : ITelasRelatorio
{
    // What the preview does with the report (its text, its picture); none: nothing.
    std::function<void(printing::Relatorio &, int zoom)> aoVisualizar;
    // The default picked; none: the first of those offered.
    std::function<QString(const QList<Padrao> &)> aoEscolher;
    std::function<bool(printing::Relatorio &)> aoImprimir;
    int visualizacoes = 0;
    int impressoes = 0;
    int gerenciadores = 0;
    QList<QList<Padrao>> escolhas;

    void visualiza(printing::Relatorio &relatorio, int zoom) override
    {
        ++visualizacoes;
        if (aoVisualizar)
            aoVisualizar(relatorio, zoom);
    }
    bool imprime(printing::Relatorio &relatorio, QString *impressora) override
    {
        ++impressoes;
        if (impressora)
            *impressora = QStringLiteral("Teste");
        return aoImprimir ? aoImprimir(relatorio) : true;
    }
    QString escolhePadrao(const QList<Padrao> &padroes) override
    {
        escolhas.append(padroes);
        if (aoEscolher)
            return aoEscolher(padroes);
        return padroes.isEmpty() ? QString() : padroes.first().nome;
    }
    void abreGerenciador(TdmRelatorios &, const QString &, const QString &, printing::Relatorio &,
                         printing::Relatorio &) override
    {
        ++gerenciadores;
    }
};
