// The checks of the linked- and own-resource parameters over a real exercise database:
// what each returns when a choice is stored, and the message and the screen when none is
// (chosen on the screen, or the screen closed without a choice).
#include "generation/VerificaRecursos.h"
#include "relations/ParametrosRecursos.h"

#include "data/Contexto.h"
#include "data/Dm.h"

#include "../data/InstalacaoTeste.h"
#include "ScriptedUi.h"

#include <gtest/gtest.h>

#include <memory>

using platform::ui::Button;

namespace {

// Compared whole with the text of the recorded messages, so a change of wording, accent or spacing
// fails the tests.
const QString kSemVinculo = QStringLiteral("Não Existem Recursos Vinculados Selecionados, por favor selecione !");
const QString kSemProprio = QStringLiteral("Não Existem Recursos Próprios Selecionados, por favor selecione !");

class Recursos : public ::testing::Test
{
protected:
    Recursos()
        : inst(2024)
    {
        // Fichas 1 to 3 are of function 12 and use codes 0500, 01 and 12, all linked ('S'). The
        // only own resource ('N') is 0700, used by ficha 4 of function 10, so at the start no
        // education ficha has an own resource.
        inst.exercicio.runSql(QStringLiteral(
            "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CLNT1, PCASP, EMPRESA, MERAX_VINCULO)"
            " VALUES (1, 1, 'MG', '2024', 'PREFEITURA', 'S', 1, NULL);\n"
            "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONCODIGO, FONCODIGODESC, VINCULADO) VALUES (1, 1, '01', 'RECURSOS DO EXERCICIO', 'S');\n"
            "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONCODIGO, FONCODIGODESC, VINCULADO) VALUES (2, 1, '0500', 'NAO VINCULADOS', 'S');\n"
            "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONCODIGO, FONCODIGODESC, VINCULADO) VALUES (3, 1, '0700', 'OUTRAS', 'N');\n"
            "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONCODIGO, FONCODIGODESC, VINCULADO) VALUES (4, 1, '12', 'FUNDEB', 'S');\n"
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, FONCODIGO) VALUES (1, 1, 1, '12', '0500');\n"
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, FONCODIGO) VALUES (2, 1, 2, '12', '01');\n"
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, FONCODIGO) VALUES (3, 1, 3, '12', '12');\n"
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, FONCODIGO) VALUES (4, 1, 4, '10', '0700');\n"));
        inst.instala(ctx);
        dm = std::make_unique<Tdm>(ctx);
        dm->CadCli->refreshConnection(1);
    }
    // dm was built on ctx, so it goes first. Being declared last it would do so anyway; the reset
    // keeps that true if the members are reordered.
    ~Recursos() override { dm.reset(); }

    InstalacaoTeste inst;
    TContexto ctx;
    std::unique_ptr<Tdm> dm;
};

} // namespace

TEST(FiltroVinculo, EachGroupQuotedInTheCondition)
{
    // No groups must give no condition at all, because an empty IN list is not valid SQL.
    EXPECT_EQ(generation::filtroVinculo({}), QString());
    EXPECT_EQ(generation::filtroVinculo({QStringLiteral("02 "), QStringLiteral("100")}),
              QStringLiteral(" AND D.VINGRUPO IN ('02 ', '100')"));
    // A quote inside a group is doubled, so 1'0 stays one SQL literal.
    EXPECT_EQ(generation::filtroVinculo({QStringLiteral("1'0")}), QStringLiteral(" AND D.VINGRUPO IN ('1''0')"));
}

TEST_F(Recursos, StoredGroupsGiveTheConditionWithoutAsking)
{
    // The stored text comes back in groups of three characters: "02 1005" gives "02 " with its
    // space kept, then "100", and the lone "5" left over makes no group.
    relations::gravaVinculo(dm->Conexao, QStringLiteral("02 1005"));
    ScriptedUi ui(ctx);
    int aberturas = 0;
    // The callback counts and then returns true through the comma operator; the count staying at
    // zero shows that a stored choice never opens the screen.
    EXPECT_EQ(generation::VERIFICA_FILTRO_VINCULO(dm->Conexao, ctx.interacao(), [&] { return ++aberturas, true; }),
              QStringLiteral(" AND D.VINGRUPO IN ('02 ', '100')"));
    EXPECT_EQ(aberturas, 0);
    EXPECT_TRUE(ui.calls().isEmpty());
}

TEST_F(Recursos, NoGroupAsksAndOpensTheLinksScreenUntilOneIsChosen)
{
    ScriptedUi ui(ctx);
    int aberturas = 0;
    // The first confirmation stores nothing, the second a group.
    const auto abre = [&] {
        // Returning true without storing anything on the first opening makes the check read the
        // parameter again, find it still empty and ask a second time.
        if (++aberturas == 2)
            relations::gravaVinculo(dm->Conexao, QStringLiteral("101"));
        return true;
    };
    // One answer is queued for each message expected, here one before each of the two openings.
    ui.answerMessage(Button::Ok).answerMessage(Button::Ok);
    EXPECT_EQ(generation::VERIFICA_FILTRO_VINCULO(dm->Conexao, ctx.interacao(), abre),
              QStringLiteral(" AND D.VINGRUPO IN ('101')"));
    EXPECT_EQ(aberturas, 2);
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls().at(0).text, kSemVinculo);
    EXPECT_EQ(ui.calls().at(1).text, kSemVinculo);

    // Closed without confirming, or no screen at all: the check ends with nothing.
    relations::gravaVinculo(dm->Conexao, QString());
    // One answer for each of the two calls below. Each shows its message once and gives up, which
    // takes the recorded total from 2 to 4.
    ui.answerMessage(Button::Ok).answerMessage(Button::Ok);
    EXPECT_EQ(generation::VERIFICA_FILTRO_VINCULO(dm->Conexao, ctx.interacao(), [] { return false; }), QString());
    // With an empty function the message still appears, but there is nothing to open, so the
    // result is the empty condition.
    EXPECT_EQ(generation::VERIFICA_FILTRO_VINCULO(dm->Conexao, ctx.interacao(), {}), QString());
    EXPECT_EQ(ui.calls().size(), 4);
    EXPECT_EQ(ui.calls().last().text, kSemVinculo);
}

TEST_F(Recursos, OwnResourcesOfEducationFichasOnly)
{
    ScriptedUi ui(ctx);
    int aberturas = 0;
    // 0700 is an own resource but of no education ficha: it does not count.
    const auto abre = [&] {
        ++aberturas;
        // Codes 12 and 01 become own resources while 0500 stays linked, so the check that follows
        // the opening must return exactly 01 and 12, without 0500 or 0700.
        dm->Conexao.execSQL(QStringLiteral("UPDATE FONCODIGO SET VINCULADO = 'N' WHERE FONCODIGO IN ('12', '01')"), {});
        return true;
    };
    ui.answerMessage(Button::Ok);
    EXPECT_EQ(generation::VERIFICA_FONCODIGO(dm->Conexao, ctx.interacao(), abre),
              (QStringList{QStringLiteral("01"), QStringLiteral("12")}));
    EXPECT_EQ(aberturas, 1);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text, kSemProprio);
    // Stored: no question.
    EXPECT_EQ(generation::VERIFICA_FONCODIGO(dm->Conexao, ctx.interacao(), {}).size(), 2);
    EXPECT_EQ(ui.calls().size(), 1);

    // Every code is linked again, 0700 included, which brings back the case with nothing to
    // return.
    dm->Conexao.execSQL(QStringLiteral("UPDATE FONCODIGO SET VINCULADO = 'S'"), {});
    ui.answerMessage(Button::Ok);
    // A screen closed without a choice ends the check after a single message, with an empty list
    // instead of another question.
    EXPECT_EQ(generation::VERIFICA_FONCODIGO(dm->Conexao, ctx.interacao(), [] { return false; }), QStringList());
    EXPECT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls().last().text, kSemProprio);
}
