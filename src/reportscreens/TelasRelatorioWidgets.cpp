/*
 * Serves the report code's requests for preview, printing, layout choice and layout management
 * with real windows and a printer. The chooser, the manager and the printer are locals of their
 * calls, so results are read before the call returns.
 */
#include "reportscreens/TelasRelatorioWidgets.h"

#include "reportscreens/FRelatorio.h"
#include "reportscreens/FRelatorioImp.h"

#include "components/VisualizadorRelatorio.h"
#include "forms/FundoModal.h"
#include "platform/ui/Interaction.h"
#include "printing/Relatorio.h"

#include <QPrinter>

void TTelasRelatorioWidgets::visualiza(printing::Relatorio &relatorio, int zoom)
{
    TVisualizadorRelatorio::visualiza(m_ui, relatorio, zoom);
}

bool TTelasRelatorioWidgets::imprime(printing::Relatorio &relatorio, QString *impressora)
{
    // No dialog is shown: the job goes to the printer QPrinter picks by default.
    QPrinter dispositivo;
    dispositivo.setDocName(relatorio.layout.titulo);
    dispositivo.setCreator(relatorio.autor);
    const bool ok = relatorio.imprime(dispositivo);
    // The name is handed back even when printing failed, so the caller can tell which printer it
    // was.
    if (impressora)
        *impressora = dispositivo.printerName();
    return ok;
}

QString TTelasRelatorioWidgets::escolhePadrao(const QList<Padrao> &padroes)
{
    TFRelatorioImp chooser(nullptr, &m_ui);
    for (const Padrao &p : padroes)
        chooser.adicionaLinha(p.nome, p.modificado);
    m_ui.showModal(chooser);
    return chooser.nomeSelecionado();
}

void TTelasRelatorioWidgets::abreGerenciador(TdmRelatorios &dm, const QString &formulario, const QString &arquivo,
                                             printing::Relatorio &relatorio, printing::Relatorio &original)
{
    TFRelatorio gerenciador(dm);
    gerenciador.Formulario = formulario;
    gerenciador.Arquivo = arquivo;
    // The manager needs its form, file and both reports before it is shown.
    gerenciador.defineRelatorios(relatorio, original);
    MostraFundoModal(&gerenciador);
}
