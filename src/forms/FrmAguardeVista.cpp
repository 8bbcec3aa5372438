/*
 * Builds a frameless, fixed-size wait window from drawn pixmaps, labels and a progress bar, and
 * ties the application's wait cursor to its visibility. Showing it runs FormShow through the base
 * form, which sets the cursor and decides on the bar from the tag and the maximum, so both must be
 * set before the show. Hiding it, or destroying it while visible, ends in hideEvent, which gives
 * the cursor back.
 */
#include "forms/FrmAguardeVista.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace {
const QColor kMoneyGreen(192, 220, 192);

QPixmap fundo()
{
    QPixmap pix(400, 100);
    QPainter p(&pix);
    QLinearGradient g(0, 0, 0, 100);
    g.setColorAt(0, kMoneyGreen.lighter(115));
    g.setColorAt(1, kMoneyGreen.darker(110));
    p.fillRect(pix.rect(), g);
    return pix;
}

QPixmap icone()
{
    QPixmap pix(76, 77);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // A database drum: the wait is on the server.
    p.setPen(QPen(QColor(40, 70, 40), 2));
    p.setBrush(QColor(90, 140, 90));
    p.drawRect(QRectF(14, 16, 48, 44));
    p.drawEllipse(QRectF(14, 52, 48, 16));
    // The lighter lid goes last to cover the body's top edge: its ellipse spans 8 to 24, centred
    // on that edge at 16.
    p.setBrush(QColor(140, 190, 140));
    p.drawEllipse(QRectF(14, 8, 48, 16));
    return pix;
}
} // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget *parent)
    : TForm(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(400, 100);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kMoneyGreen);
    setPalette(pal);
    setAutoFillBackground(true);

    // Created first, so the siblings added after it are stacked above this full-size background.
    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setGeometry(0, 0, 400, 100);
    Img->setAlignment(Qt::AlignCenter);
    Img->setPixmap(fundo());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(4, 4, 76, 77);
    Image1->setScaledContents(true);
    Image1->setPixmap(icone());

    lblCaption = new QLabel(QStringLiteral("Aguarde..."), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(0, 18, 400, 28);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(16);
    f.setBold(true);
    lblCaption->setFont(f);

    Lmens1 = new QLabel(QStringLiteral("..."), this);
    Lmens1->setObjectName(QStringLiteral("Lmens1"));
    Lmens1->setGeometry(84, 50, 308, 26);
    Lmens1->setAlignment(Qt::AlignCenter);
    Lmens1->setAttribute(Qt::WA_TranslucentBackground);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setGeometry(0, 100 - 17, 400, 17);
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    Progress->hide();

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // On a 1920x1080 screen at the origin the centre is (959, 539), which puts the top left
        // corner at (760, 490).
        QRect r(QPoint(), size());
        r.moveCenter(screen->geometry().center());
        move(r.topLeft());
    }
}

// The hide has to happen here: once this destructor has run, a hide event no longer reaches this
// class's hideEvent and the wait cursor would stay.
TfrmAguardeVista::~TfrmAguardeVista()
{
    // Freed while shown: still give the cursor back.
    if (isVisible())
        hide();
}

void TfrmAguardeVista::FormShow()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (Tag() == 99) {
        // A maximum of 200 shows the bar; 1 or 0 leaves it hidden even with the tag at 99.
        Progress->setVisible(Progress->maximum() > 1);
        lblCaption->setText(QStringLiteral("Aguarde..."));
    } else {
        Progress->hide();
    }
}

void TfrmAguardeVista::setVisible(bool visible)
{
    // Read before the base call, after which the window already counts as visible; a repeated show
    // therefore processes no events here.
    const bool showing = visible && !isVisible();
    TForm::setVisible(visible);
    // Paint now: the caller goes straight into its long work.
    if (showing)
        QCoreApplication::processEvents();
}

void TfrmAguardeVista::hideEvent(QHideEvent *event)
{
    TForm::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised; the wait
    // goes on, so the cursor stays.
    if (event->spontaneous())
        return;
    // Back to the default cursor, whatever the caller set meanwhile.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// The base handler is not called, so TForm's closing on Alt+F4 does not apply here either.
void TfrmAguardeVista::keyPressEvent(QKeyEvent *event)
{
    // The window takes no keys: Escape must not end it under a running job.
    event->accept();
}
