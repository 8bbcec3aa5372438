// Source-complement lists filled into each kind of picker, by source, exercise and record.
#include "BasesPCASP.h"
#include "QtPrint.h"

#include "pcasp/PCASP.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Owns the test database and makes engines that read it. The database is a member, so it must
// outlive every engine made by de(), which is given access to it.
struct Motores
{
    BasesPCASP b;
    Motores()
    {
        // The script ends with its own COMMIT, so the CADCLI row is already stored when the first
        // engine is created.
        b.sqlExercicio(QStringLiteral(
            "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, PCASP, CGC) VALUES (1, 1, 'SP', '2024', 'S', '1');\nCOMMIT;\n"));
    }
    // Builds a new engine on each call, so no exercise or state carries over from one check to the
    // next. When called inline, the returned pointer lives until the end of the full expression,
    // long enough for the fill call made through it.
    std::shared_ptr<IPCASP> de(const QString &ano, const QString &uf = u"SP"_s)
    {
        return TPCASP::Create(uf, ano, b.acesso(), 1);
    }
};

Motores &motores()
{
    // Built on first use and then shared by all tests here, so the database is prepared once and
    // later tests rely on nobody changing it.
    static Motores m;
    return m;
}

// Values admitted by slot 30, joined by '|'.
QString valores30(const QString &ano, const QString &fonte, const QString &dr, const QString &funcao = u""_s,
                  const QString &nat = u""_s, int tipo = 0, bool *resposta = nullptr, const QString &uf = u"SP"_s)
{
    // A fresh picker per call, so the joined text holds nothing but what this one call put in.
    ComboComplementos c;
    const bool r = motores().de(ano, uf)->CarregaComplementoFonte(&c, fonte, dr, funcao, nat, tipo);
    // Callers that only compare the list leave the pointer null.
    if (resposta)
        *resposta = r;
    // Captions and values are parallel lists; a difference in length would pair a caption with the
    // wrong value. The check is non-fatal, so the values are still returned for comparison.
    EXPECT_EQ(c.items.size(), c.values.size());
    // Joining keeps the order, so expected texts such as 0|2211|1111 test the sequence as well as
    // the membership. No values at all give an empty text.
    return c.values.join(QLatin1Char('|'));
}

// The slot 31 counterpart: it takes no revenue or expense letter, function or nature, and always
// runs for SP.
QString valores31(const QString &ano, const QString &fonte, int tipo = 0, bool *resposta = nullptr)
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
    EXPECT_TRUE(motores().de(u"2021"_s)->CarregaComplementoFonte(&c, u"1.500.0000"_s, u"R"_s, u""_s, u""_s, 0));
    // The not-applicable entry reads 0000 in the caption but 0 in the values, so the two lists
    // cannot be derived from each other by cutting the first four characters.
    EXPECT_EQ(c.items, QStringList({u"0000-Não se Aplica"_s, u"3110-Transf.União Emenda Parlam. individual"_s,
                                    u"3120-Transf.União Emenda Parlam. bancada"_s}));
    EXPECT_EQ(c.values, QStringList({u"0"_s, u"3110"_s, u"3120"_s}));
    EXPECT_EQ(valores30(u"2021"_s, u"1970000"_s, u"R"_s, u""_s, u""_s, 0, &r), u""_s);
    EXPECT_FALSE(r);
    // The place of the 0 depends on the source: last for 1.410, first for 1.940, and absent for
    // 1.550.
    EXPECT_EQ(valores30(u"2021"_s, u"1.410"_s, u"D"_s, u""_s, u""_s, 0, &r), u"1111|1121|1123|0"_s);
    EXPECT_TRUE(r);
    EXPECT_EQ(valores30(u"2021"_s, u"1.550"_s, u"D"_s), u"3110"_s);
    EXPECT_EQ(valores30(u"2021"_s, u"1.940"_s, u"D"_s), u"0|3110|3120"_s);
    ComboComplementos p;
    motores().de(u"2021"_s)->CarregaComplementoFonte(&p, u"1.420"_s, u"D"_s, u""_s, u""_s, 0);
    EXPECT_EQ(p.items.first(), u"2111-Plano Financeiro - Poder Executivo"_s);
}

TEST(ComplementoFonte, From2022Slot30)
{
    bool r = true;
    // 722 is in both expense exclusion sets and takes no not-applicable entry.
    EXPECT_EQ(valores30(u"2024"_s, u"1.722"_s, u"D"_s, u""_s, u""_s, 0, &r), u""_s);
    EXPECT_FALSE(r);
    // Seeded with an old entry: a letter other than R or D gives false but still empties the
    // picker, unlike the bad sources and exercises in PickerKinds, which leave it as it was.
    ComboComplementos c{{u"velho"_s}, {u"v"_s}};
    EXPECT_FALSE(motores().de(u"2024"_s)->CarregaComplementoFonte(&c, u"1.500"_s, u"X"_s, u""_s, u""_s, 0));
    EXPECT_TRUE(c.items.isEmpty());
    EXPECT_EQ(valores30(u"2023"_s, u"1.500"_s, u"R"_s, u""_s, u"1112500100"_s, 8), u"0|1001|1002|2111|2121"_s);
    EXPECT_EQ(valores30(u"2023"_s, u"1.500"_s, u"D"_s, u"12"_s, u""_s, 0), u"0|1001"_s);
    // The same source and letter gave nothing in 2024, so the exercise alone brings in 2301 to
    // 2309.
    EXPECT_EQ(valores30(u"2025"_s, u"1.722"_s, u"D"_s), u"2301|2302|2303|2304|2305|2306|2307|2308|2309"_s);
    EXPECT_EQ(valores30(u"2023"_s, u"1.600"_s, u"D"_s), u"0|3110|3111|3120|3121"_s);
    EXPECT_EQ(valores30(u"2025"_s, u"1.802"_s, u"R"_s), u"0|2211|1111|1121|2111|2121"_s);
    // The revenue form of 3211.
    ComboComplementos e;
    motores().de(u"2023"_s)->CarregaComplementoFonte(&e, u"1.621"_s, u"R"_s, u""_s, u"2421500000"_s, 0);
    EXPECT_TRUE(e.items.contains(u"3211-Transf.Estados Emenda Parlam. individual - Calamidade Pública"_s));
}

TEST(ComplementoFonte, Slot31)
{
    bool r = true;
    // The old entry shows that slot 31 clears the picker for 2021 even though it has nothing to
    // offer and returns false.
    ComboComplementos c{{u"velho"_s}, {u"v"_s}};
    EXPECT_FALSE(motores().de(u"2021"_s)->CarregaComplementoFonteV2(&c, u"1.500"_s, 0));
    EXPECT_TRUE(c.items.isEmpty());
    // None of the pension codes slot 30 admits for 802.
    EXPECT_EQ(valores31(u"2025"_s, u"1.802"_s, 0, &r), u"0|2211"_s);
    EXPECT_EQ(valores31(u"2025"_s, u"1.545"_s), u"0|5001|3110|3111|3120|3121|3130|3140|3210|3211|3220|3221"_s);
    EXPECT_EQ(valores31(u"2024"_s, u"1.800"_s), u"0|1111|1121|1122|1123|1124|1125|1131|1132|1141|1151"_s);
    ComboComplementos p;
    motores().de(u"2024"_s)->CarregaComplementoFonteV2(&p, u"1.801"_s, 0);
    EXPECT_EQ(p.items.at(1),
              u"2111-Benefícios previdenciários - Poder Executivo - Fundo em Repartição (Plano Financeiro)"_s);
    ComboComplementos k;
    motores().de(u"2024"_s)->CarregaComplementoFonteV2(&k, u"1.800"_s, 0);
    // The dash before "Fundo" is an en dash here and a plain hyphen in the 1151 caption below. The
    // comparison is exact, so retyping either one breaks the test.
    EXPECT_EQ(k.items.at(1),
              u"1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano Previdenciário)"_s);
    EXPECT_EQ(
        k.items.last(),
        u"1151-Benefícios previdenciários - Defensoria Pública - Fundo em Capitalização (Plano Previdenciário)"_s);
}

TEST(ComplementoFonte, PickerKinds)
{
    auto e = motores().de(u"2024"_s);
    // A combo of captions alone (slot 31 only), in order.
    ComboTextos t{{u"velho"_s}};
    EXPECT_TRUE(e->CarregaComplementoFonteV2(&t, u"1.540"_s, 0));
    EXPECT_EQ(t.items.first(), u"0000-Não se Aplica"_s);
    // Only the code and its hyphen are compared, leaving the wording of the caption free.
    EXPECT_EQ(t.items.at(1).left(5), u"1070-"_s);
    ComboTextos t30{{u"velho"_s}};
    e->CarregaComplementoFonte(&t30, u"1.540"_s, u"D"_s, u""_s, u""_s, 0);
    // Slot 30 does not fill a caption-only combo, and the old entry shows that it does not clear
    // it either.
    EXPECT_EQ(t30.items, QStringList({u"velho"_s}));
    // A grid: the first column named COMPFR_STN (slot 30 also DESC_COMPFR_STN) gets the captions.
    GradeComplementos g{{{u"FICHA"_s, {}}, {u"desc_compfr_stn"_s, {}}, {u"COMPFR_STN"_s, {}}}};
    e->CarregaComplementoFonte(&g, u"1.540"_s, u"D"_s, u""_s, u""_s, 0);
    // Both of the last two columns match for slot 30; the earlier one wins and the other stays
    // empty. The lower-case name also shows that matching ignores case.
    EXPECT_EQ(g.colunas[1].pickList.first(), u"0000-Não se Aplica"_s);
    EXPECT_TRUE(g.colunas[2].pickList.isEmpty());
    GradeComplementos g2{{{u"desc_compfr_stn"_s, {}}, {u"Compfr_Stn"_s, {}}}};
    // Slot 31 passes over the description column although it comes first, and fills the second
    // one.
    e->CarregaComplementoFonteV2(&g2, u"1.540"_s, 0);
    EXPECT_TRUE(g2.colunas[0].pickList.isEmpty());
    EXPECT_EQ(g2.colunas[1].pickList.size(), 2);
    GradeComplementos sem{{{u"FICHA"_s, {}}}};
    // The answer is true though no column could take the list, so true does not prove that the
    // picker was filled.
    EXPECT_TRUE(e->CarregaComplementoFonteV2(&sem, u"1.540"_s, 0));
    EXPECT_TRUE(sem.colunas[0].pickList.isEmpty());
    // A plain list takes the values (slot 30 only).
    QStringList l{u"velho"_s};
    e->CarregaComplementoFonte(&l, u"1.540"_s, u"D"_s, u""_s, u""_s, 0);
    EXPECT_EQ(l.first(), u"0"_s);
    QStringList l31{u"velho"_s};
    e->CarregaComplementoFonteV2(&l31, u"1.540"_s, 0);
    EXPECT_EQ(l31, QStringList({u"velho"_s}));
    // An empty or all-dots source and a bad exercise leave the picker alone.
    ComboComplementos c{{u"velho"_s}, {u"v"_s}};
    // One seeded combo goes through all four failing calls, so the single comparison at the end
    // proves that none of them cleared it.
    EXPECT_FALSE(e->CarregaComplementoFonte(&c, u"..."_s, u"D"_s, u""_s, u""_s, 0));
    EXPECT_FALSE(e->CarregaComplementoFonteV2(&c, u""_s, 0));
    // The engine is still created for an exercise that is not a number; the failure shows only
    // when a picker is filled.
    auto ruim = motores().de(u"20x4"_s);
    EXPECT_FALSE(ruim->CarregaComplementoFonte(&c, u"1.540"_s, u"D"_s, u""_s, u""_s, 0));
    EXPECT_FALSE(ruim->CarregaComplementoFonteV2(&c, u"1.540"_s, 0));
    EXPECT_EQ(c.items, QStringList({u"velho"_s}));
}
