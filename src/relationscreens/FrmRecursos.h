#pragma once
// Own resources: which funding sources of the education expense fichas are the entity's
// own resources (FONCODIGO.VINCULADO "N"; "S" otherwise). Salvar writes every listed
// source, ticked or not, each found by its code whole, in one transaction: a refused
// write rolls every source back and keeps the screen open with the ticks as they were.
#include "forms/Form.h"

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

protected:
    void FormShow() override;

private:
    TContexto &m_ctx;
};
