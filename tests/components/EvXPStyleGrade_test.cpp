// The restyler's grid, list-view header, size-grip and picture-button painters on real
// widgets painted offscreen: the pixels the look's rules decide.
#include "AmbienteTeste.h"
#include "components/DataSetModel.h"
#include "components/EvXPStyle.h"
#include "platform/dataset/DataSet.h"
#include "CapturaXP.h"
#include "usuario/ComoUsuario.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSizeGrip>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QImage foto(QWidget *w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

constexpr QRgb kCorSeta = qRgb(0x64, 0xA1, 0xC9); // $C9A164

// Rows of the section that hold sort-arrow pixels, with the count of such pixels in each.
std::vector<int> linhasDaSeta(const QImage &img, const QRect &secao)
{
    std::vector<int> linhas;
    for (int y = secao.top(); y <= secao.bottom(); ++y) {
        int n = 0;
        for (int x = secao.left(); x <= secao.right(); ++x)
            n += img.pixel(x, y) == kCorSeta;
        if (n)
            linhas.push_back(n);
    }
    return linhas;
}

QRect secaoH(QHeaderView *h, int i) { return QRect(h->sectionViewportPosition(i), 0, h->sectionSize(i), h->height()); }

struct Grade
{
    platform::DataSet ds;
    TDataSetModel modelo{&ds};
    QTableView view;
    Grade()
    {
        ds.addField(QStringLiteral("CODRE"), platform::FieldType::String, 20);
        ds.addField(QStringLiteral("FICHA"), platform::FieldType::Integer);
        ds.createDataSet();
        ds.appendRecord({QStringLiteral("1112.50.01"), 12});
        ds.appendRecord({QStringLiteral("1112.50.02"), 7});
        ds.appendRecord({QStringLiteral("1113.03.00"), 3});
        view.setModel(&modelo);
        QPalette pal = view.palette();
        pal.setColor(QPalette::Base, Qt::white);
        view.setPalette(pal);
        QHeaderView *ind = view.verticalHeader();
        ind->setMinimumSectionSize(17);
        ind->setDefaultSectionSize(17);
        ind->setSectionResizeMode(QHeaderView::Fixed);
        ind->setFixedWidth(11);
        view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.horizontalHeader()->resizeSection(0, 110);
        view.horizontalHeader()->resizeSection(1, 70);
    }
};

// A strip of n 16 x 16 pictures, each a solid square of its colour in a magenta border that
// is the strip's transparent colour (it has no alpha).
QPixmap faixa(std::initializer_list<QRgb> cores)
{
    QImage img(16 * int(cores.size()), 16, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 255));
    int i = 0;
    for (QRgb c : cores) {
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 14; ++x)
                img.setPixel(16 * i + x, y, c);
        ++i;
    }
    return QPixmap::fromImage(img);
}

} // namespace

TEST(EvXPStyleGrade, DataGridTitlesShowTheDatasetsSortAndTheIndicatorColumnItsGradient)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    QWidget janela;
    auto *lay = new QVBoxLayout(&janela);
    Grade g;
    Grade pulada;
    pulada.view.setProperty("Tag", 99);
    lay->addWidget(&g.view);
    lay->addWidget(&pulada.view);
    janela.resize(300, 360);
    g.ds.setIndex({{QStringLiteral("CODRE"), true}});
    pulada.ds.setIndex({{QStringLiteral("CODRE"), true}});
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    comoUsuario::clicaCelula(&g.view, g.modelo.index(1, 1));
    comoUsuario::clicaCelula(&pulada.view, pulada.modelo.index(1, 1));
    QApplication::processEvents();
    EXPECT_TRUE(capturaxp::botoesForaDoEstilo(&janela, testsupport::pastaCapturas(), QStringLiteral("xp-grade"),
                                              [](const QWidget *w) { return xpPulado(w, 99); })
                    .isEmpty());

    QHeaderView *titulos = g.view.horizontalHeader();
    // Sorted descending on CODRE: an upward triangle 7 pixels wide in its title only.
    QImage t = foto(titulos);
    EXPECT_EQ(linhasDaSeta(t, secaoH(titulos, 0)), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_TRUE(linhasDaSeta(t, secaoH(titulos, 1)).empty());
    // The current column (FICHA) is underlined in "clGridHeaderSelected", the other in the
    // title border: Blend(face, colour, 33) on the first underline row.
    const int y = titulos->height() - 5;
    EXPECT_EQ(t.pixel(secaoH(titulos, 1).center().x(), y), qRgb(0xE7, 0xCC, 0x92));
    EXPECT_EQ(t.pixel(secaoH(titulos, 0).center().x(), y), qRgb(0xD6, 0xD4, 0xC9));

    // Ascending by field names: the triangle points down.
    g.ds.setIndexFieldNames(QStringLiteral("codre"));
    QApplication::processEvents();
    t = foto(titulos);
    EXPECT_EQ(linhasDaSeta(t, secaoH(titulos, 0)), (std::vector<int>{7, 5, 3, 1}));
    g.ds.setIndexFieldNames(QStringLiteral("FICHA"));
    QApplication::processEvents();
    t = foto(titulos);
    EXPECT_TRUE(linhasDaSeta(t, secaoH(titulos, 0)).empty());
    EXPECT_EQ(linhasDaSeta(t, secaoH(titulos, 1)), (std::vector<int>{7, 5, 3, 1}));

    // Whole-row selection: no column is underlined as selected.
    g.view.setSelectionBehavior(QAbstractItemView::SelectRows);
    titulos->viewport()->update();
    QApplication::processEvents();
    EXPECT_EQ(foto(titulos).pixel(secaoH(titulos, 1).center().x(), y), qRgb(0xD6, 0xD4, 0xC9));

    // The indicator column, cells 11 x 17: the middle of a row's diagonal (band 128) from
    // Blend(face, window, 50) to the face; the current row from the window colour, with
    // the arrow in "clArrow" at its centre; the frame face top-left, border bottom-right.
    comoUsuario::clicaCelula(&g.view, g.modelo.index(1, 0));
    QApplication::processEvents();
    QHeaderView *ind = g.view.verticalHeader();
    ASSERT_EQ(ind->width(), 11);
    ASSERT_EQ(ind->sectionSize(0), 17);
    const QImage i = foto(ind);
    const int atual = ind->sectionViewportPosition(1), outra = ind->sectionViewportPosition(0);
    EXPECT_EQ(i.pixel(5, outra + 8), qRgb(0xED, 0xEC, 0xE3));
    EXPECT_EQ(i.pixel(5, atual + 8), qRgb(0x4D, 0x64, 0x85));
    EXPECT_EQ(i.pixel(1, atual + 8), qRgb(0xFC, 0xFC, 0xFA)); // band 76 from white
    EXPECT_EQ(i.pixel(0, outra + 8), qRgb(0xE7, 0xE5, 0xD9));
    EXPECT_EQ(i.pixel(10, outra + 8), qRgb(0xB3, 0xB1, 0xA7));
    EXPECT_EQ(i.pixel(5, outra + 16), qRgb(0xB3, 0xB1, 0xA7));
    // Below the last row the column takes the grid's colour.
    EXPECT_EQ(i.pixel(5, ind->sectionViewportPosition(2) + 17 + 10), qRgb(255, 255, 255));

    // Tag 99 keeps Qt's own titles and indicator column.
    QHeaderView *outros = pulada.view.horizontalHeader();
    const QImage tp = foto(outros);
    EXPECT_NE(tp.pixel(secaoH(outros, 0).center().x(), outros->height() - 5), qRgb(0xD6, 0xD4, 0xC9));
    EXPECT_TRUE(linhasDaSeta(tp, secaoH(outros, 0)).empty());
    const QImage ip = foto(pulada.view.verticalHeader());
    EXPECT_NE(ip.pixel(5, pulada.view.verticalHeader()->sectionViewportPosition(1) + 8), qRgb(0x4D, 0x64, 0x85));
}

TEST(EvXPStyleGrade, ListViewHeaderLinesImageAndPressedItem)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    QWidget janela;
    auto *lay = new QVBoxLayout(&janela);
    QStandardItemModel modelo(2, 3);
    modelo.setHorizontalHeaderLabels(
        {QStringLiteral("Arquivo Gerado"), QStringLiteral("Ocorrência"), QStringLiteral("Data")});
    QPixmap imagem(12, 12);
    imagem.fill(QColor(200, 0, 0));
    modelo.setHeaderData(0, Qt::Horizontal, QIcon(imagem), Qt::DecorationRole);
    auto *lista = new QTreeView;
    lista->setModel(&modelo);
    lista->setRootIsDecorated(false);
    QPalette pal = lista->palette();
    pal.setColor(QPalette::Base, Qt::white);
    lista->setPalette(pal);
    lista->header()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < 3; ++c)
        lista->header()->resizeSection(c, 90);
    lista->header()->setStretchLastSection(false);
    lay->addWidget(lista);
    janela.resize(340, 200);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QApplication::processEvents();

    QHeaderView *h = lista->header();
    QImage t = foto(h);
    const int meio = h->height() / 2;
    // Left line for all but the first item, right line on every item.
    EXPECT_EQ(t.pixel(90, meio), qRgb(0xF7, 0xF7, 0xF6));
    EXPECT_EQ(t.pixel(180, meio), qRgb(0xF7, 0xF7, 0xF6));
    EXPECT_NE(t.pixel(0, meio), qRgb(0xF7, 0xF7, 0xF6));
    EXPECT_EQ(t.pixel(88, meio), qRgb(0xB3, 0xB1, 0xA7));
    EXPECT_EQ(t.pixel(268, meio), qRgb(0xB3, 0xB1, 0xA7));
    // The first item's image sits left of its caption, from x = 3.
    EXPECT_EQ(t.pixel(3 + 6, (h->height() - 3) / 2), qRgb(200, 0, 0));
    // The empty part right of the last item is an empty title cell.
    EXPECT_EQ(t.pixel(300, h->height() - 5), qRgb(0xD6, 0xD4, 0xC9));
    // The header sits right inside the flat border, which stays whole beside it.
    const QImage v = foto(lista);
    EXPECT_EQ(v.pixel(0, h->geometry().top() + 3), qRgb(0x75, 0x9D, 0xC3));
    EXPECT_EQ(v.pixel(lista->width() - 1, h->geometry().top() + 3), qRgb(0x75, 0x9D, 0xC3));

    // Held down near an item's edge it is not pressed; in its middle its face darkens:
    // the first underline row becomes Blend(Blend(face, border, 50), border, 33).
    const int y = h->height() - 5;
    comoUsuario::segura(h->viewport(), QPoint(95, meio));
    EXPECT_EQ(foto(h).pixel(135, y), qRgb(0xD6, 0xD4, 0xC9));
    comoUsuario::solta(h->viewport(), QPoint(95, meio));
    comoUsuario::segura(h->viewport(), QPoint(135, meio));
    EXPECT_EQ(foto(h).pixel(135, y), qRgb(0xC5, 0xC3, 0xB8));
    capturaxp::botoesForaDoEstilo(&janela, testsupport::pastaCapturas(), QStringLiteral("xp-lista-apertada"),
                                  [](const QWidget *w) { return xpPulado(w, 99); });
    comoUsuario::solta(h->viewport(), QPoint(135, meio));
    EXPECT_EQ(foto(h).pixel(135, y), qRgb(0xD6, 0xD4, 0xC9));
}

TEST(EvXPStyleGrade, StatusBarSizeGripDrawsItsSixDots)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    QWidget janela;
    auto *lay = new QVBoxLayout(&janela);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addStretch(1);
    auto *barra = new QStatusBar;
    barra->setSizeGripEnabled(true);
    QPalette pal = barra->palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    barra->setPalette(pal);
    barra->addWidget(new QWidget);
    lay->addWidget(barra);
    janela.resize(300, 120);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QApplication::processEvents();
    auto *grip = barra->findChild<QSizeGrip *>();
    ASSERT_TRUE(grip);
    ASSERT_TRUE(grip->isVisible());
    capturaxp::botoesForaDoEstilo(&janela, testsupport::pastaCapturas(), QStringLiteral("xp-barra-grip"),
                                  [](const QWidget *w) { return xpPulado(w, 99); });

    const QImage g = foto(grip);
    const int w = grip->width(), h = grip->height();
    const QRgb branco = qRgb(255, 255, 255), sombra = qRgb(0xC2, 0xC1, 0xBA), barraCor = qRgb(0xF0, 0xF0, 0xF0);
    // Bottom-right dot: white 2 x 2 with its shadow one pixel up and left; the top dot of
    // the triangle at the right edge; no dot at the top-left of the triangle's box.
    EXPECT_EQ(g.pixel(w - 4, h - 4), branco);
    EXPECT_EQ(g.pixel(w - 3, h - 3), branco);
    EXPECT_EQ(g.pixel(w - 5, h - 5), sombra);
    EXPECT_EQ(g.pixel(w - 4, h - 12), branco);
    EXPECT_EQ(g.pixel(w - 12, h - 4), branco);
    EXPECT_EQ(g.pixel(w - 12, h - 12), barraCor);
    EXPECT_EQ(g.pixel(1, 1), barraCor);
}

TEST(EvXPStyleGrade, PictureButtonsShowTheirStripsPictureOfTheState)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    QWidget janela;
    auto *lay = new QVBoxLayout(&janela);
    const QRgb vermelho = qRgb(220, 0, 0), azul = qRgb(0, 0, 200), verde = qRgb(0, 160, 0), amarelo = qRgb(230, 200, 0);
    auto *bitmap = new QPushButton;
    bitmap->setObjectName(QStringLiteral("btnGlifo"));
    bitmap->setProperty("Glyph", faixa({vermelho, azul, verde}));
    bitmap->setFixedSize(60, 30);
    auto *unico = new QPushButton;
    unico->setProperty("Glyph", faixa({vermelho}));
    unico->setFixedSize(60, 30);
    auto *rapido = new QToolButton;
    rapido->setProperty("Glyph", faixa({vermelho, azul, verde, amarelo}));
    rapido->setFixedSize(40, 30);
    auto *comTexto = new QPushButton(QStringLiteral("Imprimir"));
    comTexto->setProperty("Glyph", faixa({verde}));
    comTexto->setFixedSize(120, 30);
    for (QWidget *w : {static_cast<QWidget *>(bitmap), static_cast<QWidget *>(unico), static_cast<QWidget *>(rapido),
                       static_cast<QWidget *>(comTexto)})
        lay->addWidget(w);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QApplication::processEvents();

    // Without caption the picture is centred: its middle at (x0 + 8, y0 + 8), its corner
    // (the strip's transparent colour) showing the face.
    auto centro = [](QWidget *b) { return foto(b).pixel((b->width() - 16) / 2 + 8, (b->height() - 16) / 2 + 8); };
    auto canto = [](QWidget *b) { return foto(b).pixel((b->width() - 16) / 2, (b->height() - 16) / 2); };
    EXPECT_EQ(centro(bitmap), vermelho);
    EXPECT_NE(canto(bitmap), qRgb(255, 0, 255));
    EXPECT_EQ(centro(rapido), vermelho);
    // With a caption the picture comes first and the pair is centred.
    const QFontMetrics fm = comTexto->fontMetrics();
    const int tw = fm.horizontalAdvance(QStringLiteral("Imprimir")) + 1;
    EXPECT_EQ(foto(comTexto).pixel((120 - 16 - 4 - tw) / 2 + 8, (30 - 16) / 2 + 8), verde);
    const QStringList fora
        = capturaxp::botoesForaDoEstilo(&janela, testsupport::pastaCapturas(), QStringLiteral("xp-glifos"),
                                        [](const QWidget *w) { return xpPulado(w, 99); });
    EXPECT_TRUE(fora.isEmpty()) << fora.join(QLatin1Char(' ')).toStdString();

    // Held down by the mouse: the third picture, moved by a pixel.
    comoUsuario::segura(bitmap, QPoint(5, 5));
    EXPECT_EQ(centro(bitmap), verde);
    comoUsuario::solta(bitmap, QPoint(5, 5));
    comoUsuario::segura(rapido, QPoint(5, 5));
    EXPECT_EQ(centro(rapido), verde);
    comoUsuario::solta(rapido, QPoint(5, 5));

    // Latched down by a click: the speed button's fourth picture (moved by a pixel).
    rapido->setCheckable(true);
    comoUsuario::marca(rapido, true);
    EXPECT_EQ(centro(rapido), amarelo);
    comoUsuario::marca(rapido, false);

    // Disabled: the second picture; a strip of one shows its only picture as drawn.
    for (QWidget *w : {static_cast<QWidget *>(bitmap), static_cast<QWidget *>(unico), static_cast<QWidget *>(rapido)})
        w->setEnabled(false);
    QApplication::processEvents();
    EXPECT_EQ(centro(bitmap), azul);
    EXPECT_EQ(centro(rapido), azul);
    EXPECT_EQ(centro(unico), vermelho);
    capturaxp::botoesForaDoEstilo(&janela, testsupport::pastaCapturas(), QStringLiteral("xp-glifos-desabilitados"),
                                  [](const QWidget *w) { return xpPulado(w, 99); });

    // Tag 99 keeps Qt's own button: no strip picture is drawn.
    auto *pulado = new QPushButton;
    pulado->setProperty("Tag", 99);
    pulado->setProperty("Glyph", faixa({vermelho}));
    pulado->setFixedSize(60, 30);
    lay->addWidget(pulado);
    QApplication::processEvents();
    EXPECT_NE(centro(pulado), vermelho);
}
