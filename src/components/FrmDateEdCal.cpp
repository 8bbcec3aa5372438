/*
 * Draws a month calendar in a borderless window and hands the chosen day back to a date edit.
 * abre() ties the calendar to an edit, sets FActiveDate and shows the window; preenche() then
 * derives the 42 cell dates, the caption and the cursor cell from that date. The grid holds no
 * dates itself: it paints what the form tells it and sends clicks and keys back through
 * selecionaCelula() and escolhe(). The caption arrows reach passa() by a signal that carries the
 * direction and the modifier keys. After FActiveDate moves to another month, preenche() must run,
 * or the cells and the caption still show the old one.
 */
#include "components/FrmDateEdCal.h"

#include "components/EvDateEdit.h"
#include "platform/CalendarioMes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace cal = platform::calendario;

namespace {

// The colours the calendar is drawn with.
const QColor kFundoForm(0x00, 0x00, 0x40);
// Also the text of the day names and the ground of the day under the cursor.
const QColor kTituloAtivo(0x00, 0x54, 0xE3); // active caption
const QColor kTextoTitulo(Qt::white); // caption text
const QColor kTituloInativo(0x7A, 0x96, 0xDF); // inactive caption
const QColor kTextoInativo(0xD8, 0xE4, 0xF8); // inactive caption text
const QColor kTituloAtivado(0x2B, 0x44, 0x53); // caption while the calendar is active
const QColor kFaceBotao(0xEC, 0xE9, 0xD8); // button face
const QColor kCinza(0x80, 0x80, 0x80);
const QColor kJanela(Qt::white);
const QColor kTextoJanela(Qt::black);

// Fixed, so that month and day names stay in Brazilian Portuguese whatever the locale of the
// machine.
QLocale localeDoPrograma() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

QFont fonteDoCalendario()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    // Pixels, not points: the cells have a fixed pixel size, so the text must not grow with the
    // screen's DPI.
    f.setPixelSize(11);
    return f;
}

// The picture of the close button: a small cross.
QPixmap figuraFechar()
{
    QPixmap p(9, 7);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 1));
    // Each row gets two strokes of two pixels that cross in the middle: row 0 covers x 1-2 and
    // 6-7, row 5 covers 6-7 and 1-2.
    for (int i = 0; i < 6; ++i) {
        g.drawLine(1 + i, i, 2 + i, i);
        g.drawLine(6 - i, i, 7 - i, i);
    }
    return p;
}

// An arrow of 4 x 7 pixels pointing left or right.
QPixmap figuraSeta(bool direita)
{
    QPixmap p(4, 7);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    // Column i is a vertical line from y = i to 6 - i, so the heights are 7, 5, 3 and 1. Pointing
    // right, the tall column is x = 0 and the tip x = 3; pointing left, the same columns are
    // mirrored.
    for (int i = 0; i < 4; ++i) {
        const int x = direita ? i : 3 - i;
        g.drawLine(x, i, x, 6 - i);
    }
    return p;
}

} // namespace

// ---- arrows ----

TBotaoPequeno::TBotaoPequeno(const QPixmap &figura, QWidget *parent)
    : QToolButton(parent)
    , m_figura(figura)
{
    // A click on a caption button must not take the keyboard from the grid, where the arrow keys
    // are handled.
    setFocusPolicy(Qt::NoFocus);
}

void TBotaoPequeno::paintEvent(QPaintEvent *e)
{
    QToolButton::paintEvent(e);
    QPainter p(this);
    if (!isEnabled())
        p.setOpacity(0.4);
    // Centres the picture and shifts it one pixel right and down while pressed. A 4 x 7 arrow on a
    // 15 x 13 button goes to (5, 3), or to (6, 4) when held down.
    const QPoint canto((width() - m_figura.width()) / 2 + (isDown() ? 1 : 0),
                       (height() - m_figura.height()) / 2 + (isDown() ? 1 : 0));
    p.drawPixmap(canto, m_figura);
}

void TSetaMes::mousePressEvent(QMouseEvent *e)
{
    // Stored before the base class runs, because auto-repeat emits clicked while the button is
    // held and the receiver reads modificadores() at that moment.
    m_mods = e->modifiers();
    QToolButton::mousePressEvent(e);
}

void TSetaMes::mouseReleaseEvent(QMouseEvent *e)
{
    // The base class emits clicked from inside the release, so the keys held now must be stored
    // first; they replace those of the press.
    m_mods = e->modifiers();
    QToolButton::mouseReleaseEvent(e);
}

TUpDownMes::TUpDownMes(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UpDownMonth"));
    setFixedSize(30, 13);
    m_esq = new TSetaMes(figuraSeta(false), this);
    m_esq->setObjectName(QStringLiteral("UpDownMonthEsquerda"));
    m_dir = new TSetaMes(figuraSeta(true), this);
    m_dir->setObjectName(QStringLiteral("UpDownMonthDireita"));
    for (TSetaMes *b : {m_esq, m_dir}) {
        // Holding an arrow keeps emitting clicked, so the calendar goes on stepping through the
        // months.
        b->setAutoRepeat(true);
        b->setFixedSize(15, 13);
    }
    m_dir->move(15, 0);
    connect(m_esq, &QToolButton::clicked, this, [this] { emit passo(-1, m_esq->modificadores()); });
    connect(m_dir, &QToolButton::clicked, this, [this] { emit passo(+1, m_dir->modificadores()); });
}

// ---- grid ----

TGradeDias::TGradeDias(TFrmDateEdCal *form, QWidget *parent)
    : QWidget(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("StrGrid"));
    setFocusPolicy(Qt::StrongFocus);
    // The extra pixel is the line between the day names and the first week.
    setFixedSize(cal::kColunas * kLargura, (cal::kLinhas + 1) * kAltura + 1);
}

// Row 0 starts at y = 0 and the later rows sit one pixel lower to leave room for the line. Column
// 2, row 1 gives x = 50, y = 16, size 25 x 15. Painting and hit-testing share this function, so
// they cannot drift apart.
QRect TGradeDias::celula(int c, int r)
{
    // One line under the row of day names, none elsewhere.
    return QRect(c * kLargura, r * kAltura + (r > 0 ? 1 : 0), kLargura, kAltura);
}

void TGradeDias::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.fillRect(rect(), kJanela);
    for (int c = 0; c < cal::kColunas; ++c) {
        const QRect r = celula(c, 0);
        p.fillRect(r, kFaceBotao);
        p.setPen(kTituloAtivo);
        p.drawText(r, Qt::AlignCenter, m_form->nomeDia(c));
    }
    p.setPen(kCinza);
    p.drawLine(0, kAltura, width() - 1, kAltura);
    // Cells are numbered by rows, and + 1 skips the day names: cell 9 is column 2 of the second
    // week, drawn in grid row 2.
    for (int i = 0; i < cal::kCelulas; ++i) {
        const QRect r = celula(i % cal::kColunas, i / cal::kColunas + 1);
        const QDate d = m_form->dataDaCelula(i);
        QColor fundo = kJanela, texto = kTextoJanela;
        if (i == m_form->cursor()) {
            fundo = kTituloAtivo;
            texto = kTextoTitulo;
        }
        if (cal::deOutroMes(d, m_form->FActiveDate))
            texto = kCinza;
        p.fillRect(r, fundo);
        p.setPen(texto);
        p.drawText(r, Qt::AlignCenter, QString::number(d.day()));
    }
}

// Finds the day cell under the point. A point on the day names or on the line below them matches
// no cell and leaves the selection as it was.
void TGradeDias::selecionaEm(const QPoint &pt)
{
    for (int i = 0; i < cal::kCelulas; ++i)
        if (celula(i % cal::kColunas, i / cal::kColunas + 1).contains(pt)) {
            m_form->selecionaCelula(i);
            return;
        }
}

void TGradeDias::mousePressEvent(QMouseEvent *e)
{
    setFocus();
    if (e->button() == Qt::LeftButton)
        selecionaEm(e->position().toPoint());
}

void TGradeDias::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The day double-clicked is the one taken, even when the first click fell elsewhere.
    selecionaEm(e->position().toPoint());
    m_form->escolhe();
}

// Moves stop at the edges of the grid instead of wrapping: from cell 13 (column 6, row 1) Right
// does nothing and Down goes to 20. A key that cannot move is still consumed. Stepping onto a grey
// day loads its month, so the next key starts from the new cursor cell.
void TGradeDias::keyPressEvent(QKeyEvent *e)
{
    const int i = m_form->cursor();
    const int c = i % cal::kColunas, r = i / cal::kColunas;
    switch (e->key()) {
    case Qt::Key_Left:
        if (c > 0)
            m_form->selecionaCelula(i - 1);
        return;
    case Qt::Key_Right:
        if (c < cal::kColunas - 1)
            m_form->selecionaCelula(i + 1);
        return;
    case Qt::Key_Up:
        if (r > 0)
            m_form->selecionaCelula(i - cal::kColunas);
        return;
    case Qt::Key_Down:
        if (r < cal::kLinhas - 1)
            m_form->selecionaCelula(i + cal::kColunas);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: m_form->escolhe(); return;
    default: e->ignore(); // Esc and the rest go to the calendar
    }
}

// ---- the calendar ----

TFrmDateEdCal::TFrmDateEdCal(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmDateEdCal"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kLargura, kAltura);
    setFont(fonteDoCalendario());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFundoForm);
    setPalette(pal);
    setAutoFillBackground(true);

    m_panBack = new QFrame(this);
    m_panBack->setObjectName(QStringLiteral("PanBack"));
    m_panBack->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panBack->setLineWidth(1);
    m_panBack->setGeometry(0, 0, kLargura, kAltura);
    QPalette pb = m_panBack->palette();
    pb.setColor(QPalette::Window, kFaceBotao);
    m_panBack->setPalette(pb);
    m_panBack->setAutoFillBackground(true);

    // Inside the panel: its 1-pixel bevel and its 1-pixel border.
    const int dentro = 2, largura = kLargura - 2 * dentro;
    // 179 - 2 * 2 leaves 175 pixels, exactly seven columns of 25.
    m_panMonth = new QLabel(m_panBack);
    m_panMonth->setObjectName(QStringLiteral("PanMonth"));
    m_panMonth->setGeometry(dentro, dentro, largura, 16);
    m_panMonth->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_panMonth->setContentsMargins(3, 0, 3, 0);
    m_panMonth->setAutoFillBackground(true);
    QFont negrito = font();
    negrito.setBold(true);
    m_panMonth->setFont(negrito);
    pintaTitulo(kTituloAtivo, kTextoTitulo);

    m_btnClose = new TBotaoPequeno(figuraFechar(), m_panMonth);
    m_btnClose->setObjectName(QStringLiteral("BtnClose"));
    // From the right: a 2-pixel gap, the close button at x = 158, another 2-pixel gap, and the
    // arrows from 126 to 156.
    m_btnClose->setGeometry(largura - 15 - 2, 1, 15, 13);
    m_upDown = new TUpDownMes(m_panMonth);
    m_upDown->move(largura - 15 - 2 - 30 - 2, 1);

    m_grade = new TGradeDias(this, m_panBack);
    m_grade->move(dentro, dentro + 16);
    m_grade->setFont(font());
    // Focus given to the calendar itself lands on the grid, which handles the keys.
    setFocusProxy(m_grade);

    const QLocale loc = localeDoPrograma();
    // The short names as the suite's users know them ("dom", "seg", ...): without the
    // abbreviation dot that Qt's locale data adds, which also crowds the 25-pixel cells.
    for (int c = 0; c < 7; ++c) {
        // Qt counts the days from 1 (Monday) to 7 (Sunday), while column 0 is Sunday: column 0
        // asks for day 7, column 1 for day 1.
        QString nome = loc.dayName(c == 0 ? 7 : c, QLocale::ShortFormat);
        if (nome.endsWith(QLatin1Char('.')))
            nome.chop(1);
        m_nomes[std::size_t(c)] = nome;
    }

    // close() just hides the window, since it is not set to delete itself on closing; the same
    // calendar can be opened again.
    connect(m_btnClose, &QToolButton::clicked, this, [this] { close(); });
    connect(m_upDown, &TUpDownMes::passo, this, &TFrmDateEdCal::passa);
    m_panMonth->installEventFilter(this);
    m_grade->installEventFilter(this);

    // preenche() needs a valid date as well as the caption and the grid, so it comes last in the
    // constructor.
    FActiveDate = QDate::currentDate();
    preenche();
}

// Looks for the calendar among the top-level windows by class and object name instead of keeping a
// pointer. After encerra() the search finds nothing and a new calendar is made, so no stale
// pointer can be returned. Changing the object name would break the search.
TFrmDateEdCal *TFrmDateEdCal::daExecucao()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<TFrmDateEdCal *>(w); c && c->objectName() == QLatin1String("FrmDateEdCal"))
            return c;
    // Destroyed while the application still stands, before its windows are taken down.
    qAddPostRoutine(&TFrmDateEdCal::encerra);
    return new TFrmDateEdCal();
}

void TFrmDateEdCal::encerra()
{
    // The list is a copy, so deleting a window does not disturb the loop. With no calendar alive
    // this does nothing, so it may run more than once.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<TFrmDateEdCal *>(w); c && c->objectName() == QLatin1String("FrmDateEdCal"))
            delete c;
}

void TFrmDateEdCal::pintaTitulo(const QColor &fundo, const QColor &texto)
{
    QPalette p = m_panMonth->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::WindowText, texto);
    m_panMonth->setPalette(p);
}

// Rebuilds everything that depends on FActiveDate and asks the grid to repaint. It does not change
// the date itself.
void TFrmDateEdCal::preenche()
{
    for (int i = 0; i < cal::kCelulas; ++i)
        m_datas[std::size_t(i)] = cal::dataDaCelula(FActiveDate, i);
    QString mes = localeDoPrograma().monthName(FActiveDate.month(), QLocale::LongFormat);
    // Qt gives Portuguese month names in lower case, so "março" becomes "Março". The year is
    // padded to four digits: 987 is shown as 0987.
    if (!mes.isEmpty() && mes[0] >= QLatin1Char('a') && mes[0] <= QLatin1Char('z'))
        mes[0] = mes[0].toUpper();
    m_panMonth->setText(mes + QLatin1Char('/')
                        + QString::number(FActiveDate.year()).rightJustified(4, QLatin1Char('0')));
    FChangingCel = true;
    m_cursor = cal::celulaDe(FActiveDate);
    FChangingCel = false;
    m_grade->update();
}

// Makes cell i the active day; an index outside the grid is ignored. A day of the shown month just
// moves the cursor. A grey day, say 1 April while March is shown, becomes the active date and
// reloads the grid for April, which puts the cursor on that day's new cell.
void TFrmDateEdCal::selecionaCelula(int i)
{
    if (FChangingCel || i < 0 || i >= cal::kCelulas)
        return;
    const QDate d = m_datas[std::size_t(i)];
    // Must be worked out before FActiveDate is overwritten; afterwards the date would be compared
    // with itself and the month would never reload.
    const bool outroMes = cal::deOutroMes(d, FActiveDate);
    FActiveDate = d;
    if (outroMes) {
        preenche();
    } else {
        m_cursor = i;
        m_grade->update();
    }
}

void TFrmDateEdCal::passa(int passo, Qt::KeyboardModifiers mods)
{
    // Shift is tested first, so it wins when Shift and Ctrl are held together.
    const cal::Passo tipo = mods & Qt::ShiftModifier     ? cal::Passo::Ano
                            : mods & Qt::ControlModifier ? cal::Passo::Decada
                                                         : cal::Passo::Mes;
    FActiveDate = cal::passa(FActiveDate, passo, tipo);
    preenche();
}

// Closes first, because the calendar is application modal and the edit's window cannot take the
// focus while it is open. FOnwerEdt becomes null if the edit is destroyed, and then nothing is
// written. FActiveDate survives the closing and is read afterwards.
void TFrmDateEdCal::escolhe()
{
    TEvDateEdit *edit = FOnwerEdt;
    close();
    if (!edit)
        return;
    edit->setDate(FActiveDate);
    edit->window()->activateWindow();
    edit->setFocus();
    edit->selectAll();
}

// edit must not be null. Date, cells, position and caption colours are set before show(), so the
// window does not appear with the values of its last use.
void TFrmDateEdCal::abre(TEvDateEdit *edit, const QDate &hoje)
{
    FOnwerEdt = edit;
    FActiveDate = edit->DateEmpty() ? hoje : edit->Date();
    preenche();
    const QPoint origem = edit->mapToGlobal(QPoint(0, 0));
    const QScreen *tela = edit->screen() ? edit->screen() : QGuiApplication::primaryScreen();
    move(cal::posicao(origem, edit->size(), size(), tela->geometry()));
    // Cleared on each opening, so a deactivation that comes before the window has first become
    // active cannot close it.
    m_foiAtivado = false;
    pintaTitulo(kTituloAtivo, kTextoTitulo);
    show();
    raise();
    activateWindow();
    m_grade->setFocus();
}

// Recolours the caption as the window gains or loses activation. When the edit asks for
// AutoHideCalendar, losing activation also closes the calendar, but not before it has been active
// once since abre(). isVisible() leaves out a deactivation that arrives when it is already hidden.
void TFrmDateEdCal::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            m_foiAtivado = true;
            pintaTitulo(kTituloAtivado, Qt::white);
        } else {
            pintaTitulo(kTituloInativo, kTextoInativo);
            if (m_foiAtivado && isVisible() && FOnwerEdt && FOnwerEdt->AutoHideCalendar)
                close();
        }
    }
    QWidget::changeEvent(e);
}

void TFrmDateEdCal::keyPressEvent(QKeyEvent *e)
{
    // Closes without calling escolhe(), so the edit keeps its date.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TFrmDateEdCal::eventFilter(QObject *obj, QEvent *e)
{
    // Dragging the caption or the grid with the left button moves the calendar.
    if (obj == m_panMonth || obj == m_grade) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() == Qt::LeftButton) {
                FLastX = int(m->globalPosition().x());
                FLastY = int(m->globalPosition().y());
            }
        } else if (e->type() == QEvent::MouseMove) {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->buttons() & Qt::LeftButton) {
                // Global coordinates are needed because local ones shift along with the window.
                // Pressed at (500, 300) and moved to (507, 296), the window goes 7 right and 4 up,
                // and the new point becomes the base for the next move.
                const int x = int(m->globalPosition().x()), y = int(m->globalPosition().y());
                move(pos() + QPoint(x - FLastX, y - FLastY));
                FLastX = x;
                FLastY = y;
            }
        }
    }
    // The events are not consumed, so a press on the grid starts a possible drag and still selects
    // the day.
    return QWidget::eventFilter(obj, e);
}
