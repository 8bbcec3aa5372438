#pragma once
#include "forms/FrmFundo.h"

// Backdrop of nesting level 4.
class TFrmFundo4 : public TFrmFundo
{
    Q_OBJECT

public:
    explicit TFrmFundo4(QWidget *parent = nullptr)
        : TFrmFundo(4, parent)
    { }
};
