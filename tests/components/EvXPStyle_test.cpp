// The restyler on real widgets, painted offscreen: hot and pressed states, skipped
// widgets, owner-drawn menu items and the progress frame's paint count.
#include "AmbienteTeste.h"
#include "components/EvFocusColor.h"
#include "components/EvGauge.h"
#include "components/EvXPStyle.h"
#include "usuario/ComoUsuario.h"

#include <QApplication>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

QImage foto(QWidget *w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

void salva(QWidget *w, const char *nome)
{
    w->grab().save(QDir(testsupport::pastaCapturas()).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }

void entra(QWidget *w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &e);
}

void sai(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

struct Tela
{
    QWidget janela;
    QVBoxLayout *lay = new QVBoxLayout(&janela);
    template <class T> T *poe(T *w)
    {
        lay->addWidget(w);
        return w;
    }
    void mostra()
    {
        janela.resize(260, 200);
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }
};

} // namespace

TEST(EvXPStyle, HoverAndPressChangeTheButtonsPaintedPixels)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    Tela t;
    auto *botao = t.poe(new QPushButton(QStringLiteral("Gerar Arquivos")));
    botao->setFixedSize(140, 30);
    auto *outro = t.poe(new QLineEdit);
    t.mostra();
    outro->setFocus();
    QApplication::processEvents();

    const QImage repouso = foto(botao);
    const int meio = botao->height() / 2;
    // At rest: white face at the top, no inner frame, the border in "clBtnBorder".
    EXPECT_EQ(repouso.pixel(botao->width() / 2, 3), rgb(255, 255, 255));
    EXPECT_EQ(repouso.pixel(0, meio), rgb(0x00, 0x3C, 0x74));

    entra(botao);
    const QImage quente = foto(botao);
    EXPECT_NE(quente, repouso);
    // Hot: the orange double frame inside the border.
    EXPECT_EQ(quente.pixel(1, meio), rgb(0xFE, 0xDD, 0x95));
    EXPECT_EQ(quente.pixel(2, meio), rgb(0xFD, 0xD8, 0x89));
    EXPECT_EQ(quente.pixel(botao->width() - 2, meio), rgb(0xE5, 0x97, 0x00));

    comoUsuario::segura(botao, QPoint(10, 10));
    const QImage apertado = foto(botao);
    EXPECT_NE(apertado, quente);
    // Held down: "clBtnFaceSilver" face, no inner frame.
    EXPECT_EQ(apertado.pixel(botao->width() / 2, 3), rgb(0xCD, 0xCC, 0xDF));
    EXPECT_NE(apertado.pixel(1, meio), rgb(0xFE, 0xDD, 0x95));
    salva(&t.janela, "xp-botao-apertado");
    comoUsuario::solta(botao, QPoint(10, 10));
    sai(botao);
    // Released and left, the button keeps the focus the press gave it: the focus set.
    ASSERT_TRUE(botao->hasFocus());
    const QImage focado = foto(botao);
    EXPECT_EQ(focado.pixel(1, meio), rgb(0xBC, 0xD4, 0xF6));
    EXPECT_EQ(focado.pixel(botao->width() - 2, meio), rgb(0x69, 0x82, 0xEE));
}

TEST(EvXPStyle, SkippedWidgetsKeepTheDefaultLook)
{
    const QString base = QApplication::style()->name();
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    ASSERT_NE(qobject_cast<TEvXPProxyStyle *>(QApplication::style()), nullptr);

    // Skipped by its own tag, and by the tag of the panel it sits in (whatever its own).
    Tela t;
    auto *proprio = t.poe(new QPushButton(QStringLiteral("Sair")));
    proprio->setProperty("Tag", 99);
    auto *painel = t.poe(new QWidget);
    painel->setProperty("Tag", 99);
    auto *dentro = new QPushButton(QStringLiteral("Sair"), painel);
    dentro->setProperty("Tag", 5);
    auto *restilizado = t.poe(new QPushButton(QStringLiteral("Sair")));
    // The same button in the plain look, for the comparison.
    auto *padrao = t.poe(new QPushButton(QStringLiteral("Sair")));
    std::unique_ptr<QStyle> simples(QStyleFactory::create(base));
    padrao->setStyle(simples.get());
    for (QPushButton *b : {proprio, dentro, restilizado, padrao})
        b->setFixedSize(90, 26);
    t.mostra();
    salva(&t.janela, "xp-pulados");

    EXPECT_EQ(foto(proprio), foto(padrao));
    EXPECT_EQ(foto(dentro), foto(padrao));
    EXPECT_NE(foto(restilizado), foto(padrao));
    // Skipped controls are never hooked; the others are, once.
    EXPECT_EQ(THookWindowProc::de(proprio), nullptr);
    EXPECT_EQ(THookWindowProc::de(dentro), nullptr);
    estilo.InitControls(&t.janela);
    estilo.InitControls(&t.janela);
    EXPECT_EQ(restilizado->findChildren<THookWindowProc *>().size(), 1);
    padrao->setStyle(nullptr);
}

TEST(EvXPStyle, MenuItemsAreOwnerDrawnWithCheckAndShortcutColumns)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    QMenu menu;
    QAction *marcado = menu.addAction(QStringLiteral("Selecione os Vinculos"));
    marcado->setCheckable(true);
    marcado->setChecked(true);
    marcado->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    menu.addSeparator();
    QAction *simples = menu.addAction(QStringLiteral("Recursos Próprios"));
    menu.adjustSize();
    const QImage img = foto(&menu);
    menu.grab().save(QDir(testsupport::pastaCapturas()).filePath(QStringLiteral("xp-menu.png")));

    const QRect r1 = menu.actionGeometry(marcado);
    // Check column: the box filled with $6FC0FF, framed in $800000, a black tick inside.
    EXPECT_EQ(img.pixel(r1.left() + 5, r1.center().y()), rgb(0xFF, 0xC0, 0x6F));
    int tique = 0, atalho = 0;
    for (int y = r1.top() + 3; y < r1.bottom() - 3; ++y) {
        for (int x = r1.left() + 4; x < r1.left() + 21; ++x)
            tique += img.pixel(x, y) == rgb(0, 0, 0);
        for (int x = r1.right() - r1.width() / 4; x < r1.right(); ++x)
            atalho += qGray(img.pixel(x, y)) < 100;
    }
    EXPECT_GT(tique, 10);
    // Shortcut column: the shortcut's text at the right of the item.
    EXPECT_GT(atalho, 10);
    // The unchecked item has the gradient image column and no box.
    const QRect r2 = menu.actionGeometry(simples);
    // The image column runs from the window colour at the left to $E4AD87 at its right.
    auto perto = [](QRgb a, QRgb b, int tolerancia) {
        return std::abs(qRed(a) - qRed(b)) <= tolerancia && std::abs(qGreen(a) - qGreen(b)) <= tolerancia
               && std::abs(qBlue(a) - qBlue(b)) <= tolerancia;
    };
    EXPECT_TRUE(perto(img.pixel(r2.left(), r2.center().y()), menu.palette().color(QPalette::Base).rgb(), 6));
    EXPECT_TRUE(perto(img.pixel(r2.left() + 23, r2.center().y()), rgb(0x87, 0xAD, 0xE4), 3));
    EXPECT_NE(img.pixel(r2.left() + 5, r2.center().y()), rgb(0xFF, 0xC0, 0x6F));

    // The selected item is filled with $C2EEFF inside a $800000 frame.
    menu.setActiveAction(simples);
    const QImage sel = foto(&menu);
    EXPECT_EQ(sel.pixel(r2.center().x(), r2.top() + 2), rgb(0xFF, 0xEE, 0xC2));
    EXPECT_EQ(sel.pixel(r2.center().x(), r2.top()), rgb(0x00, 0x00, 0x80));

    // A drop-down item grows by 74 by 5 over the plain measure; a skipped menu does not.
    auto *proxy = qobject_cast<TEvXPProxyStyle *>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    QStyleOptionMenuItem opt;
    opt.initFrom(&menu);
    opt.menuItemType = QStyleOptionMenuItem::Normal;
    opt.text = QStringLiteral("Item");
    const QSize plano = proxy->baseStyle()->sizeFromContents(QStyle::CT_MenuItem, &opt, QSize(100, 20), &menu);
    EXPECT_EQ(proxy->sizeFromContents(QStyle::CT_MenuItem, &opt, QSize(100, 20), &menu), plano + QSize(74, 5));
    menu.setProperty("Tag", 99);
    EXPECT_EQ(proxy->sizeFromContents(QStyle::CT_MenuItem, &opt, QSize(100, 20), &menu), plano);
}

TEST(EvXPStyle, GaugeFrameFollowsThePaintCountKeptInItsTag)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    Tela t;
    auto *gauge = t.poe(new TEvGauge);
    gauge->setBevelStyle(bvNone);
    gauge->setGaugeStyle(gsBar);
    gauge->setFixedSize(200, 18);
    // A generation gauge: tagged 99, left alone, its tag untouched.
    auto *geracao = t.poe(new TEvGauge);
    geracao->setProperty("Tag", 99);
    geracao->setFixedSize(200, 18);
    t.mostra();
    QApplication::processEvents();

    const QRgb borda = rgb(0x68, 0x68, 0x68);
    const int meio = gauge->height() / 2;
    gauge->setProperty("Tag", 0);
    EXPECT_EQ(foto(gauge).pixel(0, meio), borda);
    EXPECT_EQ(gauge->property("Tag").toInt(), 1);
    // Paints in a row count up to 2; a whole repaint covers the frame's ring, so the frame
    // is drawn again all the same.
    foto(gauge);
    const QImage terceira = foto(gauge);
    EXPECT_EQ(gauge->property("Tag").toInt(), 2);
    EXPECT_EQ(terceira.pixel(0, meio), borda);
    // A progress change repaints the gauge area only: counted, frame left alone.
    gauge->setProgress(70);
    EXPECT_EQ(gauge->property("Tag").toInt(), 2);
    // Another message sets the count to 0, the next paint makes it 1.
    sai(gauge);
    EXPECT_EQ(gauge->property("Tag").toInt(), 0);
    EXPECT_EQ(foto(gauge).pixel(0, meio), borda);
    EXPECT_EQ(gauge->property("Tag").toInt(), 1);

    foto(geracao);
    foto(geracao);
    EXPECT_EQ(geracao->property("Tag").toInt(), 99);
    EXPECT_EQ(THookWindowProc::de(geracao), nullptr);
}

TEST(EvXPStyle, ChangedColourReachesTheNextPaintingAndTheSkipRules)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    Tela t;
    auto *edit = t.poe(new QLineEdit);
    auto *painel = t.poe(new QWidget);
    painel->setProperty("Tag", 99);
    auto *editPulado = new QLineEdit(painel);
    auto *lay = new QVBoxLayout(painel);
    lay->addWidget(editPulado);
    TEvFocusColor foco(&t.janela);
    foco.setSkipTag(99);
    t.mostra();

    const int meio = edit->height() / 2;
    EXPECT_EQ(foto(edit).pixel(0, meio), rgb(0x75, 0x9D, 0xC3));
    estilo.ChangeColor(QStringLiteral("clEditBorder"), QColor(200, 0, 0));
    EXPECT_EQ(foto(edit).pixel(0, meio), rgb(200, 0, 0));
    estilo.ChangeColor(QStringLiteral("cleditborder"), QColor(0, 200, 0));
    EXPECT_EQ(foto(edit).pixel(0, meio), rgb(200, 0, 0));
    platform::ui::xp::restauraCores();

    // An edit inside a panel tagged 99 is not restyled; the highlighter skips only a control
    // whose own tag is 99, so it highlights that edit.
    EXPECT_TRUE(xpPulado(editPulado, 99));
    EXPECT_FALSE(xpPulado(editPulado, 0));
    editPulado->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(TEvFocusColor::destacado(), editPulado);
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(TEvFocusColor::destacado(), edit);
}

TEST(EvXPStyle, DefaultButtonShowsTheFocusSetAndADisabledCheckBoxGoesGrey)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    QDialog dlg;
    auto *lay = new QVBoxLayout(&dlg);
    auto *edit = new QLineEdit(&dlg);
    auto *ok = new QPushButton(QStringLiteral("Ok"), &dlg);
    auto *cancela = new QPushButton(QStringLiteral("Cancela"), &dlg);
    auto *caixa = new QCheckBox(QStringLiteral("Exportar Receitas"), &dlg);
    for (QWidget *w : {static_cast<QWidget *>(edit), static_cast<QWidget *>(ok), static_cast<QWidget *>(cancela),
                       static_cast<QWidget *>(caixa)})
        lay->addWidget(w);
    ok->setDefault(true);
    caixa->setChecked(true);
    caixa->setEnabled(false);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    salva(&dlg, "xp-dialogo");

    // The default button shows the focus set while no push button has the focus...
    const int meio = ok->height() / 2;
    EXPECT_EQ(foto(ok).pixel(1, meio), rgb(0xBC, 0xD4, 0xF6));
    EXPECT_NE(foto(cancela).pixel(1, meio), rgb(0xBC, 0xD4, 0xF6));
    // ...and not once another one has it.
    cancela->setFocus();
    QApplication::processEvents();
    EXPECT_NE(foto(ok).pixel(1, meio), rgb(0xBC, 0xD4, 0xF6));
    EXPECT_EQ(foto(cancela).pixel(1, meio), rgb(0xBC, 0xD4, 0xF6));

    // A disabled, checked box: window-coloured face, border and tick in the shadow colour.
    QStyleOptionButton opt;
    opt.initFrom(caixa);
    const QRect ind = caixa->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, caixa);
    const QImage img = foto(caixa);
    const int x = ind.left(), y = ind.top() + (ind.height() - 13) / 2;
    const QRgb sombra = caixa->palette().color(QPalette::Dark).rgb();
    EXPECT_EQ(img.pixel(x, y + 6), sombra);
    EXPECT_EQ(img.pixel(x + 12, y + 12), sombra);
    EXPECT_EQ(img.pixel(x + 1, y + 1), caixa->palette().color(QPalette::Base).rgb());
    EXPECT_EQ(img.pixel(x + 2, y + 4), sombra);
    EXPECT_EQ(img.pixel(x + 4, y + 6), sombra);
}

TEST(EvXPStyle, EachKindOfControlTakesItsPaintersColours)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    QWidget janela;
    auto *lay = new QVBoxLayout(&janela);
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("Primeiro"), QStringLiteral("Segundo")});
    auto *grupo = new QGroupBox(QStringLiteral("Entidade Contábil:"));
    new QVBoxLayout(grupo);
    grupo->layout()->addWidget(new QLineEdit);
    auto *abas = new QTabWidget;
    abas->addTab(new QWidget, QStringLiteral("Receita"));
    abas->addTab(new QWidget, QStringLiteral("Despesa"));
    auto *barra = new QProgressBar;
    barra->setValue(60);
    barra->setTextVisible(false);
    QStandardItemModel modelo(2, 2);
    modelo.setHorizontalHeaderLabels({QStringLiteral("FICHA"), QStringLiteral("CÓDIGO")});
    auto *grade = new QTableView;
    grade->setModel(&modelo);
    for (QWidget *w : {static_cast<QWidget *>(combo), static_cast<QWidget *>(grupo), static_cast<QWidget *>(abas),
                       static_cast<QWidget *>(barra), static_cast<QWidget *>(grade)})
        lay->addWidget(w);
    janela.resize(320, 460);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QApplication::processEvents();
    salva(&janela, "xp-controles");

    struct Caso
    {
        const char *onde;
        QWidget *w;
        QPoint ponto;
        QRgb esperado;
    };
    const QRect pagina = abas->currentWidget()->geometry();
    QHeaderView *titulos = grade->horizontalHeader();
    const Caso casos[] = {
        // Flat edit border around the combo box, its drop-down button in the arrow face.
        {"combo borda", combo, {0, combo->height() / 2}, rgb(0x75, 0x9D, 0xC3)},
        {"combo botão", combo, {combo->width() - 6, 5}, rgb(0xC1, 0xD3, 0xFB)},
        // Rounded group box frame.
        {"grupo", grupo, {0, grupo->height() / 2}, rgb(0xAC, 0xA8, 0x99)},
        // The page body in "clPageControlFace".
        {"página", abas, pagina.center(), rgb(0xF8, 0xF7, 0xF6)},
        // The progress bar in "clProgressBar" (drawn on its first paint).
        {"barra", barra, {10, barra->height() / 2}, rgb(0x16, 0xAB, 0x0B)},
        // Grid titles: the first underline row is Blend(face, border, 33).
        {"título", titulos, {titulos->sectionSize(0) / 2, titulos->height() - 5}, rgb(0xD6, 0xD4, 0xC9)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.onde);
        EXPECT_EQ(foto(c.w).pixel(c.ponto), c.esperado);
    }
}

TEST(EvXPStyle, SpeedButtonsUpDownsAndRadioButtons)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    QWidget janela;
    auto *lay = new QVBoxLayout(&janela);
    auto *rapido = new QToolButton;
    rapido->setText(QStringLiteral("DIGITAR"));
    rapido->setAutoRaise(true);
    rapido->setFixedSize(90, 28);
    auto *spin = new QSpinBox;
    spin->setRange(0, 10);
    spin->setValue(5);
    spin->setFixedWidth(80);
    auto *radio = new QRadioButton(QStringLiteral("Consolidado"));
    radio->setChecked(true);
    for (QWidget *w : {static_cast<QWidget *>(rapido), static_cast<QWidget *>(spin), static_cast<QWidget *>(radio)})
        lay->addWidget(w);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QApplication::processEvents();

    // A flat speed button at rest shows its parent's colour; hot, a light face in a
    // "clBtnBorder" rounded border with the light set inside.
    const QColor pai = janela.palette().color(QPalette::Window);
    const int meio = rapido->height() / 2;
    EXPECT_EQ(foto(rapido).pixel(0, meio), pai.rgb());
    entra(rapido);
    const QImage quente = foto(rapido);
    EXPECT_EQ(quente.pixel(0, meio), rgb(0x00, 0x3C, 0x74));
    EXPECT_EQ(quente.pixel(1, meio), rgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(quente.pixel(2, meio), rgb(0xF5, 0xF5, 0xEA));
    salva(&janela, "xp-rapido-updown-radio");
    sai(rapido);

    // The up-down halves are arrow buttons in "clArrowBtnBorder" with the arrow set inside.
    QStyleOptionSpinBox opt;
    opt.initFrom(spin);
    opt.subControls = QStyle::SC_SpinBoxUp;
    const QRect cima = spin->style()
                           ->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, spin)
                           .intersected(spin->rect().adjusted(2, 2, -2, -2));
    const QImage updown = foto(spin);
    int y = cima.top() - 1;
    while (y < cima.top() + 2 && updown.pixel(cima.center().x(), y) != rgb(0xA5, 0xB9, 0xE7))
        ++y;
    EXPECT_EQ(updown.pixel(cima.center().x(), y), rgb(0xA5, 0xB9, 0xE7));
    EXPECT_EQ(updown.pixel(cima.center().x(), y + 1), rgb(0xC9, 0xD8, 0xFC));
    // The checked radio button has its green mark.
    const QImage r = foto(radio);
    QStyleOptionButton ob;
    ob.initFrom(radio);
    const QRect ind = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &ob, radio);
    const QRgb centro = r.pixel(ind.left() + 6, ind.top() + (ind.height() - 13) / 2 + 6);
    EXPECT_EQ(centro, rgb(0x21, 0xA1, 0x21));
}
