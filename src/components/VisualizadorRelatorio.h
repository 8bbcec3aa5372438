#pragma once
// The report preview: a modal print preview of a report from the report layer, opened
// maximised, pages one under another at a zoom percentage, the page thumbnails beside
// them (a click shows that page), a text search, and the printer and the two exports (PDF
// and spreadsheet) in its tool bar. Shown through the modal seam, so it returns when the
// window closes.
#include <QPointer>
#include <QPrintPreviewDialog>

#include <memory>

namespace printing {
class Relatorio;
struct Documento;
} // namespace printing

class QGraphicsObject;
class QLabel;
class QLineEdit;
class QListWidget;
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
    TVisualizadorRelatorio(platform::ui::Interaction &ui, const printing::Relatorio &relatorio, int zoom,
                           QWidget *parent = nullptr);
    ~TVisualizadorRelatorio() override;

    int zoom() const;
    const printing::Relatorio &relatorio() const { return m_relatorio; }
    QPrintPreviewWidget *previa() const { return m_previa; }
    QListWidget *miniaturas() const { return m_miniaturas; }
    QLineEdit *busca() const { return m_busca; }
    QLabel *resultadoBusca() const { return m_resultado; }

    // Finds the search text (letter case ignored) from the page shown (the same text
    // again: from the next page), going round to the first; shows the page and answers its
    // number (from 1), 0 when no page has it (the tool bar then says so).
    int procura(const QString &texto);
    // Shows page n (from 1).
    void mostraPagina(int n);
    // Where the mark over the text last found lies in the preview's view (its viewport's
    // coordinates); empty when nothing is marked.
    QRect areaDestacada() const;

    // Opens the preview modally through ui and returns its result.
    static int visualiza(platform::ui::Interaction &ui, const printing::Relatorio &relatorio, int zoom,
                         QWidget *parent = nullptr);
    // The same at the report's own zoom, with the window's title and object name: the
    // print preview a context offers the layers below the screens.
    static int visualizaNomeado(platform::ui::Interaction &ui, const printing::Relatorio &relatorio,
                                const QString &titulo, const QString &nome);

private:
    void exportaPdf();
    void exportaPlanilha();
    void montaMiniaturas();
    // Marks the text last found on its page of the preview (and only there).
    void destacaAchado();
    const printing::Documento &documento() const;

    platform::ui::Interaction &m_ui;
    const printing::Relatorio &m_relatorio;
    QPrintPreviewWidget *m_previa = nullptr;
    QListWidget *m_miniaturas = nullptr;
    QLineEdit *m_busca = nullptr;
    QLabel *m_resultado = nullptr;
    QString m_ultimaBusca;
    struct Achado
    {
        int pagina = 0; // from 1; 0: nothing found
        QRectF caixa; // millimetres from the printable area's corner
    } m_achado;
    QPointer<QGraphicsObject> m_destaque;
    int m_zoomInicial = 100;
    // The pages laid out once, for the preview, the thumbnails and the search.
    mutable std::unique_ptr<printing::Documento> m_documento;
};
