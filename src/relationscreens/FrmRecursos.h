#pragma once
// Own resources: which funding sources of the education expense fichas are the entity's
// own resources (FONCODIGO.VINCULADO "N"; "S" otherwise). Salvar writes every listed
// source, ticked or not, each found by its code whole, in one transaction: a refused
// write rolls every source back and keeps the screen open with the ticks as they were.
#include "forms/Form.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class TContexto;

class TfrmRecursos : public TForm
{
    Q_OBJECT
public:
    explicit TfrmRecursos(TContexto &ctx, QWidget *parent = nullptr);
    ~TfrmRecursos() override;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QListWidget *CheckRecurso = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // Handlers, public so tests reach them as the user would.
    bool btnOkClick(); // true when saved (the screen then closes with OK)
    void BitBtn1Click();

    // Esc, the title bar, Alt+F4 and the main window's close ask about ticks not saved;
    // Cancela leaves without them.
    void reject() override;

protected:
    void FormShow() override;

private:
    TContexto &m_ctx;
    QStringList m_mostrados; // the ticks as read, or as last saved
    bool m_cancela = false;
};
