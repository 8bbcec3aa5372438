// Linked-resource and own-resource parameter screens driven offscreen over a real exercise
// database (tick, save, read back, nothing ticked, the codes cut on save, a refused save
// rolled back with the ticks kept, closing with ticks not saved).
#include "AmbienteTeste.h"
#include "ComoUsuario.h"
#include "relationscreens/FrmRecursos.h"
#include "relationscreens/FrmVinculo.h"
#include "relations/ParametrosRecursos.h"

#include "data/Dm.h"

#include "../data/InstalacaoTeste.h"
#include "ModosDeFechar.h"
#include "ScriptedUi.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;
using platform::ui::CallKind;
using relations::ItemParametro;

namespace {

// The data both screens work on, in a database of its own for each test, so a trigger or a changed
// row cannot reach the next one. It also reads the stored choices back as one string and can make
// chosen updates fail.
class Parametros
{
public:
    Parametros()
        : inst(2024)
    {
        // MERAX_VINCULO is packed in cells of three characters: '02 100' is group 02 padded with a
        // blank, followed by group 100. Both entities start with the same value, so a save that
        // reaches only one of them shows.
        inst.exercicio.runSql(QStringLiteral(
            "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CLNT1, PCASP, EMPRESA, MERAX_VINCULO)"
            " VALUES (1, 1, 'MG', '2024', 'PREFEITURA', 'S', 1, '02 100');\n"
            "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CLNT1, PCASP, EMPRESA, MERAX_VINCULO)"
            " VALUES (2, 2, 'MG', '2024', 'CAMARA', 'S', 2, '02 100');\n"
            "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (1, 1, '018', 'FUNDEB 70%');\n"
            "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (2, 1, '019', 'FUNDEB 30%');\n"
            "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (3, 1, '02', 'TRANSFERENCIAS ESTADUAIS');\n"
            "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (4, 1, '100', 'RECURSOS ORDINARIOS');\n"
            // 019 is used by no revenue ficha.
            "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, VINGRUPO) VALUES (1, 1, 1, '1.1.1', '100');\n"
            "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, VINGRUPO) VALUES (2, 1, 2, '1.1.2', '018');\n"
            "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, VINGRUPO) VALUES (3, 1, 3, '1.1.3', '02');\n"
            "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, VINGRUPO) VALUES (4, 1, 4, '1.1.4', '018');\n"
            // Sources of different lengths; 05 and 0700 are used by no education ficha.
            "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONCODIGO, FONCODIGODESC, VINCULADO) VALUES (1, 1, '01', 'RECURSOS DO EXERCICIO', 'N');\n"
            "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONCODIGO, FONCODIGODESC, VINCULADO) VALUES (2, 1, '05', 'CONVENIOS FEDERAIS', 'S');\n"
            "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONCODIGO, FONCODIGODESC, VINCULADO) VALUES (3, 1, '0500', 'NAO VINCULADOS DE IMPOSTOS', 'S');\n"
            "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONCODIGO, FONCODIGODESC, VINCULADO) VALUES (4, 1, '0700', 'OUTRAS TRANSFERENCIAS', 'S');\n"
            "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONCODIGO, FONCODIGODESC, VINCULADO) VALUES (5, 1, '12', 'FUNDEB', 'N');\n"
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, FONCODIGO) VALUES (1, 1, 1, '12', '0500');\n"
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, FONCODIGO) VALUES (2, 1, 2, '12', '01');\n"
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, FONCODIGO) VALUES (3, 1, 3, '12', '12');\n"
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, FONCODIGO) VALUES (4, 1, 4, '12', '0500');\n"
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, FONCODIGO) VALUES (5, 1, 5, '10', '0700');\n"));
        // Created after the rows are in, so that CadCli finds entity 1 when it is loaded below.
        dm = std::make_unique<Tdm>(ctx);
        dm->CadCli->refreshConnection(1);
    }
    ~Parametros() { dm.reset(); }

    // The column of every row, in key order ("-" for null), joined by "|".
    QString coluna(const QString &sql)
    {
        auto q = dm->Conexao.query(sql);
        q.exec();
        QStringList out;
        // Null gets its own mark so that a cleared column can be told from one holding an empty
        // string.
        while (q.next())
            out << (q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString());
        return out.join(QLatin1Char('|'));
    }
    QString vinculos() { return coluna(QStringLiteral("SELECT MERAX_VINCULO FROM CADCLI ORDER BY PK_CADCLI")); }
    // VINCULADO of 01, 05, 0500, 0700 and 12.
    QString fontes() { return coluna(QStringLiteral("SELECT VINCULADO FROM FONCODIGO ORDER BY FONCODIGO")); }

    // Makes the database refuse an update of tabela whenever condicao, written in terms of the NEW
    // row, holds. A test can thus let the early writes of a save through and fail a later one. The
    // exception and trigger names are fixed, so one call per database is the limit.
    void recusa(const char *tabela, const char *condicao)
    {
        // SET TERM changes the terminator to ^ so that the semicolons inside the trigger body do
        // not end the statement. The grant lets users other than the creator raise the exception.
        inst.exercicio.runSql(QStringLiteral("CREATE EXCEPTION E_RECUSADO 'Gravacao recusada';\n"
                                             "SET TERM ^ ;\n"
                                             "CREATE TRIGGER RECUSA FOR %1 BEFORE UPDATE AS\n"
                                             "BEGIN IF (%2) THEN EXCEPTION E_RECUSADO; END^\n"
                                             "SET TERM ; ^\n"
                                             "GRANT USAGE ON EXCEPTION E_RECUSADO TO PUBLIC;\n")
                                  .arg(QLatin1String(tabela), QLatin1String(condicao)));
    }

    // The order matters on destruction: members go in reverse, so dm, built from ctx, goes before
    // ctx, and the installation goes last.
    InstalacaoTeste inst;
    TContexto ctx;
    std::unique_ptr<Tdm> dm;
};

QStringList textos(const QListWidget *lista)
{
    QStringList out;
    for (int i = 0; i < lista->count(); ++i)
        out << lista->item(i)->text();
    return out;
}

// The ticked items, "x" for ticked and "." for not, in list order.
QString marcas(const QListWidget *lista)
{
    // One character per row makes a whole list comparable at once: ".xx" is three items with the
    // first one off.
    QString out;
    for (int i = 0; i < lista->count(); ++i)
        out += lista->item(i)->checkState() == Qt::Checked ? QLatin1Char('x') : QLatin1Char('.');
    return out;
}

// Ticks or unticks an item as the user does from the keyboard: to the item, then space.
void alterna(QListWidget *lista, int linha)
{
    QListWidgetItem *item = lista->item(linha);
    // A fatal assertion returns from this helper only. It keeps a null item from being used below,
    // but the calling test runs on, which is one reason the tests assert marcas() after changing
    // ticks.
    ASSERT_TRUE(item);
    // The current state decides the direction, so the same call ticks an item that is off and
    // unticks one that is on.
    if (item->checkState() == Qt::Checked)
        comoUsuario::desmarca(item);
    else
        comoUsuario::marca(item);
}

// Waits until the window is really exposed, since the key strokes, presses and grabs that follow
// are meant for a window on screen.
template <class Tela> void abre(Tela &tela)
{
    comoUsuario::ativa(tela);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
}

} // namespace

// Covers the fixed texts, which groups are listed and how the stored value becomes ticks. The list
// comes from the groups used in RECDIS: 019 has no ficha and is missing, while 018 has two and
// appears once.
TEST(FrmVinculo, ListsTheGroupsOfTheRevenueFichasTickedAsStored)
{
    Parametros f;
    ScriptedUi ui(f.ctx);
    TFrmVinculo tela(f.ctx);
    abre(tela);
    EXPECT_EQ(tela.windowTitle(), u"DESPESAS CUSTEADAS C/ RECURSO VINCULADO/"_s);
    EXPECT_EQ(tela.Label1->text(), u"DESPESAS CUSTEADAS C/ RECURSO VINCULADO."_s);
    EXPECT_EQ(tela.Label2->text().toStdString(),
              "Selecione os Grupos de Vinculos que deseja Utilizar para a geração do Arquivo:");
    EXPECT_EQ(tela.Label3->text().toStdString(),
              "Por padrão o sistema vai usar todos os VINCULOS que começarem  com 2 (dois)\n"
              "mesmo se não escolher nenhum vinculo acima.\n\n"
              "Se escolher algum o sistema ignora o critério citado acima e adota os vinculos selecionados.");
    EXPECT_EQ(tela.findChild<QLabel *>(u"CheckVINCULOCabecalho"_s)->text(), u"GRUPO DE VINCULOS"_s);
    EXPECT_EQ(tela.Button1->text(), u"Apagar Itens Selecionados"_s);
    EXPECT_EQ(tela.btnOk->text(), u"&Salvar"_s);
    EXPECT_TRUE(tela.btnOk->isDefault());
    EXPECT_EQ(tela.BitBtn1->text(), u"&Cancela"_s);
    // The codes are sorted as text and not as numbers, which puts 018 before 02 and 02 before 100.
    EXPECT_EQ(textos(tela.CheckVINCULO),
              QStringList({u"018 - FUNDEB 70%"_s, u"02 - TRANSFERENCIAS ESTADUAIS"_s, u"100 - RECURSOS ORDINARIOS"_s}));
    // The stored '02 100' splits into "02 " and "100". The blank is padding, so the first cell
    // ticks group 02, and 018 stays off.
    EXPECT_EQ(marcas(tela.CheckVINCULO), u".xx"_s);
    tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/FrmVinculo.png"));
    EXPECT_TRUE(ui.calls().isEmpty());

    // A stored value of seven characters ticks the groups of its first six.
    f.inst.exercicio.runSql(QStringLiteral("UPDATE CADCLI SET MERAX_VINCULO = '0181000';"));
    // The first screen filled its list before the update, so a new one is opened. '0181000' splits
    // into 018 and 100, and the lone 0 left over ticks nothing.
    TFrmVinculo sete(f.ctx);
    abre(sete);
    EXPECT_EQ(marcas(sete.CheckVINCULO), u"x.x"_s);
}

// The value is checked twice, as stored text and through a second screen, so that writing and
// reading must agree on the three-character cells.
TEST(FrmVinculo, SavesTheTickedGroupsToEveryEntityRowAndReadsThemBack)
{
    Parametros f;
    ScriptedUi ui(f.ctx);
    TFrmVinculo tela(f.ctx);
    abre(tela);
    alterna(tela.CheckVINCULO, 0); // 018 on
    alterna(tela.CheckVINCULO, 2); // 100 off
    ASSERT_EQ(marcas(tela.CheckVINCULO), u"xx."_s);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.btnOk);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text.toStdString(), "Parâmetros Salvos Com Sucesso!");
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    // 018 fills its cell and 02 is padded to "02 ", so the stored text ends in a blank. The row of
    // entity 2 is written too, although the fixture loaded entity 1.
    EXPECT_EQ(f.vinculos(), u"01802 |01802 "_s);

    TFrmVinculo outra(f.ctx);
    abre(outra);
    EXPECT_EQ(marcas(outra.CheckVINCULO), u"xx."_s);
}

// Unticking all and saving is not the way to clear the choice: the save reports success but leaves
// the column alone. Clearing it takes Button1.
TEST(FrmVinculo, NothingTickedSavesNothingSaysSavedAndClosesAndOnlyApagarClears)
{
    Parametros f;
    ScriptedUi ui(f.ctx);
    {
        TFrmVinculo tela(f.ctx);
        abre(tela);
        alterna(tela.CheckVINCULO, 1);
        alterna(tela.CheckVINCULO, 2);
        ASSERT_EQ(marcas(tela.CheckVINCULO), u"..."_s);
        tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/FrmVinculo-nada-marcado.png"));
        ui.answerMessage(Button::Ok);
        comoUsuario::pressiona(tela.btnOk);
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Information);
        EXPECT_EQ(ui.calls().at(0).text.toStdString(), "Parâmetros Salvos Com Sucesso!");
        EXPECT_FALSE(tela.isVisible());
        EXPECT_EQ(tela.result(), QDialog::Accepted);
        EXPECT_EQ(f.vinculos(), u"02 100|02 100"_s) << "the stored choice holds";
    }

    // Apagar clears every row and every tick, with no box, and the screen stays.
    TFrmVinculo tela(f.ctx);
    abre(tela);
    // The ticks removed on the first screen are back, since they are read from the column that the
    // empty save left untouched.
    EXPECT_EQ(marcas(tela.CheckVINCULO), u".xx"_s);
    comoUsuario::pressiona(tela.Button1);
    // Still the one message from the first screen, so clearing neither asks nor confirms.
    EXPECT_EQ(ui.calls().size(), 1);
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(marcas(tela.CheckVINCULO), u"..."_s);
    // The column is set to null in both rows, not to an empty string.
    EXPECT_EQ(f.vinculos(), u"-|-"_s);
}

TEST(FrmVinculo, ARefusedSaveWritesNothingAndKeepsTheTicks)
{
    Parametros f;
    // Only the row of entity 2 is refused. If entity 1 kept its new value, the two halves of
    // vinculos() would differ.
    f.recusa("CADCLI", "NEW.PK_CADCLI = 2");
    ScriptedUi ui(f.ctx);
    TFrmVinculo tela(f.ctx);
    abre(tela);
    alterna(tela.CheckVINCULO, 0);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.btnOk);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).kind, CallKind::Message);
    EXPECT_TRUE(ui.calls().at(0).text.contains(u"Gravacao recusada"_s)) << ui.calls().at(0).text.toStdString();
    EXPECT_TRUE(tela.isVisible());
    // The stored ticks were ".xx" and 018 was switched on, so this is the user's unsaved choice
    // and not a reload from the database.
    EXPECT_EQ(marcas(tela.CheckVINCULO), u"xxx"_s);
    EXPECT_EQ(f.vinculos(), u"02 100|02 100"_s) << "the first row is rolled back too";
    // A transaction left open after the error would still be there when the next save starts.
    EXPECT_FALSE(f.dm->Conexao.inTransaction());

    // So is a refused Apagar: the ticks stay.
    ui.answerMessage(Button::Ok);
    // Clearing updates the row of entity 2 as well, so the same trigger stops it.
    comoUsuario::pressiona(tela.Button1);
    EXPECT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(marcas(tela.CheckVINCULO), u"xxx"_s);
    EXPECT_EQ(f.vinculos(), u"02 100|02 100"_s);
}

// The list holds the sources used by fichas with FUNCAO 12. 0500 has two such fichas and appears
// once, 0700 is used only under FUNCAO 10, and 05 by no ficha at all.
TEST(FrmRecursos, ListsTheSourcesOfTheEducationFichasTickedWhenOwn)
{
    Parametros f;
    ScriptedUi ui(f.ctx);
    TfrmRecursos tela(f.ctx);
    abre(tela);
    EXPECT_EQ(tela.windowTitle(), u""_s);
    EXPECT_EQ(tela.Label1->text().toStdString(), "DESPESAS PRÓPRIAS CUSTEADAS COM IMPOSTOS E TRANSFÊRENCIAS.");
    EXPECT_EQ(tela.Label2->text().toStdString(),
              "Selecione os Recursos Próprios que deseja Utilizar para a geração do Arquivo:");
    EXPECT_EQ(tela.Label3->text().toStdString(),
              "OBS : É de suma importância para a geração dos valores corretos, que sejam indicados os \n"
              "recursos próprios da entidade.");
    EXPECT_EQ(tela.findChild<QLabel *>(u"CheckRecursoCabecalho"_s)->text().toStdString(), "RECURSOS PRÓPRIOS");
    EXPECT_EQ(tela.btnOk->text(), u"&Salvar"_s);
    EXPECT_TRUE(tela.btnOk->isDefault());
    EXPECT_EQ(tela.BitBtn1->text(), u"&Cancela"_s);
    EXPECT_EQ(textos(tela.CheckRecurso).join(QLatin1Char('|')).toStdString(),
              "01 - RECURSOS DO EXERCICIO|0500 - NAO VINCULADOS DE IMPOSTOS|12 - FUNDEB");
    // The tick is the reverse of the column: VINCULADO 'N' means own and is ticked. 01 and 12 hold
    // 'N' and 0500 holds 'S', which gives "x.x".
    EXPECT_EQ(marcas(tela.CheckRecurso), u"x.x"_s);
    tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/FrmRecursos.png"));
    EXPECT_TRUE(ui.calls().isEmpty());

    // No tick was changed, so Escape closes straight away and no answer is queued for a question.
    comoUsuario::tecla(&tela, Qt::Key_Escape);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(tela.result(), QDialog::Rejected);
}

// Every item is saved under its list text cut to the length of the last listed code: with
// 01, 0500 and 12 listed that is two characters, so 0500's tick reaches the rows of 05.
TEST(FrmRecursos, SavesEverySourceUnderItsTextCutToTheLastCodesLength)
{
    const QList<ItemParametro> fontes{
        {u"01"_s, u"RECURSOS"_s, true}, {u"0500"_s, u"IMPOSTOS"_s, false}, {u"12"_s, u"FUNDEB"_s, true}};
    // In the first list the last code is 12, so the length is 2 and "0500 - IMPOSTOS" is cut to
    // "05". In the second the last code is 0500, the length is 4, and "12 - FUNDEB" becomes "12
    // -", which equals none of the source codes in the fixture. An empty list yields no codes.
    const struct
    {
        QList<ItemParametro> lista;
        QStringList codigos;
    } cortes[] = {
        {fontes, {u"01"_s, u"05"_s, u"12"_s}},
        {{{u"12"_s, u"FUNDEB"_s, true}, {u"0500"_s, u"IMPOSTOS"_s, false}}, {u"12 -"_s, u"0500"_s}},
        {{}, {}},
    };
    for (const auto &c : cortes) {
        QStringList codigos;
        for (const ItemParametro &f : c.lista)
            codigos << relations::codigoGravado(f, relations::tamanhoFonte(c.lista));
        EXPECT_EQ(codigos, c.codigos);
    }

    Parametros f;
    ScriptedUi ui(f.ctx);
    TfrmRecursos tela(f.ctx);
    abre(tela);
    alterna(tela.CheckRecurso, 0); // 01 off
    alterna(tela.CheckRecurso, 1); // 0500 on; the last code listed is two characters long
    ASSERT_EQ(marcas(tela.CheckRecurso), u".xx"_s);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.btnOk);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text.toStdString(), "Salvo Com Sucesso!");
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    // 01, 05, 0500, 0700, 12: 0500's tick is written to 05; 0500 and 0700 stay as they were.
    EXPECT_EQ(f.fontes(), u"S|N|S|S|N"_s);

    TfrmRecursos outra(f.ctx);
    abre(outra);
    // 0500 was ticked and saved, yet it comes back off: its tick went to the row of 05, while the
    // list shows 0500 from its own row, still 'S'.
    EXPECT_EQ(marcas(outra.CheckRecurso), u"..x"_s);

    // Nothing ticked: every listed code, as cut, is linked.
    alterna(outra.CheckRecurso, 2);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(outra.btnOk);
    // Unlike the group screen, an empty choice is written here. 01, 05 and 12 turn to 'S', and
    // 0500 and 0700 held it already.
    EXPECT_EQ(f.fontes(), u"S|S|S|S|S"_s);
}

// The refusal is placed on the last listed source, so the save has already changed other rows when
// it fails.
TEST(FrmRecursos, ARefusedSaveRollsEverySourceBackAndKeepsTheTicks)
{
    Parametros f;
    // Only 12 turning to 'S', that is being unticked, is refused. 01 and 0500 come before it in
    // the list, so their writes must be undone.
    f.recusa("FONCODIGO", "NEW.FONCODIGO = '12' AND NEW.VINCULADO = 'S'");
    ScriptedUi ui(f.ctx);
    TfrmRecursos tela(f.ctx);
    abre(tela);
    alterna(tela.CheckRecurso, 0); // 01 off: written first
    alterna(tela.CheckRecurso, 1); // 0500 on
    alterna(tela.CheckRecurso, 2); // 12 off: refused
    ASSERT_EQ(marcas(tela.CheckRecurso), u".x."_s);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.btnOk);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_TRUE(ui.calls().at(0).text.contains(u"Gravacao recusada"_s)) << ui.calls().at(0).text.toStdString();
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(marcas(tela.CheckRecurso), u".x."_s);
    // These are the values the fixture inserted, in the order 01, 05, 0500, 0700, 12.
    EXPECT_EQ(f.fontes(), u"N|S|S|S|N"_s) << "the sources written before the refusal are rolled back";
    EXPECT_FALSE(f.dm->Conexao.inTransaction());

    // With the refused source ticked again the save goes through.
    alterna(tela.CheckRecurso, 2);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.btnOk);
    EXPECT_EQ(ui.calls().last().text.toStdString(), "Salvo Com Sucesso!");
    // The same screen saves after the failure without being reopened. 01 goes to 'S', the tick of
    // 0500 puts 'N' on 05, and 12 stays 'N', which does not meet the trigger's condition.
    EXPECT_EQ(f.fontes(), u"S|N|S|S|N"_s);
}

namespace {

// Ticks changed and the screen closed each way: Cancela leaves without them and asks
// nothing; the other ways ask, Não leaving without them and Sim saving them first.
template <class Tela>
void fechaCadaModo(Parametros &f, QListWidget *Tela::*lista, const char *sucesso,
                   const std::function<QString()> &gravado)
{
    ScriptedUi ui(f.ctx);
    // gravado reads the column from the database, not from the screen, so each round is judged by
    // what was really stored against this starting value.
    const QString antes = gravado();
    for (const ModoDeFechar modo : kModosDeFechar) {
        for (const Button resposta : {Button::No, Button::Yes}) {
            // The button asks nothing, so there is no Yes to give, and one round is enough for it.
            if (modo == ModoDeFechar::Botao && resposta == Button::Yes)
                continue;
            SCOPED_TRACE(std::string(nomeDoModo(modo)) + (resposta == Button::Yes ? ", Sim" : ", Não"));
            Tela tela(f.ctx);
            abre(tela);
            // Item 1 is chosen so that a save changes the stored value on both screens. On the
            // group screen it also leaves 100 ticked, because an empty choice there would store
            // nothing.
            alterna(tela.*lista, 1);
            // Drops the calls of earlier rounds, so that positions 0 and 1 below belong to this
            // close.
            ui.clear();
            const bool pergunta = modo != ModoDeFechar::Botao;
            if (pergunta)
                ui.answerMessage(resposta);
            // Queued second because it answers the success message, which comes after the
            // question.
            if (resposta == Button::Yes)
                ui.answerMessage(Button::Ok);
            fechaTela(tela, modo, tela.BitBtn1);
            // No call for the button, one for No (the question), two for Yes (the question and the
            // success message).
            ASSERT_EQ(ui.calls().size(), !pergunta ? 0 : resposta == Button::Yes ? 2 : 1);
            if (pergunta) {
                EXPECT_EQ(ui.calls().at(0).text, u"Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"_s);
            }
            if (resposta == Button::Yes) {
                EXPECT_EQ(ui.calls().at(1).text, QString::fromUtf8(sucesso));
            }
            EXPECT_FALSE(tela.isVisible());
            if (resposta == Button::Yes) {
                EXPECT_NE(gravado(), antes);
            } else {
                EXPECT_EQ(gravado(), antes);
            }
            // Back as it was for the next way.
            if (resposta == Button::Yes)
                f.inst.exercicio.runSql(
                    QStringLiteral("UPDATE CADCLI SET MERAX_VINCULO = '02 100';"
                                   "UPDATE FONCODIGO SET VINCULADO = 'N' WHERE FONCODIGO IN ('01', '12');"
                                   "UPDATE FONCODIGO SET VINCULADO = 'S' WHERE FONCODIGO NOT IN ('01', '12');"));
            // The reset restores both tables whichever screen is tested, so its values must match
            // the rows inserted by Parametros. A mismatch is caught here, before the next round
            // starts.
            EXPECT_EQ(gravado(), antes);
        }
    }
}

} // namespace

TEST(FrmVinculo, EveryWayOfClosingButCancelaAsksAboutTheTicks)
{
    Parametros f;
    // Yes unticks 02 and leaves 100, so each row goes from '02 100' to '100'.
    fechaCadaModo<TFrmVinculo>(f, &TFrmVinculo::CheckVINCULO, "Parâmetros Salvos Com Sucesso!",
                               [&f] { return f.vinculos(); });
}

TEST(FrmRecursos, EveryWayOfClosingButCancelaAsksAboutTheTicks)
{
    Parametros f;
    // Yes ticks 0500, which is written to 05, so fontes() goes from N|S|S|S|N to N|N|S|S|N.
    fechaCadaModo<TfrmRecursos>(f, &TfrmRecursos::CheckRecurso, "Salvo Com Sucesso!", [&f] { return f.fontes(); });
}
