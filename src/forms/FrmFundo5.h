#pragma once
#include "forms/FrmFundo.h"

// Backdrop of nesting level 5.
class TFrmFundo5 : public TFrmFundo
{
    Q_OBJECT

public:
    explicit TFrmFundo5(QWidget *parent = nullptr)
        : TFrmFundo(5, parent)
    { }
};
