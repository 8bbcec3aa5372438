#include "forms/FrmFundo.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
TFrmFundo *g_ativos[TFrmFundo::Niveis] = {};

struct NivelConfig
{
    int intervalo; // ms before the dialog is shown
    bool naAtivacao; // timer starts on activation rather than on show
    bool bloqueiaAltF4;
};

// Levels 4 and 5 wait for activation, with a shorter delay.
constexpr NivelConfig kNiveis[TFrmFundo::Niveis] = {
    {100, false, true}, {100, false, false}, {100, false, false}, {50, true, false}, {50, true, false},
};

const NivelConfig &config(int level) { return kNiveis[level - 1]; }
} // namespace

TFrmFundo::TFrmFundo(QWidget *parent)
    : TFrmFundo(1, parent)
{ }

TFrmFundo::TFrmFundo(int level, QWidget *parent)
    : TForm(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_level(level)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(83, 83, 83));
    setPalette(pal);
    setAutoFillBackground(true);
    setWindowOpacity(200.0 / 255.0);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(config(level).intervalo);
    connect(Timer1, &QTimer::timeout, this, &TFrmFundo::Timer1Timer);

    FormCreate();
}

TFrmFundo::~TFrmFundo()
{
    if (Ativo(m_level) == this)
        SetAtivo(m_level, nullptr);
}

TFrmFundo *TFrmFundo::Ativo(int level) { return level >= 1 && level <= Niveis ? g_ativos[level - 1] : nullptr; }

void TFrmFundo::SetAtivo(int level, TFrmFundo *fundo)
{
    if (level >= 1 && level <= Niveis)
        g_ativos[level - 1] = fundo;
}

void TFrmFundo::FormCreate()
{
    // Cover the work area from the desktop's origin; without a screen keep
    // the default size rather than fail.
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect area = screen->availableGeometry();
    if (area.isEmpty())
        area = screen->geometry();
    setGeometry(0, 0, area.x() + area.width(), area.y() + area.height());
}

void TFrmFundo::FormShow()
{
    if (!config(m_level).naAtivacao)
        startTimer1();
}

bool TFrmFundo::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && config(m_level).naAtivacao)
        startTimer1();
    return TForm::event(event);
}

void TFrmFundo::startTimer1()
{
    // Once per backdrop: re-activation after the dialog closed must not show it again.
    if (m_timerStarted)
        return;
    m_timerStarted = true;
    Timer1->start();
}

void TFrmFundo::keyPressEvent(QKeyEvent *event)
{
    if (config(m_level).bloqueiaAltF4 && event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        event->accept();
        return;
    }
    // A backdrop is not a dialog the user answers: Escape does not end it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TForm::keyPressEvent(event);
}

void TFrmFundo::closeEvent(QCloseEvent *event)
{
    // The window manager turns Alt+F4 into a close request: the first level refuses it.
    if (config(m_level).bloqueiaAltF4 && event->spontaneous()) {
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}

void TFrmFundo::Timer1Timer()
{
    Timer1->stop();
    // Nothing to show: end at once instead of leaving a backdrop nobody can close.
    if (!X) {
        done(0);
        return;
    }
    int result = 0;
    try {
        if (!X->parentWidget() && windowHandle()) {
            // Keep the dialog stacked above its backdrop.
            X->winId();
            if (QWindow *w = X->windowHandle())
                w->setTransientParent(windowHandle());
        }
        result = X->exec();
        if (X)
            setTag(X->Tag());
    } catch (...) {
        // Not a cancel: the backdrop ends and the failure goes on to the caller of its
        // modal loop (MostraFundoModal raises it there).
        m_erro = std::current_exception();
        result = 0;
    }
    // The caller frees X either way.
    done(result);
}
