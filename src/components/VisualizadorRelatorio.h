#pragma once
// The report preview: a modal print preview of a report from the report layer, pages one
// under another at a zoom percentage, with the printer and the two exports (PDF and
// spreadsheet) in its tool bar. Shown through the modal seam, so it returns when the
// window closes.
#include <QPrintPreviewDialog>

namespace report {
class Relatorio;
struct Documento;
}

class QPrintPreviewWidget;
namespace platform::ui {
class Interaction;
}

class TVisualizadorRelatorio : public QPrintPreviewDialog
{
    Q_OBJECT
    Q_PROPERTY(int zoom READ zoom)
public:
    // zoom: percent; the report must outlive the dialog. ui: where the exports' file
    // dialogs and boxes go (the context's interaction).
    TVisualizadorRelatorio(platform::ui::Interaction &ui, const report::Relatorio &relatorio, int zoom,
                           QWidget *parent = nullptr);
    ~TVisualizadorRelatorio() override;

    int zoom() const;
    const report::Relatorio &relatorio() const { return m_relatorio; }
    QPrintPreviewWidget *previa() const { return m_previa; }

    // Opens the preview modally through ui and returns its result.
    static int visualiza(platform::ui::Interaction &ui, const report::Relatorio &relatorio, int zoom,
                         QWidget *parent = nullptr);
    // The same at the report's own zoom, with the window's title and object name: the
    // print preview a context offers the layers below the screens.
    static int visualizaNomeado(platform::ui::Interaction &ui, const report::Relatorio &relatorio,
                                const QString &titulo, const QString &nome);

private:
    void exportaPdf();
    void exportaPlanilha();

    platform::ui::Interaction &m_ui;
    const report::Relatorio &m_relatorio;
    QPrintPreviewWidget *m_previa = nullptr;
    int m_zoomInicial = 100;
};
