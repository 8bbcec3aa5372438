/*
 * A single filter store, m_filtro, holds the codes and ticks; the combo's item model is only a
 * view that mostraLista() brings into line after a change. Adding, choosing and Filter() reach the
 * store through estado(), which first copies the public names and options into it, so those may be
 * set at any time before the call. OnChange fires once store and list agree again.
 */
#include "components/ZOLVComboBoxCheck.h"

#include "data/Exception.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QToolButton>

TZOLVComboBoxCheck::TZOLVComboBoxCheck(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    resize(138, 22);
    const QString dica = QStringLiteral("Pressione \"Enter\" para adicionar o filtro na lista!");
    cbLista = new QComboBox(this);
    cbLista->setObjectName(QStringLiteral("cbLista"));
    // The list and the clear button take no focus, so the keyboard stays with the entry, whose
    // keys eventFilter() handles.
    cbLista->setFocusPolicy(Qt::NoFocus);
    cbLista->setToolTip(dica);
    m_modelo = new QStandardItemModel(cbLista);
    cbLista->setModel(m_modelo);
    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setToolTip(dica);
    edtCodigo->installEventFilter(this);
    // The entry overlaps the list, so it must stand above it to be seen and clicked.
    edtCodigo->raise();
    btnLimpar = new QToolButton(this);
    btnLimpar->setObjectName(QStringLiteral("btnLimpar"));
    btnLimpar->setText(QStringLiteral("X"));
    btnLimpar->setFocusPolicy(Qt::NoFocus);
    btnLimpar->setToolTip(QStringLiteral("Clique aqui para limpar os filtros!"));
    connect(btnLimpar, &QToolButton::clicked, this, &TZOLVComboBoxCheck::limpa);
    // activated comes from a user's choice alone, so the setCurrentIndex() calls in
    // adicionaEntrada() and escolhe() do not come back into escolhe().
    connect(cbLista, QOverload<int>::of(&QComboBox::activated), this, &TZOLVComboBoxCheck::escolhe);
}

void TZOLVComboBoxCheck::resizeEvent(QResizeEvent *)
{
    const int h = height();
    // At the initial width of 138 the list gets 118, the button the last 20 and the entry 103. The
    // lower bound of 0 keeps a very narrow control from giving the entry a negative width.
    btnLimpar->setGeometry(width() - 20, 0, 20, h);
    cbLista->setGeometry(0, 0, width() - 20, h);
    // The entry covers the list's text, leaving its drop-down arrow visible.
    edtCodigo->setGeometry(0, 0, std::max(0, cbLista->width() - 15), h);
}

void TZOLVComboBoxCheck::setEditMask(const QString &mask)
{
    m_mask = mask;
    // Splitting an empty mask still gives one empty part, so first() is valid and the input mask
    // is removed. "#.#.##;1;_" gives three parts; Qt wants only the mask and the blank character,
    // so "#.#.##;_" is set. Without a third part the blank is "_".
    const QStringList partes = mask.split(QLatin1Char(';'));
    m_branco = partes.size() > 2 && !partes.at(2).isEmpty() ? partes.at(2).at(0) : QChar(QLatin1Char('_'));
    edtCodigo->setInputMask(partes.first().isEmpty() ? QString() : partes.first() + QLatin1Char(';') + m_branco);
}

// Const callers such as Filter() can use this because the store is mutable; the reference is to
// the live store, not to a copy.
TFiltroCodigos &TZOLVComboBoxCheck::estado() const
{
    m_filtro.TableName = TableName;
    m_filtro.FieldName = FieldName;
    m_filtro.Parentheses = Parentheses;
    m_filtro.AdUltNivel = AdUltNivel;
    return m_filtro;
}

void TZOLVComboBoxCheck::mostraLista()
{
    const QStringList &itens = m_filtro.itens();
    // Rows are kept when they are a prefix of the store's list, so the current entry survives an
    // addition: A, B against A, B, C appends one row, while A, B against A, C rebuilds. A model
    // longer than the list fails here at once, which also keeps itens.at(i) in range.
    bool mesmos = m_modelo->rowCount() <= itens.size();
    for (int i = 0; mesmos && i < m_modelo->rowCount(); ++i)
        mesmos = m_modelo->item(i)->text() == itens.at(i);
    if (!mesmos)
        m_modelo->clear();
    for (int i = m_modelo->rowCount(); i < itens.size(); ++i) {
        auto *item = new QStandardItem(itens.at(i));
        item->setCheckable(true);
        m_modelo->appendRow(item);
    }
    for (int i = 0; i < itens.size(); ++i) {
        const Qt::CheckState marca = m_filtro.selecionado(i) ? Qt::Checked : Qt::Unchecked;
        if (m_modelo->item(i)->checkState() != marca)
            m_modelo->item(i)->setCheckState(marca);
    }
}

QStringList TZOLVComboBoxCheck::Items() const { return m_filtro.itens(); }

void TZOLVComboBoxCheck::setItems(const QStringList &items)
{
    m_filtro.defineItens(items);
    // Emptying the model first makes every row new, even where the texts are the same. OnChange is
    // not fired.
    m_modelo->clear();
    mostraLista();
}

QString TZOLVComboBoxCheck::Text() const
{
    QString t = edtCodigo->displayText();
    // With a mask, displayText() carries the blank character in unfilled places: "1.2.__" is read
    // as "1.2." and two spaces. Without a mask a typed "_" is left alone.
    if (!edtCodigo->inputMask().isEmpty())
        t.replace(m_branco, QLatin1Char(' '));
    return t;
}

void TZOLVComboBoxCheck::setText(const QString &texto) { edtCodigo->setText(texto); }

bool TZOLVComboBoxCheck::IsEmpty() const { return m_filtro.itens().isEmpty(); }

void TZOLVComboBoxCheck::adicionaEntrada()
{
    bool novo = false;
    try {
        novo = estado().adiciona(Text());
    } catch (...) {
        // A code that is no number stays in the list, as the current entry.
        mostraLista();
        cbLista->setCurrentIndex(m_modelo->rowCount() - 1);
        throw;
    }
    // When nothing was added, the list, OnChange and the focus are left as they are.
    if (!novo)
        return;
    mostraLista();
    cbLista->setCurrentIndex(m_modelo->rowCount() - 1);
    disparaChange();
    edtCodigo->setFocus();
    if (isVisible())
        cbLista->showPopup();
}

void TZOLVComboBoxCheck::escolhe(int indice)
{
    bool valido = false;
    try {
        valido = estado().escolhe(indice);
    } catch (...) {
        // The store may have changed before it threw, so the list is brought up to date before the
        // error goes on.
        mostraLista();
        throw;
    }
    if (!valido)
        return;
    mostraLista();
    // A rebuild in mostraLista() loses the current index, so it is set again for rows after the
    // first.
    if (indice != 0)
        cbLista->setCurrentIndex(indice);
    if (isVisible())
        cbLista->showPopup();
    disparaChange();
}

void TZOLVComboBoxCheck::limpa()
{
    // The text in the entry is not touched. OnChange comes before OnButtonClick, so the latter's
    // handler already finds the filters gone.
    m_filtro.limpa();
    m_modelo->clear();
    disparaChange();
    if (OnButtonClick)
        OnButtonClick(this);
}

void TZOLVComboBoxCheck::disparaChange()
{
    bool temItens = m_filtro.temFiltros();
    if (OnChange)
        OnChange(this, temItens);
}

// The entry's present text is handed over too, even if Enter has not yet added it.
TZOLVComboBoxCheck::Condicao TZOLVComboBoxCheck::Filter() const { return estado().condicao(Text(), objectName()); }

bool TZOLVComboBoxCheck::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtCodigo && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Space)
            return true; // a typed blank is discarded
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            adicionaEntrada();
            // Enter is consumed here, so it does not go on to the entry or to a dialog's default
            // button.
            return true;
        }
    }
    // The focus loss is only observed: the event still goes on to the entry, which needs it for
    // its own state.
    if (objeto == edtCodigo && evento->type() == QEvent::FocusOut && OnExit)
        OnExit(this);
    return QFrame::eventFilter(objeto, evento);
}
