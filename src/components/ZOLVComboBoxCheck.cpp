#include "components/ZOLVComboBoxCheck.h"

#include "data/Exception.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QToolButton>

TZOLVComboBoxCheck::TZOLVComboBoxCheck(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    resize(138, 22);
    const QString dica = QStringLiteral("Pressione \"Enter\" para adicionar o filtro na lista!");
    cbLista = new QComboBox(this);
    cbLista->setObjectName(QStringLiteral("cbLista"));
    cbLista->setFocusPolicy(Qt::NoFocus);
    cbLista->setToolTip(dica);
    m_modelo = new QStandardItemModel(cbLista);
    cbLista->setModel(m_modelo);
    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setToolTip(dica);
    edtCodigo->installEventFilter(this);
    edtCodigo->raise();
    btnLimpar = new QToolButton(this);
    btnLimpar->setObjectName(QStringLiteral("btnLimpar"));
    btnLimpar->setText(QStringLiteral("X"));
    btnLimpar->setFocusPolicy(Qt::NoFocus);
    btnLimpar->setToolTip(QStringLiteral("Clique aqui para limpar os filtros!"));
    connect(btnLimpar, &QToolButton::clicked, this, &TZOLVComboBoxCheck::limpa);
    connect(cbLista, QOverload<int>::of(&QComboBox::activated), this, &TZOLVComboBoxCheck::escolhe);
}

void TZOLVComboBoxCheck::resizeEvent(QResizeEvent *)
{
    const int h = height();
    btnLimpar->setGeometry(width() - 20, 0, 20, h);
    cbLista->setGeometry(0, 0, width() - 20, h);
    // The entry covers the list's text, leaving its drop-down arrow visible.
    edtCodigo->setGeometry(0, 0, std::max(0, cbLista->width() - 15), h);
}

void TZOLVComboBoxCheck::setEditMask(const QString &mask)
{
    m_mask = mask;
    const QStringList partes = mask.split(QLatin1Char(';'));
    m_branco = partes.size() > 2 && !partes.at(2).isEmpty() ? partes.at(2).at(0) : QChar(QLatin1Char('_'));
    edtCodigo->setInputMask(partes.first().isEmpty() ? QString() : partes.first() + QLatin1Char(';') + m_branco);
}

QStringList TZOLVComboBoxCheck::Items() const
{
    QStringList r;
    for (int i = 0; i < m_modelo->rowCount(); ++i)
        r << m_modelo->item(i)->text();
    return r;
}

void TZOLVComboBoxCheck::setItems(const QStringList &items)
{
    m_modelo->clear();
    m_selecionados.clear();
    for (const QString &t : items) {
        auto *item = new QStandardItem(t);
        item->setCheckable(true);
        item->setCheckState(Qt::Unchecked);
        m_modelo->appendRow(item);
        m_selecionados << false;
    }
}

QString TZOLVComboBoxCheck::Text() const
{
    QString t = edtCodigo->displayText();
    if (!edtCodigo->inputMask().isEmpty())
        t.replace(m_branco, QLatin1Char(' '));
    return t;
}

void TZOLVComboBoxCheck::setText(const QString &texto) { edtCodigo->setText(texto); }

bool TZOLVComboBoxCheck::IsEmpty() const { return m_modelo->rowCount() == 0; }

QString TZOLVComboBoxCheck::textoChave(const QString &codigo)
{
    QString k = codigo;
    for (const QChar c : {QLatin1Char('-'), QLatin1Char('.'), QLatin1Char('_'), QLatin1Char(';')})
        k.remove(c);
    return k.trimmed();
}

qint64 TZOLVComboBoxCheck::chave(const QString &codigo)
{
    const QString k = textoChave(codigo);
    bool ok = false;
    const qint64 v = k.toLongLong(&ok);
    if (!ok || k.contains(QLatin1Char('+')))
        throw core::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(k));
    return v;
}

void TZOLVComboBoxCheck::guarda(const QString &codigo)
{
    const qint64 k = chave(codigo);
    if (!m_filtros.contains(k))
        m_filtros.insert(k, codigo);
    if (!AdUltNivel)
        return;
    // With each code of 8 or 17 digits, its parent code too.
    const int digitos = int(textoChave(codigo).size());
    QString pai;
    if (digitos == 8)
        pai = codigo.left(10) + QStringLiteral("00");
    else if (digitos == 17)
        pai = codigo.left(17) + QStringLiteral("0000");
    if (pai.isEmpty())
        return;
    const qint64 kp = chave(pai);
    if (!m_filtros.contains(kp))
        m_filtros.insert(kp, pai);
}

void TZOLVComboBoxCheck::adicionaEntrada()
{
    QString entrada = Text();
    entrada.replace(QLatin1Char(' '), QLatin1Char('_'));
    QString vazio = entrada;
    vazio.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('.'), QLatin1Char(' '));
    if (vazio.trimmed().isEmpty())
        return;
    if (m_modelo->rowCount() == 0) {
        setItems({QStringLiteral("Todos")});
    }
    if (Items().contains(entrada))
        return;
    auto *item = new QStandardItem(entrada);
    item->setCheckable(true);
    item->setCheckState(Qt::Checked);
    m_modelo->appendRow(item);
    m_selecionados << true;
    cbLista->setCurrentIndex(m_modelo->rowCount() - 1);
    guarda(entrada);
    disparaChange();
    edtCodigo->setFocus();
    if (isVisible())
        cbLista->showPopup();
}

void TZOLVComboBoxCheck::escolhe(int indice)
{
    if (indice < 0 || indice >= m_modelo->rowCount())
        return;
    m_filtros.clear();
    if (indice != 0)
        m_selecionados[indice] = !m_selecionados.at(indice);
    for (int i = 0; i < m_modelo->rowCount(); ++i) {
        if (indice == 0)
            m_selecionados[i] = m_selecionaTodos;
        m_modelo->item(i)->setCheckState(m_selecionados.at(i) ? Qt::Checked : Qt::Unchecked);
        if (!m_selecionados.at(i) || i == 0)
            continue;
        // Later entries of the same key replace earlier ones.
        const QString codigo = m_modelo->item(i)->text() + QLatin1Char(';');
        m_filtros.insert(chave(codigo), codigo);
        if (AdUltNivel) {
            const QString base = m_modelo->item(i)->text();
            const int digitos = int(textoChave(base).size());
            QString pai;
            if (digitos == 8)
                pai = base.left(10) + QStringLiteral("00;");
            else if (digitos == 17)
                pai = base.left(17) + QStringLiteral("0000;");
            if (!pai.isEmpty())
                m_filtros.insert(chave(pai), pai);
        }
    }
    if (indice == 0)
        m_selecionaTodos = !m_selecionaTodos;
    else
        cbLista->setCurrentIndex(indice);
    if (isVisible())
        cbLista->showPopup();
    disparaChange();
}

void TZOLVComboBoxCheck::limpa()
{
    m_modelo->clear();
    m_selecionados.clear();
    m_filtros.clear();
    disparaChange();
    if (OnButtonClick)
        OnButtonClick(this);
}

void TZOLVComboBoxCheck::disparaChange()
{
    bool temItens = !m_filtros.isEmpty();
    if (OnChange)
        OnChange(this, temItens);
}

TZOLVComboBoxCheck::Condicao TZOLVComboBoxCheck::Filter() const
{
    if (TableName.isEmpty())
        throw core::Exception(
            QStringLiteral("Atenção, Programador! Preencher a propriedade TableName do Componente ") + objectName());
    if (FieldName.isEmpty())
        throw core::Exception(
            QStringLiteral("Atenção, Programador! Preencher a propriedade FieldName do Componente ") + objectName());
    const QString coluna = TableName + QLatin1Char('.') + FieldName;
    Condicao c;
    QStringList termos;
    auto termo = [&](const QString &codigo) {
        // Placeholder names of our own: the field name and the term's number.
        const QString nome = QStringLiteral("%1_F%2").arg(FieldName.toUpper()).arg(c.parametros.size() + 1);
        if (codigo.contains(QLatin1Char('_'))) {
            termos << QStringLiteral("%1 LIKE :%2").arg(coluna, nome);
            c.parametros.append({nome, codigo + QLatin1Char('%')});
        } else {
            termos << QStringLiteral("%1 = :%2").arg(coluna, nome);
            c.parametros.append({nome, codigo});
        }
    };
    if (!m_filtros.isEmpty()) {
        for (const QString &v : m_filtros) {
            QString codigo = v;
            termo(codigo.remove(QLatin1Char(';')).trimmed());
        }
    } else if (!textoChave(Text()).isEmpty()) {
        QString codigo = Text();
        codigo.replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString nome = QStringLiteral("%1_F1").arg(FieldName.toUpper());
        termos << QStringLiteral("%1 LIKE :%2").arg(coluna, nome);
        c.parametros.append({nome, codigo + QLatin1Char('%')});
    }
    c.texto = termos.join(QStringLiteral(" OR "));
    if (Parentheses && !c.texto.isEmpty())
        c.texto = QStringLiteral(" (") + c.texto + QStringLiteral(") ");
    return c;
}

bool TZOLVComboBoxCheck::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtCodigo && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Space)
            return true; // a typed blank is discarded
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            adicionaEntrada();
            return true;
        }
    }
    if (objeto == edtCodigo && evento->type() == QEvent::FocusOut && OnExit)
        OnExit(this);
    return QFrame::eventFilter(objeto, evento);
}
