#pragma once
// The date edit: a masked one-line edit for a day-month-year date ("dd/mm/yyyy"), the date
// held as a day count since 30 December 1899 with one value meaning no date. Typed text is
// normalised as it changes; leaving completes an incomplete date (AssumeDefault) or
// reports it. An optional button on the right edge opens a month calendar.
#include "platform/Clock.h"

#include <QDate>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

#include <functional>

// The calendar button: takes no focus; in its up state it shows two 1-pixel frames on its
// edge (outer: button face top-left, window frame bottom-right; inner: highlight
// top-left, shadow bottom-right).
class TEvBtnDateEdit : public QToolButton
{
    Q_OBJECT
public:
    explicit TEvBtnDateEdit(QWidget *parent);
    // The picture: one strip of images of the same width and height (normal, disabled,
    // ...); more than one only when the width is a multiple of the height, at most 4.
    void setFigura(const QPixmap &figura);
    int NumGlyphs() const { return m_imagens; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int m_imagens = 1;
};

class TEvDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr double kSemData = -693594; // the day count of the zero date

    explicit TEvDateEdit(QWidget *parent = nullptr, const platform::Clock &relogio = platform::systemClock());

    bool AssumeDefault = true;
    bool AutoHideCalendar = true;
    int OverCentury = 0;
    std::function<void(QObject *)> OnBtnClick;
    std::function<void(QObject *)> OnDateError;
    std::function<void(QObject *)> OnChange;

    bool Century() const { return m_century; }
    void setCentury(bool century);
    QChar BaseChar() const { return m_base; }
    // The null character is refused (the call changes nothing).
    void setBaseChar(QChar base);
    bool ShowButton() const { return m_mostraBotao; }
    void setShowButton(bool mostra);

    double DateValue() const { return m_data; }
    void setDateValue(double valor);
    QDate Date() const;
    void setDate(const QDate &data);
    bool DateEmpty() const { return m_data == kSemData; }
    QString DateText() const;
    void setDateText(const QString &texto);

    bool EnabledBtn() const;
    void setEnabledBtn(bool habilitado);
    QString HintBtn() const;
    void setHintBtn(const QString &dica);
    QPixmap Glyph() const { return m_glyph; }
    // A null picture reloads the built-in one.
    void setGlyph(const QPixmap &figura);
    // The built-in picture of the button: 26 x 13, the normal and the disabled image.
    static QPixmap figuraPadrao();

    // Opens the month calendar beside the edit (the one calendar of the run).
    void ShowCalendar();
    TEvBtnDateEdit *botao() const { return m_botao; }

    // The algorithms on text, for a given today (S is "/").
    QString normaliza(const QString &texto) const;
    bool ehBranco(const QString &texto) const;
    bool ehValido(const QString &texto) const;
    // The completed date in the display format.
    QString completa(const QString &texto) const;
    double interpreta(const QString &texto) const;

    static double paraValor(const QDate &data);
    static QDate deValor(double valor);
    static int diasDoMes(int mes, int ano);

protected:
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    struct Partes
    {
        int dia = 0, mes = 0, ano = 0;
    };
    Partes divide(const QString &texto) const;
    QString formato() const;
    void aplicaMascara();
    void atualiza();
    void textoMudou();

    const platform::Clock &m_relogio;
    double m_data = kSemData;
    bool m_century = true;
    QChar m_base = QLatin1Char('_');
    bool m_mostraBotao = false;
    bool m_focado = false;
    bool m_aplicandoMascara = false;
    TEvBtnDateEdit *m_botao = nullptr;
    QPixmap m_glyph;
};
