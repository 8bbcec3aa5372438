#pragma once
// The screens of the reports over widgets: the report preview, the printer, the default
// layout chooser (TFRelatorioImp) and the layout manager (TFRelatorio), each shown through
// the interaction seam. The program installs one on the report-layout data module.
#include "reports/TelasRelatorio.h"

namespace platform::ui {
class Interaction;
}

class TTelasRelatorioWidgets final : public ITelasRelatorio
{
public:
    // ui: where the windows and their boxes go (the context's interaction).
    explicit TTelasRelatorioWidgets(platform::ui::Interaction &ui)
        : m_ui(ui)
    { }

    void visualiza(printing::Relatorio &relatorio, int zoom) override;
    bool imprime(printing::Relatorio &relatorio, QString *impressora) override;
    QString escolhePadrao(const QList<Padrao> &padroes) override;
    void abreGerenciador(TdmRelatorios &dm, const QString &formulario, const QString &arquivo,
                         printing::Relatorio &relatorio, printing::Relatorio &original) override;

private:
    platform::ui::Interaction &m_ui;
};
