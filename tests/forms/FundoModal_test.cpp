#include "Support.h"

#include "forms/Form.h"
#include "forms/FrmFundo.h"
#include "forms/FundoModal.h"
#include "data/Exception.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <memory>

namespace {
// A close request as the window manager sends it for Alt+F4; answers whether
// the window took it.
bool windowManagerClose(QWidget *w)
{
    QCloseEvent ev;
    QSpontaneKeyEvent::setSpontaneous(&ev);
    QApplication::instance()->notify(w, &ev);
    return ev.isAccepted();
}

bool allLevelsFree()
{
    for (int i = 1; i <= TFrmFundo::Niveis; ++i)
        if (TFrmFundo::Ativo(i))
            return false;
    return true;
}

class Backdrop : public ::testing::Test
{
protected:
    // Excluded class: the dialogs here need no telemetry.
    static std::unique_ptr<TForm> dialog() { return std::make_unique<TForm>(QStringLiteral("TFrmPesquisaEmpresa")); }
    void SetUp() override
    {
        // A dialog that never shows would leave the test in a modal loop for good.
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "modal loops still running after 10 s";
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dlg = qobject_cast<QDialog *>(w); dlg && dlg->isVisible())
                    dlg->reject();
        });
        watchdog.start(10000);
    }
    void TearDown() override { EXPECT_TRUE(allLevelsFree()); }

    QTimer watchdog;
};
} // namespace

TEST_F(Backdrop, AnswersTheDialogsResultAndCopiesItsTag)
{
    auto d = dialog();
    QPointer<TForm> watch(d.get());
    int level = 0, tagOnBackdrop = -1;
    QRect area;
    double opacity = 0;
    QColor colour;
    whenVisible(d.get(), [&] {
        TFrmFundo *fundo = TFrmFundo::Ativo(1);
        ASSERT_NE(fundo, nullptr);
        level = fundo->Level();
        area = fundo->geometry();
        opacity = fundo->windowOpacity();
        colour = fundo->palette().color(QPalette::Window);
        EXPECT_TRUE(fundo->isVisible());
        QObject::connect(fundo, &QDialog::finished, [&, fundo] { tagOnBackdrop = fundo->Tag(); });
        d->setTag(7);
        d->done(QDialog::Accepted);
    });
    EXPECT_EQ(MostraFundoModal(d.get()), QDialog::Accepted);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(tagOnBackdrop, 7);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(area, QRect(0, 0, work.x() + work.width(), work.y() + work.height()));
    EXPECT_NEAR(opacity, 200.0 / 255.0, 0.01);
    EXPECT_EQ(colour, QColor(83, 83, 83));
    EXPECT_TRUE(watch) << "the caller's dialog must survive";
}

TEST_F(Backdrop, AnyOtherResultPassesThrough)
{
    auto d = dialog();
    whenVisible(d.get(), [&] { d->done(6); });
    EXPECT_EQ(MostraFundoModal(d.get()), 6);
}

TEST_F(Backdrop, CancelledDialogIsLeftToTheCaller)
{
    auto d = dialog();
    QPointer<TForm> watch(d.get());
    whenVisible(d.get(), [&] { d->reject(); });
    EXPECT_EQ(MostraFundoModal(d.get()), 0);
    ASSERT_TRUE(watch);
    // Still usable: it can be shown again.
    whenVisible(d.get(), [&] { d->accept(); });
    EXPECT_EQ(MostraFundoModal(d.get()), QDialog::Accepted);
}

TEST_F(Backdrop, NestedCallTakesTheNextLevelAndLevelsFreeAgain)
{
    auto outer = dialog();
    auto inner = dialog();
    int innerLevel = 0, innerResult = -1;
    TFrmFundo *firstBackdrop = nullptr;
    whenVisible(outer.get(), [&] {
        firstBackdrop = TFrmFundo::Ativo(1);
        whenVisible(inner.get(), [&] {
            innerLevel = TFrmFundo::Ativo(2) ? TFrmFundo::Ativo(2)->Level() : 0;
            EXPECT_EQ(TFrmFundo::Ativo(1), firstBackdrop);
            inner->accept();
        });
        innerResult = MostraFundoModal(inner.get());
        EXPECT_EQ(TFrmFundo::Ativo(2), nullptr);
        outer->accept();
    });
    EXPECT_EQ(MostraFundoModal(outer.get()), QDialog::Accepted);
    EXPECT_EQ(innerLevel, 2);
    EXPECT_EQ(innerResult, QDialog::Accepted);
    ASSERT_TRUE(allLevelsFree());

    int againLevel = 0;
    whenVisible(outer.get(), [&] {
        againLevel = TFrmFundo::Ativo(1) ? 1 : 0;
        EXPECT_EQ(TFrmFundo::Ativo(2), nullptr);
        outer->accept();
    });
    EXPECT_EQ(MostraFundoModal(outer.get()), QDialog::Accepted);
    EXPECT_EQ(againLevel, 1);
}

TEST_F(Backdrop, FiveLevelsDeepThenASixthCallShowsNothing)
{
    std::vector<std::unique_ptr<TForm>> dialogs;
    for (int i = 0; i < 6; ++i)
        dialogs.push_back(dialog());
    std::vector<int> results(6, -1);
    bool sixthShown = false;
    QObject::connect(dialogs[5].get(), &QDialog::finished, [&] { sixthShown = true; });

    std::function<void(int)> nest = [&](int i) {
        whenVisible(dialogs[i].get(), [&, i] {
            EXPECT_EQ(TFrmFundo::Ativo(i + 1)->Level(), i + 1);
            if (i == 4)
                results[5] = MostraFundoModal(dialogs[5].get());
            else {
                nest(i + 1);
                results[i + 1] = MostraFundoModal(dialogs[i + 1].get());
            }
            dialogs[i]->done(10 + i);
        });
    };
    nest(0);
    results[0] = MostraFundoModal(dialogs[0].get());
    EXPECT_EQ(results, (std::vector<int>{10, 11, 12, 13, 14, 0}));
    EXPECT_FALSE(sixthShown);
}

TEST_F(Backdrop, AltF4IsSwallowedOnTheFirstLevelButClosesTheDialog)
{
    auto d = dialog();
    QPointer<TForm> watch(d.get());
    bool backdropTookClose = true, backdropStillUp = false;
    whenVisible(d.get(), [&] {
        TFrmFundo *fundo = TFrmFundo::Ativo(1);
        // The backdrop's own key handler: the dialog in front keeps a user's keys from it,
        // so the key goes to it directly, not as a user's step.
        QTest::keyClick(fundo, Qt::Key_F4, Qt::AltModifier);
        backdropTookClose = windowManagerClose(fundo);
        // Whatever the close queued has run before the backdrop is looked at.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        backdropStillUp = fundo->isVisible() && d->isVisible();
        // On the dialog it is an ordinary close.
        EXPECT_TRUE(windowManagerClose(d.get()));
    });
    EXPECT_EQ(MostraFundoModal(d.get()), 0);
    EXPECT_FALSE(backdropTookClose);
    EXPECT_TRUE(backdropStillUp);
    EXPECT_TRUE(watch);
}

TEST_F(Backdrop, NoDialogEndsAtOnce) { EXPECT_EQ(MostraFundoModal(nullptr), 0); }

namespace {
// A dialog whose modal loop raises: from its own show step, or from exec itself.
class DialogoQueFalha : public TForm
{
public:
    enum class Onde { AoMostrar, NoExec };
    explicit DialogoQueFalha(Onde onde)
        : TForm(QStringLiteral("TFrmPesquisaEmpresa"))
        , m_onde(onde)
    { }
    int exec() override
    {
        if (m_onde == Onde::NoExec)
            throw data::Exception(QStringLiteral("falha no exec"));
        return TForm::exec();
    }

protected:
    void FormShow() override
    {
        if (m_onde == Onde::AoMostrar)
            throw data::Exception(QStringLiteral("falha ao mostrar"));
    }

private:
    Onde m_onde;
};
} // namespace

// A failure inside the dialog is no cancel: the backdrop ends, its level is free again, and
// the failure reaches the caller (and through it the error handler), not a zero result.
TEST_F(Backdrop, AFailureOfTheDialogIsRaisedNotAnsweredAsACancel)
{
    const struct
    {
        DialogoQueFalha::Onde onde;
        const char *texto;
    } casos[]
        = {{DialogoQueFalha::Onde::AoMostrar, "falha ao mostrar"}, {DialogoQueFalha::Onde::NoExec, "falha no exec"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        DialogoQueFalha d(c.onde);
        QString erro;
        int resultado = -1;
        try {
            resultado = MostraFundoModal(&d);
        } catch (const data::Exception &e) {
            erro = e.message();
        }
        EXPECT_EQ(erro, QString::fromLatin1(c.texto)) << "answered " << resultado;
        EXPECT_TRUE(allLevelsFree());
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<TFrmFundo *>(w) && w->isVisible()) << "a backdrop left up";
        // The next dialog is shown as usual.
        auto proximo = dialog();
        whenVisible(proximo.get(), [&] { proximo->accept(); });
        EXPECT_EQ(MostraFundoModal(proximo.get()), QDialog::Accepted);
    }
}
