// Source-complement lists filled into each kind of picker, by source, exercise and record.
#include "BasesPCASP.h"
#include "QtPrint.h"

#include "pcasp/PCASP.h"

#include <gtest/gtest.h>

namespace {

struct Motores
{
    BasesPCASP b;
    Motores()
    {
        b.sqlExercicio(QStringLiteral(
            "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, PCASP, CGC) VALUES (1, 1, 'SP', '2024', 'S', '1');\nCOMMIT;\n"));
    }
    std::shared_ptr<IPCASP> de(const char *ano, const char *uf = "SP")
    {
        return TPCASP::Create(QString::fromLatin1(uf), QString::fromLatin1(ano), b.acesso(), 1);
    }
};

Motores &motores()
{
    static Motores m;
    return m;
}

// Values admitted by slot 30, joined by '|'.
QString valores30(const char *ano, const char *fonte, const char *dr, const char *funcao = "", const char *nat = "",
                  int tipo = 0, bool *resposta = nullptr, const char *uf = "SP")
{
    ComboComplementos c;
    const bool r = motores().de(ano, uf)->CarregaComplementoFonte(&c, fonte, dr, funcao, nat, tipo);
    if (resposta)
        *resposta = r;
    EXPECT_EQ(c.items.size(), c.values.size());
    return c.values.join(QLatin1Char('|'));
}

QString valores31(const char *ano, const char *fonte, int tipo = 0, bool *resposta = nullptr)
{
    ComboComplementos c;
    const bool r = motores().de(ano)->CarregaComplementoFonteV2(&c, fonte, tipo);
    if (resposta)
        *resposta = r;
    return c.values.join(QLatin1Char('|'));
}

} // namespace

TEST(ComplementoFonte, Before2022)
{
    bool r = false;
    ComboComplementos c;
    EXPECT_TRUE(motores().de("2021")->CarregaComplementoFonte(&c, "1.500.0000", "R", "", "", 0));
    EXPECT_EQ(c.items, QStringList({"0000-Não se Aplica", "3110-Transf.União Emenda Parlam. individual",
                                    "3120-Transf.União Emenda Parlam. bancada"}));
    EXPECT_EQ(c.values, QStringList({"0", "3110", "3120"}));
    EXPECT_EQ(valores30("2021", "1970000", "R", "", "", 0, &r), "");
    EXPECT_FALSE(r);
    EXPECT_EQ(valores30("2021", "1.410", "D", "", "", 0, &r), "1111|1121|1123|0");
    EXPECT_TRUE(r);
    EXPECT_EQ(valores30("2021", "1.550", "D"), "3110");
    EXPECT_EQ(valores30("2021", "1.940", "D"), "0|3110|3120");
    ComboComplementos p;
    motores().de("2021")->CarregaComplementoFonte(&p, "1.420", "D", "", "", 0);
    EXPECT_EQ(p.items.first(), "2111-Plano Financeiro - Poder Executivo");
}

TEST(ComplementoFonte, From2022Slot30)
{
    bool r = true;
    // 722 is in both expense exclusion sets and takes no not-applicable entry.
    EXPECT_EQ(valores30("2024", "1.722", "D", "", "", 0, &r), "");
    EXPECT_FALSE(r);
    ComboComplementos c{{"velho"}, {"v"}};
    EXPECT_FALSE(motores().de("2024")->CarregaComplementoFonte(&c, "1.500", "X", "", "", 0));
    EXPECT_TRUE(c.items.isEmpty());
    EXPECT_EQ(valores30("2023", "1.500", "R", "", "1112500100", 8), "0|1001|1002|2111|2121");
    EXPECT_EQ(valores30("2023", "1.500", "D", "12", "", 0), "0|1001");
    EXPECT_EQ(valores30("2025", "1.722", "D"), "2301|2302|2303|2304|2305|2306|2307|2308|2309");
    EXPECT_EQ(valores30("2023", "1.600", "D"), "0|3110|3111|3120|3121");
    EXPECT_EQ(valores30("2025", "1.802", "R"), "0|2211|1111|1121|2111|2121");
    // The revenue form of 3211.
    ComboComplementos e;
    motores().de("2023")->CarregaComplementoFonte(&e, "1.621", "R", "", "2421500000", 0);
    EXPECT_TRUE(e.items.contains("3211-Transf.Estados Emenda Parlam. individual - Calamidade Pública"));
}

TEST(ComplementoFonte, Slot31)
{
    bool r = true;
    ComboComplementos c{{"velho"}, {"v"}};
    EXPECT_FALSE(motores().de("2021")->CarregaComplementoFonteV2(&c, "1.500", 0));
    EXPECT_TRUE(c.items.isEmpty());
    // None of the pension codes slot 30 admits for 802.
    EXPECT_EQ(valores31("2025", "1.802", 0, &r), "0|2211");
    EXPECT_EQ(valores31("2025", "1.545"), "0|5001|3110|3111|3120|3121|3130|3140|3210|3211|3220|3221");
    EXPECT_EQ(valores31("2024", "1.800"), "0|1111|1121|1122|1123|1124|1125|1131|1132|1141|1151");
    ComboComplementos p;
    motores().de("2024")->CarregaComplementoFonteV2(&p, "1.801", 0);
    EXPECT_EQ(p.items.at(1),
              "2111-Benefícios previdenciários - Poder Executivo - Fundo em Repartição (Plano Financeiro)");
    ComboComplementos k;
    motores().de("2024")->CarregaComplementoFonteV2(&k, "1.800", 0);
    EXPECT_EQ(k.items.at(1),
              "1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano Previdenciário)");
    EXPECT_EQ(k.items.last(),
              "1151-Benefícios previdenciários - Defensoria Pública - Fundo em Capitalização (Plano Previdenciário)");
}

TEST(ComplementoFonte, PickerKinds)
{
    auto e = motores().de("2024");
    // A combo of captions alone (slot 31 only), in order.
    ComboTextos t{{"velho"}};
    EXPECT_TRUE(e->CarregaComplementoFonteV2(&t, "1.540", 0));
    EXPECT_EQ(t.items.first(), "0000-Não se Aplica");
    EXPECT_EQ(t.items.at(1).left(5), "1070-");
    ComboTextos t30{{"velho"}};
    e->CarregaComplementoFonte(&t30, "1.540", "D", "", "", 0);
    EXPECT_EQ(t30.items, QStringList({"velho"}));
    // A grid: the first column named COMPFR_STN (slot 30 also DESC_COMPFR_STN) gets the captions.
    GradeComplementos g{{{"FICHA", {}}, {"desc_compfr_stn", {}}, {"COMPFR_STN", {}}}};
    e->CarregaComplementoFonte(&g, "1.540", "D", "", "", 0);
    EXPECT_EQ(g.colunas[1].pickList.first(), "0000-Não se Aplica");
    EXPECT_TRUE(g.colunas[2].pickList.isEmpty());
    GradeComplementos g2{{{"desc_compfr_stn", {}}, {"Compfr_Stn", {}}}};
    e->CarregaComplementoFonteV2(&g2, "1.540", 0);
    EXPECT_TRUE(g2.colunas[0].pickList.isEmpty());
    EXPECT_EQ(g2.colunas[1].pickList.size(), 2);
    GradeComplementos sem{{{"FICHA", {}}}};
    EXPECT_TRUE(e->CarregaComplementoFonteV2(&sem, "1.540", 0));
    EXPECT_TRUE(sem.colunas[0].pickList.isEmpty());
    // A plain list takes the values (slot 30 only).
    QStringList l{"velho"};
    e->CarregaComplementoFonte(&l, "1.540", "D", "", "", 0);
    EXPECT_EQ(l.first(), "0");
    QStringList l31{"velho"};
    e->CarregaComplementoFonteV2(&l31, "1.540", 0);
    EXPECT_EQ(l31, QStringList({"velho"}));
    // An empty or all-dots source and a bad exercise leave the picker alone.
    ComboComplementos c{{"velho"}, {"v"}};
    EXPECT_FALSE(e->CarregaComplementoFonte(&c, "...", "D", "", "", 0));
    EXPECT_FALSE(e->CarregaComplementoFonteV2(&c, "", 0));
    auto ruim = motores().de("20x4");
    EXPECT_FALSE(ruim->CarregaComplementoFonte(&c, "1.540", "D", "", "", 0));
    EXPECT_FALSE(ruim->CarregaComplementoFonteV2(&c, "1.540", 0));
    EXPECT_EQ(c.items, QStringList({"velho"}));
}
