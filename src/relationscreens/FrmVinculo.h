#pragma once
// Linked-resource groups: which groups of application codes (VINGRUPO) count as paid
// with linked resources in the return file, kept in CADCLI.MERAX_VINCULO. Salvar writes
// the ticked groups; with none ticked it says so and writes nothing (the stored choice
// is cleared only by "Apagar Itens Selecionados"). A refused write rolls back and keeps
// the screen open with the ticks as they were.
#include "forms/Form.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class TContexto;

class TFrmVinculo : public TForm
{
    Q_OBJECT
public:
    explicit TFrmVinculo(TContexto &ctx, QWidget *parent = nullptr);
    ~TFrmVinculo() override;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QListWidget *CheckVINCULO = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // Handlers, public so tests reach them as the user would.
    bool btnOkClick(); // true when saved (the screen then closes with OK)
    void Button1Click();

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
