// The captions of the program's windows as the window system has them (what a window manager
// draws in the title bar): each window's own caption, and nothing appended to it. Run on an X
// server: the test starts one of its own (Xvfb) and runs itself again there.
#include "ModuloTeste.h"
#include "ProcessoFilho.h"
#include "ScriptedUi.h"

#include "app/FrmPrincipalMERAX.h"
#include "app/Programa.h"
#include "forms/QtInteraction.h"
#include "printing/FormatoLayout.h"
#include "printing/Relatorio.h"
#include "reportscreens/FDesignerLayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace {

// The caption the X server holds for the window (its _NET_WM_NAME).
QString legendaNoX(const QWidget *w)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w->windowHandle())
        return QStringLiteral("<sem janela no X>");
    xcb_connection_t *c = x11->connection();
    const auto atomo = [c](const char *nome) {
        xcb_intern_atom_reply_t *r
            = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nome)), nome), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    const xcb_atom_t nome = atomo("_NET_WM_NAME");
    const xcb_atom_t utf8 = atomo("UTF8_STRING");
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(w->windowHandle()->winId()), nome, utf8, 0, 4096), nullptr);
    if (!r)
        return QStringLiteral("<sem legenda>");
    const QString legenda
        = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return legenda;
}

// This test again, in a child on an X server of the test's own.
void rodaNoX()
{
    ProcessoFilho servidor;
    servidor.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(servidor.waitForStarted(10000)) << "Xvfb (package xvfb) could not start";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return servidor.canReadLine() || servidor.state() == QProcess::NotRunning; }, 20000));
    const QString tela = QString::fromLatin1(servidor.readLine()).trimmed();
    ASSERT_FALSE(tela.isEmpty()) << "Xvfb gave no display";
    ProcessoFilho filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + tela);
    filho.setProcessEnvironment(env);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LegendasDasJanelas.*")});
    ASSERT_TRUE(filho.waitForStarted(10000));
    ASSERT_TRUE(filho.waitForFinished(50000));
    const QString saida = QString::fromUtf8(filho.readAll());
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << saida.toStdString();
}

// The box on the screen: its caption read from the X server, then its OK pressed.
QString legendaDaCaixa(const platform::ui::MessageRequest &pedido)
{
    QString legenda;
    const std::function<void()> olha = [&legenda, &olha] {
        auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!caixa || !caixa->isVisible() || !caixa->windowHandle() || !caixa->windowHandle()->isExposed()) {
            QTimer::singleShot(10, qApp, olha);
            return;
        }
        legenda = legendaNoX(caixa);
        caixa->buttons().value(0)->click();
    };
    QTimer::singleShot(0, qApp, olha);
    platform::ui::QtInteraction().message(pedido);
    return legenda;
}

} // namespace

TEST(LegendasDasJanelas, CadaJanelaTemALegendaDaSuaTelaSemONomeDoPrograma)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        rodaNoX();
        return;
    }
    // The program started as Programa_test starts it.
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade2024));
    ModuloTeste modulo;
    modulo.inicia({QStringLiteral("--login"), QStringLiteral("ana")});
    ScriptedUi ui;
    ui.answerMessage(platform::ui::Button::Ok); // the field catalogue of 2024 is rebuilt
    TPrograma programa(&ui);
    ASSERT_EQ(programa.inicia({QStringLiteral("merax"), QStringLiteral("ok")}), -1);
    TfrmPrincipalMERAX *janela = programa.janela();
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Gerador de Arquivos - MERAX")));
    EXPECT_EQ(legendaNoX(janela), janela->windowTitle());

    // A small box: its caption whole, nothing after it.
    EXPECT_EQ(legendaDaCaixa({QStringLiteral("Informação"), QStringLiteral("Esse Relatório não Pode Sofrer Alteração"),
                              platform::ui::MessageKind::Information, platform::ui::kOk, platform::ui::Button::None}),
              QStringLiteral("Informação"));
    EXPECT_EQ(legendaDaCaixa({QStringLiteral("Atenção"), QStringLiteral("Alteração Salva Com Sucesso"),
                              platform::ui::MessageKind::Information, platform::ui::kOk, platform::ui::Button::None}),
              QStringLiteral("Atenção"));

    // A window of the program with its own caption.
    printing::Relatorio rel(printing::layoutPadrao(QStringLiteral("ConsolidacaoDespesa.layout")));
    {
        TFDesignerLayout designer(rel, {}, janela);
        designer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
        EXPECT_EQ(legendaNoX(&designer), QStringLiteral("ReportBuilder"));
    }
    programa.encerra();
}
