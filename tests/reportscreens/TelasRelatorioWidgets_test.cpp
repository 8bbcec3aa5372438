// The widget side of the reports' seam: the chooser of the default layout to print with.
#include "AmbienteTeste.h"
#include "reportscreens/FRelatorioImp.h"
#include "reportscreens/TelasRelatorioWidgets.h"

#include "ScriptedUi.h"
#include "usuario/ComoUsuario.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;

TEST(TelasRelatorioWidgets, SeletorDoPadraoRecusaFecharSemEscolha)
{
    ScriptedUi ui;
    TTelasRelatorioWidgets telas(ui);
    const QDateTime momento(QDate(2024, 3, 5), QTime(14, 30));
    QStringList linhas;
    ui.answerModal([&](QWidget &w) {
        auto &chooser = dynamic_cast<TFRelatorioImp &>(w);
        EXPECT_EQ(chooser.windowTitle(), u"Gerênciador de Relatórios"_s);
        chooser.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&chooser));
        chooser.grab().save(testsupport::pastaCapturas() + QStringLiteral("/seletor-de-layout.png"));
        for (int i = 0; i < chooser.lvRelatorios->topLevelItemCount(); ++i)
            linhas << chooser.lvRelatorios->topLevelItem(i)->text(0) + u" | "_s
                          + QString::number(chooser.lvRelatorios->topLevelItem(i)->text(1).size());
        // Closing without a choice is refused.
        comoUsuario::pressiona(chooser.BtnOk);
        EXPECT_TRUE(chooser.nomeSelecionado().isEmpty());
        // The second line reached with the keys (a click on a line closes the chooser with
        // it), then "Confirmar".
        comoUsuario::tecla(chooser.lvRelatorios, Qt::Key_Down);
        comoUsuario::tecla(chooser.lvRelatorios, Qt::Key_Down);
        comoUsuario::pressiona(chooser.BtnOk);
        return chooser.result();
    });
    ui.answerMessage(Button::Ok);
    EXPECT_EQ(telas.escolhePadrao({{u"Alfa"_s, momento}, {u"Zeta"_s, momento}}), u"Zeta"_s);
    EXPECT_EQ(linhas, QStringList({u"Alfa | 16"_s, u"Zeta | 16"_s}));
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls().at(1).title, u"Atenção"_s);
    EXPECT_EQ(ui.calls().at(1).text, u"Selecione um layout deseja usar para imprimir!"_s);
}
