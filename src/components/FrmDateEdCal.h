#pragma once
// The month calendar of the date edit: a small borderless window with the month and year
// on a caption panel, arrows that step the month (Shift: a year, Ctrl: ten years), a close
// button and a 7 x 7 grid, day names first (Sunday first) and six weeks of days, those of
// other months in grey. Double-click or Enter on a day gives it to the edit; Esc or the
// close button leaves the edit as it was. One calendar serves the whole run.
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <array>

class TEvDateEdit;
class TFrmDateEdCal;

// A small button of the caption: the style's face with its picture drawn centred over it
// (the style's icon margins leave no room at this size).
class TBotaoPequeno : public QToolButton
{
    Q_OBJECT
public:
    TBotaoPequeno(const QPixmap &figura, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap m_figura;
};

// An arrow of the month stepper: keeps the modifier keys held when it was pressed.
class TSetaMes : public TBotaoPequeno
{
    Q_OBJECT
public:
    using TBotaoPequeno::TBotaoPequeno;
    Qt::KeyboardModifiers modificadores() const { return m_mods; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    Qt::KeyboardModifiers m_mods;
};

// The horizontal pair of arrows (left steps back, right forward).
class TUpDownMes : public QWidget
{
    Q_OBJECT
public:
    explicit TUpDownMes(QWidget *parent);
    TSetaMes *esquerda() const { return m_esq; }
    TSetaMes *direita() const { return m_dir; }

signals:
    void passo(int passo, Qt::KeyboardModifiers mods);

private:
    TSetaMes *m_esq;
    TSetaMes *m_dir;
};

// The grid of days, drawn by the calendar.
class TGradeDias : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLargura = 25, kAltura = 15;
    TGradeDias(TFrmDateEdCal *form, QWidget *parent);
    // Rectangle of the cell in column c, row r (row 0: day names).
    static QRect celula(int c, int r);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void selecionaEm(const QPoint &pt);
    TFrmDateEdCal *m_form;
};

class TFrmDateEdCal : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLargura = 179, kAltura = 131;

    explicit TFrmDateEdCal(QWidget *parent = nullptr);

    // The calendar of the run: made on first use, kept until the application ends.
    static TFrmDateEdCal *daExecucao();
    // Destroys the calendar of the run (the next use makes a new one).
    static void encerra();

    // Opens the calendar for edit (placed beside it) on the edit's date, or on hoje when
    // the edit has none.
    void abre(TEvDateEdit *edit, const QDate &hoje);

    QDate FActiveDate;
    QPointer<TEvDateEdit> FOnwerEdt;
    bool FChangingCel = false;

    QDate dataDaCelula(int i) const { return m_datas[std::size_t(i)]; }
    int cursor() const { return m_cursor; } // the cell (0..41) under the grid cursor
    QString nomeDia(int coluna) const { return m_nomes[std::size_t(coluna)]; }
    QLabel *PanMonth() const { return m_panMonth; }
    TUpDownMes *UpDownMonth() const { return m_upDown; }
    QToolButton *BtnClose() const { return m_btnClose; }
    TGradeDias *StrGrid() const { return m_grade; }

    // Grid actions.
    void selecionaCelula(int i);
    void escolhe();
    void passa(int passo, Qt::KeyboardModifiers mods);
    void preenche();

protected:
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void pintaTitulo(const QColor &fundo, const QColor &texto);

    QFrame *m_panBack;
    QLabel *m_panMonth;
    TUpDownMes *m_upDown;
    QToolButton *m_btnClose;
    TGradeDias *m_grade;
    std::array<QDate, 42> m_datas{};
    std::array<QString, 7> m_nomes{};
    int m_cursor = 0;
    bool m_foiAtivado = false;
    int FLastX = 0, FLastY = 0;
};
