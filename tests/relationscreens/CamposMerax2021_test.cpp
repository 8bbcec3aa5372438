// Field picker of 2021 to 2024: the groups with their names, the subgroups of the
// current group and its fields ordered by description.
#include "relationscreens/FCampos2021.h"

#include "../relations/CamposFixture.h"
#include "PassosUsuario.h"
#include "TitulosGrade.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Drives the picker on 2023 data the way a user does, walking from DBGrid3 (groups) to DBGrid2
// (subgroups) to DBGrid1 (fields). The clicks must keep that order, since each one sets the
// current row that decides what the next dataset holds. Expected contents are read from the
// datasets, while the grids serve for the clicks and the title check.
TEST(CamposMerax2021, GroupsSubgroupsAndFieldsFollowTheCurrentRow)
{
    CamposFixture f(2023);
    ScriptedUi ui(f.ctx);
    TFCampos2021 p(f.ctx, f.dm->Conexao);
    p.subFuncao = u"999"_s; // not used by this picker
    comoUsuario::ativa(p);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    // A fixed-size dialog, its grids' titles readable.
    EXPECT_EQ(p.minimumSize(), p.maximumSize());
    EXPECT_EQ(p.size(), p.minimumSize());
    EXPECT_EQ(titulos::ilegiveis(p.DBGrid1, QStringLiteral("FCampos2021-campos")), QStringList());
    EXPECT_EQ(titulos::ilegiveis(p.DBGrid2, QStringLiteral("FCampos2021-2")), QStringList());
    EXPECT_EQ(titulos::ilegiveis(p.DBGrid3, QStringLiteral("FCampos2021-3")), QStringList());
    QList<int> grupos;
    for (int i = 0; i < p.cdsGrupo.recordCount(); ++i)
        grupos << p.cdsGrupo.recordAt(i).value(u"GRUPO"_s).toInt();
    EXPECT_EQ(grupos, QList<int>({1, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // Index 15 is the last of the sixteen groups, because the numbering skips 2, 6 and 8.
    EXPECT_EQ(p.cdsGrupo.recordAt(15).text(u"GRUPONOME"_s).toStdString(),
              "19 - Transferências de Convênios e Instrumentos Congêneres vinculados à Educação");

    // The group clicked, then the subgroup, then the field.
    passos::clicaLinha(p.DBGrid3, passos::linhaDoRegistro(p.cdsGrupo, {u"GRUPO"_s}, {1}));
    // Fatal on purpose: the subgroup checks below mean nothing unless group 1 is current.
    ASSERT_EQ(p.cdsGrupo.value(u"GRUPO"_s).toInt(), 1);
    QStringList sub;
    for (int i = 0; i < p.cdsSubGrupo.recordCount(); ++i)
        sub << p.cdsSubGrupo.recordAt(i).text(u"SUBGRUPONOME"_s);
    // Sorted here, so only the set of subgroups is checked, not their order.
    std::sort(sub.begin(), sub.end());
    EXPECT_EQ(sub, QStringList({u"Demais"_s, u"Ensino Fundamental"_s, u"Ensino Infantil (Creche)"_s,
                                u"Ensino Infantil (Pré-Escola)"_s, u"Ensino Médio"_s, u"Ensino Profissional"_s,
                                u"Ensino Superior"_s}));
    // Two key fields are needed, as SUBGRUPO alone does not single out the pre-school row.
    passos::clicaLinha(
        p.DBGrid2, passos::linhaDoRegistro(p.cdsSubGrupo, {u"SUBGRUPO"_s, u"CRECHE_PREESCOLA"_s}, {u"EI"_s, u"P"_s}));
    ASSERT_EQ(p.cdsSubGrupo.value(u"CRECHE_PREESCOLA"_s).toString(), u"P"_s);
    QStringList descricoes;
    for (int i = 0; i < p.cdsCampos.recordCount(); ++i)
        descricoes << p.cdsCampos.recordAt(i).text(u"DESCRICAO"_s);
    // Compared unsorted, so this also checks the order by description.
    EXPECT_EQ(descricoes,
              QStringList({u"122 - Administração Geral"_s, u"306 - Alimentação e Nutrição - Merenda Escolar"_s,
                           u"365 - Educação Infantil"_s, u"367 - Educação Especial"_s, u"782 - Transporte Escolar"_s}));
    // Each click contributed its part, and the 999 given as subFuncao does not appear.
    EXPECT_EQ(p.Filter, u"GRUPO = '1' AND SUBGRUPO = 'EI' AND CRECHE_PREESCOLA LIKE'P'"_s);
    passos::clicaLinha(p.DBGrid1, passos::linhaDoRegistro(p.cdsCampos, {u"CAMPO_PLANILHA"_s}, {u"11"_s}));
    ASSERT_EQ(p.cdsCampos.value(u"CAMPO_PLANILHA"_s).toString(), u"11"_s);
    EXPECT_EQ(p.MERAX_ID(), f.id("11"));
}
