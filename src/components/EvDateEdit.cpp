/*
 * Keeps a date as a day count, m_data, and the masked text of a line edit in step with it. Typing
 * goes from textEdited to textoMudou, which passes the displayed text through normaliza and
 * interpreta into m_data; the setters go the other way, and atualiza rewrites the text and its
 * mask from m_data. On leaving, focusOutEvent accepts the text, completes it from today's date, or
 * refuses it and takes the focus back. m_focado marks an edit still in progress.
 */
#include "components/EvDateEdit.h"

#include "components/FrmDateEdCal.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

TEvBtnDateEdit::TEvBtnDateEdit(QWidget *parent)
    : QToolButton(parent)
{
    // A click must not move the focus out of the edit, or its focusOutEvent would check the
    // half-typed text before the calendar opens.
    setFocusPolicy(Qt::NoFocus);
}

void TEvBtnDateEdit::setFigura(const QPixmap &figura)
{
    const int w = figura.width(), h = figura.height();
    // A 26 x 13 strip gives 26 / 13 = 2 square images; 20 x 13 is no multiple, so it counts as one
    // picture 20 wide. The height is tested first because it is the divisor.
    m_imagens = (h > 0 && w % h == 0 && w / h <= 4 && w / h >= 1) ? w / h : 1;
    const int lado = m_imagens > 1 ? h : w;
    QIcon icone;
    icone.addPixmap(figura.copy(0, 0, lado, h), QIcon::Normal);
    if (m_imagens >= 2)
        icone.addPixmap(figura.copy(h, 0, h, h), QIcon::Disabled);
    setIcon(icone);
    setIconSize(QSize(lado, h));
}

void TEvBtnDateEdit::paintEvent(QPaintEvent *e)
{
    QToolButton::paintEvent(e);
    if (isDown() || width() < 4 || height() < 4)
        return;
    QPainter p(this);
    const QPalette &pal = palette();
    const QRect r = rect().adjusted(0, 0, -1, -1);
    auto moldura = [&](const QRect &q, const QColor &alto, const QColor &baixo) {
        p.setPen(alto);
        p.drawLine(q.topLeft(), q.topRight());
        p.drawLine(q.topLeft(), q.bottomLeft());
        p.setPen(baixo);
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    };
    moldura(r, pal.color(QPalette::Button), pal.color(QPalette::Shadow));
    moldura(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
}

TEvDateEdit::TEvDateEdit(QWidget *parent, const platform::Clock &relogio)
    : QLineEdit(parent)
    , m_relogio(relogio)
{
    m_botao = new TEvBtnDateEdit(this);
    m_botao->setObjectName(QStringLiteral("FButton"));
    m_botao->hide();
    setGlyph(QPixmap());
    connect(m_botao, &QToolButton::clicked, this, [this] {
        if (OnBtnClick)
            OnBtnClick(this);
        else
            ShowCalendar();
    });
    // textEdited fires for the user's edits and not for setText, so a date set by code does not
    // reach OnChange.
    connect(this, &QLineEdit::textEdited, this, [this] { textoMudou(); });
}

QString TEvDateEdit::formato() const { return m_century ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"); }

int TEvDateEdit::diasDoMes(int mes, int ano)
{
    static const char kDias[] = "312831303130313130313031";
    if (mes < 1 || mes > 12)
        return 0;
    if (mes == 2 && ((ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0))
        return 29;
    // Two characters per month: for April, (4 - 1) * 2 = 6, and characters 6 and 7 read 30.
    return (kDias[(mes - 1) * 2] - '0') * 10 + (kDias[(mes - 1) * 2 + 1] - '0');
}

double TEvDateEdit::paraValor(const QDate &data)
{
    // 30 December 1899 itself counts 0 and 1 January 1900 counts 2, so zero is a real date and an
    // invalid one needs kSemData.
    return data.isValid() ? double(QDate(1899, 12, 30).daysTo(data)) : kSemData;
}

QDate TEvDateEdit::deValor(double valor)
{
    return valor == kSemData ? QDate() : QDate(1899, 12, 30).addDays(qint64(valor));
}

QString TEvDateEdit::normaliza(const QString &texto) const
{
    QString s;
    for (const QChar c : texto)
        if (c.isDigit() || c == QLatin1Char('/'))
            s += c;
    // The extra slashes guarantee three fields after the split: "25" becomes "25//" and ends as
    // 25/00/0000.
    s += QStringLiteral("//");
    const QStringList campos = s.split(QLatin1Char('/'));
    auto doisDigitos = [](QString v) {
        v = QStringLiteral("00") + v;
        return v.right(2);
    };
    const QString dia = doisDigitos(campos.value(0));
    const QString mes = doisDigitos(campos.value(1));
    QString ano = campos.value(2);
    if (ano.isEmpty())
        ano = QStringLiteral("0000");
    int atual = m_relogio.today().year();
    // With OverCentury 30 and today in 2024, a typed 45 is above the limit and takes its century
    // from 1924, giving 1945, while 12 gives 2012. Years of three or four digits are not shifted.
    if (OverCentury != 0 && ano.toInt() > OverCentury && ano.size() < 3)
        atual -= 100;
    const QString base = QString::number(atual).rightJustified(4, QLatin1Char('0'));
    if (ano.size() < 4)
        ano = base.left(4 - int(ano.size())) + ano;
    return dia + QLatin1Char('/') + mes + QLatin1Char('/') + ano;
}

// Reads fixed positions, so the text must have two-digit day and month fields, as normaliza and
// formato produce. A field that is not a number reads as 0, which completa takes as missing and
// ehValido as invalid.
TEvDateEdit::Partes TEvDateEdit::divide(const QString &texto) const
{
    auto campo = [&](int inicio, int n) {
        QString v = texto.mid(inicio, n);
        v.remove(QLatin1Char(' '));
        v.remove(m_base);
        return v.toInt();
    };
    Partes p{campo(0, 2), campo(3, 2), campo(6, 4)};
    // Eight characters mean a two-digit year: in 2024, 2024 / 100 * 100 = 2000 is added, so
    // 05/03/24 gives 2024.
    if (texto.size() == 8)
        p.ano += m_relogio.today().year() / 100 * 100;
    return p;
}

bool TEvDateEdit::ehBranco(const QString &texto) const
{
    for (const QChar c : texto)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return false;
    return true;
}

bool TEvDateEdit::ehValido(const QString &texto) const
{
    const Partes p = divide(texto);
    return p.dia != 0 && p.mes != 0 && p.ano != 0 && p.mes <= 12 && p.dia <= diasDoMes(p.mes, p.ano);
}

double TEvDateEdit::interpreta(const QString &texto) const
{
    if (ehBranco(texto) || !ehValido(texto))
        return kSemData;
    const Partes p = divide(texto);
    return paraValor(QDate(p.ano, p.mes, p.dia));
}

QString TEvDateEdit::completa(const QString &texto) const
{
    Partes p = divide(texto);
    const QDate hoje = m_relogio.today();
    // Year and month are settled before the day, because the day's limit depends on both: on 31
    // January 2023, 00/02/0000 becomes 28/02/2023.
    if (p.ano == 0)
        p.ano = hoje.year();
    if (p.mes == 0)
        p.mes = hoje.month();
    else if (p.mes > 12)
        p.mes = 12;
    if (p.dia == 0)
        p.dia = hoje.day();
    // Also today's day past the month's length (31 in April): the month's last day.
    p.dia = std::min(p.dia, diasDoMes(p.mes, p.ano));
    return QDate(p.ano, p.mes, p.dia).toString(formato());
}

void TEvDateEdit::setCentury(bool century)
{
    m_century = century;
    aplicaMascara();
    atualiza();
}

void TEvDateEdit::setBaseChar(QChar base)
{
    if (base.isNull())
        return;
    m_base = base;
    aplicaMascara();
    atualiza();
}

void TEvDateEdit::setShowButton(bool mostra)
{
    m_mostraBotao = mostra;
    m_botao->setVisible(mostra);
    // Showing the button does not change the edit's size, so the layout is run by hand; the null
    // event tells resizeEvent to skip the base class.
    resizeEvent(nullptr);
}

void TEvDateEdit::resizeEvent(QResizeEvent *evento)
{
    if (evento)
        QLineEdit::resizeEvent(evento);
    const int h = height();
    if (m_mostraBotao) {
        // The button is a square as tall as the edit: at 120 x 24 it starts at x = 96, and the
        // text margin is 26.
        m_botao->setGeometry(width() - h, 0, h, h);
        setTextMargins(0, 0, h + 2, 0);
    } else {
        setTextMargins(0, 0, 0, 0);
    }
}

void TEvDateEdit::aplicaMascara()
{
    m_aplicandoMascara = true;
    setInputMask((m_century ? QStringLiteral("99/99/9999;") : QStringLiteral("99/99/99;")) + m_base);
    m_aplicandoMascara = false;
}

void TEvDateEdit::atualiza()
{
    m_aplicandoMascara = true;
    // Without a date the mask is removed as well, so the edit looks empty instead of showing the
    // mask's slashes and blanks.
    if (DateEmpty()) {
        setInputMask(QString());
        clear();
    } else {
        if (inputMask().isEmpty() && hasFocus())
            aplicaMascara();
        setText(deValor(m_data).toString(formato()));
        if (hasFocus())
            selectAll();
    }
    m_aplicandoMascara = false;
}

void TEvDateEdit::setDateValue(double valor)
{
    m_data = valor;
    atualiza();
}

QDate TEvDateEdit::Date() const { return deValor(m_data); }
void TEvDateEdit::setDate(const QDate &d) { setDateValue(paraValor(d)); }

QString TEvDateEdit::DateText() const
{
    return DateEmpty() ? (m_century ? QStringLiteral("00/00/0000") : QStringLiteral("00/00/00"))
                       : deValor(m_data).toString(formato());
}

void TEvDateEdit::setDateText(const QString &texto)
{
    m_data = interpreta(normaliza(texto));
    atualiza();
}

void TEvDateEdit::textoMudou()
{
    // A date counts as soon as its year has a digit: in 2024, with OverCentury 0, typing
    // 05/03/2024 gives no date up to the month, then passes through the years 2022, 2020 and 2202
    // before 2024.
    m_data = interpreta(normaliza(displayText()));
    if (!m_aplicandoMascara && OnChange)
        OnChange(this);
}

void TEvDateEdit::focusInEvent(QFocusEvent *evento)
{
    m_aplicandoMascara = true;
    // m_focado is still true after a window switch or a refused date, and then the typed text is
    // kept. Otherwise the line is rebuilt from the value, with the mask set before the text.
    if (!m_focado) {
        const double d = m_data;
        clear();
        aplicaMascara();
        if (d != kSemData)
            setText(deValor(d).toString(formato()));
    }
    m_focado = true;
    m_aplicandoMascara = false;
    QLineEdit::focusInEvent(evento);
    selectAll();
}

void TEvDateEdit::focusOutEvent(QFocusEvent *evento)
{
    // Another window taking the activation (the calendar, a message) is not leaving the
    // edit: the text is checked when the focus moves on inside the form.
    if (evento->reason() == Qt::ActiveWindowFocusReason || evento->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(evento);
        return;
    }
    const QString texto = normaliza(displayText());
    // Blankness is tested on the raw text because normaliza adds the century: 00/00/00 turns into
    // 00/00/2000, which no longer looks blank.
    const bool branco = ehBranco(displayText());
    if (branco || ehValido(texto)) {
        if (!branco)
            setText(completa(texto));
        m_focado = false;
    } else if (AssumeDefault) {
        setText(completa(texto));
        m_focado = false;
    } else {
        if (OnDateError)
            OnDateError(this);
        else
            QApplication::beep();
        // m_focado stays true here, so the focusInEvent after the queued setFocus keeps the
        // refused text for correction.
        selectAll();
        QLineEdit::focusOutEvent(evento);
        // The focus stays in the edit.
        QMetaObject::invokeMethod(
            this, [this] { setFocus(); }, Qt::QueuedConnection);
        return;
    }
    // setText above did not emit textEdited, so the value is read again from the final text.
    m_data = interpreta(normaliza(displayText()));
    QLineEdit::focusOutEvent(evento);
}

void TEvDateEdit::keyPressEvent(QKeyEvent *evento)
{
    // The letter c has no place in a date, so it serves as the calendar key, even with the button
    // hidden. Going through click() respects OnBtnClick; with the button disabled the key is
    // swallowed.
    if (evento->text().compare(QLatin1String("c"), Qt::CaseInsensitive) == 0) {
        if (m_botao->isEnabled())
            m_botao->click();
        return;
    }
    if (evento->text() == QLatin1String(".")) {
        QKeyEvent barra(QEvent::KeyPress, Qt::Key_Slash, evento->modifiers(), QStringLiteral("/"));
        QLineEdit::keyPressEvent(&barra);
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Escape) {
        evento->ignore(); // the form's default and cancel buttons act
        return;
    }
    QLineEdit::keyPressEvent(evento);
}

QPixmap TEvDateEdit::figuraPadrao()
{
    // Two 13 x 13 leaves of a wall calendar: a red band with two rings over a white page
    // ruled in days; the second, for the disabled button, in greys.
    QPixmap figura(26, 13);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    for (int k = 0; k < 2; ++k) {
        const int x0 = 13 * k;
        const bool cinza = k == 1;
        const QColor borda = cinza ? QColor(0x80, 0x80, 0x80) : QColor(0x00, 0x00, 0x00);
        const QColor faixa = cinza ? QColor(0xA0, 0xA0, 0xA0) : QColor(0xC0, 0x00, 0x00);
        const QColor papel = cinza ? QColor(0xE0, 0xE0, 0xE0) : QColor(0xFF, 0xFF, 0xFF);
        const QColor dia = cinza ? QColor(0xA0, 0xA0, 0xA0) : QColor(0x00, 0x00, 0x80);
        p.fillRect(x0 + 1, 2, 11, 10, papel);
        p.fillRect(x0 + 1, 2, 11, 3, faixa);
        p.setPen(borda);
        p.drawRect(x0 + 0, 1, 12, 11);
        p.drawLine(x0 + 3, 0, x0 + 3, 2);
        p.drawLine(x0 + 9, 0, x0 + 9, 2);
        // The marks start at x 2, 5, 8 and 10; the fourth moves left by one, since at 11 its
        // second pixel would fall on the border at 12.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                p.fillRect(x0 + 2 + c * 3 - (c == 3 ? 1 : 0), 6 + r * 2, 2, 1, dia);
        if (!cinza)
            p.fillRect(x0 + 5, 8, 2, 1, QColor(0xC0, 0x00, 0x00)); // today
    }
    return figura;
}

void TEvDateEdit::setGlyph(const QPixmap &figura)
{
    m_glyph = figura.isNull() ? figuraPadrao() : figura;
    m_botao->setFigura(m_glyph);
}

bool TEvDateEdit::EnabledBtn() const { return m_botao->isEnabled(); }
void TEvDateEdit::setEnabledBtn(bool habilitado) { m_botao->setEnabled(habilitado); }
QString TEvDateEdit::HintBtn() const { return m_botao->toolTip(); }
void TEvDateEdit::setHintBtn(const QString &dica) { m_botao->setToolTip(dica); }

void TEvDateEdit::ShowCalendar() { TFrmDateEdCal::daExecucao()->abre(this, m_relogio.today()); }
