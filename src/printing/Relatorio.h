#pragma once
// One report: its layout, the data pipelines over the datasets the layout's fields name,
// and the output settings (document title and author of the PDF, the spreadsheet's
// application name). The datasets stay the caller's; the report only reads them.
#include "printing/Layout.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace platform {
class DataSet;
}

namespace printing {

struct Documento;

class Relatorio
{
public:
    Relatorio() = default;
    explicit Relatorio(Layout l)
        : layout(std::move(l))
    { }

    Layout layout;

    // The main pipeline: its rows drive the detail band and the groups. Without one (or
    // with an inactive or empty dataset) the report has no data.
    void defineDados(platform::DataSet *dados) { m_dados = dados; }
    platform::DataSet *dados() const { return m_dados; }
    // A pipeline of one row read by the fields that name it (the entity, its logo).
    void definePipeline(const QString &nome, platform::DataSet *dados);
    platform::DataSet *pipeline(const QString &nome) const;
    // The names of the pipelines defined, as first given, in name order (for the designer).
    QStringList nomesPipelines() const;
    bool temDados() const;

    // Output settings.
    QString tituloDocumento; // PDF title; empty: the layout's title
    QString autor; // PDF and spreadsheet author
    QString aplicacao; // spreadsheet application name
    bool pdfA = true; // PDF/A-1b

    // Replaces the layout from stored bytes; all or nothing (throws ErroLayout).
    void carregaLayout(const QByteArray &bytes);
    // The same for a stored variant of this report's own layout: checked against the
    // layout the report has (FormatoLayout::confere, with the main dataset's fields) before
    // it replaces it. The report keeps its own name and, on a refusal, its layout.
    void carregaVariante(const QByteArray &bytes);
    QByteArray salvaLayout() const;

    // Lays the pages out (paged), or the whole report as one tall page for the export. A
    // heading (title and page header, with the footer) that leaves no room on the page for
    // the first band after it gives no pages and the reason in `Documento::erro`.
    Documento pagina(bool continuo = false) const;
    // The same refusal, found by laying out the first page alone: the user's message, or
    // empty when the rows have room under the heading. The print routines ask it before a
    // preview, a printer or a file is opened.
    QString confereEspaco() const;
    // The layout itself, for the layout manager's and the designer's previews: every band
    // once, in the layout's order, under a caption naming it (hidden bands say so); data
    // fields show their field's name in brackets, calculations a sum sign and their field (or "Contagem").
    // Hidden components are left out. No data is read.
    Documento modelo() const;
    // Paints the laid-out pages onto a paged device (printer, PDF writer, preview); false,
    // with nothing painted, for a document refused (Documento::erro).
    bool imprime(QPagedPaintDevice &dispositivo) const;
    bool imprime(QPagedPaintDevice &dispositivo, const Documento &documento) const;
    // PDF file, written through a checked temporary (platform::SafeFile): false when it
    // cannot be written or the report is refused (Documento::erro), the old file then kept
    // and `erro` (when given) the user's message naming the cause.
    bool gravaPdf(const QString &caminho, QString *erro = nullptr) const;
    // Spreadsheet (xlsx) of the text, picture and memo components; lines left out.
    // Throws ErroLayout with the reason when the file cannot be written.
    void exportaPlanilha(const QString &caminho) const;

private:
    platform::DataSet *m_dados = nullptr;
    QHash<QString, platform::DataSet *> m_pipelines; // upper-cased names
    QHash<QString, QString> m_nomesPipelines; // upper-cased -> as first given
};

} // namespace printing
