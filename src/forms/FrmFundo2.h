#pragma once
#include "forms/FrmFundo.h"

// Backdrop of nesting level 2.
class TFrmFundo2 : public TFrmFundo
{
    Q_OBJECT

public:
    explicit TFrmFundo2(QWidget *parent = nullptr)
        : TFrmFundo(2, parent)
    { }
};
