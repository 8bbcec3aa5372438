#pragma once
// The hand-off form: the hand-off with the suite's main application (TLiberacaoModulo,
// session/LiberacaoModulo.h) as the form the main window creates, runs
// (MODULO_LIBERADO) and frees. Never shown; the answer fills its context's session values.
#include "forms/Form.h"
#include "session/LiberacaoModulo.h"

class QLabel;

class TfrmKWDModulo : public TForm, public TLiberacaoModulo
{
    Q_OBJECT
public:
    explicit TfrmKWDModulo(TContexto &ctx, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
};
