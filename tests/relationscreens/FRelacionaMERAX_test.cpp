// Field relation screen driven offscreen: the fichas listed per band, a relation chosen
// in the picker (F2) and saved, clearing, the exchange file out and back in, and the
// narrowed list the generation opens.
#include "AmbienteTeste.h"
#include "CapturaXP.h"
#include "DialogoDeArquivo.h"
#include "components/EvXPStyle.h"
#include "relationscreens/FCampos2021.h"
#include "relationscreens/FCampos2025.h"
#include "relationscreens/FRelacionaMERAX.h"

#include "platform/cds/DataPacket.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "../relations/CamposFixture.h"
#include "../relations/ModoServidor.h"
#include "SemTravar.h"
#include "TestDatabase.h"
#include "ModosDeFechar.h"
#include "PassosUsuario.h"
#include "TitulosGrade.h"

#include "forms/Aguarde.h"
#include "forms/QtInteraction.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;

namespace {

// Sorted, so the expectations don't depend on the order of the grid. Repeated numbers are kept,
// which the tests with ficha 10 on two rows rely on: they expect 10, 10, 11.
QList<int> fichas(platform::DataSet &ds)
{
    QList<int> out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.recordAt(i).value(QStringLiteral("FICHA")).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

// A failed ASSERT here returns from this helper alone; the calling test is marked as failed but
// goes on running.
void abre(TFRelacionaMERAX &tela)
{
    comoUsuario::ativa(tela);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
}

// A click on the grid's row of a ficha (of the entity `db` when given).
void clicaFicha(TFRelacionaMERAX &tela, int ficha, int db = 0)
{
    // Zero stands for no entity and matches by number alone. When a number is listed in two
    // entities the caller has to pass db, or the row found may be the other entity's.
    const int linha = db ? passos::linhaDoRegistro(tela.cdsDespesa, {u"FICHA"_s, u"DB"_s}, {ficha, db})
                         : passos::linhaDoRegistro(tela.cdsDespesa, {u"FICHA"_s}, {ficha});
    passos::clicaLinha(tela.DBGrid1, linha);
    // Proves that the click moved the dataset, since F2 and the menu act on the current record.
    // Only the number is checked, so tests with repeated fichas check the entity or the name
    // themselves.
    ASSERT_EQ(tela.cdsDespesa.value(u"FICHA"_s).toInt(), ficha);
}

// A picker answer: the group's row clicked, then the subgroup's (with its creche mark),
// then the field's with that spreadsheet number, and OK pressed.
platform::ui::ScriptedInteraction::ModalDriver escolhe(int grupo, const char *subgrupo, const char *creche,
                                                       const char *campo)
{
    // Returns a driver that runs later, when the picker opens. It captures the text pointers by
    // value, not the text, so callers must pass strings that live until then, such as literals.
    // The cast is to a reference and throws if another kind of window opens.
    return [=](QWidget &w) {
        auto &p = dynamic_cast<TFCampos2021 &>(w);
        comoUsuario::ativa(p);
        passos::clicaLinha(p.DBGrid3, passos::linhaDoRegistro(p.cdsGrupo, {u"GRUPO"_s}, {grupo}));
        // The row is looked up after the group click, so its position is taken from the list as it
        // stands then; the field below is likewise looked up after this click. The creche mark is
        // part of the key, as in EI with P.
        passos::clicaLinha(p.DBGrid2,
                           passos::linhaDoRegistro(p.cdsSubGrupo, {u"SUBGRUPO"_s, u"CRECHE_PREESCOLA"_s},
                                                   {QString::fromLatin1(subgrupo), QString::fromLatin1(creche)}));
        passos::clicaLinha(p.DBGrid1,
                           passos::linhaDoRegistro(p.cdsCampos, {u"CAMPO_PLANILHA"_s}, {QString::fromLatin1(campo)}));
        comoUsuario::pressiona(p.btnOK);
        return p.result();
    };
}

// A ficha related by hand: its row clicked, F2, the field picked in the picker of 2021 (of
// group 1, subgroup EF unless told).
void relacionaPorF2(TFRelacionaMERAX &tela, platform::ui::ScriptedInteraction &ui, int ficha, const char *campo,
                    const char *subgrupo = "EF", const char *creche = "")
{
    // The row comes first because F2 relates the current ficha, and the answer is queued before
    // the key because the picker opens while the key is handled. The relation is left cached:
    // nothing here saves.
    clicaFicha(tela, ficha);
    ui.answerModal(escolhe(1, subgrupo, creche, campo));
    comoUsuario::tecla(tela.DBGrid1, Qt::Key_F2);
}

// A click on the title of the grid's column.
void clicaTitulo(QTableView *grade, int coluna)
{
    // Aims at the middle of the title, away from the edges where a press would resize the column.
    // The section position is relative to the viewport, so it already allows for horizontal
    // scrolling.
    QHeaderView *titulos = grade->horizontalHeader();
    comoUsuario::clica(titulos->viewport(),
                       QPoint(titulos->sectionViewportPosition(coluna) + titulos->sectionSize(coluna) / 2,
                              titulos->viewport()->height() / 2));
}

} // namespace

// Runs the same listing in three exercises. The fichas and names must be equal in all of them,
// while the action column may exist from 2025 on and not before.
TEST(FRelacionaMERAX, ListsTheEducationBudgetFichasOfTheBand)
{
    for (int ano : {2020, 2023, 2025}) {
        SCOPED_TRACE(ano);
        CamposFixture f(ano);
        ScriptedUi ui(f.ctx);
        TFRelacionaMERAX tela(f.ctx);
        abre(tela);
        EXPECT_EQ(tela.objectName(), u"FRelacionaMERAX"_s);
        // The fixture's database holds more than the screen shows: another test here imports ficha
        // 12 as one that is not listed.
        EXPECT_EQ(fichas(tela.cdsDespesa), QList<int>({10, 11}));
        EXPECT_EQ(tela.StatusBar1->currentMessage(), u"2 Registros Encontrados..."_s);
        // Compares two booleans, so the test fails both when the column is missing in 2025 and
        // when it appears in 2020 or 2023.
        EXPECT_EQ(tela.cdsDespesa.hasField(u"ACAONOME"_s), ano >= 2025);
        tela.cdsDespesa.locate(u"FICHA"_s, 10);
        EXPECT_EQ(tela.cdsDespesa.value(u"CODIGO_APLICACAO"_s).toString(), u"220-0001"_s);
        EXPECT_EQ(tela.cdsDespesa.value(u"FONCODIGODESC"_s).toString(), u"IMPOSTOS"_s);
        EXPECT_EQ(tela.cdsDespesa.value(u"SUBNOME"_s).toString(), u"ENSINO FUNDAMENTAL"_s);
    }
}

// Follows one relation from the pick to the cache, to the database and into a second screen.
TEST(FRelacionaMERAX, RelatesByPickerSavesAndReadsBack)
{
    CamposFixture f(2023);
    ScriptedUi ui(f.ctx);
    {
        // The block destroys this screen before the next one is made, so what the second shows was
        // read from the database and not left over in memory.
        TFRelacionaMERAX tela(f.ctx);
        abre(tela);
        clicaFicha(tela, 10);
        ui.answerModal(escolhe(1, "EF", "", "7"));
        comoUsuario::tecla(tela.DBGrid1, Qt::Key_F2);
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).text, u"FCampos2021"_s);
        // The fixture's id() turns the spreadsheet number, here 7, into the key stored in
        // MERAX_ID; the two numbers are not interchangeable.
        EXPECT_EQ(tela.cdsDespesa.value(u"MERAX_ID"_s).toInt(), f.id("7"));
        // After the pick "impostos" has a small i, while the reopened screen further down shows it
        // with a capital. Both texts are matched exactly, so the two expectations must not be made
        // alike.
        EXPECT_EQ(tela.cdsDespesa.value(u"NOMEGRUPO"_s).toString(),
                  u"1 - Despesas Próprias Custeadas com impostos e Transferências"_s);
        EXPECT_EQ(tela.DBTextDescricao->text(), u"361 - Ensino Fundamental - Exceto FUNDEB"_s);
        EXPECT_TRUE(f.relacao(10).isNull()) << "cached until Salvar";

        ui.answerMessage(Button::Ok);
        comoUsuario::pressiona(tela.btnOK);
        EXPECT_EQ(ui.calls().last().text, u"Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"_s);
        EXPECT_EQ(f.relacao(10).toInt(), f.id("7"));
        // The neighbouring ficha was not touched, so saving must not write it.
        EXPECT_TRUE(f.relacao(11).isNull());
        // A successful save also has to empty the change log; otherwise closing would ask about
        // changes already written.
        EXPECT_FALSE(tela.cdsDespesa.updatesPending());
    }
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);
    ASSERT_TRUE(tela.cdsDespesa.locate(u"FICHA"_s, 10));
    EXPECT_EQ(tela.cdsDespesa.value(u"NOMEGRUPO"_s).toString(),
              u"1 - Despesas Próprias Custeadas com Impostos e Transferências"_s);
    EXPECT_EQ(tela.cdsDespesa.value(u"SUBFUNCAOMERAX"_s).toString(), u"361"_s);
}

// One ficha number in two entities, related alike: each is listed with its own entity's
// names, and each relates, clears and saves alone, saying nothing but that it saved.
TEST(FRelacionaMERAX, OneFichaNumberInTwoEntitiesRelatesClearsAndSavesAlone)
{
    CamposFixture f(2023);
    // Entity 2 gets the same codes as entity 1 and differs in its names, so a join that left DB
    // out would mix the names or multiply the rows. The final update has no DB condition on
    // purpose: it relates both fichas numbered 10 to field 11.
    f.inst.exercicio.runSql(
        QStringLiteral(
            "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME) VALUES (20, 2, '33903000', 'MATERIAL DA CAMARA');\n"
            "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (20, 2, '361', 'FUNDAMENTAL DA CAMARA');\n"
            "INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONGRUPODESC) VALUES (20, 2, '01', 'TESOURO DA CAMARA');\n"
            "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
            " VALUES (20, 2, '01', '0101', 'IMPOSTOS DA CAMARA');\n"
            "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME)"
            " VALUES (20, 2, '220', '0001', 'X', 'EDUCACAO DA CAMARA');\n"
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, TIPO_ZOLV, FONTE_STN, COMPFR_STN,"
            " EXTRA, CATEC, CFPRO, CODLO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, DOTAC, FK_TABACAO)"
            " VALUES (20, 2, 10, 2, '12', '361', 'EF', '1.500', '0', 'N', '33903000', '12361000', '0201', '01', '0101',"
            " '220', '0001', 10.00, 1);\n"
            "UPDATE DESDIS SET MERAX_ID = %1 WHERE FICHA = 10;\n")
            .arg(f.id("11")));
    // Reads by primary key because the ficha number now fits two stored rows: key 10 is entity
    // 1's, key 20 is entity 2's.
    const auto relacaoDe
        = [&f](int pk) { return f.valor(QStringLiteral("SELECT MERAX_ID FROM DESDIS WHERE PK_DESDIS = %1").arg(pk)); };
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);
    TClientDataSet &ds = tela.cdsDespesa;
    // Exactly three rows: one for each stored ficha. A lookup table matched across entities would
    // show up here as extra rows.
    EXPECT_EQ(fichas(ds), QList<int>({10, 10, 11}));
    // clicaFicha confirms the number and not the entity, so the entity is confirmed here before
    // anything is edited.
    const auto vaiPara = [&](int db) {
        clicaFicha(tela, 10, db);
        ASSERT_EQ(ds.value(u"DB"_s).toInt(), db);
    };
    vaiPara(2);
    EXPECT_EQ(ds.value(u"NOME"_s).toString(), u"MATERIAL DA CAMARA"_s);
    EXPECT_EQ(ds.value(u"SUBNOME"_s).toString(), u"FUNDAMENTAL DA CAMARA"_s);
    EXPECT_EQ(ds.value(u"FONCODIGODESC"_s).toString(), u"IMPOSTOS DA CAMARA"_s);
    EXPECT_EQ(ds.value(u"FONGRUPODESC"_s).toString(), u"TESOURO DA CAMARA"_s);
    EXPECT_EQ(ds.value(u"VINCODIGONOME"_s).toString(), u"EDUCACAO DA CAMARA"_s);
    vaiPara(1);
    EXPECT_EQ(ds.value(u"NOME"_s).toString(), u"MATERIAL DE CONSUMO"_s);

    // Entity 1's ficha 10 to another field.
    ui.answerModal(escolhe(1, "EF", "", "7")).answerMessage(Button::Ok);
    // Two answers were queued in the order they are used: F2 takes the picker's, and Salvar then
    // takes the one for its message. Hence the two calls expected below.
    comoUsuario::tecla(tela.DBGrid1, Qt::Key_F2);
    comoUsuario::pressiona(tela.btnOK);
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls().at(1).text, u"Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"_s);
    EXPECT_EQ(relacaoDe(10).toInt(), f.id("7"));
    // The row of the same number in entity 2 must keep field 11, which shows that the update is
    // keyed by more than the ficha number.
    EXPECT_EQ(relacaoDe(20).toInt(), f.id("11"));

    // Entity 2's cleared.
    ui.clear();
    vaiPara(2);
    passos::doMenu(tela.DBGrid1, tela.LimparaCampo1);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.btnOK);
    // Clearing opens no picker and asks nothing, so the save's message is the one call recorded
    // since the log was emptied.
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text, u"Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"_s);
    EXPECT_EQ(relacaoDe(10).toInt(), f.id("7"));
    EXPECT_TRUE(relacaoDe(20).isNull());
}

// A category entered twice in one entity lists its ficha on two rows, one stored row:
// clearing either and saving, one after the other or both in one save, and relating both
// alike in one save, each says only that it saved (no other user is there), and the rows
// show what was saved from either.
TEST(FRelacionaMERAX, AFichaListedOnTwoRowsSavesFromEitherWithoutTakingItForAnotherUser)
{
    CamposFixture f(2023);
    // A second name for category 33903000 in the same entity makes the join return ficha 10 twice.
    // Ficha 11 has another category and stays on one row. The stored ficha 10 starts related to
    // field 11.
    f.inst.exercicio.runSql(
        QStringLiteral(
            "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME) VALUES (21, 1, '33903000', 'MATERIAL REPETIDO');\n"
            "UPDATE DESDIS SET MERAX_ID = %1 WHERE FICHA = 10;\n")
            .arg(f.id("11")));
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);
    TClientDataSet &ds = tela.cdsDespesa;
    ASSERT_EQ(fichas(ds), QList<int>({10, 10, 11}));
    // Ficha number and entity are equal on both rows, so the category's name is what tells them
    // apart.
    const auto vaiPara = [&](const QString &nome) {
        passos::clicaLinha(tela.DBGrid1, passos::linhaDoRegistro(ds, {u"FICHA"_s, u"NOME"_s}, {10, nome}));
        ASSERT_EQ(ds.value(u"NOME"_s).toString(), nome);
    };
    // Reads a row by moving the dataset with locate, without a click. It changes the current
    // record, so a step that edits afterwards has to go to its row again with vaiPara.
    const auto naTela = [&](const QString &nome) {
        EXPECT_TRUE(ds.locate(u"FICHA;NOME"_s, QVariantList{10, nome}));
        return ds.value(u"MERAX_ID"_s);
    };
    // Saves and demands one single message, the success one. If the screen took its own earlier
    // write for another user's, a question would come up instead and the text would differ.
    const auto salva = [&] {
        ui.clear();
        ui.answerMessage(Button::Ok);
        comoUsuario::pressiona(tela.btnOK);
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).text, u"Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"_s);
    };
    const QString consumo = u"MATERIAL DE CONSUMO"_s, repetido = u"MATERIAL REPETIDO"_s;

    vaiPara(consumo);
    passos::doMenu(tela.DBGrid1, tela.LimparaCampo1);
    salva();
    EXPECT_TRUE(f.relacao(10).isNull());
    EXPECT_TRUE(naTela(repetido).isNull()) << "the other row shows what was saved";
    // This row was read while the relation was still 11, and the stored value has since become
    // null through its twin. Saving from it must compare with the refreshed value, not with the
    // one first read.
    vaiPara(repetido);
    passos::doMenu(tela.DBGrid1, tela.LimparaCampo1);
    salva();
    EXPECT_TRUE(f.relacao(10).isNull());

    // Both rows related alike in one save, then both cleared in one save.
    for (const QString &nome : {consumo, repetido}) {
        // Leaves two cached edits that point at one stored row. The save that follows writes the
        // first and must not mistake that write for a foreign change when it reaches the second.
        vaiPara(nome);
        ui.answerModal(escolhe(1, "EF", "", "7"));
        comoUsuario::tecla(tela.DBGrid1, Qt::Key_F2);
    }
    salva();
    EXPECT_EQ(f.relacao(10).toInt(), f.id("7"));
    EXPECT_EQ(naTela(consumo).toInt(), f.id("7"));
    EXPECT_EQ(naTela(repetido).toInt(), f.id("7"));
    // Clears every listed row at once, so both copies of ficha 10 are again pending in the same
    // save.
    passos::doMenu(tela.DBGrid1, tela.LimparTodosMERAX1);
    salva();
    EXPECT_TRUE(f.relacao(10).isNull());
    EXPECT_TRUE(f.relacao(11).isNull());
    EXPECT_FALSE(ds.updatesPending());
}

// Ficha 11 starts with a relation, and two ways of leaving the picker without a usable field are
// tried on it in turn, on the same screen.
TEST(FRelacionaMERAX, APickWithoutAFieldNeverClearsTheRelation)
{
    CamposFixture f(2023);
    f.inst.exercicio.runSql(QStringLiteral("UPDATE DESDIS SET MERAX_ID = %1 WHERE FICHA = 11;").arg(f.id("712")));
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);
    clicaFicha(tela, 11);
    const platform::ui::ScriptedInteraction::ModalDriver respostas[] = {
        [](QWidget &w) { // OK on an empty field list (the list emptied as no group would)
            auto &p = dynamic_cast<TFCampos2021 &>(w);
            comoUsuario::ativa(p);
            // A filter that rejects every record leaves the picker with no current field while its
            // OK button still works.
            p.cdsCampos.setFilter([](const platform::Record &) { return false; });
            comoUsuario::pressiona(p.btnOK);
            return p.result();
        },
        [](QWidget &w) { // Voltar with a field current
            auto &p = dynamic_cast<TFCampos2021 &>(w);
            comoUsuario::ativa(p);
            comoUsuario::pressiona(p.btncancelar);
            return p.result();
        },
    };
    for (const auto &r : respostas) {
        ui.answerModal(r);
        comoUsuario::tecla(tela.DBGrid1, Qt::Key_F2);
        EXPECT_EQ(tela.cdsDespesa.value(u"MERAX_ID"_s).toInt(), f.id("712"));
        // Beyond the value being equal, no change may be cached: rewriting the same relation would
        // make the screen ask about saving when it closes.
        EXPECT_FALSE(tela.cdsDespesa.updatesPending());
    }
}

// The first screen drops a cleared relation on closing; the second saves a clearing of all. Since
// the first writes nothing, the second still starts with both fichas related.
TEST(FRelacionaMERAX, ClearOneAndAllStayCachedUntilSaved)
{
    CamposFixture f(2023);
    f.inst.exercicio.runSql(QStringLiteral("UPDATE DESDIS SET MERAX_ID = %1 WHERE FICHA IN (10, 11);").arg(f.id("7")));
    ScriptedUi ui(f.ctx);
    {
        TFRelacionaMERAX tela(f.ctx);
        abre(tela);
        clicaFicha(tela, 11);
        // Acts on the current row, which is why ficha 11 is clicked first.
        passos::doMenu(tela.DBGrid1, tela.LimparaCampo1);
        EXPECT_TRUE(tela.cdsDespesa.value(u"MERAX_ID"_s).isNull());
        // Fechar with changes asks; No leaves the database as it was.
        ui.answerMessage(Button::No);
        comoUsuario::pressiona(tela.btncancelar);
        EXPECT_EQ(ui.calls().last().text, u"Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"_s);
        // The scripted answer No lets the screen close, and the database still holds the relation
        // that the grid had shown as empty.
        EXPECT_EQ(f.relacao(11).toInt(), f.id("7"));
    }
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);
    passos::doMenu(tela.DBGrid1, tela.LimparTodosMERAX1);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.btnOK);
    EXPECT_TRUE(f.relacao(10).isNull());
    EXPECT_TRUE(f.relacao(11).isNull());
}

// Exports under three names, reads one file back field by field, then clears, saves and imports,
// so that the relation can come back from the file alone.
TEST(FRelacionaMERAX, ExchangeFileOutAndBackIn)
{
    CamposFixture f(2023);
    const int campo = f.id("7");
    f.inst.exercicio.runSql(QStringLiteral("UPDATE DESDIS SET MERAX_ID = %1 WHERE FICHA = 10;").arg(campo));
    QTemporaryDir pasta;
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);

    // The name gets ".xml" unless it holds it anywhere.
    const struct
    {
        // The name typed in the dialog and the name the file must have on disk. "rel" gains the
        // extension; "REL2.XML" shows that letter case doesn't matter; "rel3.xml.bak" shows that
        // the extension may stand in the middle.
        const char *nome, *gravado;
    } nomes[] = {{"rel", "rel.xml"}, {"REL2.XML", "REL2.XML"}, {"rel3.xml.bak", "rel3.xml.bak"}};
    for (const auto &n : nomes) {
        // The press uses two answers in order: the path for the file dialog, then the OK for the
        // success message.
        ui.answerSaveFile(pasta.filePath(QString::fromUtf8(n.nome))).answerMessage(Button::Ok);
        comoUsuario::pressiona(tela.BntExportar);
        EXPECT_EQ(ui.calls().last().text, u"Exportado Com Sucesso!"_s);
        ASSERT_TRUE(QFile::exists(pasta.filePath(QString::fromUtf8(n.gravado)))) << n.gravado;
    }
    // Reads the file as a raw data packet, without the screen, so the format itself is checked:
    // two fields, in this order.
    const auto pacote = platform::cds::DataPacket::readFile(pasta.filePath(u"rel.xml"_s));
    ASSERT_EQ(pacote.fields.size(), 2);
    EXPECT_EQ(pacote.fields.at(0).name, u"FICHA"_s);
    EXPECT_EQ(pacote.fields.at(1).name, u"MERAX_ID"_s);
    ASSERT_EQ(pacote.rows.size(), 1) << "only related fichas";
    EXPECT_EQ(pacote.rows.at(0).at(0).toInt(), 10);
    EXPECT_EQ(pacote.rows.at(0).at(1).toInt(), campo);

    // Back in after clearing: the relation returns, cached, and is saved.
    passos::doMenu(tela.DBGrid1, tela.LimparTodosMERAX1);
    // The clearing is saved before the import. Were it only cached, the import could appear to
    // work by merely undoing it.
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.btnOK);
    ASSERT_TRUE(f.relacao(10).isNull());
    ui.answerOpenFile(pasta.filePath(u"rel.xml"_s)).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.BntImportar);
    EXPECT_EQ(ui.calls().last().text, u"Arquivo Importado Com Sucesso!"_s);
    ASSERT_TRUE(tela.cdsDespesa.locate(u"FICHA"_s, 10));
    EXPECT_EQ(tela.cdsDespesa.value(u"MERAX_ID"_s).toInt(), campo);
    // The import brings the catalogue's columns along with the key, so the row shows the same as
    // after a pick by hand.
    EXPECT_EQ(tela.cdsDespesa.value(u"SUBFUNCAOMERAX"_s).toString(), u"361"_s);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.btnOK);
    EXPECT_EQ(f.relacao(10).toInt(), campo);
}

// Qt's own dialogs behind "Exportar" and "Importar", as the program shows them: wholly in
// Portuguese (the kind of a folder, the side bar, a date in the Brazilian form, the headings),
// every heading, side bar entry and cell read whole.
TEST(FRelacionaMERAX, TheExchangeFileDialogsSpeakPortugueseWhole)
{
    CamposFixture f(2023);
    // This test replaces the scripted answers with the real Qt interaction, since the dialogs
    // themselves are under test.
    platform::ui::QtInteraction dialogos;
    platform::ui::Interaction *antes = f.ctx.defineInteracao(&dialogos);
    QTemporaryDir pasta;
    testsupport::criaPastaDeRemessas(pasta.path());
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);
    const struct
    {
        // The button that opens the dialog, the title it must show and the file name of its
        // picture.
        QPushButton *botao;
        const char *titulo, *foto;
    } casos[] = {
        {tela.BntExportar, "Exportar Arquivos de Relacionamento", "dialogo-exportar-relacionamento.png"},
        {tela.BntImportar, "Importar Arquivos de Relacionamento", "dialogo-importar-relacionamento.png"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo);
        // The press is handed over as a callback, so the helper is already in charge when the
        // button opens the dialog.
        const testsupport::DialogoVisto visto = testsupport::olhaDialogoDeArquivo(
            pasta.path(), testsupport::pastaCapturas() + u'/' + QLatin1String(c.foto),
            [&] { comoUsuario::pressiona(c.botao); });
        EXPECT_TRUE(visto.falhas.isEmpty()) << visto.falhas.join(u'\n').toStdString();
        EXPECT_EQ(visto.titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(visto.cabecalhos, (QStringList{u"Nome"_s, u"Tamanho"_s, u"Tipo"_s, u"Data de modificação"_s}));
        EXPECT_EQ(visto.tipoDaPasta, u"Pasta"_s);
        EXPECT_EQ(visto.dataDaPasta, u"18/12/2023 14:30"_s);
        // Stops here on an empty side bar, because the next line reads its first entry.
        ASSERT_FALSE(visto.lateral.isEmpty());
        EXPECT_EQ(visto.lateral.at(0), u"Computador"_s);
        EXPECT_TRUE(visto.cortados.isEmpty()) << visto.cortados.join(u'\n').toStdString();
    }
    // The replacement interaction is a local declared after the fixture and dies before it, so the
    // context gets its former one back instead of keeping a pointer to a destroyed object.
    f.ctx.defineInteracao(antes);
}

// Three files go through the same screen one after the other. None of them may leave a cached
// change, which also keeps one case from influencing the next.
TEST(FRelacionaMERAX, ImportRefusesFieldsTheCatalogueLacksAndEmptyFiles)
{
    CamposFixture f(2023);
    QTemporaryDir pasta;
    // Writes a file with the same two integer fields the export produces. With no lines it still
    // has its fields, so the empty case tests a well-formed file without rows, not a broken one.
    auto arquivo = [&](const QString &nome, const QList<QPair<int, int>> &linhas) {
        platform::DataSet ds;
        ds.addField(u"FICHA"_s, platform::FieldType::Integer);
        ds.addField(u"MERAX_ID"_s, platform::FieldType::Integer);
        ds.createDataSet();
        for (const auto &[ficha, id] : linhas)
            ds.appendRecord({ficha, id});
        ds.saveToFile(pasta.filePath(nome));
        return pasta.filePath(nome);
    };
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);

    // Ficha 11 carries a valid field and comes first; ficha 10 carries 99999, which the catalogue
    // lacks. The message must name 10 and not 11, and the valid line must not be applied either.
    ui.answerOpenFile(arquivo(u"ruim.xml"_s, {{11, f.id("712")}, {10, 99999}})).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.BntImportar);
    const QString aviso = ui.calls().last().text;
    EXPECT_TRUE(aviso.contains(u"Ficha 10"_s)) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(u"Ficha 11"_s)) << aviso.toStdString();
    EXPECT_FALSE(tela.cdsDespesa.updatesPending()) << "nothing of the file is taken";

    ui.answerOpenFile(arquivo(u"vazio.xml"_s, {})).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.BntImportar);
    EXPECT_EQ(ui.calls().last().text, u"Nenhuma Conta Encontrada para Relacionamento no Arquivo!"_s);

    // Fichas the screen does not list change nothing, and the import still reports success.
    ui.answerOpenFile(arquivo(u"outras.xml"_s, {{12, f.id("7")}})).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.BntImportar);
    EXPECT_EQ(ui.calls().last().text, u"Arquivo Importado Com Sucesso!"_s);
    EXPECT_FALSE(tela.cdsDespesa.updatesPending());
}

// A FIFO or a device chosen for the import: said to be no file, naming it, at once (the
// screen only checked that the name exists, and a FIFO then held it for good).
TEST(FRelacionaMERAX, AFifoOrADeviceChosenForImportIsSaidToBeNoFile)
{
    CamposFixture f(2023);
    QTemporaryDir pasta;
    const QString fifo = pasta.filePath(u"relacao.xml"_s);
    ASSERT_TRUE(criaFifo(fifo));
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);
    // Both paths exist, so a check of existence alone lets them through. Opening a FIFO for
    // reading waits for a writer, and /dev/zero never reaches an end.
    for (const QString &arquivo : {fifo, u"/dev/zero"_s}) {
        SCOPED_TRACE(arquivo.toStdString());
        ui.answerOpenFile(arquivo).answerMessage(Button::Ok);
        // The watch is set up before the press, so that a blocked import can end as a failed
        // expectation instead of hanging the whole run.
        VigiaFifo vigia(fifo);
        comoUsuario::pressiona(tela.BntImportar);
        EXPECT_FALSE(vigia.termina()) << "the import was held on the FIFO";
        // The full path appears in the message, so each of the two cases expects a different text.
        EXPECT_EQ(ui.calls().last().text,
                  u"O seguinte erro ocorreu...\rErro:Não foi possível ler o arquivo de relacionamento \"%1\": não é um "
                  u"arquivo comum"_s.arg(arquivo));
        EXPECT_FALSE(tela.cdsDespesa.updatesPending());
    }
}

// A file of 16,000 fichas over a grid of as many: each line finds its ficha at once, the
// catalogue row of each field is read once, the grid is shown again once; sorted by the
// relation column, every row the import fills moves and is still found.
TEST(FRelacionaMERAX, SixteenThousandFichasImportInOnePassInEitherOrder)
{
    CamposFixture f(2025);
    const int n = 16000;
    f.inst.exercicio.runSql(
        QStringLiteral(
            "SET TERM ^ ;\n"
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1000; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, TIPO_ZOLV, FONTE_STN, COMPFR_STN, EXTRA,"
            " CATEC, CFPRO, CODLO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, DOTAC, FK_TABACAO) VALUES (:I, 1, :I, 1, '12',"
            " IIF(MOD(:I, 2) = 0, '361', '365'), 'EF', '1.500', '0', 'N', '33903000', '12361000', '0201', '01', '0101',"
            " '220', '0001', 1000.50, 1); I = I + 1; END END^\n"
            "SET TERM ; ^\n")
            .arg(1000 + n));
    const int campos[] = {f.id("7"), f.id("712")};
    // A null relation reads as 0 through toInt(), so an id of 0 here would let rows that were
    // never filled pass the comparisons below.
    ASSERT_TRUE(campos[0] && campos[1]);
    QTemporaryDir pasta;
    {
        platform::DataSet ds;
        ds.addField(u"FICHA"_s, platform::FieldType::Integer);
        ds.addField(u"MERAX_ID"_s, platform::FieldType::Integer);
        ds.createDataSet();
        // Runs from ficha 16999 down to 1000, and the field alternates with the parity of i: 16999
        // has i = 15999 and gets campos[1], 1000 has i = 0 and gets campos[0].
        for (int i = n - 1; i >= 0; --i) // the file's order is not the grid's
            ds.appendRecord({1000 + i, campos[i % 2]});
        ds.appendRecord({999999, campos[0]}); // a ficha the grid lacks
        ds.saveToFile(pasta.filePath(u"grande.xml"_s));
    }
    // The empty name is the grid as it opens; the other has it sorted by the very column the
    // import fills. Nothing is saved in the first pass, so the second starts from the same
    // unrelated fichas.
    for (const char *ordem : {"", "MERAX_ID"}) {
        SCOPED_TRACE(ordem);
        ScriptedUi ui(f.ctx);
        TFRelacionaMERAX tela(f.ctx);
        abre(tela);
        // The 16,000 inserted fichas plus the fixture's 10 and 11.
        ASSERT_EQ(tela.cdsDespesa.recordCount(), n + 2);
        // Sorted by the relation column: a click on its title.
        if (*ordem)
            clicaTitulo(tela.DBGrid1, 0);
        // Confirms that the click on the title really sorted the grid, or that it is unsorted in
        // the first pass; otherwise both passes could measure the same case.
        ASSERT_EQ(tela.cdsDespesa.index().isEmpty() ? QString() : tela.cdsDespesa.index().first().name,
                  QString::fromLatin1(ordem));
        // Attached after the sorting, so the signals of the click are not counted. A reload per
        // imported line would give thousands of them instead of the two allowed.
        QSignalSpy recargas(&tela.cdsDespesa, &platform::DataSet::dataChanged);
        ui.answerOpenFile(pasta.filePath(u"grande.xml"_s)).answerMessage(Button::Ok);
        QElapsedTimer t;
        t.start();
        comoUsuario::pressiona(tela.BntImportar);
        const qint64 ms = t.elapsed();
        std::printf("import of %d fichas%s: %lld ms\n", n, *ordem ? " (grid sorted by MERAX_ID)" : "", ms);
        EXPECT_EQ(ui.calls().last().text, u"Arquivo Importado Com Sucesso!"_s);
        EXPECT_LT(ms, 5000) << "a scan of the grid per line";
        EXPECT_LE(recargas.count(), 2);
        // One change for each ficha that matched: the extra line for 999999 adds nothing, and no
        // row is counted twice for having moved in the sort.
        EXPECT_EQ(tela.cdsDespesa.changeCount(), n);
        // After running over the whole grid the import leaves the first record current.
        EXPECT_EQ(tela.cdsDespesa.recNo(), 1);
        // Samples 1000 and 1001 for the two parities, 9000 from the middle and 16999 at the end.
        // For 16999 the expected field is campos[15999 % 2], that is campos[1].
        for (const int ficha : {1000, 1001, 1000 + n / 2, 1000 + n - 1}) {
            ASSERT_TRUE(tela.cdsDespesa.locate(u"FICHA"_s, ficha)) << ficha;
            EXPECT_EQ(tela.cdsDespesa.value(u"MERAX_ID"_s).toInt(), campos[(ficha - 1000) % 2]) << ficha;
            EXPECT_FALSE(tela.cdsDespesa.value(u"DESCRICAOMERAX"_s).toString().isEmpty()) << ficha;
        }
        ASSERT_TRUE(tela.cdsDespesa.locate(u"FICHA"_s, 10));
        EXPECT_TRUE(tela.cdsDespesa.value(u"MERAX_ID"_s).isNull()) << "a ficha the file lacks keeps its relation";
        tela.cdsDespesa.cancelUpdates();
    }
}

// Compares what the generation's entry point lists with what the screen lists when opened
// normally, over three fichas of which 11 is related.
TEST(FRelacionaMERAX, GenerationOpensOnlyTheFichasWithoutAField)
{
    CamposFixture f(2023);
    f.ficha(15, "12", "361", "EF", "1.500", "N", "33903000");
    f.inst.exercicio.runSql(QStringLiteral("UPDATE DESDIS SET MERAX_ID = %1 WHERE FICHA = 11;").arg(f.id("712")));
    ScriptedUi ui(f.ctx);
    const struct
    {
        // The fichas the generation asks for and those that must be listed. An empty request
        // doesn't mean none: it lists all without a field, 10 and 15. Asking for 15 leaves out 10,
        // although 10 has no field either.
        QList<int> pedidas, listadas;
    } casos[] = {{{}, {10, 15}}, {{15}, {15}}};
    for (const auto &c : casos) {
        QList<int> vistas;
        // Capturing by reference is sound here because the driver runs inside the call below,
        // while the locals are alive. The list is copied out during the run, as the screen belongs
        // to that call.
        ui.answerModal([&](QWidget &w) {
            auto &tela = dynamic_cast<TFRelacionaMERAX &>(w);
            comoUsuario::ativa(tela);
            vistas = fichas(tela.cdsDespesa);
            EXPECT_FALSE(tela.erro_366) << "cleared on show";
            return 0;
        });
        TFRelacionaMERAX::RelacionaFichasSemCampo(f.ctx, nullptr, c.pedidas);
        EXPECT_EQ(vistas, c.listadas);
    }
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);
    // Opened directly, the screen applies no such narrowing and shows the related ficha 11 as
    // well.
    EXPECT_EQ(fichas(tela.cdsDespesa), QList<int>({10, 11, 15}));
}

// In 2025 F2 opens another picker class, and the screen has to hand it the data of the current
// ficha before showing it.
TEST(FRelacionaMERAX, Picker2025GetsTheFichaSummary)
{
    CamposFixture f(2025);
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);
    clicaFicha(tela, 11);
    QString resumo;
    ui.answerModal([&](QWidget &w) {
        auto &p = dynamic_cast<TFCampos2025 &>(w);
        comoUsuario::ativa(p);
        // The text is copied while the picker is open; the comparison waits until the key press
        // has returned.
        resumo = p.lblStatus->text();
        EXPECT_EQ(p.subFuncao, u"365"_s);
        EXPECT_EQ(p.TIPO, u"CR"_s);
        EXPECT_EQ(p.FONTE_STN, u"1.540"_s);
        // Leaves by the cancel button, so the test relates nothing.
        comoUsuario::pressiona(p.btncancelar);
        return p.result();
    });
    comoUsuario::tecla(tela.DBGrid1, Qt::Key_F2);
    // The parts are separated by carriage returns, with none at the end. The type CR handed over
    // above shows up in words as "Creche (Ensino Infantil)", and the source 1.540 with its
    // complement as 1.540-0.
    EXPECT_EQ(resumo.toStdString(), "Ficha: 11 - Grupo: 01 - TESOURO\rSubfunção: 123650 - EDUCACAO INFANTIL\r"
                                    "Cód. Aplicação: 220-0001 - EDUCACAO 25\rCódigo: 31901100 - VENCIMENTOS\r"
                                    "Ação: 2.0010 - MANUTENCAO DO ENSINO\rFonte STN: 1.540-0\r"
                                    "Classificação ZOLV: Creche (Ensino Infantil)");
}

TEST(FRelacionaMERAX, AFailedRowRollsTheWholeSaveBackAndKeepsTheChanges)
{
    CamposFixture f(2023);
    f.inst.exercicio.runSql(QStringLiteral("CREATE EXCEPTION E_FICHA 'ficha travada';\n"
                                           "GRANT USAGE ON EXCEPTION E_FICHA TO PUBLIC;\n"
                                           "SET TERM ^ ;\n"
                                           "CREATE TRIGGER DESDIS_TRAVA FOR DESDIS BEFORE UPDATE AS BEGIN\n"
                                           "  IF (NEW.FICHA = 11) THEN EXCEPTION E_FICHA;\n"
                                           "END^\n"
                                           "SET TERM ; ^\n"));
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);
    for (int ficha : {10, 11})
        relacionaPorF2(tela, ui, ficha, "7");
    // One box: the save's own message with the refused row's reason and the row.
    ui.clear();
    ui.answerMessage(Button::Ok);
    EXPECT_TRUE(comoUsuario::pressiona(tela.btnOK));
    ASSERT_EQ(ui.calls().size(), 1);
    // The database's reason stands in the middle and the refused row in the last line, with
    // number, code and entity, so the user can find it in the grid.
    EXPECT_EQ(ui.calls().at(0).text, u"Erro ao gravar o(s) registro(s)\r\rOcorreram Problemas...\rexception 1\n"
                                     u"E_FICHA\nficha travada\nAt trigger 'DESDIS_TRAVA' line: 2, col: 28\r"
                                     u"Registro(s): ficha 11, código 31901100, entidade 1"_s);
    EXPECT_EQ(ui.calls().at(0).title, u"Atenção"_s);
    EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Error);
    EXPECT_TRUE(f.relacao(10).isNull()) << "rolled back with the failed row";
    // The edits must survive the rollback, so that the user can save again without relating the
    // fichas a second time.
    EXPECT_TRUE(tela.cdsDespesa.updatesPending());
}

// Fechar, "Deseja Gravar...?" Sim, and the save fails because another user holds a row:
// the screen says the row is in use, stays open and keeps every edit; once the other
// user lets go, Salvar writes them.
TEST(FRelacionaMERAX, AFailedSaveOnClosingKeepsTheScreenOpenWithTheEdits)
{
    CamposFixture f(2023);
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);
    for (int ficha : {10, 11})
        relacionaPorF2(tela, ui, ficha, "7");
    ui.clear();
    // Shortens the wait for a locked row on the screen's connection; the elapsed-time check below
    // depends on it.
    f.dm->Conexao.connection().setLockTimeout(1);
    auto outro = f.inst.exercicio.connect();
    {
        platform::db::Transaction segura(*outro);
        // Sets a column to its own value: this locks the row for the open transaction without
        // changing any data, so the save meets a lock and not a relation altered by somebody else.
        platform::db::Query q(segura, QStringLiteral("UPDATE DESDIS SET DOTAC = DOTAC WHERE FICHA = 11"));
        q.exec();

        // The Yes answers the question about saving and the Ok dismisses the error that the save
        // then raises.
        ui.answerMessage(Button::Yes).answerMessage(Button::Ok);
        QElapsedTimer relogio;
        relogio.start();
        comoUsuario::pressiona(tela.btncancelar);
        EXPECT_LT(relogio.elapsed(), 8000) << "the save waits for the lock time-out only";
        ASSERT_EQ(ui.calls().size(), 2);
        EXPECT_EQ(ui.calls().at(0).text, u"Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"_s);
        EXPECT_EQ(ui.calls().at(1).text,
                  QStringLiteral("Erro ao gravar o(s) registro(s)\r\rAcesso ao registro foi negado.\r\rO mesmo esta em "
                                 "uso por outro usuário.\r\rVerifique, ou tente mais tarde.\r"
                                 "Registro(s): ficha 11, código 31901100, entidade 1"));
        EXPECT_TRUE(tela.isVisible()) << "the screen closed over the failed save";
        // Both edits remain cached, including the one for ficha 10, whose row was not locked.
        EXPECT_EQ(tela.cdsDespesa.changeCount(), 2);
        EXPECT_TRUE(f.relacao(10).isNull()) << "nothing half-saved";
        // Ends the other user's transaction and frees the row; the save after this block relies on
        // it.
        segura.rollback();
    }
    outro->close();
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.btnOK);
    EXPECT_EQ(ui.calls().last().text, u"Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"_s);
    EXPECT_EQ(f.relacao(10).toInt(), f.id("7"));
    EXPECT_EQ(f.relacao(11).toInt(), f.id("7"));
}

// Ficha 17 is given a relation and 16 is not, yet both must be listed. That differs from the 2023
// case, where a relation takes a ficha off the generation's list.
TEST(FRelacionaMERAX, UpTo2020TheGenerationListsTheSubfunctions366To368)
{
    CamposFixture f(2020);
    // The subfunctions get names and the catalogue gets a field with key 1, which ficha 17 is
    // related to further down.
    f.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (5, 1, '366', 'EJA');\n"
        "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (6, 1, '368', 'BASICA');\n"
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, DESCRICAO) VALUES (1, 1, 'X');\n"));
    f.ficha(16, "12", "366", "EF", "1.500", "N", "33903000");
    f.ficha(17, "12", "368", "EF", "1.500", "N", "33903000");
    f.inst.exercicio.runSql(u"UPDATE DESDIS SET MERAX_ID = 1 WHERE FICHA = 17;"_s);
    ScriptedUi ui(f.ctx);
    QList<int> vistas;
    ui.answerModal([&](QWidget &w) {
        auto &tela = dynamic_cast<TFRelacionaMERAX &>(w);
        comoUsuario::ativa(tela);
        vistas = fichas(tela.cdsDespesa);
        return 0;
    });
    TFRelacionaMERAX::RelacionaFichasSemCampo(f.ctx);
    // The fixture's own fichas 10 and 11 must be missing from this list.
    EXPECT_EQ(vistas, QList<int>({16, 17})) << "related or not";
}

// First checks the colour of the field column on a mixed list, then opens the generation's list
// with nothing in it and presses F2 there.
TEST(FRelacionaMERAX, FieldColumnMarksUnrelatedFichasAndF2OnAnEmptyListIgnoresThePick)
{
    CamposFixture f(2023);
    f.inst.exercicio.runSql(QStringLiteral("UPDATE DESDIS SET MERAX_ID = %1 WHERE FICHA = 11;").arg(f.id("712")));
    ScriptedUi ui(f.ctx);
    {
        TFRelacionaMERAX tela(f.ctx);
        abre(tela);
        auto *m = tela.DBGrid1->model();
        for (int linha = 0; linha < 2; ++linha) {
            // Grid row and dataset record share the same index. The comparison works both ways:
            // the colour must be there when the field is null and absent when it is not.
            const bool semCampo = tela.cdsDespesa.recordAt(linha).isNull(u"MERAX_ID"_s);
            EXPECT_EQ(m->index(linha, 0).data(Qt::BackgroundRole).value<QColor>() == QColor(0xFF, 0x80, 0x80), semCampo)
                << linha;
        }
    }
    // With every ficha related, the generation has none left to list.
    f.inst.exercicio.runSql(QStringLiteral("UPDATE DESDIS SET MERAX_ID = %1;").arg(f.id("712")));
    bool vazia = false;
    // Answers are used in order: this driver takes the screen, and the picker opened by the F2
    // inside it takes the next one, queued below before the call.
    ui.answerModal([&](QWidget &w) {
        auto &tela = dynamic_cast<TFRelacionaMERAX &>(w);
        comoUsuario::ativa(tela);
        vazia = tela.cdsDespesa.isEmpty();
        comoUsuario::tecla(tela.DBGrid1, Qt::Key_F2); // the picker opens
        EXPECT_FALSE(tela.cdsDespesa.updatesPending());
        return 0;
    });
    ui.answerModal(escolhe(1, "EF", "", "7"));
    TFRelacionaMERAX::RelacionaFichasSemCampo(f.ctx);
    // Starts as false, so the test also fails if the driver never ran.
    EXPECT_TRUE(vazia);
}

namespace {

// Records, at each message, whether the wait window was still up.
class UiComAguarde : public ScriptedUi
{
public:
    explicit UiComAguarde(TContexto &ctx)
        : ScriptedUi(ctx)
    { }
    platform::ui::Button message(const platform::ui::MessageRequest &request) override
    {
        // Noted before the answer is given, since the state at the moment the message appears is
        // what counts. Without a window set, false is recorded.
        aguardeNaMensagem << (aguarde && aguarde->visivel());
        return ScriptedUi::message(request);
    }
    TAguarde *aguarde = nullptr; // the screen's wait window
    QList<bool> aguardeNaMensagem;
};

} // namespace

// A ficha without application code shows an empty CODIGO_APLICACAO; the selected row keeps
// its first column's colour in the picture; the save's message comes while the wait window
// is still up, and the window closes after it.
TEST(FRelacionaMERAX, SelectedRowFirstColumnEmptyApplicationCodeAndTheWaitWindowAfterTheMessage)
{
    CamposFixture f(2023);
    // Both halves of the application code are emptied, and the column must then be an empty string
    // rather than a lone hyphen.
    f.inst.exercicio.runSql(QStringLiteral("UPDATE DESDIS SET VINGRUPO = NULL, VINCODIGO = NULL WHERE FICHA = 11;"));
    UiComAguarde ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    // Messages shown from here on are recorded together with the state of this screen's wait
    // window.
    ui.aguarde = &tela.aguarde();
    tela.resize(900, 300);
    abre(tela);
    ASSERT_TRUE(tela.cdsDespesa.locate(u"FICHA"_s, 11));
    EXPECT_EQ(tela.cdsDespesa.value(u"CODIGO_APLICACAO"_s).toString(), QString());
    clicaFicha(tela, 10);
    EXPECT_EQ(tela.cdsDespesa.value(u"CODIGO_APLICACAO"_s).toString(), u"220-0001"_s);

    // Both fichas lack a field: the first column of the selected row stays $8080FF, the
    // other cells of that row are $64B1FF.
    QCoreApplication::processEvents();
    // Record numbers start at 1 and grid rows at 0, so record 1 is row 0.
    const int linha = tela.cdsDespesa.recNo() - 1;
    const QImage img = tela.DBGrid1->viewport()->grab().toImage();
    const QRect primeira = tela.DBGrid1->visualRect(tela.DBGrid1->model()->index(linha, 0));
    const QRect segunda = tela.DBGrid1->visualRect(tela.DBGrid1->model()->index(linha, 1));
    // Sampled two pixels inside the cell's corner, clear of border and text. The values in the
    // comment above have blue first: $64B1FF is blue 64, green B1, red FF, which makes the
    // QColor(0xFF, 0xB1, 0x64) expected next.
    EXPECT_EQ(img.pixelColor(primeira.left() + 2, primeira.top() + 2), QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(img.pixelColor(segunda.right() - 2, segunda.top() + 2), QColor(0xFF, 0xB1, 0x64));
    EXPECT_EQ(titulos::ilegiveis(tela.DBGrid1, QStringLiteral("FRelacionaMERAX")), QStringList());

    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.btnOK);
    EXPECT_EQ(ui.calls().last().text, u"Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"_s);
    // One entry: a single message came, and the window was up at that moment. Nothing had been
    // edited, so a save without changes reports success too.
    EXPECT_EQ(ui.aguardeNaMensagem, QList<bool>{true});
    EXPECT_FALSE(tela.aguarde().visivel());
}

TEST(FRelacionaMERAX, TheScreenInTheSuitesLook)
{
    // The style object exists before the screen is built and outlives it.
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    CamposFixture f(2023);
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    abre(tela);
    int conferidos = 0;
    EXPECT_EQ(capturaxp::botoesForaDoEstilo(
                  &tela, testsupport::pastaCapturas(), QStringLiteral("xp-relacao-campos"),
                  [](const QWidget *w) { return xpPulado(w, 99); }, &conferidos),
              QStringList());
    // Guards against an empty success: with no button examined, the list of offenders would be
    // empty as well.
    EXPECT_GT(conferidos, 0);
}

// Two sessions on one ficha: the later save finds the relation it read changed by the
// other, saves nothing, names the ficha and offers to reload it; Sim takes the stored
// relation for that ficha, keeps the other edits, and the next Salvar writes them.
namespace {

// Both sessions live in one process, each with its own context, data module and scripted answers,
// so a message can be traced to the session that raised it.
void duasSessoesNumaFicha(bool servidor)
{
    CamposFixture f(2023);
    if (servidor) { // both sessions reach the database through the server
        ASSERT_TRUE(passaAoServidor(f.inst, 2023, f.ctx, f.dm));
    }
    TContexto outroCtx;
    Tdm outroDm(outroCtx);
    outroDm.CadCli->refreshConnection(1);
    ScriptedUi ui(f.ctx);
    ScriptedUi uiOutro(outroCtx);
    TFRelacionaMERAX primeira(f.ctx);
    TFRelacionaMERAX segunda(outroCtx);
    // Both screens are opened before either saves, so both have read ficha 10 without a relation.
    // That is what makes the second session's copy out of date.
    abre(primeira);
    abre(segunda);
    relacionaPorF2(primeira, ui, 10, "7");
    ui.answerMessage(Button::Ok);
    ASSERT_TRUE(comoUsuario::pressiona(primeira.btnOK));
    EXPECT_EQ(ui.calls().last().text, u"Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"_s);

    // Two edits in the second session: ficha 10 collides with the first session's save and ficha
    // 11 does not, which shows what happens to the innocent edit.
    relacionaPorF2(segunda, uiOutro, 10, "11", "EI", "P");
    relacionaPorF2(segunda, uiOutro, 11, "11", "EI", "P");
    // No must come first: it leaves the screen's edits as they were, so the second Salvar meets
    // the same conflict and asks the same question. Yes reloads ficha 10 and ends the conflict.
    for (const Button resposta : {Button::No, Button::Yes}) {
        uiOutro.clear();
        uiOutro.answerMessage(resposta);
        EXPECT_TRUE(comoUsuario::pressiona(segunda.btnOK));
        ASSERT_EQ(uiOutro.calls().size(), 1);
        EXPECT_EQ(
            uiOutro.calls().at(0).text,
            QStringLiteral("Outro usuário alterou, depois que esta tela os leu: ficha 10, código 33903000, entidade 1."
                           "\r\rNada foi gravado.\r\r"
                           "Deseja recarregá-los com o que está gravado? As suas alterações neles serão descartadas; "
                           "as demais continuam na tela para gravar."));
        EXPECT_EQ(uiOutro.calls().at(0).buttons, platform::ui::kYesNo);
        EXPECT_EQ(f.relacao(10).toInt(), f.id("7")) << "the first session's relation stays";
        EXPECT_TRUE(f.relacao(11).isNull()) << "nothing of the refused save written";
    }
    // Reloaded: ficha 10 shows what is stored, with its catalogue columns; 11 keeps the edit.
    EXPECT_EQ(segunda.cdsDespesa.changeCount(), 1);
    ASSERT_TRUE(segunda.cdsDespesa.locate(u"FICHA"_s, 10));
    EXPECT_EQ(segunda.cdsDespesa.value(u"MERAX_ID"_s).toInt(), f.id("7"));
    EXPECT_EQ(segunda.cdsDespesa.value(u"SUBFUNCAOMERAX"_s).toString(), u"361"_s);
    ASSERT_TRUE(segunda.cdsDespesa.locate(u"FICHA"_s, 11));
    EXPECT_EQ(segunda.cdsDespesa.value(u"MERAX_ID"_s).toInt(), f.id("11"));

    uiOutro.clear();
    uiOutro.answerMessage(Button::Ok);
    // Goes through because the reload also renewed the value that the save compares ficha 10
    // against.
    EXPECT_TRUE(comoUsuario::pressiona(segunda.btnOK));
    EXPECT_EQ(uiOutro.calls().last().text, u"Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"_s);
    EXPECT_EQ(f.relacao(10).toInt(), f.id("7"));
    EXPECT_EQ(f.relacao(11).toInt(), f.id("11"));
}

} // namespace

TEST(FRelacionaMERAX, TheLaterOfTwoSessionsOverwritesNothingAndOffersToReload) { duasSessoesNumaFicha(false); }

TEST(FRelacionaMERAX, TheLaterOfTwoServerSessionsOverwritesNothingAndOffersToReload)
{
    // Without a configured server the test is reported as skipped, not as passed.
    if (!TestDatabase::serverConfigured())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    duasSessoesNumaFicha(true);
}

// Every way of closing the screen asks about the cached relations: Não drops them and
// closes, Sim saves them and closes.
TEST(FRelacionaMERAX, EveryWayOfClosingAsksAboutTheCachedRelations)
{
    CamposFixture f(2023);
    ScriptedUi ui(f.ctx);
    // Every way of closing is paired with both answers, on a new screen each time.
    for (const ModoDeFechar modo : kModosDeFechar) {
        for (const Button resposta : {Button::No, Button::Yes}) {
            SCOPED_TRACE(std::string(nomeDoModo(modo)) + (resposta == Button::Yes ? ", Sim" : ", Não"));
            // A previous round that answered Sim left the relation stored, so it is removed first;
            // otherwise the check after a Não would find the old value.
            f.inst.exercicio.runSql(u"UPDATE DESDIS SET MERAX_ID = NULL;"_s);
            TFRelacionaMERAX tela(f.ctx);
            abre(tela);
            relacionaPorF2(tela, ui, 10, "7");
            // Forgets the call made by the picker, so the count of one below refers to the closing
            // question alone.
            ui.clear();
            ui.answerMessage(resposta);
            // The button is passed along for the way of closing that presses it.
            fechaTela(tela, modo, tela.btncancelar);
            ASSERT_EQ(ui.calls().size(), 1);
            EXPECT_EQ(ui.calls().at(0).text, u"Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"_s);
            EXPECT_EQ(ui.calls().at(0).buttons, platform::ui::kYesNo);
            EXPECT_FALSE(tela.isVisible());
            if (resposta == Button::Yes) {
                EXPECT_EQ(f.relacao(10).toInt(), f.id("7"));
            } else {
                EXPECT_TRUE(f.relacao(10).isNull());
            }
        }
    }
}
