#pragma once
// Help of the field picker up to 2020: where in the spreadsheet a ficha of a 36X
// subfunction goes, and what happens to a ficha left unrelated.
#include "forms/Form.h"

class QLabel;

class TfrmHelp : public TForm
{
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget *parent = nullptr);
    QLabel *lblTexto = nullptr;
};
