// Field picker up to 2020: a group click lists the group's fields by the ficha's
// subfunction and stage, asking which subfunction a general ficha stands for.
#include "relationscreens/FCampos.h"
#include "ComoUsuario.h"

#include "../relations/CamposFixture.h"

#include <QLabel>
#include <QTest>

#include <utility>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList ids(TFCampos &p)
{
    QStringList out;
    if (!p.cdsCampos.isActive())
        return out;
    for (int i = 0; i < p.cdsCampos.recordCount(); ++i)
        out << p.cdsCampos.recordAt(i).text(u"MERAX_ID"_s);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(CamposMerax, GroupClickFiltersBySubfunctionAndStage)
{
    CamposFixture f(2020);
    f.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO) VALUES (1, 1, '361', '', 'S', 'Ensino Fundamental');\n"
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO) VALUES (2, 1, '365', 'C', 'N', 'Creche');\n"
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO) VALUES (3, 1, '365', 'P', 'N', 'Pre-Escola');\n"
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO) VALUES (4, 2, '361', '', 'N', 'Ensino Fundamental');\n"
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO) VALUES (5, 1, '366', '', 'N', 'Educação de Jovens e Adultos');\n"));
    ScriptedUi ui(f.ctx);
    const struct
    {
        const char *subfuncao, *tipo;
        QList<int> respostas; // buttons of the questions, from 1
        QStringList listados;
    } casos[] = {
        {"306", "EF", {}, {u"1"_s}}, // no question: subfunction 361
        {"122", "CR", {1}, {u"2"_s}}, // day care or pre-school
        {"368", "", {5, 2}, {u"3"_s}}, // which subfunction: 365, then pre-school
        {"368", "", {2}, {}}, // 362: the group has none
        {"365", "EM", {}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}}, // every catalogue row
        {"365", "CR", {}, {u"2"_s}},
        {"366", "", {}, {u"5"_s}},
        {"361", "", {}, {u"1"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.subfuncao) + "/" + c.tipo);
        TFCampos p(f.ctx, f.dm->Conexao);
        p.subFuncao = QString::fromLatin1(c.subfuncao);
        p.TIPO = QString::fromLatin1(c.tipo);
        comoUsuario::ativa(p);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
        EXPECT_TRUE(ids(p).isEmpty()) << "nothing before a group is chosen";
        for (int r : c.respostas)
            ui.answerModal(r);
        QLabel *grupo1 = p.findChild<QLabel *>(u"Label4"_s);
        ASSERT_TRUE(grupo1);
        comoUsuario::clica(grupo1);
        EXPECT_EQ(ids(p), c.listados);
        EXPECT_EQ(p.lblStatus->text(), u"1 - Despesas Próprias Custeadas com impostos e Transferências"_s);
    }
}

TEST(CamposMerax, CancelLeavesTheGridAndALaterClickAsksAgain)
{
    CamposFixture f(2020);
    f.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, DESCRICAO) VALUES (1, 1, '361', '', 'EF');\n"
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, DESCRICAO) VALUES (2, 3, '361', '', 'EF');\n"));
    ScriptedUi ui(f.ctx);
    TFCampos p(f.ctx, f.dm->Conexao);
    p.subFuncao = u"368"_s;
    comoUsuario::ativa(p);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    ui.answerModal(1); // 361
    comoUsuario::clica(p.findChild<QLabel *>(u"Label4"_s));
    EXPECT_EQ(ids(p), QStringList({u"1"_s}));
    ui.answerModal(6); // Cancelar
    comoUsuario::clica(p.findChild<QLabel *>(u"Label3"_s));
    EXPECT_EQ(ids(p), QStringList({u"1"_s}));
    ui.answerModal(1);
    comoUsuario::clica(p.findChild<QLabel *>(u"Label3"_s));
    EXPECT_EQ(ids(p), QStringList({u"2"_s}));
    EXPECT_EQ(ui.calls().size(), 3);
    EXPECT_EQ(ui.calls().at(0).text, u"PerguntaSubfuncao"_s);
}

// Two pickers side by side: while the first one's question is open, the second one's
// question is cancelled; the first one's answer still filters its grid. No user reaches the
// second picker behind the first one's question: the groups' click handlers are called as
// units, one inside the other.
TEST(CamposMerax, CancelOfAnotherPickerLeavesThisOneFiltering)
{
    CamposFixture f(2020);
    f.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, DESCRICAO) VALUES (1, 1, '361', '', 'EF');\n"
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, DESCRICAO) VALUES (2, 3, '361', '', 'EF');\n"));
    struct PerguntaAberta : ScriptedUi
    {
        std::function<void()> enquantoAberta;
        int showModal(QWidget &w) override
        {
            if (auto f = std::exchange(enquantoAberta, {}))
                f();
            return ScriptedUi::showModal(w);
        }
    } uiA;
    ScriptedUi uiB;
    // Each picker on a context of its own, answering through its own script.
    TContexto ctxA, ctxB;
    ctxA.defineInteracao(&uiA);
    ctxB.defineInteracao(&uiB);
    TFCampos a(ctxA, f.dm->Conexao);
    TFCampos b(ctxB, f.dm->Conexao);
    a.subFuncao = b.subFuncao = u"368"_s;
    a.show();
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    uiA.enquantoAberta = [&] {
        uiB.answerModal(6); // Cancelar
        b.clicaGrupo(b.findChild<QLabel *>(u"Label3"_s));
    };
    uiA.answerModal(1); // 361
    a.clicaGrupo(a.findChild<QLabel *>(u"Label4"_s));
    EXPECT_EQ(ids(a), QStringList({u"1"_s}));
    EXPECT_TRUE(ids(b).isEmpty());
    EXPECT_EQ(uiA.calls().size(), 1);
    EXPECT_EQ(uiB.calls().size(), 1);
}
