#pragma once
// Dark translucent backdrop over the desktop's work area; shows its dialog `X`
// modally from inside its own modal loop. One class per nesting level
// (TFrmFundo is level 1, TFrmFundo2 .. TFrmFundo5 the deeper ones); use
// MostraFundoModal (forms/FundoModal.h) rather than these classes directly.
#include "forms/Form.h"

#include <QPointer>

#include <exception>

class QTimer;

class TFrmFundo : public TForm
{
    Q_OBJECT

public:
    explicit TFrmFundo(QWidget *parent = nullptr);
    ~TFrmFundo() override;

    // The dialog to show. Never freed here: the caller owns it.
    QPointer<TForm> X;
    QTimer *Timer1 = nullptr;

    int Level() const { return m_level; }
    // What the dialog raised, once the backdrop has ended (null when it ended normally).
    std::exception_ptr Erro() const { return m_erro; }

    static constexpr int Niveis = 5;
    // The backdrop holding a level (1..Niveis), nullptr while the level is free.
    static TFrmFundo *Ativo(int level);
    static void SetAtivo(int level, TFrmFundo *fundo);

protected:
    TFrmFundo(int level, QWidget *parent);

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void FormShow() override;

private:
    void FormCreate();
    void startTimer1();
    void Timer1Timer();

    int m_level;
    bool m_timerStarted = false;
    std::exception_ptr m_erro;
};
