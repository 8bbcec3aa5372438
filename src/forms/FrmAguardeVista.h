#pragma once
// The wait window long operations show while they run: "Aguarde...", an
// optional second line and an optional progress bar, with the wait cursor.
// Data modules reach it through the TAguarde of the screen that shows it
// (forms/Aguarde.h), as the interface of data/IAguarde.h.
#include "forms/Form.h"

class QLabel;
class QProgressBar;

class TfrmAguardeVista : public TForm
{
    Q_OBJECT

public:
    explicit TfrmAguardeVista(QWidget *parent = nullptr);
    ~TfrmAguardeVista() override;

    void setVisible(bool visible) override;

    QLabel *Img = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lblCaption = nullptr;
    QLabel *Lmens1 = nullptr;
    QProgressBar *Progress = nullptr;

protected:
    void FormShow() override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
