/*
 * Gives the application's widgets a common look of soft gradients and thin frames. A proxy style
 * draws the controls, while an application-wide event filter records hover, left button and space
 * bar in a THookWindowProc attached to each styled widget and asks for a repaint; the style reads
 * that record back while drawing. Progress bars and gauges take another path: the filter lets them
 * paint and then draws their frame itself. Style and filter both leave skipped widgets alone, so
 * their skip tags have to stay equal.
 */
#include "components/EvXPStyle.h"

#include "components/DataSetModel.h"
#include "platform/dataset/DataSet.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QSizeGrip>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

using namespace platform::ui::xp;

namespace {

// A widget without a Tag property counts as tag 0. That is why xpPulado treats a skip tag of 0 as
// switched off: compared like other values, it would match each untagged widget.
int tagDe(const QWidget *w)
{
    const QVariant t = w->property("Tag");
    return t.isValid() ? t.toInt() : 0;
}

// The form a control belongs to ends the search for a skipped container: a window other
// than a pop-up, or a screen set in a sub-window of the main window.
bool ehForm(const QWidget *w)
{
    // A pop-up with a parent is not taken for a form, so the walk in xpPulado goes on from a menu
    // to the widget that owns it. A pop-up without a parent counts as a form.
    if (w->isWindow())
        return !(w->windowFlags() & Qt::Popup) || !w->parentWidget();
    return w->inherits("TForm") || (w->parentWidget() && qobject_cast<const QMdiSubWindow *>(w->parentWidget()));
}

bool ehGauge(const QObject *o)
{
    // The gauge is recognised by its exact class name, so a derived class with its own meta-object
    // is not matched, while the cast accepts classes derived from QProgressBar.
    return qstrcmp(o->metaObject()->className(), "TEvGauge") == 0 || qobject_cast<const QProgressBar *>(o);
}

QColor corPai(const QWidget *w, const QStyleOption *opt)
{
    if (w && w->parentWidget())
        return w->parentWidget()->palette().color(QPalette::Window);
    return opt ? opt->palette.color(QPalette::Window) : QColor(Qt::white);
}

QColor corJanela(const QStyleOption *opt) { return opt->palette.color(QPalette::Base); }

Cor cor(const QColor &c) { return platform::ui::xp::cor(c.red(), c.green(), c.blue()); }

void ponto(QPainter *p, int x, int y, const QColor &c)
{
    p->setPen(c);
    p->drawPoint(x, y);
}

// A 1-pixel double frame: outer then, one pixel inside, inner.
void molduraDupla(QPainter *p, Conjunto c, const QRect &r)
{
    const Moldura m = moldura(c);
    auto quadro = [p](const QRect &q, Cor topo, Cor base) {
        p->setPen(xpCor(topo));
        p->drawLine(q.left(), q.top(), q.right(), q.top());
        p->drawLine(q.left(), q.top(), q.left(), q.bottom());
        // The lower and right lines come last and so own the shared corners: the top-right and
        // bottom-left pixels end in the base colour. Swapping the order would shift where one tone
        // turns into the other.
        p->setPen(xpCor(base));
        p->drawLine(q.left(), q.bottom(), q.right(), q.bottom());
        p->drawLine(q.right(), q.top(), q.right(), q.bottom());
    };
    quadro(r, m.externaTopo, m.externaBase);
    quadro(r.adjusted(1, 1, -1, -1), m.internaTopo, m.internaBase);
}

// The three pixels next to each corner take the mean of the border and the outside.
void cantosSuaves(QPainter *p, const QRect &r, const QColor &borda, const QColor &fora)
{
    const QColor m = xpCor(Blend(cor(borda), cor(fora), 50));
    const int x[2] = {r.left(), r.right()}, y[2] = {r.top(), r.bottom()};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // dx and dy point into the rectangle from the corner at hand. For the bottom-right one
            // both are -1, so (right, bottom - 1), (right - 1, bottom - 1) and (right - 1, bottom)
            // are recoloured; the corner pixel itself is left as it was.
            const int dx = i ? -1 : 1, dy = j ? -1 : 1;
            ponto(p, x[i], y[j] + dy, m);
            ponto(p, x[i] + dx, y[j] + dy, m);
            ponto(p, x[i] + dx, y[j], m);
        }
}

void pixelsCanto(QPainter *p, const QRect &r, const QColor &borda, const QColor &fora)
{
    const QColor m = xpCor(Blend(cor(borda), cor(fora), 50));
    for (const QPoint &q : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        ponto(p, q.x(), q.y(), m);
}

// canto is the diameter of the corner, so 4 gives a radius of 2. The rectangle loses a pixel on
// the right and below because an outline with a 1-pixel pen reaches one pixel past its size. The
// brush is reset afterwards but the pen is not, so callers must set their own or restore the
// painter.
void retanguloArredondado(QPainter *p, const QRect &r, int canto, const QColor &borda, const QBrush &face = Qt::NoBrush)
{
    p->setPen(borda);
    p->setBrush(face);
    p->drawRoundedRect(QRectF(r.adjusted(0, 0, -1, -1)), canto / 2.0, canto / 2.0);
    p->setBrush(Qt::NoBrush);
}

// Spreads 256 colour steps over n pixels with integer bounds. The end of step i is the start of
// step i + 1, so the bands meet without gap or overlap, and steps that cover no whole pixel are
// skipped. With n = 10, step 25 gives a = 0 and b = 1 and paints the first row; step 254 gives 9
// and 10 and paints the last. An empty or negative length paints nothing.
void gradiente(QPainter *p, const QRect &r, Cor s, Cor e, bool vertical)
{
    const int n = vertical ? r.height() : r.width();
    for (int i = 0; i < 256; ++i) {
        const int a = n * i / 255, b = n * (i + 1) / 255;
        if (b <= a)
            continue;
        const QColor c = xpCor(passoGradiente(s, e, i));
        if (vertical)
            p->fillRect(QRect(r.left(), r.top() + a, r.width(), b - a), c);
        else
            p->fillRect(QRect(r.left() + a, r.top(), b - a, r.height()), c);
    }
}

// Three copies of the same tick, each a pixel lower, make a mark three pixels thick. It fills
// columns x + 2 to x + 9 and rows y + 1 to y + 8, which fits the 13-pixel check box when x and y
// are the box's corner.
void tique(QPainter *p, int x, int y, const QColor &c)
{
    p->setPen(c);
    for (int i = 1; i <= 3; ++i) {
        const QPoint pts[3] = {{x + 2, y + i + 3}, {x + 4, y + i + 5}, {x + 9, y + i}};
        p->drawPolyline(pts, 3);
    }
}

enum class Direcao { Baixo, Cima, Direita, Esquerda };

void seta(QPainter *p, const QRect &r, Direcao d, int tamanho, const QColor &c)
{
    // The chevron is built pointing down around the origin and then turned; positive angles turn
    // clockwise on screen, so 90 takes down to left. tamanho 1 gives s = 2 and a first stroke
    // through (-2, -1), (0, 1) and (3, -2); the next two are wider, each with its tip a pixel
    // lower.
    const int s = tamanho + 1;
    const QPoint centro = r.center();
    p->save();
    p->translate(centro);
    p->rotate(d == Direcao::Baixo ? 0 : d == Direcao::Cima ? 180 : d == Direcao::Direita ? -90 : 90);
    p->setPen(c);
    for (int i = 0; i <= 2; ++i) {
        const QPoint pts[3] = {{-s - i, -1}, {0, s + i - 1}, {s + i + 1, -2}};
        p->drawPolyline(pts, 3);
    }
    p->restore();
}

void botaoSeta(QPainter *p, const QRect &r, bool habilitado, int tamanho, Direcao d, bool pressionado, bool quente,
               const QColor &janela)
{
    // Disabled wins over pressed and pressed over hot, in face, border and frame alike. The border
    // has no hot variant, so hovering changes only face and frame. The double frame needs more
    // than 4 pixels each way, since its inner ring lies two pixels inside the button.
    const char *face = !habilitado   ? "clArrowBtnFaceDisable"
                       : pressionado ? "clArrowBtnFaceShadow"
                       : quente      ? "clArrowBtnFaceLight"
                                     : "clArrowBtnFace";
    const char *borda = !habilitado   ? "clArrowBtnBorderDisable"
                        : pressionado ? "clArrowBtnBorderShadow"
                                      : "clArrowBtnBorder";
    retanguloArredondado(p, r, 2, xpCor(borda), xpCor(face));
    pixelsCanto(p, r, xpCor(borda), janela);
    if (r.width() > 4 && r.height() > 4)
        molduraDupla(p,
                     !habilitado   ? Conjunto::SetaDesabilitada
                     : pressionado ? Conjunto::SetaPressionada
                     : quente      ? Conjunto::SetaQuente
                                   : Conjunto::SetaNormal,
                     r.adjusted(1, 1, -1, -1));
    seta(p, r, d, tamanho, xpCor(habilitado ? "clArrow" : "clArrowDisable"));
}

// The edit border: the three-dimensional edge becomes a flat line.
void bordaEdit(QPainter *p, const QRect &r, const QColor &corControle)
{
    p->setPen(xpCor("clEditBorder"));
    p->setBrush(Qt::NoBrush);
    p->drawRect(r.adjusted(0, 0, -1, -1));
    // The second rectangle, in the control's own colour, wipes the inner pixel of a two-pixel
    // edge, so only the outer line remains visible. Pen and brush stay changed, so callers save
    // and restore the painter.
    p->setPen(corControle);
    p->drawRect(r.adjusted(1, 1, -2, -2));
}

struct Estado
{
    bool quente = false, mouse = false, espaco = false;
};

Estado estadoDe(const QWidget *w, const QStyleOption *opt)
{
    Estado e;
    // A hooked widget answers from the filter's record. Without a hook, or without a widget, only
    // hovering is known from the option, and mouse and espaco stay false; a press then shows only
    // through State_Sunken.
    if (const THookWindowProc *h = THookWindowProc::de(w)) {
        e.quente = h->FMouseOver;
        e.mouse = h->FLButtonDown;
        e.espaco = h->FPressed;
    } else {
        e.quente = opt->state & QStyle::State_MouseOver;
    }
    if (!(opt->state & QStyle::State_Enabled))
        e.quente = false;
    return e;
}

// What a title cell shows: a picture and a one-line caption placed by the alignment, the
// picture left or right of the text.
enum class Disposicao { Nenhuma, FiguraEsquerda, FiguraDireita };
struct ConteudoTitulo
{
    QString texto;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    QPixmap figura;
    Disposicao disposicao = Disposicao::Nenhuma;
    QColor corTexto = Qt::black;
};

// A grid title or list-view header cell.
void celulaTitulo(QPainter *p, const QRect &r, bool selecionado, bool pressionado, bool linhaEsquerda,
                  bool linhaDireita, const QColor &janela, const ConteudoTitulo *conteudo = nullptr)
{
    Cor f = corNomeada("clGridHeaderFace");
    const Cor bordaT = corNomeada("clGridHeaderBorder");
    if (pressionado)
        f = Blend(f, bordaT, 50);
    const Cor jan = cor(janela);
    p->fillRect(r, xpCor(f));
    if (r.height() > 3)
        gradiente(p, QRect(r.left(), r.top(), r.width(), r.height() - 3), Blend(f, jan, 40), f, true);
    if (conteudo && (!conteudo->texto.isEmpty() || !conteudo->figura.isNull())) {
        p->save();
        p->setClipRect(r);
        const QRect area(r.left(), r.top(), r.width(), qMax(0, r.height() - 3));
        const QFontMetrics fm = p->fontMetrics();
        const bool comFigura = !conteudo->figura.isNull() && conteudo->disposicao != Disposicao::Nenhuma;
        const QSize fig = comFigura ? conteudo->figura.deviceIndependentSize().toSize() : QSize();
        const int vao = comFigura && !conteudo->texto.isEmpty() ? 2 : 0;
        // Room for the caption is the width less 3 pixels on the left, 4 on the right, the picture
        // and the gap. In a cell of 100 pixels with the 12-pixel sort arrow that is 100 - 3 - 4 -
        // 12 - 2 = 79; a longer caption is cut with an ellipsis.
        const int livre = qMax(0, area.width() - 3 - 4 - fig.width() - vao);
        const QString texto = fm.elidedText(conteudo->texto, Qt::ElideRight, livre);
        const int larguraTexto = texto.isEmpty() ? 0 : fm.horizontalAdvance(texto) + 1;
        const int total = fig.width() + vao + larguraTexto;
        int x = area.left() + 3;
        if (conteudo->alinhamento & Qt::AlignHCenter)
            x = area.left() + (area.width() - total) / 2;
        else if (conteudo->alinhamento & Qt::AlignRight)
            x = area.right() + 1 - 4 - total;
        // Centred or right-aligned content wider than the cell would start left of it. The lower
        // bound keeps its beginning visible and leaves the excess to the clip on the right.
        x = qMax(x, area.left() + 3);
        int xTexto = x, xFigura = x;
        if (conteudo->disposicao == Disposicao::FiguraDireita)
            xFigura = x + larguraTexto + vao;
        else
            xTexto = x + fig.width() + vao;
        if (comFigura)
            p->drawPixmap(xFigura, area.top() + (area.height() - fig.height()) / 2, conteudo->figura);
        if (!texto.isEmpty()) {
            p->setPen(conteudo->corTexto);
            p->drawText(QRect(xTexto, area.top(), larguraTexto, area.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texto);
        }
        p->restore();
    }
    const Cor u = selecionado ? corNomeada("clGridHeaderSelected") : bordaT;
    // The lines go on rows bottom - 4 to bottom - 2, over the end of the gradient, and the last
    // two rows keep the plain face. In a cell too short for them, rows above its top are passed
    // over so that nothing is drawn outside.
    const int pesos[3] = {33, 66, 99};
    for (int i = 0; i < 3; ++i) {
        const int y = r.bottom() - 4 + i;
        if (y >= r.top()) {
            p->setPen(xpCor(Blend(f, u, pesos[i])));
            p->drawLine(r.left(), y, r.right(), y);
        }
    }
    if (linhaEsquerda) {
        p->setPen(xpCor(Blend(bordaT, jan, 90)));
        p->drawLine(r.left(), r.top() + 2, r.left(), r.bottom() - 5);
    }
    if (linhaDireita) {
        p->setPen(xpCor(bordaT));
        p->drawLine(r.right() - 1, r.top() + 2, r.right() - 1, r.bottom() - 5);
    }
}

// The 12-pixel sort arrow of a grid title: a triangle 7 pixels wide, pointing down for
// ascending and up for descending.
QPixmap setaOrdem(OrdemTitulo ordem)
{
    QImage img(12, 12, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const QRgb c = xpCor(kSetaOrdem).rgb();
    for (int i = 0; i < 4; ++i) {
        const int y = ordem == OrdemTitulo::Ascendente ? 4 + i : 7 - i;
        for (int x = 2 + i; x <= 8 - i; ++x)
            img.setPixel(x, y, c);
    }
    return QPixmap::fromImage(img);
}

// The sort state of a grid column: from the grid's dataset when the grid shows one, else
// from the sort mark the view keeps itself.
OrdemTitulo ordemDaColuna(const QHeaderView *hv, int secao, QStyleOptionHeader::SortIndicator nativo)
{
    if (const auto *m = qobject_cast<const TDataSetModel *>(hv->model())) {
        const platform::DataSet *ds = m->dataSet();
        if (!ds)
            return OrdemTitulo::Nenhuma;
        QStringList nomes;
        bool algumDesc = false, todosDesc = !ds->index().isEmpty();
        for (const platform::IndexField &f : ds->index()) {
            nomes << f.name;
            algumDesc = algumDesc || f.descending;
            todosDesc = todosDesc && f.descending;
        }
        const QString campo = m->campo(secao);
        const QString juntos = nomes.join(QLatin1Char(';'));
        // An index in plain ascending order is what the index field names give; one with
        // descending fields is a defined index.
        return algumDesc ? ordemTitulo(campo, QString(), juntos, todosDesc)
                         : ordemTitulo(campo, juntos, QString(), false);
    }
    // Qt's header view marks an ascending sort with SortDown, so the two values look crossed here
    // but are not.
    if (nativo == QStyleOptionHeader::SortDown)
        return OrdemTitulo::Ascendente;
    if (nativo == QStyleOptionHeader::SortUp)
        return OrdemTitulo::Descendente;
    return OrdemTitulo::Nenhuma;
}

// Whether the left button, down on the header, is over the cell r shrunk by folga on each side.
bool pressionadoEm(const QWidget *w, const QRect &r, int folga)
{
    // The press is read from the header's hook, whose position eventFilter stores in the
    // viewport's coordinates, like the section's rectangle. With a cell from 100 to 199 and folga
    // 4, only positions 104 to 195 count, which leaves out the edges where sections are resized.
    // Without a hook the answer is false.
    const THookWindowProc *h = THookWindowProc::de(w);
    return h && h->FLButtonDown && r.adjusted(folga, 0, -folga, 0).contains(h->FPosMouse);
}

// One row's indicator cell of a data grid: a diagonal gradient, a frame in the title face
// (top, left) and border (bottom, right), and on the current row an arrow pointing right.
void celulaIndicador(QPainter *p, const QRect &r, bool atual, const QColor &janela)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const Cor face = corNomeada("clGridHeaderFace");
    const Gradiente g = gradienteIndicador(atual, face, cor(janela));
    // The colour depends on both coordinates, so the cell is built pixel by pixel in an image and
    // drawn once. Frame and arrow must follow, as the image covers the whole rectangle.
    QImage img(r.size(), QImage::Format_RGB32);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            img.setPixel(x, y, xpCor(corDiagonal(g.inicio, g.fim, x, y, r.width(), r.height())).rgb());
    p->drawImage(r.topLeft(), img);
    p->setPen(xpCor(face));
    p->drawLine(r.topLeft(), r.topRight());
    p->drawLine(r.topLeft(), r.bottomLeft());
    p->setPen(xpCor("clGridHeaderBorder"));
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->drawLine(r.topRight(), r.bottomRight());
    if (atual) {
        const QPoint c = r.center();
        p->setPen(Qt::NoPen);
        p->setBrush(xpCor("clArrow"));
        const QPoint t[3] = {{c.x() - 2, c.y() - 4}, {c.x() + 2, c.y()}, {c.x() - 2, c.y() + 4}};
        p->drawPolygon(t, 3);
        p->setBrush(Qt::NoBrush);
    }
}

// ---- glyph strips ----

int numeroGlifos(const QWidget *w, const QPixmap &faixa)
{
    // A positive NumGlyphs property decides. Otherwise the strip is taken as a row of square
    // pictures: 48 x 16 gives 3, while 50 x 16 does not divide evenly and counts as one picture,
    // as does an empty strip.
    const QVariant n = w->property("NumGlyphs");
    if (n.isValid() && n.toInt() > 0)
        return n.toInt();
    const QSize t = faixa.size();
    return t.height() > 0 && t.width() % t.height() == 0 && t.width() / t.height() > 0 ? t.width() / t.height() : 1;
}

// The picture i of a strip, its transparent colour (the bottom-left pixel, for a strip
// without alpha) showing what lies below.
QImage glifo(const QPixmap &faixa, int n, int i)
{
    const int largura = faixa.width() / qMax(1, n);
    // Picture i is cut out first, so the transparent colour below comes from its own bottom-left
    // pixel and not from that of the strip. The format with alpha is needed before pixels can be
    // made transparent.
    QImage img = faixa.toImage().copy(largura * i, 0, largura, faixa.height()).convertToFormat(QImage::Format_ARGB32);
    if (!faixa.hasAlphaChannel() && img.height() > 0 && img.width() > 0) {
        const QRgb transparente = img.pixel(0, img.height() - 1);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == transparente)
                    img.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    return img;
}

enum class LayoutGlifo { Esquerda, Direita, Topo, Base };

LayoutGlifo layoutDe(const QWidget *w)
{
    const QString l = w->property("Layout").toString();
    if (l == QLatin1String("blGlyphRight"))
        return LayoutGlifo::Direita;
    if (l == QLatin1String("blGlyphTop"))
        return LayoutGlifo::Topo;
    if (l == QLatin1String("blGlyphBottom"))
        return LayoutGlifo::Base;
    return LayoutGlifo::Esquerda;
}

// The picture and caption of a picture button laid out in r.
void glifoELegenda(QPainter *p, const QRect &r, const QImage &figura, LayoutGlifo layout, int espacamento,
                   const QString &texto, bool centrado, bool deslocado, const QColor &corTexto)
{
    const QFontMetrics fm = p->fontMetrics();
    const int w = figura.isNull() ? 0 : figura.width(), h = figura.isNull() ? 0 : figura.height();
    const int tw = texto.isEmpty() ? 0 : fm.horizontalAdvance(texto) + 1, th = texto.isEmpty() ? 0 : fm.height();
    // The gap counts only between a picture and a caption; with one of them missing, the other
    // would be off centre by half the gap.
    const int esp = (texto.isEmpty() || figura.isNull()) ? 0 : espacamento;
    QPoint pf, pt;
    switch (layout) {
    case LayoutGlifo::Esquerda: {
        // Picture and caption are centred as one block: in 100 pixels, a picture of 16, a gap of 4
        // and a caption of 40 give (100 - 16 - 4 - 40) / 2 = 20 for the picture and 40 for the
        // caption. Without centrado the block starts 5 pixels in; the other layouts ignore that
        // flag.
        const int x = centrado ? r.left() + (r.width() - w - esp - tw) / 2 : r.left() + 5;
        pf = {x, r.top() + (r.height() - h) / 2};
        pt = {x + w + esp, r.top() + (r.height() - th) / 2};
        break;
    }
    case LayoutGlifo::Direita: {
        const int x = r.left() + (r.width() - w - esp - tw) / 2;
        pt = {x, r.top() + (r.height() - th) / 2};
        pf = {x + tw + esp, r.top() + (r.height() - h) / 2};
        break;
    }
    case LayoutGlifo::Topo: {
        const int y = r.top() + (r.height() - h - esp - th) / 2;
        pf = {r.left() + (r.width() - w) / 2, y};
        pt = {r.left() + (r.width() - tw) / 2, y + h + esp};
        break;
    }
    case LayoutGlifo::Base: {
        const int y = r.top() + (r.height() - h - esp - th) / 2;
        pt = {r.left() + (r.width() - tw) / 2, y};
        pf = {r.left() + (r.width() - w) / 2, y + th + esp};
        break;
    }
    }
    if (deslocado) {
        pf += QPoint(1, 1);
        pt += QPoint(1, 1);
    }
    if (!figura.isNull())
        p->drawImage(pf, figura);
    if (!texto.isEmpty()) {
        p->save();
        p->setClipRect(r.adjusted(3, 0, -3, 0));
        // The caption's area ends 3 pixels before the right edge even when the block is wider, and
        // the text is shortened to that width. The picture is drawn before the clip is set and is
        // not cut by it.
        const QRect areaTexto(pt.x(), pt.y(), qMin(tw, r.right() - 3 - pt.x() + 1), th);
        p->setPen(corTexto);
        p->drawText(areaTexto, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                    fm.elidedText(texto, Qt::ElideRight, areaTexto.width()));
        p->restore();
    }
}

} // namespace

// ---------------------------------------------------------------------------------------

bool xpPulado(const QWidget *w, int skipTag)
{
    if (skipTag == 0)
        return false;
    // Walks from the widget up through its containers. The widget's own tag is compared even when
    // it is a form, but a form met on the way ends the walk before its tag is read, so tagging a
    // form does not skip the controls in it. Pop-ups with a parent are passed through, so a menu
    // inherits the tag of the container that owns it.
    for (const QWidget *c = w; c; c = c->parentWidget()) {
        if (c != w && ehForm(c))
            return false;
        if (tagDe(c) == skipTag)
            return true;
        if (c->isWindow() && !(c->windowFlags() & Qt::Popup))
            return false;
    }
    return false;
}

QColor xpCor(Cor c) { return QColor(vermelho(c), verde(c), azul(c)); }
QColor xpCor(const char *chave) { return xpCor(corNomeada(chave)); }

// The control is both parent and subject, so the record goes when the control is destroyed and
// needs no separate list or clean-up. TEvXPStyle::eventFilter writes it; estadoDe and
// pressionadoEm read it.
THookWindowProc::THookWindowProc(QWidget *control)
    : QObject(control)
    , FControl(control)
{
    setObjectName(QStringLiteral("THookWindowProc"));
}

// Looks among the control's direct children without descending, so a container does not answer
// with the record of a control inside it. The result is null for a null control or one without a
// hook.
THookWindowProc *THookWindowProc::de(const QWidget *control)
{
    if (!control)
        return nullptr;
    for (QObject *o : control->children())
        if (auto *h = qobject_cast<THookWindowProc *>(o))
            return h;
    return nullptr;
}

// ---------------------------------------------------------------------------------------

TEvXPProxyStyle::TEvXPProxyStyle(QStyle *base, int skipTag)
    : QProxyStyle(base)
    , m_skipTag(skipTag)
{ }

// Each case either paints completely and returns, or breaks out to the base style at the end; a
// skipped widget goes to the base at once. A case that changes the painter must restore it before
// returning, or pen, brush and transform would leak into what is drawn next.
void TEvXPProxyStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    if (pula(w))
        return QProxyStyle::drawPrimitive(pe, opt, p, w);
    const bool habilitado = opt->state & State_Enabled;
    switch (pe) {
    case PE_PanelButtonCommand: {
        // Push buttons: a soft vertical gradient, a rounded border, the hot or focus frame.
        const Estado e = estadoDe(w, opt);
        const QRect r = opt->rect;
        // A press has three sources: Qt's own sunken state, the left button held while the mouse
        // is still over the button, and the space bar. Dragging off the button ends the second,
        // because quente turns false.
        const bool pressionado = (opt->state & State_Sunken) || (e.mouse && e.quente) || e.espaco;
        const bool quenteSolto = e.quente && !pressionado;
        p->save();
        p->fillRect(r, pressionado ? xpCor("clBtnFaceSilver") : QColor(Qt::white));
        // The gradient starts lower on a hot button: at a height of 24 it begins at row 6 normally
        // and at row 12 under the mouse, so more of the white fill above it shows.
        const int inicio = quenteSolto ? r.height() / 2 : r.height() / 4;
        gradiente(p, QRect(r.left(), r.top() + inicio, r.width(), r.height() - inicio),
                  pressionado ? corNomeada("clBtnFaceSilver") : corNomeada("clBtnFaceLight"),
                  pressionado ? 0xFFFFFFu : corNomeada("clBtnFaceSilver"), true);
        retanguloArredondado(p, r, 4, xpCor("clBtnBorder"));
        if (!pressionado && habilitado) {
            const auto *b = qobject_cast<const QPushButton *>(w);
            const QWidget *foco = QApplication::focusWidget();
            // The default button wears the focus frame while no push button has the focus. Once a
            // push button is focused, State_HasFocus alone decides. The hot frame takes precedence
            // over both.
            const bool padrao = b && b->isDefault() && !qobject_cast<const QPushButton *>(foco);
            if (e.quente)
                molduraDupla(p, Conjunto::Quente, r.adjusted(1, 1, -1, -1));
            else if ((opt->state & State_HasFocus) || padrao)
                molduraDupla(p, Conjunto::Foco, r.adjusted(1, 1, -1, -1));
        }
        cantosSuaves(p, r, xpCor("clBtnBorder"), corPai(w, opt));
        p->restore();
        return;
    }
    case PE_FrameFocusRect:
        if (qobject_cast<const QPushButton *>(w)) {
            p->save();
            QPen caneta(opt->palette.color(QPalette::WindowText), 1, Qt::DotLine);
            p->setPen(caneta);
            // The rectangle follows the widget, not the option. drawRect reaches one pixel past
            // its size, hence -4 against 3: on a button 75 wide the lines fall on columns 3 and
            // 71, three pixels in on both sides.
            p->drawRect(w->rect().adjusted(3, 3, -4, -4));
            p->restore();
            return;
        }
        break;
    case PE_PanelButtonTool: {
        // Speed buttons: the face by flatness, latch, press and hot.
        const Estado e = estadoDe(w, opt);
        const auto *tb = qobject_cast<const QToolButton *>(w);
        const bool plano = (opt->state & State_AutoRaise) || (tb && tb->autoRaise());
        const bool travado = opt->state & State_On;
        const bool pressionado = ((opt->state & State_Sunken) || e.mouse) && e.quente;
        const bool quente = e.quente;
        const QColor pai = corPai(w, opt);
        // Starting from the parent's colour lets a flat button at rest stay invisible: no branch
        // below changes it, and the later test against pai then skips the face. The order matters,
        // as a latched button that is also pressed must show the press.
        QColor face = pai;
        if (plano && !habilitado)
            face = pai;
        else if (pressionado)
            face = xpCor(Blend(corNomeada("clBtnFaceShadow"), corNomeada("clBtnFaceLight"), 50));
        else if (travado)
            face = xpCor("clBtnFaceShadow");
        else if (quente || !plano)
            face = xpCor("clBtnFaceLight");
        QColor borda = pai;
        if (habilitado && (!plano || quente))
            borda = xpCor("clBtnBorder");
        else if (habilitado && plano && travado)
            borda = xpCor("clBtnGrayText");
        const QRect r = opt->rect;
        p->save();
        if (face != pai)
            retanguloArredondado(p, r, 4, borda, face);
        if (habilitado && !pressionado && !travado) {
            if ((quente && plano) || (!quente && !plano))
                molduraDupla(p, Conjunto::Claro, r.adjusted(1, 1, -1, -1));
            else if (quente && !plano)
                molduraDupla(p, Conjunto::Quente, r.adjusted(1, 1, -1, -1));
        }
        if (habilitado && (!plano || quente))
            cantosSuaves(p, r, xpCor("clBtnBorder"), pai);
        else if (habilitado && plano && travado)
            cantosSuaves(p, r, xpCor("clBtnGrayText"), pai);
        p->restore();
        return;
    }
    case PE_IndicatorCheckBox: {
        const Estado e = estadoDe(w, opt);
        const bool pressionado = (opt->state & State_Sunken) || e.mouse || e.espaco;
        p->save();
        // The indicator clears its whole area in the widget's window colour, since the box covers
        // only 13 pixels of it. In an area 16 high the box starts at row 1, with one row above and
        // two below.
        p->fillRect(opt->rect, w ? w->palette().color(QPalette::Window) : opt->palette.color(QPalette::Window));
        // 13 x 13, vertically centred, the odd pixel left below.
        const QRect caixa(opt->rect.left(), opt->rect.top() + (opt->rect.height() - 13) / 2, 13, 13);
        const QColor sombra = opt->palette.color(QPalette::Dark);
        const QColor face = !habilitado   ? corJanela(opt)
                            : pressionado ? xpCor("clBtnFaceShadow")
                                          : xpCor("clBtnFaceLight");
        p->fillRect(caixa, face);
        p->setPen(habilitado ? xpCor("clCheckBorder") : sombra);
        p->drawRect(caixa.adjusted(0, 0, -1, -1));
        if (habilitado) {
            if (e.quente)
                molduraDupla(p, Conjunto::Quente, caixa.adjusted(1, 1, -1, -1));
            else if (!pressionado)
                molduraDupla(p, Conjunto::Normal, caixa.adjusted(1, 1, -1, -1));
        }
        if (opt->state & State_NoChange)
            p->fillRect(caixa.adjusted(3, 3, -3, -3), xpCor(e.quente ? "clCheckMark" : "clCheckMarkGrayed"));
        else if (opt->state & State_On)
            tique(p, caixa.left(), caixa.top(), habilitado ? xpCor(kMarcaCheck) : sombra);
        p->restore();
        return;
    }
    case PE_IndicatorRadioButton: {
        // Drawn in the manner of the check box: a round mark, hot frame, green dot.
        const Estado e = estadoDe(w, opt);
        p->save();
        p->fillRect(opt->rect, w ? w->palette().color(QPalette::Window) : opt->palette.color(QPalette::Window));
        const QRect cel(opt->rect.left(), opt->rect.top() + (opt->rect.height() - 13) / 2, 13, 13);
        p->setRenderHint(QPainter::Antialiasing, true);
        const bool pressionado = (opt->state & State_Sunken) || e.mouse || e.espaco;
        const QColor face = !habilitado   ? corJanela(opt)
                            : pressionado ? xpCor("clBtnFaceShadow")
                                          : xpCor("clBtnFaceLight");
        p->setPen(QPen(habilitado ? xpCor(kBordaRadio) : opt->palette.color(QPalette::Dark), 1));
        p->setBrush(face);
        // With antialiasing on, the half-pixel inset puts the 1-pixel outline on pixel centres and
        // keeps it sharp. The dot below is inset by 3.5 on each side of 13, which makes it 6
        // pixels across.
        p->drawEllipse(QRectF(cel).adjusted(0.5, 0.5, -0.5, -0.5));
        if (habilitado && e.quente) {
            p->setPen(QPen(xpCor(moldura(Conjunto::Quente).externaBase), 1.5));
            p->setBrush(Qt::NoBrush);
            p->drawEllipse(QRectF(cel).adjusted(2, 2, -2, -2));
        }
        if (opt->state & State_On) {
            p->setPen(Qt::NoPen);
            p->setBrush(habilitado ? xpCor(kMarcaCheck) : opt->palette.color(QPalette::Dark));
            p->drawEllipse(QRectF(cel).adjusted(3.5, 3.5, -3.5, -3.5));
        }
        p->restore();
        return;
    }
    case PE_FrameLineEdit:
        // A frame of 2 pixels or less has no room for the two nested rectangles and draws nothing,
        // but the case still returns so that the base style adds no border of its own.
        if (opt->rect.width() > 2 && opt->rect.height() > 2) {
            p->save();
            bordaEdit(p, opt->rect, opt->palette.color(QPalette::Base));
            p->restore();
        }
        return;
    case PE_PanelLineEdit:
        if (const auto *f = qstyleoption_cast<const QStyleOptionFrame *>(opt)) {
            p->fillRect(opt->rect.adjusted(f->lineWidth, f->lineWidth, -f->lineWidth, -f->lineWidth),
                        opt->palette.brush(QPalette::Base));
            if (f->lineWidth > 0)
                drawPrimitive(PE_FrameLineEdit, opt, p, w);
            return;
        }
        break;
    case PE_Frame:
        if (qobject_cast<const QAbstractScrollArea *>(w) && (opt->state & State_Sunken)) {
            p->save();
            bordaEdit(p, opt->rect, w->palette().color(QPalette::Base));
            // A list view in report view: a line in the title face around its column header.
            // (Only where the frame leaves a pixel between the border and the header.)
            if (const auto *lista = qobject_cast<const QTreeView *>(w);
                lista && !lista->isHeaderHidden() && lista->header()->geometry().left() >= 2) {
                const QRect g = lista->header()->geometry().adjusted(-1, -1, 1, 0);
                p->setPen(xpCor("clGridHeaderFace"));
                const QPoint pts[4] = {g.bottomLeft(), g.topLeft(), g.topRight(), g.bottomRight()};
                p->drawPolyline(pts, 4);
            }
            p->restore();
            return;
        }
        if (w && qobject_cast<const QStatusBar *>(w->parentWidget())) {
            // A panel of the status bar: an etched two-pixel line after it.
            const auto *bar = static_cast<const QStatusBar *>(w->parentWidget());
            const Cor corBarra = cor(bar->palette().color(QPalette::Window));
            p->save();
            const QRect r = opt->rect;
            p->setPen(xpCor(Blend(corNomeada("clStatusBarBorder"), corBarra, 50)));
            p->drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
            p->setPen(corJanela(opt));
            p->drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 1);
            p->restore();
            return;
        }
        break;
    case PE_FrameGroupBox: {
        p->save();
        retanguloArredondado(p, opt->rect, 6, xpCor("clGroupBoxBorder"));
        p->restore();
        return;
    }
    case PE_FrameTabWidget: {
        p->save();
        p->fillRect(opt->rect, xpCor("clPageControlFace"));
        p->setPen(xpCor("clPageControlBorder"));
        p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
        p->restore();
        return;
    }
    case PE_PanelStatusBar: {
        const Cor barra = cor(opt->palette.color(QPalette::Window));
        p->save();
        p->fillRect(opt->rect, xpCor(barra));
        const QRect r = opt->rect;
        const int pesos[3] = {0, 38, 76};
        // Three nested outlines, each in its own mix of border and bar. They are 3 pixels wider
        // than the bar on both sides, so their vertical edges fall outside and only horizontal
        // lines show: the first three rows and the last three.
        for (int i = 0; i < 3; ++i) {
            p->setPen(xpCor(Blend(corNomeada("clStatusBarBorder"), barra, pesos[i])));
            p->drawRect(QRect(r.left() - 3, r.top() + i, r.width() + 6, r.height() - 2 * i).adjusted(0, 0, -1, -1));
        }
        p->restore();
        return;
    }
    case PE_IndicatorHeaderArrow:
        if (const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(opt)) {
            // A triangle of 7 pixels' width in the sort colour: down ascending, up descending.
            p->save();
            p->setPen(Qt::NoPen);
            p->setBrush(xpCor(kSetaOrdem));
            const QPoint c = opt->rect.center();
            const bool desce = h->sortIndicator == QStyleOptionHeader::SortDown;
            QPolygon t;
            if (desce)
                t << QPoint(c.x() - 3, c.y() - 2) << QPoint(c.x() + 4, c.y() - 2) << QPoint(c.x(), c.y() + 2);
            else
                t << QPoint(c.x() - 3, c.y() + 2) << QPoint(c.x() + 4, c.y() + 2) << QPoint(c.x(), c.y() - 2);
            p->drawPolygon(t);
            p->restore();
            return;
        }
        break;
    case PE_PanelMenu: p->fillRect(opt->rect, corJanela(opt)); return;
    case PE_PanelScrollAreaCorner:
        if (qobject_cast<const QTableView *>(w)) {
            // The corner between a data grid's two scroll bars.
            p->fillRect(opt->rect, xpCor("clGridHeaderFace"));
            return;
        }
        break;
    default: break;
    }
    QProxyStyle::drawPrimitive(pe, opt, p, w);
}

void TEvXPProxyStyle::drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    if (pula(w))
        return QProxyStyle::drawControl(ce, opt, p, w);
    const bool habilitado = opt->state & State_Enabled;
    switch (ce) {
    case CE_PushButtonLabel:
        if (const auto *b = qstyleoption_cast<const QStyleOptionButton *>(opt);
            b && w && w->property("Glyph").canConvert<QPixmap>() && !w->property("Glyph").value<QPixmap>().isNull()) {
            // A bitmap button's strip: the picture of its state, centred with the caption,
            // moved by a pixel while the mouse or the space bar holds the button down.
            const QPixmap faixa = w->property("Glyph").value<QPixmap>();
            const int n = numeroGlifos(w, faixa);
            const Estado e = estadoDe(w, opt);
            // The held button goes into the choice of picture even after the mouse has moved off,
            // while the one-pixel shift below also asks for the hover or the space bar. The two
            // can therefore differ during a drag.
            const int i = glifoBotaoBitmap(n, habilitado, e.mouse);
            const QVariant esp = w->property("Spacing");
            p->save();
            glifoELegenda(p, w->rect(), glifo(faixa, n, i), layoutDe(w), esp.isValid() ? esp.toInt() : 4, b->text, true,
                          (e.mouse && e.quente) || e.espaco,
                          habilitado ? opt->palette.color(QPalette::ButtonText) : xpCor("clBtnGrayText"));
            p->restore();
            return;
        }
        if (const auto *b = qstyleoption_cast<const QStyleOptionButton *>(opt)) {
            QStyleOptionButton o(*b);
            if (!habilitado)
                o.palette.setColor(QPalette::ButtonText, xpCor("clBtnGrayText"));
            // These 3 pixels on each side are the 6 that sizeFromContents adds to the width;
            // change both together, or a button at its own size would cut its caption.
            o.rect = o.rect.adjusted(3, 0, -3, 0);
            // Each line of a caption of several lines is cut on its own.
            const int livre = o.rect.width() - (o.icon.isNull() ? 0 : o.iconSize.width() + 4);
            QStringList linhas = o.text.split(QLatin1Char('\n'));
            for (QString &linha : linhas)
                linha = o.fontMetrics.elidedText(linha, Qt::ElideRight, livre);
            o.text = linhas.join(QLatin1Char('\n'));
            return QProxyStyle::drawControl(ce, &o, p, w);
        }
        break;
    case CE_ProgressBarGroove: p->fillRect(opt->rect, xpCor("clProgressBackground")); return;
    case CE_ProgressBarContents:
        if (const auto *pb = qstyleoption_cast<const QStyleOptionProgressBar *>(opt)) {
            // The range is computed in 64 bits so that distant limits do not overflow. A range of
            // 0, as a busy bar has, paints no fill.
            const qint64 faixa = qint64(pb->maximum) - pb->minimum;
            const QRect r = opt->rect.adjusted(3, 3, -3, -3);
            if (faixa > 0 && r.width() > 0) {
                // With 100 pixels inside the margin, limits 0 to 200 and a value of 50, the fill
                // is 100 * 50 / 200 = 25 pixels. A value outside the limits is held between
                // nothing and the full width. The 3-pixel margin is the ring that
                // pintaMolduraProgresso paints.
                const int larg = int(qint64(r.width()) * (pb->progress - pb->minimum) / faixa);
                p->fillRect(QRect(r.left(), r.top(), qBound(0, larg, r.width()), r.height()), xpCor("clProgressBar"));
            }
            return;
        }
        break;
    case CE_TabBarTabShape:
        if (const auto *t = qstyleoption_cast<const QStyleOptionTab *>(opt)) {
            const Estado e = estadoDe(w, opt);
            const bool ativa = opt->state & State_Selected;
            bool quente = false;
            // One hook serves the whole tab bar, so the cursor's position decides which tab is
            // hot. eventFilter repaints the bar on mouse moves to keep this current.
            if (const auto *bar = qobject_cast<const QTabBar *>(w); bar && e.quente)
                quente = t->rect.contains(bar->mapFromGlobal(QCursor::pos()));
            quente = quente || (opt->state & State_MouseOver);
            QRect r = t->rect;
            // The selected tab grows 2 pixels over each neighbour and keeps the full height, while
            // the others start 2 pixels lower, so it seems to stand in front.
            if (ativa)
                r.adjust(-2, 0, 2, 0);
            const QColor pai = corPai(w, opt);
            p->save();
            p->fillRect(r, pai);
            const QRect aba = ativa ? r : r.adjusted(0, 2, 0, 0);
            // The shape runs 2 pixels past the bottom so that its lower border and rounded corners
            // fall below the tab and its sides reach the page.
            retanguloArredondado(p, aba.adjusted(0, 0, 0, 2), 4, xpCor("clPageControlTabBorder"),
                                 xpCor(ativa ? "clPageControlFace" : "clBtnFaceLight"));
            if (!ativa)
                molduraDupla(p, Conjunto::Aba, aba.adjusted(1, 1, -1, 0));
            if (ativa || quente) {
                const QRect faixa(aba.left(), aba.top(), aba.width(), 3);
                p->fillRect(faixa, xpCor(kFaixaAba));
                p->setPen(xpCor(kFaixaAbaTopo));
                p->drawLine(faixa.topLeft(), faixa.topRight());
                p->drawLine(faixa.topLeft(), faixa.bottomLeft());
                p->setPen(xpCor(kFaixaAbaBase));
                p->drawLine(faixa.bottomLeft(), faixa.bottomRight());
                p->drawLine(faixa.topRight(), faixa.bottomRight());
                cantosSuaves(p, QRect(aba.left(), aba.top(), aba.width(), 4), xpCor(kFaixaAbaTopo),
                             xpCor("clPageControlFace"));
            } else {
                cantosSuaves(p, QRect(aba.left(), aba.top(), aba.width(), 4), xpCor("clPageControlTabBorder"), pai);
            }
            p->restore();
            return;
        }
        break;
    case CE_TabBarTabLabel:
        if (const auto *t = qstyleoption_cast<const QStyleOptionTab *>(opt)) {
            QStyleOptionTab o(*t);
            // The base style draws the caption without a focus mark. The mark drawn below depends
            // on the focus of the bar's parent and not on the bar's own.
            o.state &= ~State_HasFocus;
            QProxyStyle::drawControl(ce, &o, p, w);
            const auto *bar = qobject_cast<const QTabBar *>(w);
            const QWidget *pagina = bar ? bar->parentWidget() : nullptr;
            if ((opt->state & State_Selected) && pagina && pagina->hasFocus()) {
                p->save();
                p->setPen(Qt::black);
                p->drawRect(t->rect.adjusted(3, 3, -4, -4));
                p->restore();
            }
            return;
        }
        break;
    case CE_Header:
        if (const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(opt)) {
            const auto *hv = qobject_cast<const QHeaderView *>(w);
            const QWidget *dono = w ? w->parentWidget() : nullptr;
            const auto *grade = qobject_cast<const QTableView *>(dono);
            const QColor janela = dono ? dono->palette().color(QPalette::Base) : corJanela(opt);
            p->save();
            if (hv && grade && hv->orientation() == Qt::Vertical) {
                // The indicator column of a data grid.
                celulaIndicador(p, opt->rect,
                                grade->currentIndex().isValid() && grade->currentIndex().row() == h->section, janela);
                p->restore();
                return;
            }
            const bool primeiro
                = h->position == QStyleOptionHeader::Beginning || h->position == QStyleOptionHeader::OnlyOneSection;
            ConteudoTitulo c;
            c.texto = h->text;
            c.alinhamento = h->textAlignment;
            c.corTexto = h->palette.color(QPalette::ButtonText);
            if (!habilitado)
                c.corTexto = xpCor("clBtnGrayText");
            if (hv && grade) {
                // A data grid's title: the sort arrow right of the caption (left of it when the
                // title is right-aligned); the current column underlined unless whole rows are
                // selected.
                const OrdemTitulo ordem = ordemDaColuna(hv, h->section, h->sortIndicator);
                if (ordem != OrdemTitulo::Nenhuma) {
                    c.figura = setaOrdem(ordem);
                    c.disposicao
                        = (h->textAlignment & Qt::AlignRight) ? Disposicao::FiguraEsquerda : Disposicao::FiguraDireita;
                }
                const bool selecionado = grade->selectionBehavior() != QAbstractItemView::SelectRows
                                         && grade->currentIndex().isValid()
                                         && grade->currentIndex().column() == h->section;
                celulaTitulo(p, opt->rect, selecionado, pressionadoEm(w, opt->rect, 4), !primeiro, true, janela, &c);
            } else if (hv) {
                // A list view's column header: its image left of the caption.
                if (!h->icon.isNull()) {
                    // The image is at most 16 pixels and leaves 5 rows free: a header 17 high gets
                    // one of 12. qMax keeps the size from going negative in a very low header. A
                    // section with an image shows no sort mark, as the mark is only the second
                    // choice.
                    const int lado = qMin(16, qMax(0, opt->rect.height() - 5));
                    c.figura = h->icon.pixmap(QSize(lado, lado), habilitado ? QIcon::Normal : QIcon::Disabled);
                    c.disposicao = Disposicao::FiguraEsquerda;
                } else if (h->sortIndicator != QStyleOptionHeader::None) {
                    // A view that sorts by itself keeps its sort mark, in the grids' arrow.
                    c.figura = setaOrdem(ordemDaColuna(hv, h->section, h->sortIndicator));
                    c.disposicao = Disposicao::FiguraDireita;
                }
                celulaTitulo(p, opt->rect, false, pressionadoEm(w, opt->rect, 8), !primeiro, true, janela, &c);
            } else {
                // The indicator column's title of a data grid (its corner), without text.
                c.texto.clear();
                celulaTitulo(p, opt->rect, false, false, false, true, janela, &c);
            }
            p->restore();
            return;
        }
        break;
    case CE_HeaderSection:
        if (const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(opt)) {
            const bool primeiro
                = h->position == QStyleOptionHeader::Beginning || h->position == QStyleOptionHeader::OnlyOneSection;
            const bool selecionado = opt->state & State_On;
            p->save();
            celulaTitulo(p, opt->rect, selecionado, opt->state & State_Sunken, !primeiro, true, corJanela(opt));
            p->restore();
            return;
        }
        break;
    case CE_HeaderEmptyArea:
        if (const QWidget *dono = w ? w->parentWidget() : nullptr;
            qobject_cast<const QTableView *>(dono) && !(opt->state & State_Horizontal)) {
            // Below the last row the indicator column takes the grid's colour.
            p->fillRect(opt->rect, dono->palette().color(QPalette::Base));
            return;
        }
        if (opt->rect.width() > 2) {
            p->save();
            celulaTitulo(p, opt->rect, false, false, false, false, corJanela(opt));
            p->restore();
        }
        return;
    case CE_SizeGrip:
        if (const auto *bar = qobject_cast<const QStatusBar *>(w ? w->parentWidget() : nullptr)) {
            // The grip: its area cleared, six white dots in a triangle, each with a shadow dot
            // one pixel up and left.
            const QColor corBarra = bar->palette().color(QPalette::Window);
            const QColor sombra = xpCor(Blend(corNomeada("clStatusBarBorder"), cor(corBarra), 50));
            const QRect r = opt->rect;
            p->save();
            p->fillRect(r, corBarra);
            for (const auto &[x, y] : pontosGrip(r.width(), r.height())) {
                p->fillRect(QRect(r.left() + x - 1, r.top() + y - 1, 2, 2), sombra);
                p->fillRect(QRect(r.left() + x, r.top() + y, 2, 2), Qt::white);
            }
            p->restore();
            return;
        }
        break;
    case CE_ToolButtonLabel:
        if (const auto *t = qstyleoption_cast<const QStyleOptionToolButton *>(opt);
            t && w && w->property("Glyph").canConvert<QPixmap>() && !w->property("Glyph").value<QPixmap>().isNull()) {
            // A speed button's strip: the picture of its state, laid out with the caption.
            const QPixmap faixa = w->property("Glyph").value<QPixmap>();
            const int n = numeroGlifos(w, faixa);
            const Estado e = estadoDe(w, opt);
            const bool travado = opt->state & State_On;
            // The choice of picture takes in the latch as well as the button. The shift of picture
            // and caption further down lasts for as long as the button is latched; during a press
            // it needs the mouse over the button or the space bar held.
            const int i = glifoSpeedButton(n, habilitado, e.mouse, travado);
            const bool pressionado = (((opt->state & State_Sunken) || e.mouse) && e.quente) || e.espaco;
            const QVariant esp = w->property("Spacing");
            p->save();
            // The option's font is set on the painter, since glifoELegenda measures the caption
            // with the painter's metrics and would otherwise lay it out for another font.
            p->setFont(t->font);
            glifoELegenda(p, opt->rect, glifo(faixa, n, i), layoutDe(w), esp.isValid() ? esp.toInt() : 4, t->text, true,
                          travado || pressionado,
                          habilitado ? opt->palette.color(QPalette::ButtonText) : xpCor("clBtnGrayText"));
            p->restore();
            return;
        }
        break;
    case CE_MenuBarEmptyArea: p->fillRect(opt->rect, Qt::white); return;
    case CE_MenuBarItem:
        if (const auto *m = qstyleoption_cast<const QStyleOptionMenuItem *>(opt)) {
            const QColor janela = corJanela(opt);
            const QRect r = opt->rect;
            p->save();
            p->fillRect(r, janela);
            const bool aberto = opt->state & State_Sunken;
            const bool quente = (opt->state & State_Selected) && habilitado;
            if (quente || aberto) {
                const Cor alvo = aberto ? kMenuColunaImagem : kMenuBarraQuente;
                gradiente(p, r.adjusted(1, 1, -1, -1), Blend(cor(janela), alvo, 25), alvo, true);
                p->setPen(xpCor(kMenuMoldura));
                p->drawRect(r.adjusted(0, 0, -1, -1));
            }
            p->setPen(opt->palette.color(habilitado ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
            p->drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, m->text);
            p->restore();
            return;
        }
        break;
    case CE_MenuItem:
        if (const auto *m = qstyleoption_cast<const QStyleOptionMenuItem *>(opt)) {
            // A drop-down item, owner-drawn: image column, selection, check box, caption and
            // the shortcut right-aligned.
            const QRect r = opt->rect;
            const QColor janela = corJanela(opt);
            const int coluna = 24;
            const QRect colunaImagem(r.left(), r.top(), coluna, r.height());
            const QRect texto(r.left() + coluna, r.top(), r.width() - coluna, r.height());
            p->save();
            p->fillRect(r, janela);
            gradiente(p, colunaImagem, cor(janela), kMenuColunaImagem, false);
            if (m->menuItemType == QStyleOptionMenuItem::Separator) {
                p->setPen(xpCor(kMenuSeparador));
                const int y = r.top() + r.height() / 2;
                p->drawLine(texto.left() + 6, y, r.right(), y);
                p->restore();
                return;
            }
            const bool selecionado
                = (opt->state & State_Selected) && m->menuItemType != QStyleOptionMenuItem::EmptyArea;
            if (selecionado) {
                p->fillRect(r, xpCor(kMenuSelecionado));
                p->setPen(xpCor(kMenuMoldura));
                p->drawRect(r.adjusted(0, 0, -1, -1));
            }
            // The check mark has the column first, so a checked item does not show its icon. In an
            // item 22 high the box is 18 x 16, and the tick is placed 3 pixels right of its corner
            // and 2 below.
            if (m->checkType != QStyleOptionMenuItem::NotCheckable && m->checked) {
                const QRect caixa = colunaImagem.adjusted(3, 3, -3, -3);
                p->fillRect(caixa, xpCor(selecionado ? kMenuMarcaSelecionada : kMenuMarca));
                p->setPen(xpCor(kMenuMoldura));
                p->drawRect(caixa.adjusted(0, 0, -1, -1));
                tique(p, caixa.left() + (caixa.width() - 9) / 2 - 1, caixa.top() + (caixa.height() - 10) / 2 - 1,
                      Qt::black);
            } else if (!m->icon.isNull()) {
                QImage img = m->icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
                if (!habilitado)
                    for (int y = 0; y < img.height(); ++y)
                        for (int x = 0; x < img.width(); ++x) {
                            const QRgb c = img.pixel(x, y);
                            const int g = cinzaDesabilitado(qRed(c), qGreen(c), qBlue(c));
                            img.setPixel(x, y, qRgba(g, g, g, qAlpha(c)));
                        }
                p->drawImage(colunaImagem.left() + (coluna - img.width()) / 2,
                             r.top() + (r.height() - img.height()) / 2, img);
            }
            QString legenda = m->text;
            QString atalho;
            // Qt passes caption and shortcut in one text parted by a tab: Open, tab, Ctrl+O gives
            // the caption Open and the shortcut Ctrl+O. Without a tab the shortcut stays empty and
            // is not drawn.
            if (const qsizetype tab = legenda.indexOf(QLatin1Char('\t')); tab >= 0) {
                atalho = legenda.mid(tab + 1);
                legenda.truncate(tab);
            }
            QFont fonte = m->font;
            if (m->menuItemType == QStyleOptionMenuItem::DefaultItem)
                fonte.setBold(true);
            p->setFont(fonte);
            p->setPen(
                opt->palette.color(QPalette::Active, habilitado ? QPalette::WindowText : QPalette::PlaceholderText));
            if (!habilitado)
                p->setPen(xpCor(corNomeada("clBtnGrayText")));
            const QRect areaTexto = texto.adjusted(6, 0, -6, 0);
            p->drawText(areaTexto, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                        legenda);
            // The shortcut ends 16 pixels before the right edge, 6 from the text margin and 10
            // more here, which keeps it clear of the submenu arrow that starts 14 pixels from the
            // edge.
            if (!atalho.isEmpty())
                p->drawText(areaTexto.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                            atalho);
            if (m->menuItemType == QStyleOptionMenuItem::SubMenu) {
                QStyleOption a(*opt);
                a.rect = QRect(r.right() - 14, r.top() + (r.height() - 9) / 2, 9, 9);
                // The arrow comes from the base style, called by its class so that this style's
                // own cases are not run. Only the rectangle of the copied option changes: 9 x 9,
                // centred on the row's height.
                QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &a, p, w);
            }
            p->restore();
            return;
        }
        break;
    default: break;
    }
    QProxyStyle::drawControl(ce, opt, p, w);
}

void TEvXPProxyStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                                         const QWidget *w) const
{
    if (pula(w))
        return QProxyStyle::drawComplexControl(cc, opt, p, w);
    const bool habilitado = opt->state & State_Enabled;
    switch (cc) {
    case CC_ComboBox:
        if (const auto *c = qstyleoption_cast<const QStyleOptionComboBox *>(opt)) {
            const Estado e = estadoDe(w, opt);
            p->save();
            p->fillRect(opt->rect, opt->palette.color(QPalette::Base));
            bordaEdit(p, opt->rect, opt->palette.color(QPalette::Base));
            QRect botao = opt->rect.adjusted(2, 2, -2, -2);
            // The button is as wide as a scroll bar. In a combo box of 100 pixels the inner area
            // is 2 to 97; with an extent of 17 the left side becomes 97 + 1 - 17 = 81, and 81 to
            // 97 are 17 pixels.
            botao.setLeft(botao.right() + 1 - QProxyStyle::pixelMetric(PM_ScrollBarExtent, opt, w));
            bool quente = e.quente;
            // An editable box is hot at its button only, as the rest is a text field. Otherwise
            // hovering anywhere on the control lights the button.
            if (quente && c->editable && w)
                quente = botao.contains(w->mapFromGlobal(QCursor::pos()));
            botaoSeta(p, botao, habilitado, 1, Direcao::Baixo, e.mouse || (opt->state & State_Sunken), quente,
                      opt->palette.color(QPalette::Base));
            p->restore();
            return;
        }
        break;
    case CC_SpinBox:
        if (const auto *s = qstyleoption_cast<const QStyleOptionSpinBox *>(opt)) {
            const Estado e = estadoDe(w, opt);
            p->save();
            if (s->frame) {
                p->fillRect(opt->rect, opt->palette.color(QPalette::Base));
                bordaEdit(p, opt->rect, opt->palette.color(QPalette::Base));
            }
            if (s->buttonSymbols != QAbstractSpinBox::NoButtons) {
                // The halves sit inside the flat edit border.
                const QRect dentro = s->frame ? opt->rect.adjusted(2, 2, -2, -2) : opt->rect;
                const QRect cima = subControlRect(cc, opt, SC_SpinBoxUp, w).intersected(dentro);
                const QRect baixo = subControlRect(cc, opt, SC_SpinBoxDown, w).intersected(dentro);
                const QPoint cursor = w ? w->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
                // Draws one half. The hook knows only the whole control, so the cursor's position
                // tells which half is meant. A half whose step is not possible, as the upper one
                // at the maximum, is drawn disabled while the other stays active.
                auto metade = [&](const QRect &r, Direcao d, SubControl sc) {
                    const bool sobre = e.quente && r.contains(cursor);
                    const bool aperta = (s->activeSubControls & sc) && (opt->state & State_Sunken);
                    const bool ativo = habilitado
                                       && (s->stepEnabled
                                           & (sc == SC_SpinBoxUp ? QAbstractSpinBox::StepUpEnabled
                                                                 : QAbstractSpinBox::StepDownEnabled));
                    botaoSeta(p, r, ativo, 0, d, aperta || (sobre && e.mouse), sobre || (s->activeSubControls & sc),
                              opt->palette.color(QPalette::Base));
                };
                metade(cima, Direcao::Cima, SC_SpinBoxUp);
                metade(baixo, Direcao::Baixo, SC_SpinBoxDown);
            }
            p->restore();
            return;
        }
        break;
    case CC_GroupBox:
        if (const auto *g = qstyleoption_cast<const QStyleOptionGroupBox *>(opt)) {
            p->save();
            const QFontMetrics fm = w ? w->fontMetrics() : opt->fontMetrics;
            // The frame starts at half the caption's height, so its upper line runs behind the
            // middle of the text: a font 16 high gives 7. The frame must be drawn before the
            // caption, whose background then clears the line under it.
            const int topo = fm.height() / 2 - 1;
            const QColor corControle = w ? w->palette().color(QPalette::Window) : opt->palette.color(QPalette::Window);
            if (g->subControls & SC_GroupBoxFrame)
                retanguloArredondado(p, opt->rect.adjusted(0, qMax(0, topo), 0, 0), 6, xpCor("clGroupBoxBorder"));
            if ((g->subControls & SC_GroupBoxLabel) && !g->text.isEmpty()) {
                QRect rotulo = subControlRect(cc, opt, SC_GroupBoxLabel, w);
                if (!(g->subControls & SC_GroupBoxCheckBox))
                    rotulo.moveLeft(opt->rect.left() + 8);
                // A group box whose font was not set on it takes the theme's title colour; one
                // with its own font keeps the text colour of its palette. The grey of a disabled
                // box overrides both.
                const bool fontePai = !w || !w->testAttribute(Qt::WA_SetFont);
                p->fillRect(rotulo.adjusted(-2, 0, 2, 0), corControle);
                p->setPen(fontePai ? xpCor("clGroupBoxTitle") : opt->palette.color(QPalette::WindowText));
                if (!habilitado)
                    p->setPen(xpCor("clBtnGrayText"));
                p->drawText(rotulo, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, g->text);
            }
            if (g->subControls & SC_GroupBoxCheckBox) {
                QStyleOptionButton caixa;
                caixa.QStyleOption::operator=(*opt);
                caixa.rect = subControlRect(cc, opt, SC_GroupBoxCheckBox, w);
                drawPrimitive(PE_IndicatorCheckBox, &caixa, p, w);
            }
            p->restore();
            return;
        }
        break;
    default: break;
    }
    QProxyStyle::drawComplexControl(cc, opt, p, w);
}

QSize TEvXPProxyStyle::sizeFromContents(ContentsType ct, const QStyleOption *opt, const QSize &size,
                                        const QWidget *w) const
{
    // A push button's caption is painted 3 pixels in from each side of its contents: the
    // button asks for that room, so a caption at the button's own size is never cut.
    const bool botaoComLegenda
        = ct == CT_PushButton && !pula(w)
          && !(w && w->property("Glyph").canConvert<QPixmap>() && !w->property("Glyph").value<QPixmap>().isNull());
    // The room is added to the contents before the base style measures, so its margins come on
    // top: a caption 60 wide is measured as 66. Buttons with a Glyph are left out, as
    // glifoELegenda places their content in the whole widget.
    QSize s = QProxyStyle::sizeFromContents(ct, opt, botaoComLegenda ? size + QSize(6, 0) : size, w);
    // Drop-down items are painted with an image column of 24 pixels and margins that the base
    // style does not know, so width and height are enlarged after its measure. Titles in a menu
    // bar are drawn without them and keep their size.
    if (ct == CT_MenuItem && !pula(w) && !qobject_cast<const QMenuBar *>(w))
        s += QSize(74, 5);
    return s;
}

// ---------------------------------------------------------------------------------------

TEvXPStyle::TEvXPStyle(QObject *owner)
    : QObject(owner)
{
    // Creating the object is enough to restyle the application: this installs style and filter and
    // hooks the windows that exist. The application object must therefore be there before.
    setActive(true);
}

TEvXPStyle::~TEvXPStyle()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // The application's own look comes back with the main window's end.
    if (m_estilo && QApplication::style() == m_estilo.data())
        QApplication::setStyle(QStyleFactory::create(m_estiloAnterior));
}

void TEvXPStyle::instala()
{
    if (m_estilo)
        return;
    if (auto *atual = qobject_cast<TEvXPProxyStyle *>(QApplication::style())) {
        // Another restyler's style is in place: this one takes it over.
        m_estilo = atual;
        // The shared style has a single skip tag, so the tag of the last object to take it over
        // applies to all of them.
        m_estilo->setSkipTag(m_skipTag);
        return;
    }
    m_estiloAnterior = QApplication::style()->name();
    // The base is a new style of the same name, not the running one: setStyle deletes the style it
    // replaces, and the proxy would be left with a dangling base. The name is kept so that the
    // destructor can build the earlier look again.
    QStyle *base = QStyleFactory::create(m_estiloAnterior);
    m_estilo = new TEvXPProxyStyle(base, m_skipTag);
    QApplication::setStyle(m_estilo);
}

void TEvXPStyle::setActive(bool on)
{
    if (on == m_active)
        return;
    m_active = on;
    // Turning off ends here: the flag stops engancha from attaching new hooks, while the style,
    // the filter and the hooks already made stay in place.
    if (!on)
        return;
    instala();
    // Installing the same filter again replaces the earlier entry, so events are still seen once
    // after turning off and on.
    qApp->installEventFilter(this);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        InitControls(w);
        InitMenus(w);
    }
}

void TEvXPStyle::setSkipTag(int tag)
{
    // Filter and style each keep a copy of the tag. If they differed, a control could be drawn
    // without a record of its state, or followed without being drawn.
    m_skipTag = tag;
    if (m_estilo)
        m_estilo->setSkipTag(tag);
}

void TEvXPStyle::ChangeColor(const QString &id, const QColor &color)
{
    if (!mudaCor(id, platform::ui::xp::cor(color.red(), color.green(), color.blue())))
        return;
    for (QWidget *w : QApplication::allWidgets())
        w->update();
}

bool TEvXPStyle::elegivel(const QWidget *w)
{
    // Header views are included through QAbstractItemView, from which they derive; pressionadoEm
    // depends on the hook they get that way. Plain containers are not listed and carry no record,
    // but InitControls still looks inside them.
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
           || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QGroupBox *>(w)
           || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QProgressBar *>(w)
           || qobject_cast<const QTabWidget *>(w) || qobject_cast<const QTabBar *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QStatusBar *>(w) || ehGauge(w);
}

THookWindowProc *TEvXPStyle::engancha(QWidget *w)
{
    // An existing hook is returned first, whatever the flag or the tag says, so a widget gets no
    // second one here. Null means that the widget is not to be followed. A new hook brings a
    // repaint, so the control is drawn again with its record in place.
    if (THookWindowProc *h = THookWindowProc::de(w))
        return h;
    if (!m_active || !elegivel(w) || xpPulado(w, m_skipTag))
        return nullptr;
    auto *h = new THookWindowProc(w);
    w->update();
    return h;
}

void TEvXPStyle::InitControls(QWidget *container)
{
    if (!container)
        return;
    // Goes through the direct children and calls itself for each, so nested containers are
    // covered. Separate windows are passed over, since setActive makes a call for each top-level
    // one. A tagged child is left out together with all that it contains, and the container passed
    // in is not itself hooked.
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || (w->isWindow() && !(w->windowFlags() & Qt::Popup)))
            continue;
        if (m_skipTag != 0 && tagDe(w) == m_skipTag)
            continue;
        if (elegivel(w))
            engancha(w);
        InitControls(w);
    }
}

void TEvXPStyle::InitMenus(QWidget *form)
{
    if (!form)
        return;
    // Menus need no hook: the style draws them from the option's state alone, so a repaint is
    // enough. findChildren searches all levels, hence the skip test for each menu.
    for (QMenu *m : form->findChildren<QMenu *>())
        if (!xpPulado(m, m_skipTag))
            m->update();
    for (QMenuBar *m : form->findChildren<QMenuBar *>())
        if (!xpPulado(m, m_skipTag))
            m->update();
}

bool TEvXPStyle::pintaMolduraProgresso(QWidget *w, QEvent *event)
{
    // The frame of a progress bar or gauge, drawn after the control's own painting. The
    // count of consecutive paints is kept in the control's Tag.
    const int contagem = contagemPinturas(w->property("Tag").toInt(), true);
    w->setProperty("Tag", contagem);
    // The control paints itself here, through a direct call to event() that does not pass the
    // application's filters again, so there is no recursion. The cast is needed because event() is
    // protected in QWidget and public in QObject; the call is still virtual.
    static_cast<QObject *>(w)->event(event);
    // A paint that reaches the frame's ring has painted over it (there is no border area
    // kept apart from the control's own painting): the frame goes back whatever the count.
    const QRect r = w->rect();
    // The ring is 3 pixels wide, as much as the frame uses: one for the border and two for the
    // double frame. For a widget of 100 x 20 it is all that lies outside the inner 94 x 14.
    const QRegion anel = QRegion(r) - QRegion(r.adjusted(3, 3, -3, -3));
    if (!desenhaMoldura(contagem) && !static_cast<QPaintEvent *>(event)->region().intersects(anel))
        return true;
    // The painter opens only after the control's own painting has returned, as a widget takes one
    // painter at a time.
    QPainter p(w);
    const QColor pai = w->parentWidget() ? w->parentWidget()->palette().color(QPalette::Window)
                                         : w->palette().color(QPalette::Window);
    p.setPen(pai);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    retanguloArredondado(&p, r, 4, xpCor("clProgressBorder"));
    if (r.width() > 4 && r.height() > 4)
        molduraDupla(&p, Conjunto::Normal, r.adjusted(1, 1, -1, -1));
    cantosSuaves(&p, r, xpCor("clProgressBorder"), pai);
    // true marks the paint as handled; with false Qt would deliver it again and the control would
    // paint over the frame.
    return true;
}

bool TEvXPStyle::eventFilter(QObject *obj, QEvent *event)
{
    if (!obj->isWidgetType())
        return false;
    const QEvent::Type t = event->type();
    // Some of these types have no branch in the second switch and are listed for another reason:
    // Show, Resize or a focus change can be the event at which a new widget gets its hook, and for
    // a gauge they enter the paint count.
    switch (t) {
    case QEvent::Paint:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::EnabledChange:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::PaletteChange:
    case QEvent::Show:
    case QEvent::Resize: break;
    default: return false;
    }
    auto *w = static_cast<QWidget *>(obj);
    if (xpPulado(w, m_skipTag))
        return false;
    // The viewport is a plain child widget without a hook of its own, so the record is looked up
    // on the header view around it, where pressionadoEm expects it.
    if (auto *titulos = qobject_cast<QHeaderView *>(w->parentWidget());
        titulos && titulos->viewport() == w
        && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseMove)) {
        // A header takes the mouse on its viewport: the header's own state follows it.
        THookWindowProc *h = THookWindowProc::de(titulos);
        if (!h)
            return false;
        auto *m = static_cast<QMouseEvent *>(event);
        h->FPosMouse = m->position().toPoint();
        // A move event names no button, so it must not touch the flag; only press and release of
        // the left button do. The repaint below is left out for moves without a held button, when
        // the drawing does not depend on the position.
        if (m->button() == Qt::LeftButton && t != QEvent::MouseMove)
            h->FLButtonDown = t == QEvent::MouseButtonPress;
        if (h->FLButtonDown || t != QEvent::MouseMove)
            w->update();
        return false;
    }
    THookWindowProc *h = THookWindowProc::de(w);
    // Widgets created after activation get their hook here, at their first listed event while
    // visible. Paint is excluded because engancha asks for a repaint, which from inside a paint
    // would call for another one.
    if (!h && t != QEvent::Paint && w->isVisible())
        h = engancha(w);
    if (!h)
        return false;
    h->FMsg = t;
    const bool habilitado = w->isEnabled();
    try {
        if (ehGauge(w)) {
            if (t == QEvent::Paint)
                return pintaMolduraProgresso(w, event);
            // Changing the Tag raises an event of its own, but its type is not among those listed
            // above, so the filter does not call itself in a loop. The code then goes on to the
            // second switch, so a gauge's hover is recorded too.
            w->setProperty("Tag", contagemPinturas(w->property("Tag").toInt(), false));
            w->update();
        }
        switch (t) {
        case QEvent::Enter:
            if (habilitado) {
                h->FMouseOver = true;
                w->update();
            }
            break;
        case QEvent::Leave:
            if (habilitado) {
                h->FMouseOver = false;
                w->update();
            }
            break;
        case QEvent::MouseButtonPress:
            h->FPosMouse = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                h->FLButtonDown = true;
                w->update();
            }
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // Qt sends the release to the widget that took the press, even with the mouse
                // elsewhere by then, so the flag does not stay set after a drag.
                h->FLButtonDown = false;
                w->update();
            }
            break;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Space && !h->FPressed) {
                h->FPressed = true;
                w->update();
            }
            break;
        }
        case QEvent::KeyRelease: {
            auto *k = static_cast<QKeyEvent *>(event);
            // Auto-repeat also sends releases between the presses. Ignoring them keeps the button
            // down until the key is really let go, without flicker.
            if (k->key() == Qt::Key_Space && !k->isAutoRepeat()) {
                h->FPressed = false;
                w->update();
            }
            break;
        }
        case QEvent::EnabledChange:
            // Both directions clear the hover. A control enabled under a resting mouse becomes hot
            // only at the next Enter, and one that is disabled needs no Leave, which the branch
            // above ignores for it.
            h->FMouseOver = false;
            w->update();
            break;
        case QEvent::MouseMove:
            h->FPosMouse = static_cast<QMouseEvent *>(event)->position().toPoint();
            // Only these kinds are drawn differently by where the mouse is inside them: the halves
            // of a spin box, the button of an editable combo box, the tabs of a bar. For other
            // controls Enter and Leave are enough.
            if (habilitado
                && (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QTabBar *>(w)))
                w->update();
            break;
        default: break;
        }
    } catch (...) {
        // A painter's fault leaves the control as painted so far.
    }
    // The event goes on to the widget: apart from the paints of gauges, the filter only watches.
    return false;
}
