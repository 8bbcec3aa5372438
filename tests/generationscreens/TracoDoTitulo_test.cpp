// The small panel at the right of the generation screen's title, beside the period list:
// its "-" is drawn whole, on both screens, also at the smallest size the screen takes.
#include "AmbienteTeste.h"
#include "ComoUsuario.h"
#include "../generation/GeracaoFixture.h"

#include "generationscreens/FrmGerarBimestral.h"
#include "generationscreens/FrmGerarBimestral2021.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dark rows and columns of the dash in a picture of its label: the span of pixels that
// stand apart from the panel behind them.
struct Tinta
{
    QRect caixa;
    int pixels = 0;
};

Tinta tintaDoTraco(const QImage &img, const QColor &fundo)
{
    Tinta t;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.lightness() - fundo.lightness()) > 60) {
                t.caixa |= QRect(x, y, 1, 1);
                ++t.pixels;
            }
        }
    return t;
}

void tracoInteiro(QWidget &tela, const QString &nome)
{
    SCOPED_TRACE(nome.toStdString());
    ASSERT_TRUE(comoUsuario::ativa(tela));
    auto *titulo = tela.findChild<QFrame *>(QStringLiteral("pTitulo"));
    ASSERT_NE(titulo, nullptr);
    QLabel *traco = nullptr;
    for (QLabel *l : titulo->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("-"))
            traco = l;
    ASSERT_NE(traco, nullptr);
    tela.grab().save(testsupport::pastaCapturas() + QLatin1Char('/') + nome + QStringLiteral(".png"));
    titulo->grab().save(testsupport::pastaCapturas() + QLatin1Char('/') + nome + QStringLiteral("-titulo.png"));
    EXPECT_EQ(comoUsuario::inalcancavel(traco, false), QString());
    // The panel and what lies around it, enlarged eight times for a person to look at.
    QWidget *painel = traco->parentWidget();
    const QRect volta = QRect(painel->mapTo(titulo, QPoint(0, 0)), painel->size()).adjusted(-12, -8, 12, 8);
    titulo->grab(volta)
        .scaled(volta.size() * 8)
        .save(testsupport::pastaCapturas() + QLatin1Char('/') + nome + QStringLiteral("-traco.png"));

    // The label holds its text's whole line, and its panel holds the label, inside the title.
    const QFontMetrics fm(traco->font());
    EXPECT_GE(traco->contentsRect().height(), fm.height());
    EXPECT_GE(traco->contentsRect().width(), fm.horizontalAdvance(traco->text()));
    EXPECT_TRUE(painel->rect().contains(traco->geometry())) << "the panel cuts its label";
    EXPECT_TRUE(titulo->rect().contains(QRect(painel->mapTo(titulo, QPoint(0, 0)), painel->size())))
        << "the title cuts the panel";
    // Beside the period list, not over it.
    auto *periodo = tela.findChild<QComboBox *>(QStringLiteral("cboReferencia"));
    ASSERT_NE(periodo, nullptr);
    EXPECT_FALSE(QRect(painel->mapTo(titulo, QPoint(0, 0)), painel->size()).intersects(periodo->geometry()));

    // The label is drawn on its panel's gradient, not on a box of its own: the gradient runs
    // across, so each column of the label's top row is the colour of the panel just above it.
    const QImage fundo = painel->grab().toImage();
    const QRect r = traco->geometry();
    ASSERT_GT(r.top(), 0);
    int diferentes = 0;
    for (int x = r.left(); x <= r.right(); ++x)
        if (fundo.pixelColor(x, r.top()) != fundo.pixelColor(x, r.top() - 1))
            ++diferentes;
    EXPECT_EQ(diferentes, 0) << "the dash sits on a strip of its own, apart from the panel";

    // On the picture: the dash is drawn, a horizontal stroke whose ink lies inside the
    // label, clear of its edges (a cut stroke runs into the label's edge).
    const QImage img = painel->grab(traco->geometry()).toImage();
    const Tinta t = tintaDoTraco(img, img.pixelColor(0, 0));
    ASSERT_GT(t.pixels, 2) << "no dash is drawn";
    EXPECT_GT(t.caixa.width(), t.caixa.height());
    EXPECT_GT(t.caixa.left(), 0);
    EXPECT_LT(t.caixa.right(), img.width() - 1);
    EXPECT_GT(t.caixa.top(), 0);
    EXPECT_LT(t.caixa.bottom(), img.height() - 1);
}

} // namespace

TEST(TracoDoTitulo, OTracoAoLadoDaListaDePeriodosApareceInteiro)
{
    {
        geracao::Instalacao i(2023);
        TfrmGerarBimestral2021 tela(i.ctx);
        tracoInteiro(tela, QStringLiteral("TracoDoTitulo-2021"));
        // The smallest the screen takes: the dash stays whole.
        tela.resize(tela.minimumSizeHint());
        comoUsuario::processa();
        tracoInteiro(tela, QStringLiteral("TracoDoTitulo-2021-minima"));
    }
    {
        geracao::Instalacao i(2020);
        TfrmGerarBimestral tela(i.ctx);
        tracoInteiro(tela, QStringLiteral("TracoDoTitulo-2020"));
    }
}
