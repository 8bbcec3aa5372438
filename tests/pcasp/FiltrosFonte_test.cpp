/*
 * Checks the SQL condition text built for a state, a year, one or two table aliases and a category
 * number. No database is opened: the results are compared as strings, either whole or by a
 * fragment that tells one era from another, and balanceado judges structure where many
 * combinations are swept. Most cases go through cat, which supplies SP and alias D by default. The
 * check-list cases depend on call order, since a fill resets the list before marks are set on it
 * and combined.
 */
#include "pcasp/ErroPCASP.h"
#include "pcasp/FiltrosFonte.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace FiltrosFonte;

namespace {
// Tracks parenthesis depth in one pass and ignores parentheses inside quoted SQL literals. Depth
// may not drop below zero, so ")(" fails although its counts match. A doubled quote inside a
// literal toggles the flag twice and leaves the state as it was.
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
    // A literal still open at the end also fails, since it would swallow whatever SQL follows the
    // condition.
    return n == 0 && !literal;
}

// The category comes first here but fifth in FiltroFonteCategoria, so that the aliases and the
// state can be left to their defaults. The final {} passes no check list.
QString cat(int c, const QString &ano, const QString &alias = u"D"_s, const QString &ant = u""_s,
            const QString &uf = u"SP"_s)
{
    return FiltroFonteCategoria(uf, ano, alias, ant, c, {});
}
} // namespace

// The year picks the source pattern: '1.111%' in 2021 fixes the first digit, while '_.111%' in
// 2019 accepts any single character before the dot.
TEST(FiltrosFonte, DayCareOwnResourcesOnTheExpenseAlias)
{
    const QString e5 = u"(D.CFPRO LIKE '12.365%' OR D.CFPRO LIKE '12.367%' OR D.CFPRO LIKE '12.368%' OR "
                       "D.CFPRO LIKE '12.122%' OR D.CFPRO LIKE '12.272%')"_s;
    // The three prefixes need their own parentheses, because AND binds tighter than OR and 1001
    // would otherwise restrict only '_.503%'. COALESCE turns a NULL complement into 0, which
    // simply fails the comparison.
    const QString own22 = u"(((D.FONTE_STN LIKE '_.500%') OR (D.FONTE_STN LIKE '_.502%') OR "
                          "(D.FONTE_STN LIKE '_.503%')) AND COALESCE(D.COMPFR_STN,0) = 1001)"_s;
    // Whole-text equality also pins the order of the three parts, the spacing and the doubled
    // outer parentheses.
    EXPECT_EQ(cat(grCrecheProprio, u"2023"_s), u"(("_s + e5 + u" AND (D.TIPO_ZOLV IN ('CR')) AND "_s + own22 + u"))"_s);
    EXPECT_TRUE(cat(grCrecheProprio, u"2021"_s).contains(u"(D.FONTE_STN LIKE '1.111%')"_s));
    EXPECT_TRUE(cat(grCrecheProprio, u"2019"_s).contains(u"(D.FONTE_STN LIKE '_.111%')"_s));
    EXPECT_TRUE(cat(grPreEscolaProprio, u"2023"_s).contains(u"(D.TIPO_ZOLV IN ('PE'))"_s));
}

// Sweeps 16 categories, 7 years, 5 states and 3 alias forms, 1680 texts in all, for properties
// that must hold whatever the wording.
TEST(FiltrosFonte, EveryCategoryEraAndAliasFormIsBalanced)
{
    // Neighbouring years matter here: the texts change between 2020 and 2021 and again between
    // 2025 and 2026, as the era test below shows.
    const char *anos[] = {"2017", "2019", "2020", "2021", "2022", "2025", "2026"};
    const char *ufs[] = {"SP", "MT", "RS", "RN", "PR"};
    struct Aliases
    {
        // a is the current alias and p the previous-year one; an empty string leaves that side
        // out. The form with neither has a different result and is checked after the loops.
        const char *a, *p;
    } formas[] = {{"D", ""}, {"", "P"}, {"D", "P"}};
    for (int c = 0; c <= 15; ++c)
        for (const char *ano : anos)
            for (const char *uf : ufs)
                for (const Aliases &f : formas) {
                    const QString t = FiltroFonteCategoria(QString::fromLatin1(uf), QString::fromLatin1(ano),
                                                           QString::fromLatin1(f.a), QString::fromLatin1(f.p), c, {});
                    // The number is filled in first, then the four strings in a single arg call,
                    // so a percent sign in one of them could not be taken for a placeholder. A
                    // failure reads like "3 2021 MT [D|P]".
                    SCOPED_TRACE(QStringLiteral("%1 %2 %3 [%4|%5]")
                                     .arg(c)
                                     .arg(QLatin1String(ano), QLatin1String(uf), QLatin1String(f.a), QLatin1String(f.p))
                                     .toStdString());
                    EXPECT_FALSE(t.isEmpty());
                    EXPECT_TRUE(balanceado(t)) << t.toStdString();
                    EXPECT_FALSE(t.contains(QLatin1Char('{'))) << t.toStdString();
                    // *f.p is true when the alias is not empty. The previous-year side must then
                    // show up through one of its columns, and the search is case-sensitive, so
                    // P.compfr_stn has to be in lower case. The two categories left out have
                    // assertions of their own further down.
                    if (*f.p && c != grCovid19 && c != grEnsinoVinculado) {
                        EXPECT_TRUE(t.contains(u"CFPRO_ANT"_s) || t.contains(u"P.compfr_stn"_s)
                                    || t.contains(u"P.fonte_stn"_s))
                            << t.toStdString();
                    }
                    // With both aliases the previous-year alternative is tied to current rows
                    // whose BALCO starts with 3211. The bancada case in the next test shows the
                    // full shape.
                    if (*f.p && *f.a && c != grCovid19 && c != grEnsinoVinculado) {
                        EXPECT_TRUE(t.contains(u"(D.BALCO LIKE '3211%')"_s)) << t.toStdString();
                    }
                }
    for (int c = 0; c <= 15; ++c)
        EXPECT_EQ(FiltroFonteCategoria(u"SP"_s, u"2021"_s, u""_s, u" "_s, c, {}), QString()) << c;
    // A number outside 0 to 15 gives an empty text and no exception. Qt treats null and empty
    // strings as equal, so QString() here accepts either.
    EXPECT_EQ(cat(18, u"2024"_s), QString());
}

// Asks for years on both sides of a change, so a fragment moved to the wrong era fails. In the
// previous-year form the subfunction is cut out of the programme code: characters 4 to 6 of
// '12.362' give '362'.
TEST(FiltrosFonte, ErasPickTheirSourceFragments)
{
    // Professionals: PROF22 up to 2025, PROF26 from 2026; other expenses keep OUT22.
    EXPECT_FALSE(cat(grFundebProfCreche, u"2025"_s).contains(u"1071,1072"_s));
    EXPECT_TRUE(cat(grFundebProfCreche, u"2026"_s).contains(u"COALESCE(D.COMPFR_STN,0) IN (1071,1072)"_s));
    EXPECT_TRUE(cat(grFundebProfCreche, u"2021"_s).contains(u"'_.129.0060%'"_s));
    EXPECT_FALSE(cat(grFundebProfCreche, u"2020"_s).contains(u"'_.129.0060%'"_s));
    EXPECT_TRUE(cat(grFundebOutrosCreche, u"2026"_s).contains(u"COALESCE(D.COMPFR_STN,0) = 0"_s));
    EXPECT_TRUE(cat(grFundebOutrosFundamental, u"2022"_s).contains(u"COALESCE(D.COMPFR_STN,0) <> 1070"_s));
    // Linked education: 2021 has the subfunction lists and LINK21, 2020 the own-source alternative.
    const QString v21 = cat(grEnsinoVinculado, u"2021"_s), v20 = cat(grEnsinoVinculado, u"2020"_s);
    EXPECT_TRUE(v21.contains(u"D.SUBFUNCAO IN ('362','363','364')"_s));
    // Rows with a NULL TIPO_MSC count as 'N'; a plain comparison would drop them.
    EXPECT_TRUE(v21.contains(u"COALESCE(D.TIPO_MSC,'N') = 'N'"_s));
    EXPECT_TRUE(v20.contains(u"D.SUBFUNCAO NOT IN ('361','365','366','367','368','122','272')"_s));
    // The quotes are part of the search, so only a list item matches and not the same digits
    // inside a longer code.
    EXPECT_FALSE(v20.contains(u"'362'"_s));
    EXPECT_TRUE(cat(grEnsinoVinculado, u"2022"_s).contains(u"'_.576%'"_s));
    // The previous-year form of linked education reads the programme code.
    EXPECT_TRUE(cat(grEnsinoVinculado, u"2022"_s, u""_s, u"P"_s)
                    .contains(u"SUBSTRING(P.CFPRO_ANT FROM 4 FOR 3) IN ('362','363','364')"_s));
    EXPECT_TRUE(cat(grSaudeProprio, u"2019"_s).contains(u"D.fonte_stn LIKE '_.211%'"_s));
    EXPECT_TRUE(cat(grSaudeProprio, u"2020"_s).contains(u"D.fonte_stn LIKE '1.211%'"_s));
    EXPECT_TRUE(cat(grSaudeVinculado, u"2022"_s).contains(u"(D.fonte_stn LIKE '_.604%')"_s));
    EXPECT_TRUE(cat(grRecursoNaoVinculado, u"2022"_s).contains(u"'_.880%'"_s));
    EXPECT_TRUE(cat(grRecursoNaoVinculado, u"2021"_s).contains(u"'_.910%'"_s));
    EXPECT_EQ(cat(grEmendaIndividual, u"2010"_s), u"((D.FUNCAO IS NOT NULL AND D.compfr_stn = '3110'))"_s);
    // With two aliases the same complement test appears twice, and only the previous-year copy
    // carries the BALCO condition.
    EXPECT_EQ(
        cat(grEmendaBancada, u"2030"_s, u"D"_s, u"P"_s),
        u"((D.FUNCAO IS NOT NULL AND D.compfr_stn = '3120') OR ((D.BALCO LIKE '3211%') AND P.compfr_stn = '3120'))"_s);
    // Refusal depends on the category: a year that is not a number throws for own day-care
    // resources, whose text varies by year, but the individual amendment filter accepts it.
    EXPECT_THROW(cat(grCrecheProprio, u"abc"_s), ErroPCASP);
    EXPECT_NO_THROW(cat(grEmendaIndividual, u"abc"_s));
}

// The year stays at 2024, so every difference comes from the state or the aliases.
TEST(FiltrosFonte, Covid19ByStateAndAliases)
{
    // For MT, 72000 qualifies by its number alone, while 77000 and 80000 also need a fonro row
    // marked COVID19.
    const QString f
        = u"exists(select first 1 xf.fonro from fonro xf where xf.fonro = D.FONRO and xf.filtropadrao = 'COVID19')"_s;
    EXPECT_EQ(cat(grCovid19, u"2024"_s, u"D"_s, u""_s, u"MT"_s),
              u"(((D.FONRO IN (72000,73000,74000,75000,76000)) OR (D.FONRO IN (77000,80000) AND "_s + f + u")))"_s);
    // Here the mark is compared through upper, so its case does not matter, unlike the exact match
    // in f. PR uses this lookup alone; SP also accepts vingrupo 312.
    const QString vc = u"exists (select z.vingrupo from vincodigo z where z.vingrupo = D.vingrupo and "
                       "z.vincodigo = D.vincodigo and upper(filtropadrao) = 'COVID19')"_s;
    EXPECT_EQ(cat(grCovid19, u"2024"_s, u"D"_s, u""_s, u"PR"_s), u"(("_s + vc + u"))"_s);
    EXPECT_EQ(cat(grCovid19, u"2024"_s, u"D"_s, u""_s, u"SP"_s), u"((("_s + vc + u") OR (D.vingrupo = '312')))"_s);
    // The previous-year FONRO wins when present, and a NULL falls back to the current row's.
    EXPECT_TRUE(
        cat(grCovid19, u"2024"_s, u"D"_s, u"P"_s, u"MT"_s).contains(u"coalesce(P.FONRO,D.FONRO) IN (77000,80000)"_s));
    EXPECT_TRUE(cat(grCovid19, u"2024"_s, u"D"_s, u"P"_s, u"RS"_s).contains(u"z.evgrupo = P.evgrupo"_s));
    EXPECT_EQ(cat(grCovid19, u"2024"_s, u""_s, u"P"_s, u"RS"_s), u"((P.FONRO IN (3140,3150,3160)))"_s);
    EXPECT_EQ(cat(grCovid19, u"2024"_s, u""_s, u""_s, u"MT"_s), QString());
}

TEST(FiltrosFonte, FillAndCombineTheCheckList)
{
    // Starts with an old caption and a mark, so the checks below prove that a fill replaces the
    // captions and clears the marks.
    ListaCategorias lista{{u"antigo"_s}, {0}};
    EXPECT_EQ(FiltroFonteCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, grPreencher, &lista), QString());
    const QStringList captions{u"Ensino Infantil - Creche (R.Próprios-25%)"_s,
                               u"Ensino Infantil - Pré-Escola (R.Próprios-25%)"_s,
                               u"Ensino Fundamental (R.Próprios-25%)"_s,
                               u"Ensino Vinculado (100%)"_s,
                               u"Fundeb Prof. Educação Básica - Infantil - Creche"_s,
                               u"Fundeb Prof. Educação Básica - Infantil - Pré-Escola"_s,
                               u"Fundeb Prof .Educação Básica - Fundamental"_s,
                               u"Fundeb Outros - Infantil - Creche"_s,
                               u"Fundeb Outros - Infantil - Pré-Escola"_s,
                               u"Fundeb Outros - Fundamental"_s,
                               u"COVID-19"_s,
                               u"Saúde (R.Próprios-15%)"_s,
                               u"Saúde Vínculado(100%)"_s,
                               u"Recurso não Vinculado"_s,
                               u"Transf.União Emenda Parlam. individual"_s,
                               u"Transf.União Emenda Parlam. bancada"_s};
    // Stops the test on a wrong size, because at(i) must not be called past the end. The position
    // in the list is also the category number, hence the cast to TGrupoRecurso.
    ASSERT_EQ(lista.captions.size(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(lista.captions.at(i), captions.at(i));
        EXPECT_EQ(GrupoRecursoToStr(TGrupoRecurso(i)), captions.at(i));
    }
    EXPECT_TRUE(lista.marcados.isEmpty());
    EXPECT_EQ(GrupoRecursoToStr(grSelecionados), QString());

    // With nothing marked the result is empty, not a pair of bare parentheses that would be
    // invalid SQL.
    EXPECT_EQ(FiltroFonteCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, grSelecionados, &lista), QString());
    // Marked as 13 then 0, yet combined as 0 then 13: the category number sets the order, not the
    // order of marking.
    lista.marcados = {13, 0};
    EXPECT_EQ(FiltroFonteCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, grSelecionados, &lista),
              u"("_s + TextoFiltroCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, 0) + u" OR "_s
                  + TextoFiltroCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, 13) + u")"_s);

    // An integer list: values outside 0..15 are skipped; it is left alone by a fill.
    const QList<int> numeros{3, 18, 10};
    // The skipped 18 must leave no empty alternative or extra OR between 3 and 10.
    EXPECT_EQ(FiltroFonteCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, grSelecionados, numeros),
              u"("_s + TextoFiltroCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, 3) + u" OR "_s
                  + TextoFiltroCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, 10) + u")"_s);
    EXPECT_EQ(FiltroFonteCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, grPreencher, numeros), QString());
    EXPECT_EQ(FiltroFonteCategoria(u"SP"_s, u"2024"_s, u"D"_s, u""_s, grSelecionados, {}), QString());
}

// The older sets use plain numbers. For Vinculacao 0 to 7 are categories, 8 combines the marks and
// 9 fills the list; for Emendas 4 fills a list of three.
TEST(FiltrosFonte, OlderCategorySets)
{
    ListaCategorias lista;
    FiltroFonteVinculacao(u"SP"_s, u"2022"_s, u"D"_s, 9, &lista);
    ASSERT_EQ(lista.captions.size(), 8);
    EXPECT_EQ(lista.captions.at(2), QStringLiteral("Fundeb Magistério"));
    const QString zero = FiltroFonteVinculacao(u"SP"_s, u"2022"_s, u"D"_s, 0, {});
    EXPECT_TRUE(balanceado(zero));
    // This set compares the complement with a quoted '1001' and no COALESCE, unlike the numeric
    // form of the newer categories.
    EXPECT_TRUE(zero.contains(u"D.COMPFR_STN = '1001'"_s));
    for (int c = 0; c <= 7; ++c)
        for (const char *ano : {"2019", "2020", "2021", "2022"}) {
            const QString t = FiltroFonteVinculacao(u"MT"_s, QString::fromLatin1(ano), u"D"_s, c, {});
            EXPECT_TRUE(!t.isEmpty() && balanceado(t) && !t.contains(QLatin1Char('{'))) << c << ano << t.toStdString();
        }
    lista.marcados = {1, 7};
    EXPECT_EQ(FiltroFonteVinculacao(u"SP"_s, u"2022"_s, u"D"_s, 8, &lista),
              u"("_s + TextoFiltroVinculacao(u"SP"_s, u"2022"_s, u"D"_s, 1) + u" OR "_s
                  + TextoFiltroVinculacao(u"SP"_s, u"2022"_s, u"D"_s, 7) + u")"_s);
    // No integer-list form in the older sets.
    EXPECT_EQ(FiltroFonteVinculacao(u"SP"_s, u"2022"_s, u"D"_s, 8, QList<int>{1}), QString());

    // The list still holds eight captions from the earlier fill, so a size of 3 shows they are
    // replaced and not appended to.
    FiltroFonteEmendas(u"SP"_s, u"2022"_s, u"D"_s, 4, &lista);
    ASSERT_EQ(lista.captions.size(), 3);
    EXPECT_EQ(FiltroFonteEmendas(u"MT"_s, u"2021"_s, u"D"_s, 0, {}),
              u"((D.FONRO IN (72000,73000,74000,75000,76000,77000,80000)))"_s);
    // For 2022 the state's own numbers are joined by two FONTE_STN prefixes as further
    // alternatives.
    EXPECT_EQ(FiltroFonteEmendas(u"RS"_s, u"2022"_s, u"D"_s, 0, {}),
              u"((((D.FONRO IN (3140,3150,3160))) OR D.FONTE_STN LIKE '_.602%' OR D.FONTE_STN LIKE '_.603%'))"_s);
    EXPECT_EQ(FiltroFonteEmendas(u"SP"_s, u"2021"_s, u"D"_s, 2, {}), u"((D.compfr_stn = '3120'))"_s);
}

TEST(FiltrosFonte, OwnResourcesPerState)
{
    // The cast makes '0' and '00' the same number. BA is written with 01 and MS with 1; both mean
    // one, but the text is pinned exactly.
    EXPECT_EQ(FiltroRecursoProprio(u"BA"_s, u"D"_s), u"( CAST(D.FONCODIGO AS INTEGER) IN (0,01) )"_s);
    EXPECT_EQ(FiltroRecursoProprio(u"MS"_s, u"D"_s), u"( CAST(D.FONCODIGO AS INTEGER) IN (0,1) )"_s);
    // Alias X shows that the prefix follows the argument, and RR reads FONGRUPO where BA and MS
    // read FONCODIGO.
    EXPECT_EQ(FiltroRecursoProprio(u"RR"_s, u"X"_s), u"( CAST(X.FONGRUPO AS INTEGER) IN (1,901) )"_s);
    EXPECT_TRUE(FiltroRecursoProprio(u"GO"_s, u"D"_s).contains(u"D.VINGRUPO IN ('024','028','032')"_s));
    // SC gets an empty text, so a caller has to test for that before joining it to other
    // conditions with AND.
    EXPECT_EQ(FiltroRecursoProprio(u"SC"_s, u"D"_s), QString());
}
