// Field picker from 2025: groups by the ficha's STN source, subgroups by subfunction and
// teaching stage, and automatic filtering switched off by hand or when a group has no
// field of the ficha's subfunction.
#include "relationscreens/FCampos2025.h"

#include "../relations/CamposFixture.h"
#include "PassosUsuario.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<int> grupos(platform::DataSet &ds)
{
    QList<int> out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.recordAt(i).value(QStringLiteral("GRUPO")).toInt();
    return out;
}

QStringList textos(platform::DataSet &ds, const char *campo)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.recordAt(i).text(QString::fromLatin1(campo));
    return out;
}

} // namespace

TEST(CamposMerax2025, ListsNarrowWhileAutomaticFilteringIsOn)
{
    CamposFixture f(2025);
    ScriptedUi ui(f.ctx);
    {
        TFCampos2025 p(f.ctx, f.dm->Conexao);
        p.subFuncao = u"365"_s;
        p.TIPO = u"CR"_s;
        p.FONTE_STN = u"1.540"_s;
        comoUsuario::ativa(p);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
        EXPECT_EQ(p.windowTitle(), u"Relacionar"_s);
        EXPECT_TRUE(p.chAuto->isChecked());
        EXPECT_EQ(grupos(p.cdsGrupo), QList<int>({11, 12}));
        EXPECT_EQ(textos(p.cdsSubGrupo, "SUBGRUPONOME"), QStringList({u"Ensino Infantil (Creche)"_s}));
        // Only the day-care fields of subfunction 365 of the first group (FUNDEB 70).
        QStringList esperados{u"1658"_s, u"1677"_s, u"1696"_s, u"4625"_s};
        QStringList vistos = textos(p.cdsCampos, "CAMPO_PLANILHA");
        std::sort(vistos.begin(), vistos.end());
        EXPECT_EQ(vistos, esperados);
        EXPECT_EQ(p.Filter, u"GRUPO = '11' AND SUBFUNCAO LIKE'365' AND SUBGRUPO = 'EI' AND CRECHE_PREESCOLA LIKE'C'"_s);

        // Unchecked: every group in the spreadsheet's order, every subgroup of the group.
        comoUsuario::pressiona(p.chAuto);
        EXPECT_FALSE(p.chAuto->isChecked());
        EXPECT_EQ(grupos(p.cdsGrupo), QList<int>({1, 11, 12, 20, 21, 19, 22, 23, 24, 25}));
        passos::clicaLinha(p.DBGrid3, passos::linhaDoRegistro(p.cdsGrupo, {u"GRUPO"_s}, {11}));
        ASSERT_EQ(p.cdsGrupo.value(u"GRUPO"_s).toInt(), 11);
        EXPECT_EQ(textos(p.cdsSubGrupo, "SUBGRUPO").size(), 3);
    }
    {
        // Group 20 has no field of subfunction 365: automatic filtering goes off for good.
        TFCampos2025 p(f.ctx, f.dm->Conexao);
        p.subFuncao = u"365"_s;
        p.TIPO = u"EF"_s;
        p.FONTE_STN = u"1.544"_s;
        comoUsuario::ativa(p);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
        EXPECT_FALSE(p.chAuto->isChecked());
        EXPECT_FALSE(p.chAuto->isEnabled());
        EXPECT_EQ(grupos(p.cdsGrupo).size(), 10) << "the source filter is off";
        EXPECT_EQ(textos(p.cdsSubGrupo, "SUBGRUPO"), QStringList({u"EF"_s}));
        EXPECT_FALSE(p.cdsCampos.isEmpty());
    }
    {
        // A source whose groups the catalogue of 2025 lacks: no group until unchecked.
        TFCampos2025 p(f.ctx, f.dm->Conexao);
        p.subFuncao = u"306"_s;
        p.FONTE_STN = u"1.552"_s;
        comoUsuario::ativa(p);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
        EXPECT_TRUE(p.cdsGrupo.isEmpty());
        EXPECT_EQ(p.MERAX_ID(), 0);
        comoUsuario::pressiona(p.chAuto);
        EXPECT_FALSE(p.cdsGrupo.isEmpty());
    }
}
