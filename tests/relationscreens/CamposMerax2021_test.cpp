// Field picker of 2021 to 2024: the groups with their names, the subgroups of the
// current group and its fields ordered by description.
#include "relationscreens/FCampos2021.h"

#include "../relations/CamposFixture.h"
#include "TitulosGrade.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(CamposMerax2021, GroupsSubgroupsAndFieldsFollowTheCurrentRow)
{
    CamposFixture f(2023);
    ScriptedUi ui(f.ctx);
    TFCampos2021 p(f.ctx.interacao(), f.dm->Conexao);
    p.subFuncao = "999"; // not used by this picker
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    // A fixed-size dialog, its grids' titles readable.
    EXPECT_EQ(p.minimumSize(), p.maximumSize());
    EXPECT_EQ(p.size(), p.minimumSize());
    EXPECT_EQ(titulos::ilegiveis(p.DBGrid1, QStringLiteral("FCampos2021-campos")), QStringList());
    EXPECT_EQ(titulos::ilegiveis(p.DBGrid2, QStringLiteral("FCampos2021-2")), QStringList());
    EXPECT_EQ(titulos::ilegiveis(p.DBGrid3, QStringLiteral("FCampos2021-3")), QStringList());
    QList<int> grupos;
    for (int i = 0; i < p.cdsGrupo.recordCount(); ++i)
        grupos << p.cdsGrupo.recordAt(i).value("GRUPO").toInt();
    EXPECT_EQ(grupos, QList<int>({1, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(p.cdsGrupo.recordAt(15).text("GRUPONOME").toStdString(),
              "19 - Transferências de Convênios e Instrumentos Congêneres vinculados à Educação");

    ASSERT_TRUE(p.cdsGrupo.locate("GRUPO", 1));
    QStringList sub;
    for (int i = 0; i < p.cdsSubGrupo.recordCount(); ++i)
        sub << p.cdsSubGrupo.recordAt(i).text("SUBGRUPONOME");
    std::sort(sub.begin(), sub.end());
    EXPECT_EQ(sub,
              QStringList({"Demais", "Ensino Fundamental", "Ensino Infantil (Creche)", "Ensino Infantil (Pré-Escola)",
                           "Ensino Médio", "Ensino Profissional", "Ensino Superior"}));
    ASSERT_TRUE(p.cdsSubGrupo.locate("SUBGRUPO;CRECHE_PREESCOLA", QVariantList{"EI", "P"}));
    QStringList descricoes;
    for (int i = 0; i < p.cdsCampos.recordCount(); ++i)
        descricoes << p.cdsCampos.recordAt(i).text("DESCRICAO");
    EXPECT_EQ(descricoes,
              QStringList({"122 - Administração Geral", "306 - Alimentação e Nutrição - Merenda Escolar",
                           "365 - Educação Infantil", "367 - Educação Especial", "782 - Transporte Escolar"}));
    EXPECT_EQ(p.Filter, "GRUPO = '1' AND SUBGRUPO = 'EI' AND CRECHE_PREESCOLA LIKE'P'");
    ASSERT_TRUE(p.cdsCampos.locate("CAMPO_PLANILHA", "11"));
    EXPECT_EQ(p.MERAX_ID(), f.id("11"));
}
