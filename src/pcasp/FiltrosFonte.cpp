/*
 * Builds SQL conditions that keep the rows of chosen resource categories, on an expense table and,
 * for one set, a previous-year table as well. The filter functions take a category code that fills
 * a check-list with captions, joins the conditions of the ticked categories with OR, or asks for
 * one category. Each condition starts as a template picked by category and exercise, or by state,
 * and is expanded with the table aliases turned into qualifiers. Nothing is run against the
 * database: the results are text, and an empty string means no condition. Caption positions,
 * category numbers and table rows have to stay in step.
 */
#include "pcasp/FiltrosFonte.h"

#include "pcasp/Exercicio.h"

#include <QHash>

// The category conditions are kept as templates. Placeholders:
//   {x}  qualifier of the term's table ("D." for alias D; empty without alias)
//   {c}  function/programme column of the term: CFPRO on the expense table, CFPRO_ANT on the
//        previous-year table
//   {a}  qualifier of the expense table, also inside previous-year terms
//   {B}  the balance-account test of previous-year terms on the expense table
//   {T:s}  stage test on the term's table
//   {NAME} a named fragment of the table below, expanded on the same table.
// Some conditions mix AND and OR without parentheses; they are kept as they are because
// the reports and return files of the suite have always been built from them.

namespace {

// Gives the named conditions shared by the templates. The hash is built on the first call, which
// the language makes thread-safe for a local static, and the same object serves the later calls.
// The values still hold placeholders and are of no use until expande fills them. No fragment names
// another one, so expansion stops after one level; a fragment that led back to itself would
// recurse without end.
const QHash<QString, QString> &fragmentos()
{
    static const QHash<QString, QString> f = [] {
        // In these LIKE patterns an underscore stands for one character, so '_.111%' accepts any
        // leading character while '1.111%' demands a 1; that is the whole difference between OWN19
        // and OWN20. COALESCE turns a null complement into 0, so OUT22 takes rows with a null
        // complement, and OUT22N, which tests for inequality, keeps them too instead of losing
        // them to a null comparison.
        static constexpr std::pair<const char *, const char *> tabela[] = {
            {"B", "({a}BALCO LIKE '3211%')"},
            {"E5", "({x}{c} LIKE '12.365%' OR {x}{c} LIKE '12.367%' OR {x}{c} LIKE '12.368%' OR "
                   "{x}{c} LIKE '12.122%' OR {x}{c} LIKE '12.272%')"},
            {"E6", "(({x}{c} LIKE '12.361%') OR ({x}{c} LIKE '12.366%') OR (({x}{c} LIKE '12.367%' OR "
                   "{x}{c} LIKE '12.368%' OR {x}{c} LIKE '12.122%' OR {x}{c} LIKE '12.272%') AND "
                   "({x}TIPO_ZOLV = 'EF')))"},
            {"OWN19", "(({x}FONTE_STN LIKE '_.111%') OR ({x}FONTE_STN LIKE '_.001%' AND {x}TIPO_MSC = 'ED'))"},
            {"OWN20", "(({x}FONTE_STN LIKE '1.111%') OR ({x}FONTE_STN LIKE '_.001%' AND {x}TIPO_MSC = 'ED'))"},
            {"OWN22", "((({x}FONTE_STN LIKE '_.500%') OR ({x}FONTE_STN LIKE '_.502%') OR "
                      "({x}FONTE_STN LIKE '_.503%')) AND COALESCE({x}COMPFR_STN,0) = 1001)"},
            {"PROF20", "(({x}FONTE_STN LIKE '_.112%') OR ({x}FONTE_STN LIKE '_.114%') OR "
                       "({x}FONTE_STN LIKE '_.116.0060%') OR ({x}FONTE_STN LIKE '_.117.0060%'))"},
            {"PROF21", "(({x}FONTE_STN LIKE '_.112%') OR ({x}FONTE_STN LIKE '_.114%') OR "
                       "({x}FONTE_STN LIKE '_.116.0060%') OR ({x}FONTE_STN LIKE '_.117.0060%') OR "
                       "({x}FONTE_STN LIKE '_.118%') OR ({x}FONTE_STN LIKE '_.129.0060%'))"},
            {"PROF22", "(({x}FONTE_STN LIKE '_.54%') AND COALESCE({x}COMPFR_STN,0) = 1070)"},
            {"PROF26", "((({x}FONTE_STN LIKE '_.54%') AND COALESCE({x}COMPFR_STN,0) = 1070) OR "
                       "(({x}FONTE_STN LIKE '_.540%' OR {x}FONTE_STN LIKE '_.546%') AND "
                       "COALESCE({x}COMPFR_STN,0) IN (1071,1072)))"},
            {"OUT20", "(({x}FONTE_STN LIKE '_.113%') OR ({x}FONTE_STN LIKE '_.115%') OR "
                      "({x}FONTE_STN LIKE '_.116.0040%') OR ({x}FONTE_STN LIKE '_.117.0040%'))"},
            {"OUT21", "(({x}FONTE_STN LIKE '_.113%') OR ({x}FONTE_STN LIKE '_.115%') OR "
                      "({x}FONTE_STN LIKE '_.116.0040%') OR ({x}FONTE_STN LIKE '_.117.0040%') OR "
                      "({x}FONTE_STN LIKE '_.119%') OR ({x}FONTE_STN LIKE '_.129.0040%'))"},
            {"OUT22", "(({x}FONTE_STN LIKE '_.54%') AND COALESCE({x}COMPFR_STN,0) = 0)"},
            {"OUT22N", "{x}FONTE_STN LIKE '_.54%' AND COALESCE({x}COMPFR_STN,0) <> 1070"},
            {"LINK20", "({x}FONTE_STN LIKE '_.120%' OR {x}FONTE_STN LIKE '_.121%' OR "
                       "{x}FONTE_STN LIKE '_.122%' OR {x}FONTE_STN LIKE '_.272%' OR "
                       "{x}FONTE_STN LIKE '_.123%' OR {x}FONTE_STN LIKE '_.124%' OR "
                       "{x}FONTE_STN LIKE '_.125%' OR {x}FONTE_STN LIKE '_.130%' OR "
                       "{x}FONTE_STN LIKE '_.140%' OR {x}FONTE_STN LIKE '_.150%' OR "
                       "{x}FONTE_STN LIKE '_.190%')"},
            {"LINK21", "({x}FONTE_STN LIKE '_.120%' OR {x}FONTE_STN LIKE '_.121%' OR "
                       "{x}FONTE_STN LIKE '_.122%' OR {x}FONTE_STN LIKE '_.272%' OR "
                       "{x}FONTE_STN LIKE '_.123%' OR {x}FONTE_STN LIKE '_.124%' OR "
                       "{x}FONTE_STN LIKE '_.125%' OR {x}FONTE_STN LIKE '_.130%' OR "
                       "{x}FONTE_STN LIKE '_.140%' OR {x}FONTE_STN LIKE '_.150%' OR "
                       "{x}FONTE_STN LIKE '_.190%' OR "
                       "({x}FONTE_STN LIKE '_.001%' AND COALESCE({x}TIPO_MSC,'N') = 'N'))"},
            {"LINK22", "({x}FONTE_STN LIKE '_.550%' OR {x}FONTE_STN LIKE '_.551%' OR "
                       "{x}FONTE_STN LIKE '_.552%' OR {x}FONTE_STN LIKE '_.553%' OR "
                       "{x}FONTE_STN LIKE '_.569%' OR {x}FONTE_STN LIKE '_.570%' OR "
                       "{x}FONTE_STN LIKE '_.571%' OR {x}FONTE_STN LIKE '_.572%' OR "
                       "{x}FONTE_STN LIKE '_.573%' OR {x}FONTE_STN LIKE '_.574%' OR "
                       "{x}FONTE_STN LIKE '_.575%' OR {x}FONTE_STN LIKE '_.576%' OR "
                       "{x}FONTE_STN LIKE '_.599%' OR "
                       "((({x}FONTE_STN LIKE '_.500%') OR ({x}FONTE_STN LIKE '_.502%') OR "
                       "({x}FONTE_STN LIKE '_.503%')) AND COALESCE({x}COMPFR_STN,0) = 0))"},
            {"H20", "({x}fonte_stn LIKE '_.212%') OR ({x}fonte_stn LIKE '_.213%') OR "
                    "({x}fonte_stn LIKE '_.214%') OR ({x}fonte_stn LIKE '_.215%') OR "
                    "({x}fonte_stn LIKE '_.220%') OR ({x}fonte_stn LIKE '_.230%') OR "
                    "({x}fonte_stn LIKE '_.240%') OR ({x}fonte_stn LIKE '_.250%') OR "
                    "({x}fonte_stn LIKE '_.290%')"},
            {"H22", "({x}fonte_stn LIKE '_.600%') OR ({x}fonte_stn LIKE '_.601%') OR "
                    "({x}fonte_stn LIKE '_.602%') OR ({x}fonte_stn LIKE '_.603%') OR "
                    "({x}fonte_stn LIKE '_.621%') OR ({x}fonte_stn LIKE '_.622%') OR "
                    "({x}fonte_stn LIKE '_.631%') OR ({x}fonte_stn LIKE '_.632%') OR "
                    "({x}fonte_stn LIKE '_.633%') OR ({x}fonte_stn LIKE '_.634%') OR "
                    "({x}fonte_stn LIKE '_.635%') OR ({x}fonte_stn LIKE '_.636%') OR "
                    "({x}fonte_stn LIKE '_.659%') OR ({x}fonte_stn LIKE '_.707%') OR "
                    "({x}fonte_stn LIKE '_.604%')"},
            // COVID-19 marks of the source registries.
            {"F", "exists(select first 1 xf.fonro from fonro xf where xf.fonro = {v} and "
                  "xf.filtropadrao = 'COVID19')"},
            {"VC", "exists (select z.vingrupo from vincodigo z where z.vingrupo = {x}vingrupo and "
                   "z.vincodigo = {x}vincodigo and upper(filtropadrao) = 'COVID19')"},
            {"EC", "exists (select z.evgrupo from evcodigo z where z.evgrupo = {x}evgrupo and "
                   "z.evcodigo = {x}evcodigo and upper(z.filtropadrao) = 'COVID19')"},
        };
        QHash<QString, QString> h;
        // insert overwrites an existing key, so if a name were listed twice the later text would
        // win without notice.
        for (const auto &[nome, texto] : tabela)
            h.insert(QString::fromUtf8(nome), QString::fromUtf8(texto));
        return h;
    }();
    return f;
}

// One row: the A-term (expense table) and P-term (previous-year table) of a category in the
// exercises de..ate (inclusive).
struct TermoCategoria
{
    // Equal to the caption's position in the list that goes with the table: CaptionsCategoria for
    // termos, CaptionsVinculacao for termosVinculacao.
    int categoria;
    int de;
    int ate;
    // Used when the caller gives an expense alias; termosVinculacao keeps its single condition
    // here.
    const char *termoA;
    // Used when a previous-year alias is given. It is null throughout termosVinculacao, whose
    // reader expands termoA alone.
    const char *termoP;
};

// Open lower end of a range. It has to admit year 0, because TextoFiltroCategoria searches with 0
// for the amendment categories, whose exercise it does not read.
constexpr int Sempre0 = 0;
// Open upper end; an exercise of 10000 or more finds no row and so yields no condition.
constexpr int Sempre9 = 9999;

// For each category the ranges meet without gap or overlap, as 0..2020, 2021, 2022..2025 and
// 2026..9999 do for category 4. To change a rule from some exercise on, close the open row at the
// year before and add one starting at the new year; procura takes the first match, so an overlap
// would hide the later row. Category 10 has no row, since COVID-19 is chosen by state. P-terms
// read function and subfunction out of {c}: in '12.365', LIKE '12%' tests the function and
// SUBSTRING FROM 4 FOR 3 gives 365.
const TermoCategoria termos[] = {
    // Education from own resources: day care, pre-school.
    {0, 2022, Sempre9, "({E5} AND {T:CR} AND {OWN22})", "({B} AND {E5} AND {T:CR} AND {OWN22})"},
    {0, 2020, 2021, "({E5} AND {T:CR} AND {OWN20})", "({B} AND {E5} AND {T:CR} AND {OWN20})"},
    {0, Sempre0, 2019, "({E5} AND {T:CR} AND {OWN19})", "({B} AND {E5} AND {T:CR} AND {OWN19})"},
    {1, 2022, Sempre9, "({E5} AND {T:PE} AND {OWN22})", "({B} AND {E5} AND {T:PE} AND {OWN22})"},
    {1, 2020, 2021, "({E5} AND {T:PE} AND {OWN20})", "({B} AND {E5} AND {T:PE} AND {OWN20})"},
    {1, Sempre0, 2019, "({E5} AND {T:PE} AND {OWN19})", "({B} AND {E5} AND {T:PE} AND {OWN19})"},
    // Fundamental; from 2022 the balance test of the previous year binds to 361/366 only.
    {2, 2022, Sempre9, "({E6} AND {OWN22})",
     "((({B} AND ({x}{c} LIKE '12.361%' OR {x}{c} LIKE '12.366%')) OR (({x}{c} LIKE '12.367%' OR "
     "{x}{c} LIKE '12.368%' OR {x}{c} LIKE '12.122%' OR {x}{c} LIKE '12.272%') AND "
     "{x}TIPO_ZOLV = 'EF')) AND {OWN22})"},
    {2, 2020, 2021, "({E6} AND {OWN20})", "({B} AND {E6} AND {OWN20})"},
    {2, Sempre0, 2019, "({E6} AND {OWN19})", "({B} AND {E6} AND {OWN19})"},
    // Linked education resources.
    {3, 2022, Sempre9,
     "({x}FUNCAO = '12' AND {x}SUBFUNCAO IN ('365','367','368','122','272','306') AND "
     "{x}TIPO_ZOLV IN ('CR', 'PE', 'EF') AND {LINK22} OR ({x}FUNCAO = '12' AND {x}SUBFUNCAO IN "
     "('362','363','364')) OR ({x}FUNCAO = '12' AND {x}SUBFUNCAO IN ('122','272','306') AND "
     "{x}TIPO_ZOLV IN ('EM', 'ES', 'EP')))",
     "({x}{c} LIKE '12%' AND SUBSTRING({x}{c} FROM 4 FOR 3) IN "
     "('365','367','368','122','272','306') AND {x}TIPO_ZOLV IN ('CR', 'PE', 'EF') AND {LINK22} "
     "OR ({x}{c} LIKE '12%' AND SUBSTRING({x}{c} FROM 4 FOR 3) IN ('362','363','364')) OR "
     "({x}{c} LIKE '12%' AND SUBSTRING({x}{c} FROM 4 FOR 3) IN ('122','272','306') AND "
     "{x}TIPO_ZOLV IN ('EM', 'ES', 'EP')))"},
    {3, 2021, 2021,
     "({x}FUNCAO = '12' AND {x}SUBFUNCAO IN ('365','367','368','122','272','306') AND "
     "{x}TIPO_ZOLV IN ('CR', 'PE', 'EF') AND {LINK21} OR ({x}FUNCAO = '12' AND {x}SUBFUNCAO IN "
     "('362','363','364')) OR ({x}FUNCAO = '12' AND {x}SUBFUNCAO IN ('122','272','306') AND "
     "{x}TIPO_ZOLV IN ('EM', 'ES', 'EP')))",
     "({x}{c} LIKE '12%' AND SUBSTRING({x}{c} FROM 4 FOR 3) IN "
     "('365','367','368','122','272','306') AND {x}TIPO_ZOLV IN ('CR', 'PE', 'EF') AND {LINK21} "
     "OR ({x}{c} LIKE '12%' AND SUBSTRING({x}{c} FROM 4 FOR 3) IN ('362','363','364')) OR "
     "({x}{c} LIKE '12%' AND SUBSTRING({x}{c} FROM 4 FOR 3) IN ('122','272','306') AND "
     "{x}TIPO_ZOLV IN ('EM', 'ES', 'EP')))"},
    {3, 2020, 2020,
     "({x}FUNCAO = '12' AND {LINK20} OR ({x}FUNCAO = '12' AND {x}SUBFUNCAO NOT IN "
     "('361','365','366','367','368','122','272') AND ({x}FONTE_STN LIKE '1.111%') OR "
     "({x}FONTE_STN LIKE '1.001%' AND {x}TIPO_MSC = 'ED')))",
     "({B} AND {x}{c} LIKE '12%' AND {LINK20} OR ({x}{c} LIKE '12%' AND "
     "SUBSTRING({x}{c} FROM 4 FOR 3) NOT IN ('361','365','366','367','368','122','272') AND "
     "({x}FONTE_STN LIKE '1.111%') OR ({x}FONTE_STN LIKE '1.001%' AND {x}TIPO_MSC = 'ED')))"},
    {3, Sempre0, 2019, "({x}FUNCAO = '12' AND {LINK20})", "({B} AND {x}{c} LIKE '12%' AND {LINK20})"},
    // FUNDEB, professionals of basic education.
    {4, 2026, Sempre9, "(({E5} AND {T:CR}) AND {PROF26})", "(({B} AND {E5} AND {T:CR}) AND {PROF26})"},
    {4, 2022, 2025, "(({E5} AND {T:CR}) AND {PROF22})", "(({B} AND {E5} AND {T:CR}) AND {PROF22})"},
    {4, 2021, 2021, "(({E5} AND {T:CR}) AND {PROF21})", "(({B} AND {E5} AND {T:CR}) AND {PROF21})"},
    {4, Sempre0, 2020, "(({E5} AND {T:CR}) AND {PROF20})", "(({B} AND {E5} AND {T:CR}) AND {PROF20})"},
    {5, 2026, Sempre9, "(({E5} AND {T:PE}) AND {PROF26})", "(({B} AND {E5} AND {T:PE}) AND {PROF26})"},
    {5, 2022, 2025, "(({E5} AND {T:PE}) AND {PROF22})", "(({B} AND {E5} AND {T:PE}) AND {PROF22})"},
    {5, 2021, 2021, "(({E5} AND {T:PE}) AND {PROF21})", "(({B} AND {E5} AND {T:PE}) AND {PROF21})"},
    {5, Sempre0, 2020, "(({E5} AND {T:PE}) AND {PROF20})", "(({B} AND {E5} AND {T:PE}) AND {PROF20})"},
    {6, 2026, Sempre9, "({E6} AND {PROF26})", "({B} AND {E6} AND {PROF26})"},
    {6, 2022, 2025, "({E6} AND {PROF22})", "({B} AND {E6} AND {PROF22})"},
    {6, 2021, 2021, "({E6} AND {PROF21})", "({B} AND {E6} AND {PROF21})"},
    {6, Sempre0, 2020, "({E6} AND {PROF20})", "({B} AND {E6} AND {PROF20})"},
    // FUNDEB, other expenses.
    {7, 2022, Sempre9, "(({E5} AND {T:CR}) AND {OUT22})", "(({B} AND {E5} AND {T:CR}) AND {OUT22})"},
    {7, 2021, 2021, "(({E5} AND {T:CR}) AND {OUT21})", "(({B} AND {E5} AND {T:CR}) AND {OUT21})"},
    {7, Sempre0, 2020, "(({E5} AND {T:CR}) AND {OUT20})", "(({B} AND {E5} AND {T:CR}) AND {OUT20})"},
    {8, 2022, Sempre9, "(({E5} AND {T:PE}) AND {OUT22})", "(({B} AND {E5} AND {T:PE}) AND {OUT22})"},
    {8, 2021, 2021, "(({E5} AND {T:PE}) AND {OUT21})", "(({B} AND {E5} AND {T:PE}) AND {OUT21})"},
    {8, Sempre0, 2020, "(({E5} AND {T:PE}) AND {OUT20})", "(({B} AND {E5} AND {T:PE}) AND {OUT20})"},
    {9, 2022, Sempre9, "({E6} AND {OUT22N})", "({B} AND {E6} AND {OUT22N})"},
    {9, 2021, 2021, "({E6} AND {OUT21})", "({B} AND {E6} AND {OUT21})"},
    {9, Sempre0, 2020, "({E6} AND {OUT20})", "({B} AND {E6} AND {OUT20})"},
    // Health from own resources.
    {11, 2022, Sempre9,
     "({x}funcao = '10' AND ((({x}fonte_stn LIKE '1.500%') OR ({x}fonte_stn LIKE '1.502%') OR "
     "({x}fonte_stn LIKE '1.503%')) AND COALESCE({x}COMPFR_STN,0) = 1002))",
     "({B} AND {x}{c} LIKE '10%' AND ((({x}fonte_stn LIKE '1.500%') OR ({x}fonte_stn LIKE '1.502%') OR "
     "({x}fonte_stn LIKE '1.503%')) AND COALESCE({x}COMPFR_STN,0) = 1002))"},
    {11, 2020, 2021,
     "({x}funcao = '10' AND ({x}fonte_stn LIKE '1.211%' OR ({x}fonte_stn LIKE '1.001%' AND "
     "{x}tipo_msc = 'SD')))",
     "({B} AND {x}{c} LIKE '10%' AND ({x}fonte_stn LIKE '1.211%' OR ({x}fonte_stn LIKE '1.001%' AND "
     "{x}tipo_msc = 'SD')))"},
    {11, Sempre0, 2019,
     "({x}funcao = '10' AND ({x}fonte_stn LIKE '_.211%' OR ({x}fonte_stn LIKE '_.001%' AND "
     "{x}tipo_msc = 'SD')))",
     "({B} AND {x}{c} LIKE '10%' AND ({x}fonte_stn LIKE '_.211%' OR ({x}fonte_stn LIKE '_.001%' AND "
     "{x}tipo_msc = 'SD')))"},
    // Health from linked resources; the previous-year form of 2022 differs from the current one.
    {12, 2022, Sempre9,
     "({x}funcao = '10' AND ({H22} OR (({x}fonte_stn LIKE '_.500%' OR {x}fonte_stn LIKE '_.502%') "
     "AND COALESCE({x}COMPFR_STN, 0) = 0) OR (({x}fonte_stn LIKE '2.500%' OR "
     "{x}fonte_stn LIKE '2.502%') AND COALESCE({x}COMPFR_STN, 0) = 1002)))",
     "({B} AND {x}{c} LIKE '10%' AND ({H22} OR (({x}fonte_stn LIKE '_.500%' OR "
     "{x}fonte_stn LIKE '_.502%' OR {x}fonte_stn LIKE '_.503%') AND COALESCE({x}COMPFR_STN, 0) = 0) "
     "OR (({x}fonte_stn LIKE '2.500%' OR {x}fonte_stn LIKE '_.502%' OR {x}fonte_stn LIKE '_.503%') "
     "AND COALESCE({x}COMPFR_STN, 0) = 1002)))"},
    {12, 2020, 2021,
     "({x}funcao = '10' AND ({H20} OR ({x}fonte_stn LIKE '_.001%' AND COALESCE({x}tipo_msc, 'N') = 'N') "
     "OR ({x}fonte_stn LIKE '2.211%') OR ({x}fonte_stn LIKE '_.560%') OR ({x}fonte_stn LIKE '2.001%' "
     "AND COALESCE({x}tipo_msc, 'N') = 'SD')))",
     "({B} AND {x}{c} LIKE '10%' AND ({H20} OR ({x}fonte_stn LIKE '_.001%' AND "
     "COALESCE({x}tipo_msc, 'N') = 'N') OR ({x}fonte_stn LIKE '2.211%') OR "
     "({x}fonte_stn LIKE '2.001%' AND COALESCE({x}tipo_msc, 'N') = 'SD')))"},
    {12, Sempre0, 2019, "({x}funcao = '10' AND {H20})", "({B} AND {x}{c} LIKE '10%' AND {H20})"},
    // Non-linked resources.
    {13, 2022, Sempre9,
     "({x}FUNCAO IS NOT NULL AND ({x}fonte_stn LIKE '_.50_%' OR {x}fonte_stn LIKE '_.880%') AND "
     "COALESCE({x}compfr_stn, '0') = '0')",
     "({B} AND ({x}fonte_stn LIKE '_.50_%' OR {x}fonte_stn LIKE '_.880%') AND "
     "COALESCE({x}compfr_stn, '0') = '0')"},
    {13, Sempre0, 2021,
     "({x}FUNCAO IS NOT NULL AND ({x}fonte_stn LIKE '_.001%' OR {x}fonte_stn LIKE '_.090%' OR "
     "{x}fonte_stn LIKE '_.910%') AND COALESCE({x}tipo_msc, 'N') = 'N')",
     "({B} AND ({x}fonte_stn LIKE '_.001%' OR {x}fonte_stn LIKE '_.090%' OR "
     "{x}fonte_stn LIKE '_.910%') AND COALESCE({x}tipo_msc, 'N') = 'N')"},
    // Federal transfers of parliamentary amendments.
    {14, Sempre0, Sempre9, "({x}FUNCAO IS NOT NULL AND {x}compfr_stn = '3110')", "({B} AND {x}compfr_stn = '3110')"},
    {15, Sempre0, Sempre9, "({x}FUNCAO IS NOT NULL AND {x}compfr_stn = '3120')", "({B} AND {x}compfr_stn = '3120')"},
};

// COVID-19 by state: with both aliases, with the previous-year alias only, with the expense
// alias only. {a} and {p} are the qualifiers of the two tables.
struct TermoCovid
{
    const char *uf; // empty: any other state
    // Chosen when both aliases are given; where it has a coalesce, the previous-year FONRO is
    // preferred and the expense one is used when that is null.
    const char *ambos;
    const char *soAnterior;
    const char *soAtual;
};

// The row with the empty code must stay last, because covidDoEstado returns the last element for a
// state it does not find. The letter after VC or EC says which table the registry test is tied to:
// {VC:p} compares with the previous-year columns and {VC:a} with the expense columns.
const TermoCovid termosCovid[] = {
    {"MT",
     "((coalesce({p}FONRO,{a}FONRO) IN (72000,73000,74000,75000,76000)) OR "
     "(coalesce({p}FONRO,{a}FONRO) IN (77000,80000) AND {F:coalesce({p}FONRO,{a}FONRO)}))",
     "(({p}FONRO IN (72000,73000,74000,75000,76000)) OR ({p}FONRO IN (77000,80000) AND "
     "{F:{p}FONRO}) OR ({EC:p}))",
     "(({a}FONRO IN (72000,73000,74000,75000,76000)) OR ({a}FONRO IN (77000,80000) AND "
     "{F:{a}FONRO}))"},
    {"RS", "((coalesce({p}FONRO,{a}FONRO) IN (3140,3150,3160)) OR ({EC:p}))", "({p}FONRO IN (3140,3150,3160))",
     "({a}FONRO IN (3140,3150,3160))"},
    {"SP", "(({VC:p}) OR ({p}vingrupo = '312') OR ({EC:p}))", "(({VC:p}) OR ({p}vingrupo = '312') OR ({EC:p}))",
     "(({VC:a}) OR ({a}vingrupo = '312'))"},
    {"RN", "(({VC:p}) OR ({p}foncodigo = '919') OR ({EC:p}))", "(({VC:p}) OR ({p}foncodigo = '919') OR ({EC:p}))",
     "(({VC:a}) OR ({a}FONCODIGO = '919'))"},
    {"", "(({VC:p}) OR ({EC:p}))", "(({VC:p}) OR ({EC:p}))", "({VC:a})"},
};

// Own resources by state (slot of the own-resource condition).
struct TermoProprio
{
    // State codes parted by single spaces, since the reader splits on that character and compares
    // whole pieces.
    const char *ufs;
    // Complete with its own outer parentheses, as FiltroRecursoProprio adds none.
    const char *texto;
};

// The casts compare numbers and not text, so leading zeros in the lists carry no weight: IN
// (0001,0020) means 1 and 20, and IN (00,000) means 0 alone. A state belongs in one row at most,
// because the first row that names it wins.
const TermoProprio termosProprio[] = {
    {"BA", "( CAST({x}FONCODIGO AS INTEGER) IN (0,01) )"},
    {"CE", "( CAST({x}FONCODIGO AS INTEGER) IN (1) )"},
    {"GO", "((CAST({x}FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR (CAST({x}FONCODIGO AS INTEGER) "
           "IN (90,91,92,93) AND {x}VINGRUPO IN ('024','028','032')))"},
    {"MT MS", "( CAST({x}FONCODIGO AS INTEGER) IN (0,1) )"},
    {"PA", "( CAST({x}FONGRUPO AS INTEGER) IN (1,3) )"},
    {"PI RR", "( CAST({x}FONGRUPO AS INTEGER) IN (1,901) )"},
    {"SP", "( CAST({x}FONGRUPO AS INTEGER) IN (1,4,91,94) )"},
    {"RS", "( CAST({x}FONCODIGO AS INTEGER) IN (0001,0020) )"},
    {"MG", "( CAST({x}VINGRUPO AS INTEGER) IN (000,001) )"},
    {"AM", "( CAST({x}FONCODIGO AS INTEGER) IN (010) )"},
    {"AP MA RO", "( CAST({x}FONCODIGO AS INTEGER) IN (00,01) )"},
    {"RN", "( CAST({x}FONCODIGO AS INTEGER) IN (00,000) )"},
    {"PB", "( CAST({x}FONCODIGO AS INTEGER) IN (00,001,111) )"},
    {"RJ", "( CAST({x}FONCODIGO AS INTEGER) IN (0,00,11) )"},
    {"TO", "( CAST({x}FONCODIGO AS INTEGER) IN (00) )"},
};

// The older eight-category set and the COVID/amendment set, by exercise.
const TermoCategoria termosVinculacao[] = {
    {0, 2022, Sempre9,
     "((({x}FONTE_STN LIKE '_.500%') OR ({x}FONTE_STN LIKE '_.502%') OR "
     "({x}FONTE_STN LIKE '_.503%')) AND {x}COMPFR_STN = '1001')",
     nullptr},
    {0, Sempre0, 2021, "{OWN19}", nullptr},
    {1, 2022, Sempre9,
     "({x}FONTE_STN LIKE '_.550%' OR {x}FONTE_STN LIKE '_.551%' OR "
     "{x}FONTE_STN LIKE '_.552%' OR {x}FONTE_STN LIKE '_.553%' OR "
     "{x}FONTE_STN LIKE '_.569%' OR {x}FONTE_STN LIKE '_.570%' OR "
     "{x}FONTE_STN LIKE '_.571%' OR {x}FONTE_STN LIKE '_.572%' OR "
     "{x}FONTE_STN LIKE '_.574%' OR {x}FONTE_STN LIKE '_.573%' OR "
     "{x}FONTE_STN LIKE '_.599%')",
     nullptr},
    {1, Sempre0, 2021,
     "({x}FONTE_STN LIKE '_.120%' OR {x}FONTE_STN LIKE '_.121%' OR "
     "{x}FONTE_STN LIKE '_.122%' OR {x}FONTE_STN LIKE '_.123%' OR "
     "{x}FONTE_STN LIKE '_.124%' OR {x}FONTE_STN LIKE '_.125%' OR "
     "{x}FONTE_STN LIKE '_.130%' OR {x}FONTE_STN LIKE '_.140%' OR "
     "{x}FONTE_STN LIKE '_.150%' OR {x}FONTE_STN LIKE '_.190%')",
     nullptr},
    {2, 2022, Sempre9, "({x}FONTE_STN LIKE '_.54%' AND {x}COMPFR_STN = '1070')", nullptr},
    {2, 2021, 2021, "{PROF21}", nullptr},
    {2, Sempre0, 2020, "{PROF20}", nullptr},
    {3, 2022, Sempre9, "({x}FONTE_STN LIKE '_.54%' AND COALESCE({x}COMPFR_STN,0) <> 1070)", nullptr},
    {3, 2021, 2021, "{OUT21}", nullptr},
    {3, Sempre0, 2020, "{OUT20}", nullptr},
    // 4 (COVID-19) is built by state below.
    // From 2022 the complement test binds to '1.503%' only, as the suite always had it.
    {5, 2022, Sempre9,
     "((({x}FONTE_STN LIKE '1.500%') OR ({x}FONTE_STN LIKE '1.502%') OR "
     "({x}FONTE_STN LIKE '1.503%') AND COALESCE({x}COMPFR_STN,0) = 1002))",
     nullptr},
    {5, 2020, 2021,
     "(({x}fonte_stn like '1.211%') or ({x}fonte_stn like '1.001%' and "
     "{x}tipo_msc = 'SD'))",
     nullptr},
    {5, Sempre0, 2019,
     "(({x}fonte_stn like '_.211%') or ({x}fonte_stn like '_.001%' and "
     "{x}tipo_msc = 'SD'))",
     nullptr},
    {6, 2022, Sempre9,
     "({x}fonte_stn like '_.622%' OR {x}fonte_stn like '_.621%' OR "
     "{x}fonte_stn like '_.600%' OR {x}fonte_stn like '_.601%' OR "
     "{x}fonte_stn like '_.631%' OR {x}fonte_stn like '_.632%' OR "
     "{x}fonte_stn like '_.633%' OR {x}fonte_stn like '_.634%' OR "
     "{x}fonte_stn like '_.635%' OR {x}fonte_stn like '_.659%' OR "
     "{x}fonte_stn like '_.707%' OR ((("
     "{x}fonte_stn like '2.500%') OR "
     "({x}fonte_stn like '2.502%') OR ({x}fonte_stn like '2.503%')) and "
     "coalesce({x}COMPFR_STN, '0') = '1002'))",
     nullptr},
    {6, 2020, 2021,
     "({H20} OR ({x}fonte_stn like '2.211%') OR ({x}fonte_stn like '_.560%') OR "
     "({x}fonte_stn like '2.001%' and coalesce({x}tipo_msc, 'N') = 'SD'))",
     nullptr},
    {6, Sempre0, 2019, "({H20})", nullptr},
    {7, 2022, Sempre9,
     "({x}CONTA IS NOT NULL and ({x}fonte_stn like '_.50_%' OR "
     "{x}fonte_stn like '_.880%') and coalesce({x}compfr_stn, '0') = '0')",
     nullptr},
    {7, Sempre0, 2021,
     "({x}CONTA IS NOT NULL and ({x}fonte_stn like '_.001%' OR "
     "{x}fonte_stn like '_.090%' OR {x}fonte_stn like '_.910%') and "
     "coalesce({x}tipo_msc, 'N') = 'N')",
     nullptr},
};

// {t} takes the finished state condition and has to be replaced before expande runs: it is not a
// known placeholder, and expande drops the names it cannot find.
const char *const envoltorioCovid2022 = "(({t}) OR {x}FONTE_STN LIKE '_.602%' OR {x}FONTE_STN LIKE '_.603%')";

// Turns an alias into a column prefix: " D " becomes "D.", and a blank alias becomes an empty
// string, which leaves column names unqualified. TextoFiltroCategoria also reads the empty result
// as a sign that the table is not wanted.
QString qualificador(const QString &alias)
{
    const QString a = alias.trimmed();
    return a.isEmpty() ? QString() : a + QLatin1Char('.');
}

// Values of the single-letter placeholders during one expansion. A member left empty makes its
// placeholder vanish from the text, so a caller has to fill those its templates use.
struct Contexto
{
    // Follows the table being described: the same as a in an A-term and as p in a P-term. expande
    // swaps it while it fills a registry fragment.
    QString x; // qualifier of the term's table
    // CFPRO or CFPRO_ANT; left empty by the callers whose templates have no {c}.
    QString c; // function/programme column of the term
    QString a; // qualifier of the expense table
    QString p; // qualifier of the previous-year table
};

// Copies the template and replaces each {name} or {name:argument}. The letters x, c, a and p give
// the context's values, T, F, VC and EC take an argument, and other names are looked up in
// fragmentos and expanded in turn with the same context. A name not found there yields an empty
// string, so a misspelt placeholder disappears without an error. With x as "D.", {T:CR} AND
// {x}TIPO_MSC = 'ED' becomes (D.TIPO_ZOLV IN ('CR')) AND D.TIPO_MSC = 'ED'.
QString expande(const QString &modelo, const Contexto &ctx)
{
    QString out;
    out.reserve(modelo.size() * 2);
    int i = 0;
    while (i < modelo.size()) {
        const QChar ch = modelo.at(i);
        if (ch != QLatin1Char('{')) {
            out += ch;
            ++i;
            continue;
        }
        // Find the matching brace (arguments may hold placeholders themselves).
        int nivel = 0;
        // nivel rises on an opening brace and falls on a closing one, so for {F:{p}FONRO} it runs
        // 1, 2, 1, 0 and j stops at the last brace, not at the one after p. If the braces do not
        // balance, j reaches the end and the whole rest of the template becomes the token.
        int j = i;
        for (; j < modelo.size(); ++j) {
            if (modelo.at(j) == QLatin1Char('{'))
                ++nivel;
            else if (modelo.at(j) == QLatin1Char('}') && --nivel == 0)
                break;
        }
        const QString token = modelo.mid(i + 1, j - i - 1);
        // Jumps past the closing brace; placeholders inside the argument are left to the recursive
        // calls.
        i = j + 1;
        // The first colon splits name from argument, and the argument keeps everything after it,
        // further colons included.
        const qsizetype dois = token.indexOf(QLatin1Char(':'));
        const QString nome = dois < 0 ? token : token.left(dois);
        const QString arg = dois < 0 ? QString() : token.mid(dois + 1);
        if (nome == QLatin1String("x"))
            out += ctx.x;
        else if (nome == QLatin1String("c"))
            out += ctx.c;
        else if (nome == QLatin1String("a"))
            out += ctx.a;
        else if (nome == QLatin1String("p"))
            out += ctx.p;
        else if (nome == QLatin1String("T"))
            out += QStringLiteral("(%1TIPO_ZOLV IN ('%2'))").arg(ctx.x, arg);
        else if (nome == QLatin1String("F")) {
            // F is filled by hand, because {v} is no known placeholder and a plain expansion would
            // drop it. The argument is expanded first, so {F:{a}FONRO} with alias D puts D.FONRO
            // in place of {v}, and the result needs no second pass.
            QString f = fragmentos().value(QStringLiteral("F"));
            f.replace(QLatin1String("{v}"), expande(arg, ctx));
            out += f;
        } else if (nome == QLatin1String("VC") || nome == QLatin1String("EC")) {
            // Works on a copy, so the switch of table holds for this fragment only and the rest of
            // the template keeps its own qualifier. An argument other than a or p leaves x as it
            // was.
            Contexto sub = ctx;
            if (arg == QLatin1String("a"))
                sub.x = ctx.a;
            else if (arg == QLatin1String("p"))
                sub.x = ctx.p;
            out += expande(fragmentos().value(nome), sub);
        } else
            out += expande(fragmentos().value(nome), ctx);
    }
    return out;
}

// Returns the first row of the category whose range holds ano, both ends included, or null if
// there is none. Taking a begin and an end lets it serve both termos and termosVinculacao. For
// category 12, 2019 picks the row 0..2019 and 2020 the row 2020..2021.
const TermoCategoria *procura(const TermoCategoria *inicio, const TermoCategoria *fim, int categoria, int ano)
{
    for (auto t = inicio; t != fim; ++t)
        if (t->categoria == categoria && ano >= t->de && ano <= t->ate)
            return t;
    return nullptr;
}

const TermoCovid &covidDoEstado(const QString &estado)
{
    // The comparison is exact, so the code has to come in upper case and without spaces. The row
    // with the empty code is skipped here and reached only through the return below.
    for (const TermoCovid &t : termosCovid)
        if (*t.uf && estado == QLatin1String(t.uf))
            return t;
    // Relies on the catch-all row being last; a row appended after it would become the default for
    // each unlisted state.
    return termosCovid[std::size(termosCovid) - 1];
}

// COVID-19 condition for TextoFiltroCategoria, picked by state and by which aliases are given; the
// exercise plays no part. One template covers both tables, unlike the categories of termos, whose
// two terms are joined with OR.
QString textoCovid(const QString &estado, const QString &alias, const QString &aliasAnterior)
{
    const bool temA = !alias.trimmed().isEmpty();
    const bool temP = !aliasAnterior.trimmed().isEmpty();
    if (!temA && !temP)
        return {};
    // x and c stay empty because the state templates name their tables through {a} and {p} alone;
    // expande sets x itself for the registry fragments.
    Contexto ctx{QString(), QString(), qualificador(alias), qualificador(aliasAnterior)};
    const TermoCovid &t = covidDoEstado(estado);
    // SP with only the expense alias D takes soAtual, which gives the registry test on D or
    // D.vingrupo = '312'.
    const char *modelo = temA && temP ? t.ambos : (temP ? t.soAnterior : t.soAtual);
    return expande(QLatin1String(modelo), ctx);
}

// Captions are the user's texts.
QStringList lista(std::initializer_list<const char *> textos)
{
    QStringList l;
    // The literals hold accented letters, so they are decoded as UTF-8; a Latin-1 conversion would
    // garble captions such as "Saúde".
    for (const char *t : textos)
        l << QString::fromUtf8(t);
    return l;
}

void preenche(const ControleCategorias &controle, const QStringList &captions)
{
    // The variant is const but the list it points to is not, so the captions can be written
    // through it. The ticks are cleared because they are indices and would point at other texts
    // after the change. A control that is empty, null or a list of numbers is left untouched.
    if (auto l = std::get_if<ListaCategorias *>(&controle); l && *l) {
        (*l)->captions = captions;
        (*l)->marcados.clear();
    }
}

// Appends the texts of the ticked categories; an integer list is honoured only when allowed.
template <typename Texto> QString combina(const ControleCategorias &controle, bool aceitaLista, int limite, Texto texto)
{
    // Collects the conditions that texto returns for the chosen categories. It stays empty when
    // nothing is chosen, and it gets no outer parentheses here; the callers add them through
    // entreParenteses.
    QString combinado;
    auto junta = [&](int categoria) {
        const QString t = texto(categoria);
        if (!combinado.isEmpty())
            combinado += QLatin1String(" OR ") + t;
        else
            combinado = t;
    };
    // get_if yields null when the variant holds another kind, and the second test covers a held
    // pointer that is itself null.
    if (auto l = std::get_if<ListaCategorias *>(&controle); l && *l) {
        // Walks the captions and not the ticks, so the conditions come out in category order and
        // each at most once: ticks 12 and 0 give category 0 first, and an index beyond the
        // captions is ignored. The position is passed on as the category number, so the list has
        // to hold the captions of the same set that texto understands.
        for (int i = 0; i < (*l)->captions.size(); ++i)
            if ((*l)->marcados.contains(i))
                junta(i);
    } else if (auto lista = std::get_if<QList<int>>(&controle); lista && aceitaLista) {
        // Here the caller's order and repeats are kept, and numbers outside 0..limite are passed
        // over. With a limit of 15, the list 3, 20, 0 yields category 3 and then category 0.
        const QList<int> copia = *lista;
        for (int c : copia)
            if (c >= 0 && c <= limite)
                junta(c);
    }
    return combinado;
}

// The parentheses keep the OR parts together when the caller adds the filter to other conditions
// with AND. Blank text gives an empty string and not "()", which would be invalid SQL.
QString entreParenteses(const QString &t)
{
    return t.trimmed().isEmpty() ? QString() : QLatin1Char('(') + t + QLatin1Char(')');
}

} // namespace

namespace FiltrosFonte {

// The position, 0 to 15, is the category number used by termos, TextoFiltroCategoria and
// GrupoRecursoToStr, so a caption cannot be moved or inserted without renumbering those.
QStringList CaptionsCategoria()
{
    return lista({"Ensino Infantil - Creche (R.Próprios-25%)", "Ensino Infantil - Pré-Escola (R.Próprios-25%)",
                  "Ensino Fundamental (R.Próprios-25%)", "Ensino Vinculado (100%)",
                  "Fundeb Prof. Educação Básica - Infantil - Creche",
                  "Fundeb Prof. Educação Básica - Infantil - Pré-Escola", "Fundeb Prof .Educação Básica - Fundamental",
                  "Fundeb Outros - Infantil - Creche", "Fundeb Outros - Infantil - Pré-Escola",
                  "Fundeb Outros - Fundamental", "COVID-19", "Saúde (R.Próprios-15%)", "Saúde Vínculado(100%)",
                  "Recurso não Vinculado", "Transf.União Emenda Parlam. individual",
                  "Transf.União Emenda Parlam. bancada"});
}

// Positions 0 to 2 match the cases of TextoFiltroEmendas. The numbering is separate from
// CaptionsCategoria: the individual amendment is 1 here and 14 there.
QStringList CaptionsEmendas()
{
    return lista({"COVID-19", "Transf.União Emenda Parlam. individual", "Transf.União Emenda Parlam. bancada"});
}

// Positions 0 to 7 are the category numbers of TextoFiltroVinculacao. COVID-19 sits at 4, the one
// number without a row in termosVinculacao.
QStringList CaptionsVinculacao()
{
    return lista({"Ensino R.Próprios (25%)", "Ensino Vinculado (100%)", "Fundeb Magistério", "Fundeb Outros",
                  "COVID-19", "Saúde R.Próprios (15%)", "Saúde Vínculado (100%)", "Recurso não Vinculado"});
}

// Condition of one category, without outer parentheses. Outside COVID-19, each table with a
// non-blank alias contributes one term. For category 14 with aliases D and P the result is
// (D.FUNCAO IS NOT NULL AND D.compfr_stn = '3110') OR ((D.BALCO LIKE '3211%') AND P.compfr_stn =
// '3110').
QString TextoFiltroCategoria(const QString &estado, const QString &exercicio, const QString &alias,
                             const QString &aliasAnterior, int categoria)
{
    if (categoria == grCovid19)
        return textoCovid(estado, alias, aliasAnterior);
    // Leaves before the exercise is read, so an unknown category gives no condition even when the
    // exercise text is not a number.
    if (categoria < 0 || categoria > 15)
        return {};
    // The amendment categories are the same in every exercise.
    const bool porExercicio = categoria != grEmendaIndividual && categoria != grEmendaBancada;
    // exercicioInteiro throws ErroPCASP for a text that is not a whole number. The amendment
    // categories skip it and search with 0, which their 0..9999 rows accept.
    const int ano = porExercicio ? exercicioInteiro(exercicio) : 0;
    const TermoCategoria *t = procura(std::begin(termos), std::end(termos), categoria, ano);
    if (!t)
        return {};
    const QString a = qualificador(alias);
    const QString p = qualificador(aliasAnterior);
    QString termoA, termoP;
    if (!a.isEmpty())
        termoA = expande(QLatin1String(t->termoA), Contexto{a, QStringLiteral("CFPRO"), a, p});
    // The previous-year term takes its own columns from p but still needs a, because {B} tests
    // BALCO on the expense table even here.
    if (!p.isEmpty())
        termoP = expande(QLatin1String(t->termoP), Contexto{p, QStringLiteral("CFPRO_ANT"), a, p});
    // The OR is left bare, so whoever combines this text further has to add parentheses, as
    // FiltroFonteCategoria does.
    if (!termoA.isEmpty() && !termoP.isEmpty())
        return termoA + QLatin1String(" OR ") + termoP;
    return termoA.isEmpty() ? termoP : termoA;
}

// Entry point of the sixteen-category set, with three uses told apart by categoria. grPreencher
// loads the captions into the control, grSelecionados joins the categories chosen in it, and any
// other value is taken as a single category, in which case the control is ignored.
QString FiltroFonteCategoria(const QString &estado, const QString &exercicio, const QString &alias,
                             const QString &aliasAnterior, int categoria, const ControleCategorias &controle)
{
    QString combinado;
    // Filling returns early, so neither the exercise nor the aliases matter when only the captions
    // are wanted.
    if (categoria == grPreencher) {
        preenche(controle, CaptionsCategoria());
        return {};
    }
    // This set accepts a plain list of numbers as well as a check-list; the other two filters pass
    // false and take a check-list only.
    if (categoria == grSelecionados)
        combinado = combina(controle, true, 15,
                            [&](int c) { return TextoFiltroCategoria(estado, exercicio, alias, aliasAnterior, c); });
    else
        combinado = TextoFiltroCategoria(estado, exercicio, alias, aliasAnterior, categoria);
    return entreParenteses(combinado);
}

// Condition of one category in the small COVID-19 and amendment set, always on a single table. x
// and a hold the same qualifier, so a template may use {x} and {VC:a} side by side. Codes other
// than 0, 1 and 2 give an empty text.
QString TextoFiltroEmendas(const QString &estado, const QString &exercicio, const QString &alias, int categoria)
{
    const QString x = qualificador(alias);
    const Contexto ctx{x, QString(), x, QString()};
    switch (categoria) {
    case 0: {
        QString t;
        // MT and RS compare FONRO numbers only when an alias is given; without one they go on to
        // the registry test of the last branch.
        if (estado == QLatin1String("MT") && !x.isEmpty())
            t = expande(QStringLiteral("({x}FONRO IN (72000,73000,74000,75000,76000,77000,80000))"), ctx);
        else if (estado == QLatin1String("RS") && !x.isEmpty())
            t = expande(QStringLiteral("({x}FONRO IN (3140,3150,3160))"), ctx);
        else if (estado == QLatin1String("SP"))
            t = expande(QStringLiteral("(({VC:a}) OR ({x}vingrupo = '312'))"), ctx);
        else if (estado == QLatin1String("RN"))
            t = expande(QStringLiteral("(({VC:a}) OR ({x}FONCODIGO = '919'))"), ctx);
        else
            t = expande(QStringLiteral("({VC:a})"), ctx);
        // From 2022 on, FONTE_STN values like '_.602%' or '_.603%' count as well, whatever the
        // state test says. RS with alias D and exercise 2023 gives (((D.FONRO IN
        // (3140,3150,3160))) OR D.FONTE_STN LIKE '_.602%' OR D.FONTE_STN LIKE '_.603%'). The
        // exercise is read for this category alone, so a text that is not a number throws here but
        // not for categories 1 and 2.
        if (exercicioInteiro(exercicio) >= 2022) {
            QString w = QLatin1String(envoltorioCovid2022);
            // The state text is already expanded and holds no braces, so this pass only fills the
            // {x} of the wrapper.
            t = expande(w.replace(QLatin1String("{t}"), t), ctx);
        }
        return t;
    }
    case 1: return expande(QStringLiteral("({x}compfr_stn = '3110')"), ctx);
    case 2: return expande(QStringLiteral("({x}compfr_stn = '3120')"), ctx);
    default: return {};
    }
}

// Condition of one category in the eight-category set, on a single table. Category 4 is built by
// state; the others come from termosVinculacao by exercise, where only termoA is filled.
QString TextoFiltroVinculacao(const QString &estado, const QString &exercicio, const QString &alias, int categoria)
{
    const QString x = qualificador(alias);
    const Contexto ctx{x, QString(), x, QString()};
    if (categoria == 4) {
        QString t;
        // Unlike in TextoFiltroEmendas, MT and RS keep the FONRO test when the alias is blank,
        // with the column unqualified.
        if (estado == QLatin1String("MT"))
            t = expande(QStringLiteral("({x}FONRO in (72000,73000,74000,75000,76000,77000,80000))"), ctx);
        else if (estado == QLatin1String("RS"))
            t = expande(QStringLiteral("({x}FONRO in (3140,3150,3160))"), ctx);
        else if (estado == QLatin1String("SP"))
            t = expande(QStringLiteral("(({VC:a}) OR ({x}VINGRUPO = '312'))"), ctx);
        else if (estado == QLatin1String("RN"))
            t = expande(QStringLiteral("(({VC:a}) OR ({x}FONCODIGO = '919'))"), ctx);
        else
            t = expande(QStringLiteral("({VC:a})"), ctx);
        // Shares its wrapper with TextoFiltroEmendas, so a change to envoltorioCovid2022 alters
        // both sets.
        if (exercicioInteiro(exercicio) >= 2022) {
            QString w = QLatin1String(envoltorioCovid2022);
            t = expande(w.replace(QLatin1String("{t}"), t), ctx);
        }
        return t;
    }
    // Turns away unknown numbers before the exercise is read, among them 8 and 9, which
    // FiltroFonteVinculacao uses as commands.
    if (categoria < 0 || categoria > 7)
        return {};
    const int ano = exercicioInteiro(exercicio);
    // For category 2, exercise 2021 finds {PROF21} and 2020 finds {PROF20}. An exercise outside
    // 0..9999 finds no row and gives an empty text.
    const TermoCategoria *t = procura(std::begin(termosVinculacao), std::end(termosVinculacao), categoria, ano);
    return t ? expande(QLatin1String(t->termoA), ctx) : QString();
}

// Entry point of the amendment set: 0 to 2 ask for one category, 3 joins the ticked ones, and 4
// loads the captions into the control and returns an empty string.
QString FiltroFonteEmendas(const QString &estado, const QString &exercicio, const QString &alias, int categoria,
                           const ControleCategorias &controle)
{
    if (categoria == 4) {
        preenche(controle, CaptionsEmendas());
        return {};
    }
    QString combinado;
    // Only a check-list counts here. A list of numbers gives an empty result, and the limit of 2
    // is not consulted.
    if (categoria == 3)
        combinado = combina(controle, false, 2, [&](int c) { return TextoFiltroEmendas(estado, exercicio, alias, c); });
    else
        combinado = TextoFiltroEmendas(estado, exercicio, alias, categoria);
    return entreParenteses(combinado);
}

// Entry point of the eight-category set. It works like FiltroFonteEmendas but with its own command
// codes: 8 joins the ticked categories and 9 fills the control, since 0 to 7 are taken by
// categories.
QString FiltroFonteVinculacao(const QString &estado, const QString &exercicio, const QString &alias, int categoria,
                              const ControleCategorias &controle)
{
    if (categoria == 9) {
        preenche(controle, CaptionsVinculacao());
        return {};
    }
    QString combinado;
    // A list of numbers is refused here too, so a caller without a check-list has to ask for its
    // categories one at a time.
    if (categoria == 8)
        combinado
            = combina(controle, false, 7, [&](int c) { return TextoFiltroVinculacao(estado, exercicio, alias, c); });
    else
        combinado = TextoFiltroVinculacao(estado, exercicio, alias, categoria);
    return entreParenteses(combinado);
}

// Own-resource condition, chosen by state alone. MT with alias D gives ( CAST(D.FONCODIGO AS
// INTEGER) IN (0,1) ), and a blank alias leaves the columns unqualified. A state without a row
// gives an empty string, which sets no restriction.
QString FiltroRecursoProprio(const QString &estado, const QString &alias)
{
    // Only x is filled, as the templates of termosProprio use no other placeholder.
    const Contexto ctx{qualificador(alias), QString(), QString(), QString()};
    // Splitting makes the test compare whole codes: "MT MS" matches MT or MS, but neither a piece
    // such as "T M" nor an empty state.
    for (const TermoProprio &t : termosProprio)
        if (QString::fromLatin1(t.ufs).split(QLatin1Char(' ')).contains(estado))
            return expande(QLatin1String(t.texto), ctx);
    return {};
}

} // namespace FiltrosFonte

// Caption of a category, taken by position from CaptionsCategoria, so the enumerators have to
// follow that order.
QString GrupoRecursoToStr(TGrupoRecurso valor)
{
    const QStringList c = FiltrosFonte::CaptionsCategoria();
    // Values of 16 or more have no caption and give an empty string.
    return int(valor) < c.size() ? c.at(int(valor)) : QString();
}
