#include "pcasp/ErroPCASP.h"
#include "pcasp/FiltrosFonte.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace FiltrosFonte;

namespace {
bool balanceado(const QString &s)
{
    int n = 0;
    bool literal = false;
    for (QChar c : s) {
        if (c == QLatin1Char('\''))
            literal = !literal;
        else if (!literal && c == QLatin1Char('('))
            ++n;
        else if (!literal && c == QLatin1Char(')') && --n < 0)
            return false;
    }
    return n == 0 && !literal;
}

QString cat(int c, const char *ano, const char *alias = "D", const char *ant = "", const char *uf = "SP")
{
    return FiltroFonteCategoria(uf, ano, alias, ant, c, {});
}
} // namespace

TEST(FiltrosFonte, DayCareOwnResourcesOnTheExpenseAlias)
{
    const QString e5 = "(D.CFPRO LIKE '12.365%' OR D.CFPRO LIKE '12.367%' OR D.CFPRO LIKE '12.368%' OR "
                       "D.CFPRO LIKE '12.122%' OR D.CFPRO LIKE '12.272%')";
    const QString own22 = "(((D.FONTE_STN LIKE '_.500%') OR (D.FONTE_STN LIKE '_.502%') OR "
                          "(D.FONTE_STN LIKE '_.503%')) AND COALESCE(D.COMPFR_STN,0) = 1001)";
    EXPECT_EQ(cat(grCrecheProprio, "2023"), "((" + e5 + " AND (D.TIPO_ZOLV IN ('CR')) AND " + own22 + "))");
    EXPECT_TRUE(cat(grCrecheProprio, "2021").contains("(D.FONTE_STN LIKE '1.111%')"));
    EXPECT_TRUE(cat(grCrecheProprio, "2019").contains("(D.FONTE_STN LIKE '_.111%')"));
    EXPECT_TRUE(cat(grPreEscolaProprio, "2023").contains("(D.TIPO_ZOLV IN ('PE'))"));
}

TEST(FiltrosFonte, EveryCategoryEraAndAliasFormIsBalanced)
{
    const char *anos[] = {"2017", "2019", "2020", "2021", "2022", "2025", "2026"};
    const char *ufs[] = {"SP", "MT", "RS", "RN", "PR"};
    struct Aliases
    {
        const char *a, *p;
    } formas[] = {{"D", ""}, {"", "P"}, {"D", "P"}};
    for (int c = 0; c <= 15; ++c)
        for (const char *ano : anos)
            for (const char *uf : ufs)
                for (const Aliases &f : formas) {
                    const QString t = FiltroFonteCategoria(uf, ano, f.a, f.p, c, {});
                    SCOPED_TRACE(QStringLiteral("%1 %2 %3 [%4|%5]").arg(c).arg(ano, uf, f.a, f.p).toStdString());
                    EXPECT_FALSE(t.isEmpty());
                    EXPECT_TRUE(balanceado(t)) << t.toStdString();
                    EXPECT_FALSE(t.contains('{')) << t.toStdString();
                    if (*f.p && c != grCovid19 && c != grEnsinoVinculado) {
                        EXPECT_TRUE(t.contains("CFPRO_ANT") || t.contains("P.compfr_stn") || t.contains("P.fonte_stn"))
                            << t.toStdString();
                    }
                    if (*f.p && *f.a && c != grCovid19 && c != grEnsinoVinculado) {
                        EXPECT_TRUE(t.contains("(D.BALCO LIKE '3211%')")) << t.toStdString();
                    }
                }
    for (int c = 0; c <= 15; ++c)
        EXPECT_EQ(FiltroFonteCategoria("SP", "2021", "", " ", c, {}), QString()) << c;
    EXPECT_EQ(cat(18, "2024"), QString());
}

TEST(FiltrosFonte, ErasPickTheirSourceFragments)
{
    // Professionals: PROF22 up to 2025, PROF26 from 2026; other expenses keep OUT22.
    EXPECT_FALSE(cat(grFundebProfCreche, "2025").contains("1071,1072"));
    EXPECT_TRUE(cat(grFundebProfCreche, "2026").contains("COALESCE(D.COMPFR_STN,0) IN (1071,1072)"));
    EXPECT_TRUE(cat(grFundebProfCreche, "2021").contains("'_.129.0060%'"));
    EXPECT_FALSE(cat(grFundebProfCreche, "2020").contains("'_.129.0060%'"));
    EXPECT_TRUE(cat(grFundebOutrosCreche, "2026").contains("COALESCE(D.COMPFR_STN,0) = 0"));
    EXPECT_TRUE(cat(grFundebOutrosFundamental, "2022").contains("COALESCE(D.COMPFR_STN,0) <> 1070"));
    // Linked education: 2021 has the subfunction lists and LINK21, 2020 the own-source alternative.
    const QString v21 = cat(grEnsinoVinculado, "2021"), v20 = cat(grEnsinoVinculado, "2020");
    EXPECT_TRUE(v21.contains("D.SUBFUNCAO IN ('362','363','364')"));
    EXPECT_TRUE(v21.contains("COALESCE(D.TIPO_MSC,'N') = 'N'"));
    EXPECT_TRUE(v20.contains("D.SUBFUNCAO NOT IN ('361','365','366','367','368','122','272')"));
    EXPECT_FALSE(v20.contains("'362'"));
    EXPECT_TRUE(cat(grEnsinoVinculado, "2022").contains("'_.576%'"));
    // The previous-year form of linked education reads the programme code.
    EXPECT_TRUE(
        cat(grEnsinoVinculado, "2022", "", "P").contains("SUBSTRING(P.CFPRO_ANT FROM 4 FOR 3) IN ('362','363','364')"));
    EXPECT_TRUE(cat(grSaudeProprio, "2019").contains("D.fonte_stn LIKE '_.211%'"));
    EXPECT_TRUE(cat(grSaudeProprio, "2020").contains("D.fonte_stn LIKE '1.211%'"));
    EXPECT_TRUE(cat(grSaudeVinculado, "2022").contains("(D.fonte_stn LIKE '_.604%')"));
    EXPECT_TRUE(cat(grRecursoNaoVinculado, "2022").contains("'_.880%'"));
    EXPECT_TRUE(cat(grRecursoNaoVinculado, "2021").contains("'_.910%'"));
    EXPECT_EQ(cat(grEmendaIndividual, "2010"), "((D.FUNCAO IS NOT NULL AND D.compfr_stn = '3110'))");
    EXPECT_EQ(
        cat(grEmendaBancada, "2030", "D", "P"),
        "((D.FUNCAO IS NOT NULL AND D.compfr_stn = '3120') OR ((D.BALCO LIKE '3211%') AND P.compfr_stn = '3120'))");
    EXPECT_THROW(cat(grCrecheProprio, "abc"), ErroPCASP);
    EXPECT_NO_THROW(cat(grEmendaIndividual, "abc"));
}

TEST(FiltrosFonte, Covid19ByStateAndAliases)
{
    const QString f
        = "exists(select first 1 xf.fonro from fonro xf where xf.fonro = D.FONRO and xf.filtropadrao = 'COVID19')";
    EXPECT_EQ(cat(grCovid19, "2024", "D", "", "MT"),
              "(((D.FONRO IN (72000,73000,74000,75000,76000)) OR (D.FONRO IN (77000,80000) AND " + f + ")))");
    const QString vc = "exists (select z.vingrupo from vincodigo z where z.vingrupo = D.vingrupo and "
                       "z.vincodigo = D.vincodigo and upper(filtropadrao) = 'COVID19')";
    EXPECT_EQ(cat(grCovid19, "2024", "D", "", "PR"), "((" + vc + "))");
    EXPECT_EQ(cat(grCovid19, "2024", "D", "", "SP"), "(((" + vc + ") OR (D.vingrupo = '312')))");
    EXPECT_TRUE(cat(grCovid19, "2024", "D", "P", "MT").contains("coalesce(P.FONRO,D.FONRO) IN (77000,80000)"));
    EXPECT_TRUE(cat(grCovid19, "2024", "D", "P", "RS").contains("z.evgrupo = P.evgrupo"));
    EXPECT_EQ(cat(grCovid19, "2024", "", "P", "RS"), "((P.FONRO IN (3140,3150,3160)))");
    EXPECT_EQ(cat(grCovid19, "2024", "", "", "MT"), QString());
}

TEST(FiltrosFonte, FillAndCombineTheCheckList)
{
    ListaCategorias lista{{"antigo"}, {0}};
    EXPECT_EQ(FiltroFonteCategoria("SP", "2024", "D", "", grPreencher, &lista), QString());
    const QStringList captions{"Ensino Infantil - Creche (R.Próprios-25%)",
                               "Ensino Infantil - Pré-Escola (R.Próprios-25%)",
                               "Ensino Fundamental (R.Próprios-25%)",
                               "Ensino Vinculado (100%)",
                               "Fundeb Prof. Educação Básica - Infantil - Creche",
                               "Fundeb Prof. Educação Básica - Infantil - Pré-Escola",
                               "Fundeb Prof .Educação Básica - Fundamental",
                               "Fundeb Outros - Infantil - Creche",
                               "Fundeb Outros - Infantil - Pré-Escola",
                               "Fundeb Outros - Fundamental",
                               "COVID-19",
                               "Saúde (R.Próprios-15%)",
                               "Saúde Vínculado(100%)",
                               "Recurso não Vinculado",
                               "Transf.União Emenda Parlam. individual",
                               "Transf.União Emenda Parlam. bancada"};
    ASSERT_EQ(lista.captions.size(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(lista.captions.at(i), captions.at(i));
        EXPECT_EQ(GrupoRecursoToStr(TGrupoRecurso(i)), captions.at(i));
    }
    EXPECT_TRUE(lista.marcados.isEmpty());
    EXPECT_EQ(GrupoRecursoToStr(grSelecionados), QString());

    EXPECT_EQ(FiltroFonteCategoria("SP", "2024", "D", "", grSelecionados, &lista), QString());
    lista.marcados = {13, 0};
    EXPECT_EQ(FiltroFonteCategoria("SP", "2024", "D", "", grSelecionados, &lista),
              "(" + TextoFiltroCategoria("SP", "2024", "D", "", 0) + " OR "
                  + TextoFiltroCategoria("SP", "2024", "D", "", 13) + ")");

    // An integer list: values outside 0..15 are skipped; it is left alone by a fill.
    const QList<int> numeros{3, 18, 10};
    EXPECT_EQ(FiltroFonteCategoria("SP", "2024", "D", "", grSelecionados, numeros),
              "(" + TextoFiltroCategoria("SP", "2024", "D", "", 3) + " OR "
                  + TextoFiltroCategoria("SP", "2024", "D", "", 10) + ")");
    EXPECT_EQ(FiltroFonteCategoria("SP", "2024", "D", "", grPreencher, numeros), QString());
    EXPECT_EQ(FiltroFonteCategoria("SP", "2024", "D", "", grSelecionados, {}), QString());
}

TEST(FiltrosFonte, OlderCategorySets)
{
    ListaCategorias lista;
    FiltroFonteVinculacao("SP", "2022", "D", 9, &lista);
    ASSERT_EQ(lista.captions.size(), 8);
    EXPECT_EQ(lista.captions.at(2), QStringLiteral("Fundeb Magistério"));
    const QString zero = FiltroFonteVinculacao("SP", "2022", "D", 0, {});
    EXPECT_TRUE(balanceado(zero));
    EXPECT_TRUE(zero.contains("D.COMPFR_STN = '1001'"));
    for (int c = 0; c <= 7; ++c)
        for (const char *ano : {"2019", "2020", "2021", "2022"}) {
            const QString t = FiltroFonteVinculacao("MT", ano, "D", c, {});
            EXPECT_TRUE(!t.isEmpty() && balanceado(t) && !t.contains('{')) << c << ano << t.toStdString();
        }
    lista.marcados = {1, 7};
    EXPECT_EQ(FiltroFonteVinculacao("SP", "2022", "D", 8, &lista),
              "(" + TextoFiltroVinculacao("SP", "2022", "D", 1) + " OR " + TextoFiltroVinculacao("SP", "2022", "D", 7)
                  + ")");
    // No integer-list form in the older sets.
    EXPECT_EQ(FiltroFonteVinculacao("SP", "2022", "D", 8, QList<int>{1}), QString());

    FiltroFonteEmendas("SP", "2022", "D", 4, &lista);
    ASSERT_EQ(lista.captions.size(), 3);
    EXPECT_EQ(FiltroFonteEmendas("MT", "2021", "D", 0, {}),
              "((D.FONRO IN (72000,73000,74000,75000,76000,77000,80000)))");
    EXPECT_EQ(FiltroFonteEmendas("RS", "2022", "D", 0, {}),
              "((((D.FONRO IN (3140,3150,3160))) OR D.FONTE_STN LIKE '_.602%' OR D.FONTE_STN LIKE '_.603%'))");
    EXPECT_EQ(FiltroFonteEmendas("SP", "2021", "D", 2, {}), "((D.compfr_stn = '3120'))");
}

TEST(FiltrosFonte, OwnResourcesPerState)
{
    EXPECT_EQ(FiltroRecursoProprio("BA", "D"), "( CAST(D.FONCODIGO AS INTEGER) IN (0,01) )");
    EXPECT_EQ(FiltroRecursoProprio("MS", "D"), "( CAST(D.FONCODIGO AS INTEGER) IN (0,1) )");
    EXPECT_EQ(FiltroRecursoProprio("RR", "X"), "( CAST(X.FONGRUPO AS INTEGER) IN (1,901) )");
    EXPECT_TRUE(FiltroRecursoProprio("GO", "D").contains("D.VINGRUPO IN ('024','028','032')"));
    EXPECT_EQ(FiltroRecursoProprio("SC", "D"), QString());
}
