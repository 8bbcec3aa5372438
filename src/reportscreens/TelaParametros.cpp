/*
 * Builds, fills and steers the widgets of the report parameter screens. The free functions work on
 * widgets the caller passes in; the check state of a list's items is the sole record of a choice,
 * written by preencheLista and marcaTodos and read back by marcados. ComboAoAbrir puts a callback
 * ahead of its drop-down and sizes itself from texts it may not hold yet. SoDigitos and MoveFoco
 * are event filters that swallow key presses before the watched widget gets them.
 */
#include "reportscreens/TelaParametros.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>

namespace telasrelatorio {

QLabel *cabecalho(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    l->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-weight: bold; padding: 2px 4px;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #408080, stop:1 #53A6A7); }"));
    return l;
}

// The layout comes back without a parent, so the caller has to add it to a widget or to another
// layout. The stretch after the first button is what pushes the other two to the right.
QHBoxLayout *barraDeBotoes(QPushButton *layout, QPushButton *imprimir, QPushButton *cancela)
{
    // Enter in a field that does not take it for itself prints, on both screens (not the
    // first button the Tab order meets, which is "Layout").
    imprimir->setDefault(true);
    auto *h = new QHBoxLayout;
    h->addWidget(layout);
    h->addStretch();
    h->addWidget(imprimir);
    h->addWidget(cancela);
    return h;
}

namespace {

// The widget that takes the focus for a control in the Tab chain: a page control's tabs;
// for a control that takes no focus itself (an edit made of parts), its first part that does.
QWidget *recebeFoco(QWidget *w)
{
    // The search stops at direct children so that the tab bar of a page control nested in one of
    // the pages is not taken instead.
    if (auto *paginas = qobject_cast<QTabWidget *>(w))
        return paginas->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (w->focusPolicy() & Qt::TabFocus)
        return w;
    // Its parts follow it in the focus chain (its drop-down windows are not among them).
    for (QWidget *f = w->nextInFocusChain(); f && f != w && w->isAncestorOf(f); f = f->nextInFocusChain())
        if ((f->focusPolicy() & Qt::TabFocus) && f->window() == w->window())
            return f;
    return w;
}

} // namespace

void ordemDeTab(std::initializer_list<QWidget *> controles)
{
    QWidget *anterior = nullptr;
    for (QWidget *w : controles) {
        // A null entry is skipped while anterior keeps its value, so the neighbours are still
        // joined: {A, null, C} sets A before C.
        QWidget *atual = w ? recebeFoco(w) : nullptr;
        if (anterior && atual)
            QWidget::setTabOrder(anterior, atual);
        if (atual)
            anterior = atual;
    }
}

void preencheLista(QListWidget *lista, const QStringList &itens)
{
    // Clearing deletes the old items, so a pointer to one of them must not be kept across this
    // call.
    lista->clear();
    for (const QString &t : itens) {
        auto *item = new QListWidgetItem(t, lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QStringList marcados(const QListWidget *lista)
{
    // A null list gives an empty result.
    QStringList r;
    for (int i = 0; lista && i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            r << lista->item(i)->text();
    return r;
}

void marcaTodos(QListWidget *lista, bool marca)
{
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(marca ? Qt::Checked : Qt::Unchecked);
}

void desmarcaEDesabilita(QListWidget *lista)
{
    if (lista->count() == 0)
        return;
    // Unchecking is needed besides disabling: marcados looks at the check state alone and would
    // still return the items of a disabled list.
    marcaTodos(lista, false);
    lista->setEnabled(false);
}

void ComboAoAbrir::showPopup()
{
    // The callback goes first because the width below is measured over the items it puts in the
    // list.
    if (aoAbrir)
        aoAbrir();
    // The frame counts on both sides, and the scroll bar's width is added so that it does not
    // cover the end of the longest text.
    view()->setMinimumWidth(larguraDoTextoMaisLongo() + 2 * view()->frameWidth()
                            + view()->verticalScrollBar()->sizeHint().width());
    QComboBox::showPopup();
}

int ComboAoAbrir::larguraDoTextoMaisLongo() const
{
    int largura = 0;
    for (const QString &r : rotulosPossiveis)
        largura = std::max(largura, fontMetrics().horizontalAdvance(r));
    for (int i = 0; i < count(); ++i)
        largura = std::max(largura, fontMetrics().horizontalAdvance(itemText(i)));
    // The room an entry of the list leaves around its text.
    return largura + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
}

QSize ComboAoAbrir::sizeHint() const
{
    QSize s = QComboBox::sizeHint();
    if (rotulosPossiveis.isEmpty())
        return s;
    QStyleOptionComboBox opcao;
    initStyleOption(&opcao);
    int texto = 0;
    for (const QString &r : rotulosPossiveis)
        texto = std::max(texto, fontMetrics().horizontalAdvance(r));
    // The style adds the frame and the arrow around the bare text size. The result can only widen
    // the usual hint, so an item longer than the announced texts still fits.
    const QSize inteiro
        = style()->sizeFromContents(QStyle::CT_ComboBox, &opcao, QSize(texto, fontMetrics().height()), this);
    s.setWidth(std::max(s.width(), inteiro.width()));
    return s;
}

QSize ComboAoAbrir::minimumSizeHint() const
{
    // Raising the minimum as well keeps a tight layout from squeezing the box below its longest
    // text.
    QSize s = QComboBox::minimumSizeHint();
    if (!rotulosPossiveis.isEmpty())
        s.setWidth(std::max(s.width(), sizeHint().width()));
    return s;
}

void ComboAoAbrir::keyPressEvent(QKeyEvent *e)
{
    const QString texto = e->text();
    // Enter, Backspace and the like carry no text or a control character, and Ctrl or Alt marks a
    // shortcut; none of these counts as typing.
    const bool digita
        = !texto.isEmpty() && texto.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // With the list closed, one typed character runs aoAbrir here and again in showPopup, so the
    // callback has to bear running twice in a row.
    if (digita && aoAbrir)
        aoAbrir();
    QComboBox::keyPressEvent(e);
    if (digita && !view()->isVisible())
        showPopup();
}

bool SoDigitos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const QString texto = static_cast<QKeyEvent *>(evento)->text();
        // Typing "1a2,5" leaves "12,5". Backspace passes because its text is not printable.
        if (texto.size() == 1 && texto.at(0).isPrint() && !texto.at(0).isDigit() && texto.at(0) != QLatin1Char(','))
            return true;
    }
    return QObject::eventFilter(objeto, evento);
}

void MoveFoco::instala(std::initializer_list<QWidget *> controles)
{
    // The widgets do not own the filter: it works for as long as this object lives.
    for (QWidget *w : controles)
        if (w)
            w->installEventFilter(this);
}

bool MoveFoco::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(objeto);
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (w && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down)) {
            w->nextInFocusChain()->setFocus(Qt::TabFocusReason);
            // The key ends here: Enter does not go on to press the default button, and Down does
            // not move inside the widget.
            return true;
        }
        if (w && tecla == Qt::Key_Up) {
            w->previousInFocusChain()->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}

} // namespace telasrelatorio
