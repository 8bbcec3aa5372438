/*
 * Drives a date edit and its pop-up calendar with simulated clicks and keys, then checks the
 * active date, the grid, the window's position and the text left in the edit. Each test builds a
 * small window around the edit, with a fixed clock so that today is known. The calendar is a
 * single window shared by the whole run, so a test has to leave it closed and with its usual
 * modality for the next one. Some tests also read pixels from grabbed images or save captures to a
 * folder.
 */
#include "AmbienteTeste.h"
#include "components/FrmDateEdCal.h"
#include "components/EvDateEdit.h"
#include "components/EvXPStyle.h"

#include "FixedClock.h"
#include "usuario/ComoUsuario.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPasta = testsupport::pastaCapturas() + QStringLiteral("/calendario");

// The window owns both edits through Qt's parent link, so the raw pointers stay valid as long as
// this object does. The tests declare the clock before it, and so the clock outlives the edit that
// was given it.
struct TelaCal
{
    QWidget janela;
    TEvDateEdit *edit;
    QLineEdit *outro;
    explicit TelaCal(const platform::Clock &relogio, QPoint onde = QPoint(40, 40))
    {
        auto *l = new QVBoxLayout(&janela);
        edit = new TEvDateEdit(&janela, relogio);
        edit->setShowButton(true);
        outro = new QLineEdit(&janela);
        l->addWidget(edit);
        l->addWidget(outro);
        janela.resize(200, 70);
        janela.move(onde);
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
        // The order matters: a widget reports hasFocus only while its window is active, so the
        // window is shown and exposed first, then activated, and only then is the edit focused.
        janela.activateWindow();
        edit->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    }
    // Runs before the window and its edits are destroyed, so the shared calendar is not left open
    // over a dead edit or carried into the next test.
    ~TelaCal() { TFrmDateEdCal::daExecucao()->close(); }
    // Opens the calendar as a user would and waits until it is also active, since keys and focus
    // checks depend on that. It uses EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    TFrmDateEdCal *abre()
    {
        comoUsuario::clica(edit->botao());
        TFrmDateEdCal *c = TFrmDateEdCal::daExecucao();
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->isVisible() && c->isActiveWindow(); }));
        return c;
    }
};

// Waits for the calendar to hide instead of checking once, and returns false if it is still
// visible at the timeout.
bool fechado(TFrmDateEdCal *c)
{
    return QTest::qWaitFor([&] { return !c->isVisible(); });
}

void clicaSeta(TSetaMes *seta, Qt::KeyboardModifiers mods = {}) { comoUsuario::clicaCom(seta, mods); }

// Cells are numbered from 0, row by row, under the row of day names, hence the + 1. Cell 36 is
// column 36 % 7 = 1, row 36 / 7 + 1 = 6.
QPoint centroDaCelula(int i) { return TGradeDias::celula(i % 7, i / 7 + 1).center(); }

// Whether a cell's digits are drawn in the grey of other months (no dark pixel, some grey one).
bool cinza(const QImage &grade, int i)
{
    const QRect r = TGradeDias::celula(i % 7, i / 7 + 1);
    bool temCinza = false;
    // QRect's bottom and right are the last pixels inside the rectangle, so both loops include
    // them.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = grade.pixelColor(x, y);
            // A single dark pixel settles the answer, whatever grey was met before it, because the
            // smoothed edges of black digits can be grey too.
            if (c.red() < 0x50 && c.green() < 0x50 && c.blue() < 0x50)
                return false;
            // Near-equal red and blue stand for grey, and the 0xC0 limit leaves out a light
            // background. A cell with no such pixel gives false.
            if (c.red() < 0xC0 && qAbs(c.red() - c.blue()) < 8)
                temCinza = true;
        }
    return temCinza;
}

} // namespace

TEST(FrmDateEdCal, OpensOnTheEditsDateWithTheMonthGrid)
{
    const FixedClock hoje(QDate(2026, 4, 30));
    TelaCal t(hoje);
    t.edit->setDate(QDate(2024, 3, 31));
    TFrmDateEdCal *c = t.abre();
    EXPECT_EQ(c, TFrmDateEdCal::daExecucao()); // one calendar for the run
    EXPECT_EQ(c->size(), QSize(179, 131));
    EXPECT_EQ(c->PanMonth()->text(), u"Março/2024"_s);
    EXPECT_EQ(c->PanMonth()->height(), 16);
    EXPECT_EQ(c->UpDownMonth()->size(), QSize(30, 13));
    EXPECT_EQ(c->BtnClose()->size(), QSize(15, 13));
    EXPECT_EQ(c->FActiveDate, QDate(2024, 3, 31));
    EXPECT_EQ(c->FOnwerEdt.data(), t.edit);
    EXPECT_EQ(c->nomeDia(0), u"dom"_s);
    EXPECT_EQ(c->nomeDia(6), u"sáb"_s);
    // 1 March 2024 is a Friday: the grid starts on Sunday 25 February.
    EXPECT_EQ(c->dataDaCelula(0), QDate(2024, 2, 25));
    EXPECT_EQ(c->dataDaCelula(c->cursor()), QDate(2024, 3, 31));
    // 25 to 29 February fill cells 0 to 4, so 1 March is cell 5 and 31 March is cell 5 + 30 = 35.
    EXPECT_EQ(c->cursor(), 35);
    const QImage grade = c->StrGrid()->grab().toImage();
    EXPECT_TRUE(cinza(grade, 0)); // 25 February
    EXPECT_FALSE(cinza(grade, 5)); // 1 March
    EXPECT_TRUE(cinza(grade, 36)); // 1 April
    // Under the edit, 2 pixels to the left.
    const QPoint o = t.edit->mapToGlobal(QPoint(0, 0));
    // The calendar's top overlaps the last 3 pixels of the edit.
    EXPECT_EQ(c->pos(), QPoint(o.x() - 2, o.y() + t.edit->height() - 3));
    // QPixmap::save does not create folders, so the path must exist first.
    QDir().mkpath(kPasta);
    EXPECT_TRUE(c->grab().save(kPasta + QStringLiteral("/marco-2024.png")));

    // Closing and opening again on an empty edit: today, same window.
    comoUsuario::tecla(c->StrGrid(), Qt::Key_Escape);
    ASSERT_TRUE(fechado(c));
    EXPECT_EQ(t.edit->Date(), QDate(2024, 3, 31));
    // With no date in the edit, the calendar falls back to the fixed clock's day, not the
    // machine's.
    t.edit->setDateValue(TEvDateEdit::kSemData);
    EXPECT_EQ(t.abre(), c);
    EXPECT_EQ(c->FActiveDate, QDate(2026, 4, 30));
    EXPECT_EQ(c->PanMonth()->text(), u"Abril/2026"_s);
}

TEST(FrmDateEdCal, ArrowsStepMonthsYearsAndTenYears)
{
    const FixedClock hoje(QDate(2026, 4, 30));
    TelaCal t(hoje);
    t.edit->setDate(QDate(2024, 3, 31));
    TFrmDateEdCal *c = t.abre();
    // February has no day 31, so the step back from 31 March lands on its last day, the 29th in a
    // leap year.
    clicaSeta(c->UpDownMonth()->esquerda());
    EXPECT_EQ(c->FActiveDate, QDate(2024, 2, 29));
    EXPECT_EQ(c->PanMonth()->text(), u"Fevereiro/2024"_s);
    EXPECT_EQ(c->dataDaCelula(c->cursor()), QDate(2024, 2, 29));
    // Shift steps a year, and 29 February is cut to the 28th in 2025. Control, below, steps ten
    // years.
    clicaSeta(c->UpDownMonth()->direita(), Qt::ShiftModifier);
    EXPECT_EQ(c->FActiveDate, QDate(2025, 2, 28));
    clicaSeta(c->UpDownMonth()->direita(), Qt::ControlModifier);
    EXPECT_EQ(c->FActiveDate, QDate(2035, 2, 28));
    clicaSeta(c->UpDownMonth()->esquerda(), Qt::ShiftModifier);
    EXPECT_EQ(c->FActiveDate, QDate(2034, 2, 28));
    // Back in 2024 the day is still 28: a day once cut is not restored.
    clicaSeta(c->UpDownMonth()->esquerda(), Qt::ControlModifier);
    EXPECT_EQ(c->FActiveDate, QDate(2024, 2, 28));
    // Eleven single steps from February 2024 cross the year's end into January 2025.
    for (int i = 0; i < 11; ++i)
        clicaSeta(c->UpDownMonth()->direita());
    EXPECT_EQ(c->FActiveDate, QDate(2025, 1, 28));
    EXPECT_EQ(c->PanMonth()->text(), u"Janeiro/2025"_s);
    // The edit is unchanged until a day is chosen; the close button leaves it so.
    comoUsuario::clica(c->BtnClose());
    ASSERT_TRUE(fechado(c));
    EXPECT_EQ(t.edit->Date(), QDate(2024, 3, 31));
}

TEST(FrmDateEdCal, KeysAndClicksPickTheDay)
{
    const FixedClock hoje(QDate(2026, 4, 30));
    TelaCal t(hoje);
    t.edit->setDate(QDate(2026, 4, 30));
    TFrmDateEdCal *c = t.abre();
    // This pointer is used again after the calendar closes and reopens, which works because the
    // same window is reused.
    QWidget *grade = c->StrGrid();
    EXPECT_TRUE(grade->hasFocus());
    // Up and Down move by a week, so 30 April becomes the 23rd.
    comoUsuario::tecla(grade, Qt::Key_Up);
    EXPECT_EQ(c->FActiveDate, QDate(2026, 4, 23));
    comoUsuario::tecla(grade, Qt::Key_Right); // Friday 24
    comoUsuario::tecla(grade, Qt::Key_Right); // Saturday 25: the last column
    comoUsuario::tecla(grade, Qt::Key_Right); // stays
    EXPECT_EQ(c->FActiveDate, QDate(2026, 4, 25));
    comoUsuario::tecla(grade, Qt::Key_Down);
    comoUsuario::tecla(grade, Qt::Key_Down); // 9 May: the grid turns to May
    EXPECT_EQ(c->FActiveDate, QDate(2026, 5, 9));
    EXPECT_EQ(c->PanMonth()->text(), u"Maio/2026"_s);
    EXPECT_EQ(c->dataDaCelula(c->cursor()), QDate(2026, 5, 9));
    comoUsuario::tecla(grade, Qt::Key_Return);
    ASSERT_TRUE(fechado(c));
    EXPECT_EQ(t.edit->text(), u"09/05/2026"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.edit->hasFocus(); }));
    // The whole text comes back selected.
    EXPECT_EQ(t.edit->selectedText(), u"09/05/2026"_s);

    // "c" in the edit opens it; a click on a grey day of the month before turns the grid,
    // a double-click takes the day.
    comoUsuario::tecla(t.edit, Qt::Key_C);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->isVisible() && c->isActiveWindow(); }));
    EXPECT_EQ(t.edit->text(), u"09/05/2026"_s); // the "c" is not typed
    comoUsuario::clica(grade, centroDaCelula(0)); // Sunday 26 April
    EXPECT_EQ(c->FActiveDate, QDate(2026, 4, 26));
    EXPECT_EQ(c->PanMonth()->text(), u"Abril/2026"_s);
    // The cell is read again because the grid has turned: cell 0 was 26 April in May's grid, but
    // April's grid starts on 29 March, which puts the 26th in cell 28. The double-click on cell 29
    // then takes the 27th.
    const int i = c->cursor();
    EXPECT_EQ(c->dataDaCelula(i), QDate(2026, 4, 26));
    comoUsuario::clicaDuplo(grade, centroDaCelula(i + 1));
    ASSERT_TRUE(fechado(c));
    EXPECT_EQ(t.edit->Date(), QDate(2026, 4, 27));

    // Esc leaves the edit as it was; so does the close button.
    t.abre();
    // Moves the calendar's day first, so that Esc has a change to discard.
    comoUsuario::tecla(grade, Qt::Key_Left);
    comoUsuario::tecla(grade, Qt::Key_Escape);
    ASSERT_TRUE(fechado(c));
    EXPECT_EQ(t.edit->text(), u"27/04/2026"_s);
}

TEST(FrmDateEdCal, NearTheRightAndBottomEdgesItMovesInside)
{
    const FixedClock hoje(QDate(2026, 4, 30));
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    TelaCal t(hoje, QPoint(tela.right() - 170, tela.bottom() - 80));
    const QPoint o = t.edit->mapToGlobal(QPoint(0, 0));
    // Both checks confirm that a calendar of 179 by 131 would not fit in the usual place;
    // otherwise the position test below would prove nothing.
    ASSERT_GT(o.x() + 179, tela.width());
    ASSERT_GT(o.y() + 131, tela.height());
    TFrmDateEdCal *c = t.abre();
    // The calendar goes above the edit, its bottom 2 pixels over the edit's top and its right side
    // 2 pixels short of the edit's right side.
    EXPECT_EQ(c->pos(), QPoint(o.x() + t.edit->width() - 179 - 2, o.y() - 131 - 2));
}

TEST(FrmDateEdCal, LosingActivationClosesItUnlessAutoHideIsOff)
{
    const FixedClock hoje(QDate(2026, 4, 30));
    TelaCal t(hoje);
    QWidget outra;
    outra.resize(100, 50);
    outra.move(400, 300);
    for (bool autoHide : {true, false}) {
        SCOPED_TRACE(autoHide);
        t.edit->AutoHideCalendar = autoHide;
        // Not modal here, so that the other window can take the activation.
        TFrmDateEdCal::daExecucao()->setWindowModality(Qt::NonModal);
        TFrmDateEdCal *c = t.abre();
        outra.show();
        outra.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return outra.isActiveWindow(); }));
        if (autoHide)
            EXPECT_TRUE(fechado(c));
        else
            EXPECT_FALSE(QTest::qWaitFor([&] { return !c->isVisible(); }, 200));
        // With auto-hide off the calendar is still open here. It has to be hidden before the
        // modality changes, as Qt applies a new modality only when the window is next shown.
        c->close();
        c->setWindowModality(Qt::ApplicationModal);
        ASSERT_TRUE(fechado(c));
        outra.hide();
        t.janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return t.janela.isActiveWindow(); }));
    }
}

TEST(EvDateEdit, ButtonPictureEnabledAndHint)
{
    const FixedClock hoje(QDate(2026, 4, 30));
    TelaCal t(hoje);
    TEvBtnDateEdit *b = t.edit->botao();
    // Without a focus policy, a click on the button does not take the focus from the edit.
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(t.edit->Glyph().size(), QSize(26, 13));
    EXPECT_EQ(b->NumGlyphs(), 2);
    EXPECT_EQ(b->width(), t.edit->height());
    EXPECT_EQ(b->x(), t.edit->width() - t.edit->height());
    struct Caso
    {
        QSize tamanho;
        int imagens;
    };
    // The number of images is width over height when that is a whole number up to 4: 39 / 13 = 3
    // and 52 / 13 = 4. Five images (65) or an uneven width (40) count as one picture.
    for (const Caso &caso : {Caso{{13, 13}, 1}, Caso{{39, 13}, 3}, Caso{{52, 13}, 4}, Caso{{65, 13}, 1},
                             Caso{{40, 13}, 1}, Caso{{16, 16}, 1}}) {
        QPixmap p(caso.tamanho);
        p.fill(Qt::red);
        t.edit->setGlyph(p);
        EXPECT_EQ(b->NumGlyphs(), caso.imagens) << caso.tamanho.width();
    }
    // A null picture brings back the default one, with its two images.
    t.edit->setGlyph(QPixmap());
    EXPECT_EQ(t.edit->Glyph().toImage(), TEvDateEdit::figuraPadrao().toImage());
    EXPECT_EQ(b->NumGlyphs(), 2);

    t.edit->setHintBtn(QStringLiteral("Calendário"));
    EXPECT_EQ(b->toolTip(), u"Calendário"_s);
    EXPECT_EQ(t.edit->HintBtn(), u"Calendário"_s);

    QDir().mkpath(kPasta);
    EXPECT_TRUE(t.janela.grab().save(kPasta + QStringLiteral("/botao.png")));
    t.edit->setEnabledBtn(false);
    EXPECT_FALSE(t.edit->EnabledBtn());
    EXPECT_TRUE(t.janela.grab().save(kPasta + QStringLiteral("/botao-desabilitado.png")));
    comoUsuario::tecla(t.edit, Qt::Key_C);
    // Handles pending events first, so that a calendar about to open would be seen by the next
    // check.
    QApplication::processEvents();
    EXPECT_FALSE(TFrmDateEdCal::daExecucao()->isVisible());
    // Enabled but hidden: "c" still opens the calendar.
    t.edit->setEnabledBtn(true);
    t.edit->setShowButton(false);
    // abre is no use here, since it clicks the button that has just been hidden.
    comoUsuario::tecla(t.edit, Qt::Key_C);
    EXPECT_TRUE(QTest::qWaitFor([] { return TFrmDateEdCal::daExecucao()->isVisible(); }));
}

TEST(FrmDateEdCal, LooksRightUnderTheRestyler)
{
    TEvXPStyle estilo;
    const FixedClock hoje(QDate(2026, 4, 30));
    TelaCal t(hoje);
    estilo.InitControls(&t.janela);
    t.edit->setDate(QDate(2026, 4, 30));
    TFrmDateEdCal *c = t.abre();
    // The calendar is restyled after it opens, as a window of its own that the first call on the
    // edit's window was not given.
    estilo.InitControls(c);
    QApplication::processEvents();
    QDir().mkpath(kPasta);
    EXPECT_TRUE(c->grab().save(kPasta + QStringLiteral("/abril-2026-xp.png")));
    EXPECT_TRUE(t.janela.grab().save(kPasta + QStringLiteral("/edit-xp.png")));
    // The grid keeps its own colours: the cursor's cell on the caption colour.
    const QImage grade = c->StrGrid()->grab().toImage();
    const QRect r = TGradeDias::celula(c->cursor() % 7, c->cursor() / 7 + 1);
    // One pixel in from the corner samples the cell's background, clear of the digits.
    EXPECT_EQ(grade.pixelColor(r.left() + 1, r.top() + 1), QColor(0x00, 0x54, 0xE3));
    EXPECT_EQ(grade.pixelColor(1, 1), QColor(0xEC, 0xE9, 0xD8)); // the day names' face
}
