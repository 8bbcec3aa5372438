/*
 * Shows a fixed help window with a text drawing of the spreadsheet's field areas above an
 * explanation of how to relate expense fichas to them. Everything is set up in the constructor,
 * and the form has no further behaviour of its own here.
 */
#include "relationscreens/FrmHelp.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmHelp::TfrmHelp(QWidget *parent)
    : TForm(QStringLiteral("TfrmHelp"), parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    // Setting the flags replaces the whole set, so the title bar gets the system menu and the
    // close button, with no minimise or maximise button asked for.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The spreadsheet's field areas, drawn as a plain outline.
    auto *figura = new QLabel(QStringLiteral("┌──────────────────────────────────────────────┐\n"
                                             "│ ENSINO FUNDAMENTAL - EXCETO FUNDEB           │\n"
                                             "│   ├ Educação de Jovens e Adultos (366)       │\n"
                                             "│   ├ Educação Especial (367)                  │\n"
                                             "│   └ Educação Básica (368)                    │\n"
                                             "└──────────────────────────────────────────────┘"),
                              this);
    figura->setObjectName(QStringLiteral("Image1"));
    // The frame and the tree branches line up only when each character takes the same width, so a
    // proportional font would break the drawing.
    figura->setFont(QFont(QStringLiteral("Monospace")));
    const QString cr = QStringLiteral("\r");
    lblTexto
        = new QLabel(QStringLiteral("Relacione a ficha de despesa da subfunção do tipo 36X de acordo com a sua área ")
                         + cr + QStringLiteral("dentro do MERAX.") + cr + cr
                         + QStringLiteral("OBS: Caso a ficha não seja relacionada, ela será unificada dentro do "
                                          "campo principal, ")
                         + cr + QStringLiteral("na figura acima, por exemplo, ficará dentro do campo ") + cr
                         + QStringLiteral("ENSINO FUNDAMENTAL - EXCETO FUNDEB."),
                     this);
    lblTexto->setObjectName(QStringLiteral("lblTexto"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(figura);
    layout->addWidget(lblTexto);
    // The size is taken from the layout's hint, so this has to come after both labels are added.
    // It also stops the user from resizing the window.
    setFixedSize(sizeHint());
}
