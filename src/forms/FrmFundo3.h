#pragma once
#include "forms/FrmFundo.h"

// Backdrop of nesting level 3.
class TFrmFundo3 : public TFrmFundo
{
    Q_OBJECT

public:
    explicit TFrmFundo3(QWidget *parent = nullptr)
        : TFrmFundo(3, parent)
    { }
};
