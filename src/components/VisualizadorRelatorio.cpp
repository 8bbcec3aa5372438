#include "components/VisualizadorRelatorio.h"

#include "report/Documento.h"
#include "report/FormatoLayout.h"
#include "report/Relatorio.h"

#include "platform/ui/Interaction.h"

#include <QAction>
#include <QDesktopServices>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QUrl>

#include <cmath>

TVisualizadorRelatorio::TVisualizadorRelatorio(platform::ui::Interaction &ui, const report::Relatorio &relatorio,
                                               int zoom, QWidget *parent)
    : QPrintPreviewDialog(parent), m_ui(ui), m_relatorio(relatorio), m_zoomInicial(zoom)
{
    setObjectName(QStringLiteral("ppVisualizador"));
    const QString titulo = relatorio.layout.titulo.isEmpty() ? relatorio.layout.nome : relatorio.layout.titulo;
    setWindowTitle(titulo);
    printer()->setDocName(titulo);
    printer()->setCreator(relatorio.autor);
    printer()->setPageOrientation(relatorio.layout.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_previa = findChild<QPrintPreviewWidget *>();
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *impressora) { m_relatorio.imprime(*impressora); });
    if (m_previa) {
        // Pages one under another, at the zoom asked for.
        m_previa->setViewMode(QPrintPreviewWidget::SinglePageView);
        m_previa->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_previa->setZoomFactor(zoom / 100.0);
    }
    if (QToolBar *barra = findChild<QToolBar *>()) {
        barra->addSeparator();
        QAction *pdf = barra->addAction(QStringLiteral("PDF"));
        pdf->setObjectName(QStringLiteral("acExportaPdf"));
        pdf->setToolTip(QStringLiteral("Salvar em PDF"));
        connect(pdf, &QAction::triggered, this, &TVisualizadorRelatorio::exportaPdf);
        QAction *planilha = barra->addAction(QStringLiteral("Planilha"));
        planilha->setObjectName(QStringLiteral("acExportaPlanilha"));
        planilha->setToolTip(QStringLiteral("Exportar para planilha"));
        connect(planilha, &QAction::triggered, this, &TVisualizadorRelatorio::exportaPlanilha);
    }
}

TVisualizadorRelatorio::~TVisualizadorRelatorio() = default;

int TVisualizadorRelatorio::zoom() const
{
    if (!m_previa || m_previa->zoomMode() != QPrintPreviewWidget::CustomZoom)
        return m_zoomInicial;
    return int(std::lround(m_previa->zoomFactor() * 100));
}

int TVisualizadorRelatorio::visualiza(platform::ui::Interaction &ui, const report::Relatorio &relatorio, int zoom,
                                      QWidget *parent)
{
    TVisualizadorRelatorio dlg(ui, relatorio, zoom, parent);
    return ui.showModal(dlg);
}

int TVisualizadorRelatorio::visualizaNomeado(platform::ui::Interaction &ui, const report::Relatorio &relatorio,
                                             const QString &titulo, const QString &nome)
{
    TVisualizadorRelatorio dlg(ui, relatorio, relatorio.layout.zoom);
    dlg.setObjectName(nome);
    dlg.setWindowTitle(titulo);
    return ui.showModal(dlg);
}

void TVisualizadorRelatorio::exportaPdf()
{
    platform::ui::FileRequest pedido;
    pedido.title = QStringLiteral("Salvar em PDF");
    pedido.filter = QStringLiteral("Arquivo PDF|*.pdf");
    pedido.defaultSuffix = QStringLiteral("pdf");
    const QString caminho = m_ui.saveFile(pedido);
    if (caminho.isEmpty())
        return;
    QString erro;
    if (!m_relatorio.gravaPdf(caminho, &erro))
        m_ui.message(platform::ui::MessageRequest{QStringLiteral("Atenção"), erro, platform::ui::MessageKind::Warning,
                                                  platform::ui::kOk});
}

void TVisualizadorRelatorio::exportaPlanilha()
{
    platform::ui::FileRequest pedido;
    pedido.title = QStringLiteral("Exportar para planilha");
    pedido.filter = QStringLiteral("Planilha do Excel|*.xlsx");
    pedido.defaultSuffix = QStringLiteral("xlsx");
    const QString caminho = m_ui.saveFile(pedido);
    if (caminho.isEmpty())
        return;
    try {
        m_relatorio.exportaPlanilha(caminho);
    } catch (const report::ErroLayout &e) {
        m_ui.message(platform::ui::MessageRequest{QStringLiteral("Atenção"), e.mensagem(),
                                                  platform::ui::MessageKind::Warning, platform::ui::kOk});
        return;
    }
    // The spreadsheet opens when the export ends.
    QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}
