#include "components/RotuloNome.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// Room for a few words when the layout has room to give: the hint never follows the text.
constexpr int kCaracteresDoPedido = 20;

} // namespace

TRotuloNome::TRotuloNome(const QString &texto, QWidget *parent)
    : QLabel(texto, parent)
{
    // A registry's name is shown as it is written, never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString TRotuloNome::textoMostrado() const
{
    QString t = text();
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int m = margin();
    const int largura = contentsRect().width() - 2 * m;
    return fontMetrics().elidedText(t, Qt::ElideRight, std::max(0, largura));
}

QSize TRotuloNome::sizeHint() const
{
    const QMargins cm = contentsMargins();
    const int extra = cm.left() + cm.right() + 2 * margin();
    return {fontMetrics().averageCharWidth() * kCaracteresDoPedido + extra,
            fontMetrics().height() + cm.top() + cm.bottom() + 2 * margin()};
}

QSize TRotuloNome::minimumSizeHint() const
{
    const QMargins cm = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + cm.left() + cm.right() + 2 * margin(),
            fontMetrics().height() + cm.top() + cm.bottom() + 2 * margin()};
}

void TRotuloNome::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawFrame(&p);
    const int m = margin();
    const QRect r = contentsRect().adjusted(m, m, -m, -m);
    style()->drawItemText(&p, r, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(), isEnabled(),
                          textoMostrado(), foregroundRole());
}

bool TRotuloNome::event(QEvent *e)
{
    // The name cut to the room shows whole as the tip; a label with a tip of its own keeps it.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (cortado())
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), text(), this);
        else {
            QToolTip::hideText();
            e->ignore();
        }
        return true;
    }
    return QLabel::event(e);
}
