/*
 * Builds the form with its single label and passes the context to the TLiberacaoModulo base; it
 * adds no hand-off logic of its own.
 */
#include "components/KWDModulo.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmKWDModulo::TfrmKWDModulo(TContexto &ctx, QWidget *parent)
    : TForm(QStringLiteral("TfrmKWDModulo"), parent)
    , TLiberacaoModulo(ctx)
{
    setObjectName(QStringLiteral("frmKWDModulo"));
    Label1 = new QLabel(QStringLiteral("Verificando Usuário"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
}
