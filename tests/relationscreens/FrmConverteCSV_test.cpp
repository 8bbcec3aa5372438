// The plan-conversion screen driven offscreen: each tab imports its plan and exports the
// XML the code list reads; a refused line keeps the rows read before it.
#include "AmbienteTeste.h"
#include "ComoUsuario.h"
#include "relationscreens/FrmConverteCSV.h"
#include "relations/ListaMerax.h"

#include "data/Contexto.h"

#include "../relations/PlanosCsv.h"
#include "ScriptedUi.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// Both tests write plan text into a temporary directory, drive the two tabs through their own
// edits and buttons, and check the recorded dialogs, the row buffers, the grids and the exported
// XML. Each answer is queued on ScriptedUi before the press that opens its dialog, and
// ui.calls().last() then tells what was shown. The XML is checked by loading it back with
// TListaMerax and comparing the number of entries with the rows in the grid. The first test takes
// both tabs through a good import, the second through refusals and a partial one.
TEST(FrmConverteCSV, ImportaEExportaCadaAba)
{
    TContexto ctx;
    ScriptedUi ui(ctx);
    QTemporaryDir dir;
    const QString planoRec = dir.filePath(QStringLiteral("receita.csv"));
    const QString planoDesp = dir.filePath(QStringLiteral("despesa.csv"));
    escreve(planoRec, kPlanoReceita);
    escreve(planoDesp, kPlanoDespesa);

    TFrmConverteCSV tela(ctx);
    comoUsuario::ativa(tela);
    EXPECT_TRUE(tela.Edit1->text().isEmpty());
    EXPECT_TRUE(tela.Edit2->text().isEmpty());

    // Browse fills the edit of its own tab.
    ui.answerOpenFile(planoRec);
    comoUsuario::pressiona(tela.RzRapidFireButton1);
    EXPECT_EQ(tela.Edit1->text(), planoRec);
    EXPECT_TRUE(tela.Edit2->text().isEmpty());

    ui.answerMessage(platform::ui::Button::Ok);
    comoUsuario::pressiona(tela.BtnImportar);
    // The number in the message is not the row count: it says 10 while 7 rows are kept, and 4
    // against 2 on the expense tab.
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Foram importadas 10 linhas para gerar arquivo XML"));
    EXPECT_EQ(tela.CdsRec().size(), 7);
    EXPECT_EQ(tela.DbGXML->model()->rowCount(), 7);
    EXPECT_EQ(tela.DbGXML->model()->columnCount(), 4);
    EXPECT_EQ(tela.DbGXML->model()->index(2, 3).data().toString(), QStringLiteral("Transferências da União"));

    // Cancelled save: nothing written.
    ui.answerSaveFile(QString());
    comoUsuario::pressiona(tela.Exportar);
    // The save dialog is still the last call, so cancelling it shows no message afterwards. Its
    // value is the file name the screen proposes.
    EXPECT_EQ(ui.calls().last().value, QStringLiteral("MERAX_RECEITA_2022.xml"));
    EXPECT_EQ(QDir(dir.path()).entryList(QStringList{QStringLiteral("*.xml")}, QDir::Files), QStringList());

    // The extension is in capitals, unlike the proposed name. Where file names are case-sensitive,
    // the load below works only if the screen writes to the path exactly as chosen.
    const QString xmlRec = dir.filePath(QStringLiteral("MERAX_RECEITA_2022.XML"));
    ui.answerSaveFile(xmlRec).answerMessage(platform::ui::Button::Ok);
    comoUsuario::pressiona(tela.Exportar);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Arquivo Gerado Com Sucesso"));
    TListaMerax lista;
    lista.carrega(dir.path(), QStringLiteral("MERAX_RECEITA_2022.XML"), LayoutListaMerax::Desde2021);
    EXPECT_EQ(lista.quantidade(), 7);

    // Expense tab.
    comoUsuario::escolheAba(tela.RzPageControl1, 1);
    // The path is typed here instead of browsed for, so the import has to take it from the edit's
    // text.
    comoUsuario::digita(tela.Edit2, planoDesp);
    ui.answerMessage(platform::ui::Button::Ok);
    comoUsuario::pressiona(tela.BtnImportarDesp);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Foram importadas 4 linhas para gerar arquivo XML"));
    EXPECT_EQ(tela.RzDBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(tela.RzDBGrid1->model()->index(0, 0).data().toString(), QStringLiteral("V"));
    EXPECT_EQ(tela.RzDBGrid1->model()->index(0, 2).data().toString(), QStringLiteral("1"));
    tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/converte-csv-despesa.png"));
    ui.answerSaveFile(QString());
    comoUsuario::pressiona(tela.BtnExportarDesp);
    EXPECT_EQ(ui.calls().last().value, QStringLiteral("MERAX_DESPESA_2022.xml"));
}

// A refused line ends the import there: the message, and the rows read before it stay in
// the grid, which Exportar then writes.
TEST(FrmConverteCSV, PlanoRecusadoDeixaNaGradeAsLinhasLidasAntes)
{
    TContexto ctx;
    ScriptedUi ui(ctx);
    QTemporaryDir dir;
    const QString plano = dir.filePath(QStringLiteral("despesa.csv"));
    TFrmConverteCSV tela(ctx);
    comoUsuario::ativa(tela);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));

    // Never imported: said so, no dialog.
    comoUsuario::escolheAba(tela.RzPageControl1, 1);
    ui.answerMessage(platform::ui::Button::Ok);
    comoUsuario::pressiona(tela.BtnExportarDesp);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Importe um plano antes de exportar o arquivo XML."));

    ui.answerMessage(platform::ui::Button::Ok);
    // Edit2 is still empty, and the import answers that with the same message as a missing file.
    comoUsuario::pressiona(tela.BtnImportarDesp);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Arquivo inexistente."));

    // Two data lines, one with a letter in its code, then a number with a leading blank.
    escreve(plano, kPlanoDespesa + "V;21;3.3.90.E1;Outros\nV; 22;3.1;y\nV;23;3.2;z\n");
    comoUsuario::digita(tela.Edit2, plano);
    ui.answerMessage(platform::ui::Button::Ok);
    comoUsuario::pressiona(tela.BtnImportarDesp);
    EXPECT_EQ(ui.calls().last().text,
              QStringLiteral("Erro ao importar arquivo.\rLinha 6: o código institucional \" 22\" não é um número."));
    // Two rows from kPlanoDespesa plus the one for 21. The line for 23 is well formed but comes
    // after the refusal, so it is not read.
    ASSERT_EQ(tela.CdsDesp().size(), 3);
    EXPECT_EQ(tela.RzDBGrid1->model()->rowCount(), 3);
    // The dots are dropped, 3.3.90.E1 becoming 3390E1, and a letter is accepted in this column
    // although the institutional code must be a number.
    EXPECT_EQ(tela.RzDBGrid1->model()->index(2, 3).data().toString(), QStringLiteral("3390E1"));
    tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/converte-csv-linha-recusada.png"));

    const QString xml = dir.filePath(QStringLiteral("MERAX_DESPESA_2022.xml"));
    ui.answerSaveFile(xml).answerMessage(platform::ui::Button::Ok);
    comoUsuario::pressiona(tela.BtnExportarDesp);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Arquivo Gerado Com Sucesso"));
    TListaMerax lista;
    lista.carrega(dir.path(), QStringLiteral("MERAX_DESPESA_2022.xml"), LayoutListaMerax::Desde2021);
    EXPECT_EQ(lista.quantidade(), 3);
}
