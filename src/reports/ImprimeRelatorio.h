#pragma once
// The one routine through which the comparison reports are shown, printed or saved: it
// applies the suite's preview and export settings and runs the report. Returns when the
// report has finished (on the screen, when the preview window closes).
#include <QString>

namespace printing {
class Relatorio;
}
class ITelasRelatorio;

// The longest title the comparison reports' parameter screens take: even in the widest
// letters it wraps over a part of the heading that leaves most of the page to the rows (a
// longer one, stored or given by code, is refused by the print when it leaves none).
inline constexpr int kTamanhoMaximoTitulo = 1500;

// arquivo: when not blank, the report goes without any dialog to this PDF file; blank:
// the layout's device, the screen preview unless it names the printer. titulo and
// textoExtra are accepted and not used; desabilitaControles has nothing to switch here
// (our grids do not follow a dataset while a report reads it). telas: the screens that
// show the preview and print (the report-layout data module's).
void ImprimeRelatorio(ITelasRelatorio &telas, printing::Relatorio &relatorio, const QString &arquivo,
                      const QString &titulo = QString(), bool desabilitaControles = false,
                      const QString &textoExtra = QString());

// The preview zoom: ZOOM of section PARAMINDIVIDUAL of the suite's configuration file
// ("120" when the section lacks the key; 120 also for a whole number out of 1 to 1000);
// without the section, the report's own zoom. A value that is not a whole number throws
// data::Exception with the conversion error.
int ZoomDaVisualizacao(int zoomDoRelatorio);
