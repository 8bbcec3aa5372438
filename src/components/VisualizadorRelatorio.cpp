/*
 * Previews a report in Qt's print preview dialog, rebuilt to hold page thumbnails, a text search
 * and exports to PDF and spreadsheet. The report is laid out once, on first use, and that one
 * document feeds the preview's painting, the thumbnails and the search, so their page numbers
 * agree. Moving to a page goes through mostraPagina, which keeps preview, tool bar and thumbnail
 * list in step. A search stores its hit in m_achado, from which destacaAchado draws the mark again
 * whenever the preview has been remade. The static entry points first refuse a report without room
 * for its rows.
 */
#include "components/VisualizadorRelatorio.h"

#include "printing/Documento.h"
#include "printing/FormatoLayout.h"
#include "printing/Relatorio.h"

#include "platform/ui/Interaction.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QVBoxLayout>
#include <QDesktopServices>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLarguraMiniatura = 120;

// A page drawn small from its laid-out items, for the thumbnail list: texts at their
// place and size, lines, pictures, on white inside a frame.
QImage miniatura(const printing::Documento &d, int n)
{
    // A document without a paper size is drawn as A4, 210 x 297 mm. The scale is then 120 / 210,
    // about 0.571 pixels per millimetre, and the image comes out 120 x 170.
    const QSizeF papel = d.papel.isEmpty() ? QSizeF(210, 297) : d.papel;
    const double escala = kLarguraMiniatura / papel.width();
    QImage img(kLarguraMiniatura, int(std::lround(papel.height() * escala)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Item boxes count from the margin's corner, not the paper's. The shift comes before the
    // scaling and is therefore in pixels, which is why the margin is multiplied by the scale here.
    p.translate(d.margem * escala, d.margem * escala);
    p.scale(escala, escala); // millimetres from here on
    const QString total = QString::number(d.paginas.size());
    for (const printing::Item &it : d.paginas.at(n).itens) {
        const printing::Componente *c = it.componente;
        switch (it.tipo) {
        case printing::Item::Tipo::Linha: {
            QPen caneta(Qt::black);
            caneta.setWidthF(0.2);
            p.setPen(caneta);
            // A rule is stored as a thin box: the longer side gives its direction, and it is drawn
            // along the top or the left edge.
            if (it.caixa.width() >= it.caixa.height())
                p.drawLine(it.caixa.topLeft(), it.caixa.topRight());
            else
                p.drawLine(it.caixa.topLeft(), it.caixa.bottomLeft());
            break;
        }
        case printing::Item::Tipo::Imagem:
            if (!it.imagem.isNull())
                p.drawImage(it.caixa, it.imagem);
            break;
        default: {
            if (c && !c->fundo.isEmpty())
                p.fillRect(it.caixa, QColor(c->fundo));
            QFont f;
            // An item without a component counts as 8 points, which gives 8 * 25.4 / 72, about
            // 2.82. The floor of 1 keeps the size positive, as setPointSizeF requires.
            f.setPointSizeF(std::max(1.0, (c ? c->tamanhoFonte : 8) * 25.4 / 72.0)); // points to mm
            f.setBold(c && c->negrito);
            p.setFont(f);
            p.setPen(Qt::black);
            const Qt::Alignment a = !c || c->alinhamento == printing::Alinhamento::Esquerda ? Qt::AlignLeft
                                    : c->alinhamento == printing::Alinhamento::Centro       ? Qt::AlignHCenter
                                                                                            : Qt::AlignRight;
            // The page count is known only once every page is laid out, so it is appended while
            // drawing: with 12 pages, a text "1/" shows as "1/12".
            const QString texto = it.paginaDeTotal ? it.texto + total : it.texto;
            // Only a memo breaks into several lines; other texts stay on one.
            p.drawText(it.caixa, int(a | Qt::AlignTop) | (it.tipo == printing::Item::Tipo::Memo ? Qt::TextWordWrap : 0),
                       texto);
            break;
        }
        }
    }
    // The frame is drawn in pixels again, so that its line does not scale with the page. A
    // one-pixel outline reaches one pixel beyond its rectangle, hence the -1 that keeps the right
    // and bottom edges inside the image.
    p.resetTransform();
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    return img;
}

// The mark over the text a search found, on its page of the preview: a translucent
// yellow box with an orange frame, above what the page prints (the printout itself never
// carries it).
class Destaque : public QGraphicsObject
{
public:
    // The page item is the parent: it owns the mark, moves and scales it along, and takes it away
    // when the preview deletes its pages. Being a QObject, the mark can be held in a guarded
    // pointer that turns null at that moment.
    Destaque(const QRectF &caixa, QGraphicsItem *pagina)
        : QGraphicsObject(pagina)
        , m_caixa(caixa)
    {
        setZValue(1);
    }
    // The frame is drawn centred on the box's edge and so reaches outside it. What is painted must
    // lie within this rectangle, or traces stay behind on redraw.
    QRectF boundingRect() const override { return m_caixa.adjusted(-2, -2, 2, 2); }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // Width 0 makes a cosmetic pen: one pixel wide at any zoom.
        p->setPen(QPen(QColor(0xFF, 0x8C, 0x00), 0));
        p->setBrush(QColor(0xFF, 0xE6, 0x00, 110));
        p->drawRect(m_caixa);
    }

private:
    QRectF m_caixa;
};

} // namespace

TVisualizadorRelatorio::TVisualizadorRelatorio(platform::ui::Interaction &ui, const printing::Relatorio &relatorio,
                                               int zoom, QWidget *parent)
    : QPrintPreviewDialog(parent)
    , m_ui(ui)
    , m_relatorio(relatorio)
    , m_zoomInicial(zoom)
{
    setObjectName(QStringLiteral("ppVisualizador"));
    const QString titulo = relatorio.layout.titulo.isEmpty() ? relatorio.layout.nome : relatorio.layout.titulo;
    setWindowTitle(titulo);
    printer()->setDocName(titulo);
    printer()->setCreator(relatorio.autor);
    printer()->setPageOrientation(relatorio.layout.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The dialog does not hand out its preview widget, so it is searched for among the children.
    // It may be null, and the code below tests it before use.
    m_previa = findChild<QPrintPreviewWidget *>();
    // Each repaint receives the same laid-out document, so the pages match the thumbnails and the
    // positions the search finds.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *impressora) { m_relatorio.imprime(*impressora, documento()); });
    setWindowState(windowState() | Qt::WindowMaximized);
    // The thumbnails beside the pages.
    m_miniaturas = new QListWidget(this);
    m_miniaturas->setObjectName(QStringLiteral("lvMiniaturas"));
    m_miniaturas->setViewMode(QListView::IconMode);
    m_miniaturas->setFlow(QListView::TopToBottom);
    m_miniaturas->setWrapping(false);
    m_miniaturas->setMovement(QListView::Static);
    m_miniaturas->setResizeMode(QListView::Adjust);
    m_miniaturas->setSpacing(4);
    m_miniaturas->setMinimumWidth(kLarguraMiniatura + 40);
    // Rows count from 0 and pages from 1. A row of -1 means no current item, as in an emptied
    // list.
    connect(m_miniaturas, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (linha >= 0)
            mostraPagina(linha + 1);
    });
    // The dialog's window part holds its tool bar and, in the middle, the pages; the middle
    // becomes the search bar over the thumbnails and the pages side by side.
    auto *janela = findChild<QMainWindow *>();
    // The preview must be taken out first: setCentralWidget deletes the central widget it
    // replaces, and the preview lives on inside the splitter.
    if (janela && janela->centralWidget() == m_previa)
        janela->takeCentralWidget();
    auto *meio = new QWidget(this);
    meio->setObjectName(QStringLiteral("pnMeio"));
    auto *colunaMeio = new QVBoxLayout(meio);
    colunaMeio->setContentsMargins(0, 0, 0, 0);
    colunaMeio->setSpacing(0);
    if (m_previa) {
        auto *divisor = new QSplitter(meio);
        divisor->setObjectName(QStringLiteral("divMiniaturas"));
        divisor->addWidget(m_miniaturas);
        divisor->addWidget(m_previa);
        // The list fills its column (no empty strip beside it), a thumbnail wide at first;
        // the pages take what the window gains.
        divisor->setStretchFactor(0, 0);
        // With factors 0 and 1 a wider window gives all its extra width to the pages.
        divisor->setStretchFactor(1, 1);
        divisor->setCollapsible(0, false);
        // QSplitter shares out the real width in proportion to these numbers. 160 against 100000
        // would leave the list almost nothing, so its minimum width, also 160, decides.
        divisor->setSizes({kLarguraMiniatura + 40, 100000});
        colunaMeio->addWidget(divisor, 1);
    }
    // Without the inner main window the middle part goes into the dialog's own layout.
    if (janela)
        janela->setCentralWidget(meio);
    else if (layout())
        layout()->addWidget(meio);
    montaMiniaturas();
    if (m_previa) {
        // A preview made again (the page set up anew) loses the mark with its pages.
        connect(m_previa, &QPrintPreviewWidget::previewChanged, this, [this] {
            // The mark went with its old page, but m_achado still holds page and box, enough to
            // draw it anew. With the mark in place nothing is done, since this signal also comes
            // with each change of page.
            if (!m_destaque && m_achado.pagina > 0)
                destacaAchado();
        });
        // Pages one under another, at the zoom asked for.
        m_previa->setViewMode(QPrintPreviewWidget::SinglePageView);
        // The custom mode goes with the factor, and zoom() reads the factor back only in this
        // mode. A zoom of 75 becomes 0.75.
        m_previa->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_previa->setZoomFactor(zoom / 100.0);
        // The dialog's "fit" buttons, pressed as it starts, let go: the pages are at a zoom
        // of their own (as the dialog's own zoom buttons let them go).
        for (const char *ajuste : {"Fit width", "Fit page"})
            for (QAction *a : findChildren<QAction *>())
                if (a->isChecked() && a->text() == QCoreApplication::translate("QPrintPreviewDialog", ajuste)) {
                    // The checked action of an exclusive group cannot be unchecked by itself, so
                    // the group is made non-exclusive for the moment and restored afterwards.
                    QActionGroup *grupo = a->actionGroup();
                    if (grupo)
                        grupo->setExclusive(false);
                    a->setChecked(false);
                    if (grupo)
                        grupo->setExclusive(true);
                }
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
    // The text search, in a bar of its own right under the tool bar (which hides what does
    // not fit).
    {
        auto *painel = new QWidget(this);
        painel->setObjectName(QStringLiteral("pnBusca"));
        auto *h = new QHBoxLayout(painel);
        h->setContentsMargins(4, 0, 4, 0);
        h->addWidget(new QLabel(QStringLiteral("Procurar:"), painel));
        m_busca = new QLineEdit(painel);
        m_busca->setObjectName(QStringLiteral("edBusca"));
        m_busca->setPlaceholderText(QStringLiteral("texto a procurar nas páginas"));
        m_busca->setClearButtonEnabled(true);
        m_busca->setMaximumWidth(260);
        h->addWidget(m_busca);
        auto *procurar = new QToolButton(painel);
        procurar->setObjectName(QStringLiteral("btnProcurar"));
        procurar->setText(QStringLiteral("Procurar"));
        procurar->setToolTip(QStringLiteral("Procurar o texto a partir da página mostrada"));
        h->addWidget(procurar);
        m_resultado = new QLabel(painel);
        m_resultado->setObjectName(QStringLiteral("lblBusca"));
        h->addWidget(m_resultado, 1);
        const auto procuraDigitado = [this] { procura(m_busca->text()); };
        connect(procurar, &QToolButton::clicked, this, procuraDigitado);
        connect(m_busca, &QLineEdit::returnPressed, this, procuraDigitado);
        // The splitter is already in the column, so the bar is inserted at position 0 to stand
        // above it.
        colunaMeio->insertWidget(0, painel);
    }
}

TVisualizadorRelatorio::~TVisualizadorRelatorio() = default;

const printing::Documento &TVisualizadorRelatorio::documento() const
{
    // Laid out at the first call and kept, so the returned reference stays usable while the dialog
    // lives. The constructor already triggers this by building the thumbnails.
    if (!m_documento)
        m_documento = std::make_unique<printing::Documento>(m_relatorio.pagina());
    return *m_documento;
}

void TVisualizadorRelatorio::montaMiniaturas()
{
    const printing::Documento &d = documento();
    // Emptying the list and selecting the first row would emit currentRowChanged and move the
    // preview; the blocker holds that back until the list is complete.
    const QSignalBlocker bloqueio(m_miniaturas);
    m_miniaturas->clear();
    QSize tamanho;
    for (int n = 0; n < d.paginas.size(); ++n) {
        const QImage img = miniatura(d, n);
        // All pages share the document's paper size, so the last image's size serves for every
        // icon. With no pages it stays invalid and the icon size is left alone.
        tamanho = img.size();
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(img)), QString::number(n + 1), m_miniaturas);
        item->setTextAlignment(Qt::AlignHCenter);
    }
    if (tamanho.isValid())
        m_miniaturas->setIconSize(tamanho);
    if (m_miniaturas->count() > 0)
        m_miniaturas->setCurrentRow(0);
}

// Takes a page number from 1. It is called both by the thumbnail list and by the search, and
// brings whichever side did not start the move into line.
void TVisualizadorRelatorio::mostraPagina(int n)
{
    if (m_previa) {
        m_previa->setCurrentPage(n);
        // The tool bar's page number follows: the widget tells only of pages reached by
        // scrolling.
        emit m_previa->previewChanged();
    }
    // When the list itself started the move, its row is already right. Otherwise the row is set
    // with signals blocked, or the list would call back into this method.
    if (m_miniaturas && m_miniaturas->currentRow() != n - 1) {
        const QSignalBlocker bloqueio(m_miniaturas);
        m_miniaturas->setCurrentRow(n - 1);
    }
}

// Returns the page of the first hit, counted from 1, or 0 for an empty text or no hit.
int TVisualizadorRelatorio::procura(const QString &texto)
{
    const QString procurado = texto.trimmed();
    if (procurado.isEmpty()) {
        m_resultado->clear();
        return 0;
    }
    const printing::Documento &d = documento();
    const int paginas = int(d.paginas.size());
    const int atual = m_previa ? std::max(1, m_previa->currentPage()) : 1;
    // A new text is looked for from the page shown; the same text again, from the next.
    const int inicio = procurado.compare(m_ultimaBusca, Qt::CaseInsensitive) == 0 ? 1 : 0;
    m_ultimaBusca = procurado;
    // With 5 pages and page 3 shown, a new text visits pages 3, 4, 5, 1, 2 and a repeated one 4,
    // 5, 1, 2, 3. The repeated search thus ends on the page shown and finds a sole hit again. With
    // no pages the loop does not run, so there is no division by zero.
    for (int i = inicio; i < inicio + paginas; ++i) {
        const int n = (atual - 1 + i) % paginas;
        for (const printing::Item &it : d.paginas.at(n).itens)
            if (it.texto.contains(procurado, Qt::CaseInsensitive)) {
                // Stored before the page is shown: mostraPagina emits previewChanged, whose
                // handler may already draw the mark from m_achado.
                m_achado = {n + 1, it.caixa};
                mostraPagina(n + 1);
                destacaAchado();
                m_resultado->setText(QStringLiteral("Encontrado na página %1").arg(n + 1));
                return n + 1;
            }
    }
    // With the hit cleared first, destacaAchado only removes the old mark and stops.
    m_achado = {};
    destacaAchado();
    m_resultado->setText(QStringLiteral("Texto não encontrado: \"%1\"").arg(procurado));
    return 0;
}

void TVisualizadorRelatorio::destacaAchado()
{
    // There is at most one mark, so the old one goes first. The guarded pointer is null if the
    // preview already deleted it with its page, and deleting null does nothing.
    delete m_destaque.data();
    if (!m_previa || m_achado.pagina < 1)
        return;
    auto *vista = m_previa->findChild<QGraphicsView *>();
    if (!vista || !vista->scene())
        return;
    // The preview's pages are the scene's top-level items, one under another.
    QList<QGraphicsItem *> paginas;
    // items() also lists children, so only items without a parent are kept.
    for (QGraphicsItem *item : vista->scene()->items())
        if (!item->parentItem())
            paginas.append(item);
    // The scene hands its items out by stacking order, not by page, so their height in the column
    // gives the page order.
    std::sort(paginas.begin(), paginas.end(),
              [](const QGraphicsItem *a, const QGraphicsItem *b) { return a->pos().y() < b->pos().y(); });
    // The preview may hold fewer pages than the document; then there is nothing to mark.
    if (m_achado.pagina > paginas.size())
        return;
    // A page item is in the printer's pixels from the paper's corner; the report draws
    // from the printable area's corner, in millimetres.
    QPrinter *impressora = printer();
    // Pixels per millimetre: at 600 dpi it is 600 / 25.4, about 23.6, so a text 10 mm from the
    // printable area's left edge starts 236 pixels from it.
    const double ppm = impressora->resolution() / 25.4;
    const QPointF origem = impressora->pageLayout().paintRectPixels(impressora->resolution()).topLeft();
    const QRectF &c = m_achado.caixa;
    const QRectF caixa(origem + QPointF(c.x() * ppm, c.y() * ppm), QSizeF(c.width() * ppm, c.height() * ppm));
    // The box grows by 0.4 mm on the left and right and 0.2 mm above and below, so the frame does
    // not run through the letters.
    m_destaque
        = new Destaque(caixa.adjusted(-ppm * 0.4, -ppm * 0.2, ppm * 0.4, ppm * 0.2), paginas.at(m_achado.pagina - 1));
}

QRect TVisualizadorRelatorio::areaDestacada() const
{
    auto *vista = m_previa ? m_previa->findChild<QGraphicsView *>() : nullptr;
    if (!m_destaque || !vista)
        return {};
    // The result is in the viewport's pixels and follows scrolling and zoom. Mapping from the
    // scene yields a polygon, hence the bounding rectangle.
    return vista->mapFromScene(m_destaque->sceneBoundingRect()).boundingRect();
}

int TVisualizadorRelatorio::zoom() const
{
    // In a fit mode the factor follows the window and is not a zoom somebody chose, so the zoom
    // the dialog was opened with is reported.
    if (!m_previa || m_previa->zoomMode() != QPrintPreviewWidget::CustomZoom)
        return m_zoomInicial;
    // Rounded, not cut: 1.15 * 100 gives slightly less than 115 in floating point and would
    // otherwise read as 114.
    return int(std::lround(m_previa->zoomFactor() * 100));
}

namespace {

// A report whose heading leaves no room for its rows is not previewed: the box says why.
bool recusa(platform::ui::Interaction &ui, const printing::Relatorio &relatorio)
{
    // An empty text means the rows have room; any other text is the reason shown to the user.
    const QString semEspaco = relatorio.confereEspaco();
    if (semEspaco.isEmpty())
        return false;
    ui.message(platform::ui::MessageRequest{QStringLiteral("Atenção"), semEspaco, platform::ui::MessageKind::Warning,
                                            platform::ui::kOk});
    return true;
}

} // namespace

int TVisualizadorRelatorio::visualiza(platform::ui::Interaction &ui, const printing::Relatorio &relatorio, int zoom,
                                      QWidget *parent)
{
    // Checked before the dialog is built, since its constructor already lays out the report. The 0
    // returned equals QDialog::Rejected, so a refusal reads like a preview that was closed.
    if (recusa(ui, relatorio))
        return 0;
    TVisualizadorRelatorio dlg(ui, relatorio, zoom, parent);
    return ui.showModal(dlg);
}

int TVisualizadorRelatorio::visualizaNomeado(platform::ui::Interaction &ui, const printing::Relatorio &relatorio,
                                             const QString &titulo, const QString &nome)
{
    if (recusa(ui, relatorio))
        return 0;
    // The zoom comes from the report's layout. Name and title are set afterwards because the
    // constructor gives the dialog its own.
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
    // An empty path means that no file was chosen, and the export ends without a message.
    const QString caminho = m_ui.saveFile(pedido);
    if (caminho.isEmpty())
        return;
    QString erro;
    // The file is written from the report, not from the preview's scene, so a search mark does not
    // get into it. Failure comes back as false with the reason in erro.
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
    // Here failure arrives as an exception, unlike the PDF export. Only ErroLayout is turned into
    // a message; other exceptions pass on to the caller.
    try {
        m_relatorio.exportaPlanilha(caminho);
    } catch (const printing::ErroLayout &e) {
        m_ui.message(platform::ui::MessageRequest{QStringLiteral("Atenção"), e.mensagem(),
                                                  platform::ui::MessageKind::Warning, platform::ui::kOk});
        // Leaves before the opening below, so a file whose export failed is not opened.
        return;
    }
    // The spreadsheet opens when the export ends.
    QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}
