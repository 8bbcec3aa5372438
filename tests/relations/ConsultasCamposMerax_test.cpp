// What the field pickers read of the catalogue and how they narrow it, without a picker:
// the groups of each picker on the catalogue the start-up builds, a group's subgroups with
// and without the ficha's subfunction, the client filters and their texts, and the groups
// and subgroup a ficha's source and kind stand for.
#include "relations/ConsultasCamposMerax.h"

#include "CamposFixture.h"

#include "data/ClientDataSet.h"
#include "platform/dataset/Record.h"
#include "relations/GruposMerax.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using relations::ListaGrupos;

namespace {

// Text of one column for all records, in data set order. With a filter set, the tests below expect
// only the accepted records here.
QStringList coluna(const platform::DataSet &ds, const char *campo)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.recordAt(i).text(QString::fromLatin1(campo));
    return out;
}

// Same walk as coluna, but as numbers, so that a test can compare the order of the groups
// directly.
QList<int> grupos(const platform::DataSet &ds)
{
    QList<int> out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.recordAt(i).value(QStringLiteral("GRUPO")).toInt();
    return out;
}

} // namespace

TEST(ConsultasCamposMerax, GroupsAndSubgroupsOfEachPicker)
{
    {
        CamposFixture f(2023);
        TClientDataSet ds(&f.dm->Conexao);
        // The expected list has gaps (no 2, 6 or 8), so it checks which groups the picker offers
        // as well as their order.
        ds.setCommandText(relations::sqlGruposCatalogo(ListaGrupos::Picker2021));
        ds.open();
        EXPECT_EQ(grupos(ds), QList<int>({1, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
        // Index 15 is the sixteenth and last group, number 19. The shown name is the number, a
        // dash and the description.
        EXPECT_EQ(ds.recordAt(15).text(u"GRUPONOME"_s).toStdString(),
                  "19 - Transferências de Convênios e Instrumentos Congêneres vinculados à Educação");

        TClientDataSet sub(&f.dm->Conexao);
        // With false the statement takes only the Grupo parameter; with true, further down,
        // Subfuncao has to be bound too.
        sub.setCommandText(relations::sqlSubgruposCatalogo(false));
        sub.setParam(QStringLiteral("Grupo"), 1);
        sub.open();
        QStringList nomes = coluna(sub, "SUBGRUPONOME");
        // Sorted here because only the set of names matters, not the order the statement returns
        // them in.
        std::sort(nomes.begin(), nomes.end());
        EXPECT_EQ(nomes, QStringList({u"Demais"_s, u"Ensino Fundamental"_s, u"Ensino Infantil (Creche)"_s,
                                      u"Ensino Infantil (Pré-Escola)"_s, u"Ensino Médio"_s, u"Ensino Profissional"_s,
                                      u"Ensino Superior"_s}));
    }
    // The 2023 fixture lived in the block above and is gone by now, so the two installations never
    // exist together.
    CamposFixture f(2025);
    TClientDataSet ds(&f.dm->Conexao);
    ds.setCommandText(relations::sqlGruposCatalogo(ListaGrupos::Picker2025));
    ds.open();
    // The spreadsheet's order, not the groups' numbers.
    EXPECT_EQ(grupos(ds), QList<int>({1, 11, 12, 20, 21, 19, 22, 23, 24, 25}));

    // The ficha's subfunction is a bound value: a quote in it finds nothing and breaks nothing.
    TClientDataSet sub(&f.dm->Conexao);
    // One data set serves both rounds, so it is closed before it gets its text and parameters
    // again. Group 11 with 365 must give only EI; with 3'5 it must open without an error and stay
    // empty.
    for (const auto &[subfuncao, esperados] :
         {std::pair{QStringLiteral("365"), QStringList({u"EI"_s})}, std::pair{QStringLiteral("3'5"), QStringList()}}) {
        sub.close();
        sub.setCommandText(relations::sqlSubgruposCatalogo(true));
        sub.setParam(QStringLiteral("Grupo"), 11);
        sub.setParam(QStringLiteral("Subfuncao"), subfuncao);
        sub.open();
        QStringList vistos = coluna(sub, "SUBGRUPO");
        // Several catalogue rows may carry the same subgroup, and the check is only about which
        // ones occur.
        vistos.removeDuplicates();
        EXPECT_EQ(vistos, esperados) << subfuncao.toStdString();
    }
}

TEST(ConsultasCamposMerax, FiltersNarrowTheCatalogueAndKeepTheirText)
{
    CamposFixture f(2025);
    TClientDataSet catalogo(&f.dm->Conexao);
    catalogo.setCommandText(relations::sqlCatalogoCampos());
    catalogo.open();
    // Stops here on an empty catalogue, where the filter checks below would have nothing to
    // narrow.
    ASSERT_GT(catalogo.recordCount(), 0);

    // The third value has a trailing blank, yet the text must show 'C': the filter trims it. The
    // fourth value, the subfunction, is optional and adds its own condition right after the group.
    relations::FiltroCatalogo fil
        = relations::filtroSubgrupo(11, QStringLiteral("EI"), QStringLiteral("C "), QStringLiteral("365"));
    EXPECT_EQ(fil.texto, u"GRUPO = '11' AND SUBFUNCAO LIKE'365' AND SUBGRUPO = 'EI' AND CRECHE_PREESCOLA LIKE'C'"_s);
    // The text and the aceita predicate are two results of one call. The text is checked as a
    // string and the predicate by the rows it lets through, so a change to one has to be made in
    // the other.
    catalogo.setFilter(fil.aceita);
    QStringList vistos = coluna(catalogo, "CAMPO_PLANILHA");
    std::sort(vistos.begin(), vistos.end());
    EXPECT_EQ(vistos, QStringList({u"1658"_s, u"1677"_s, u"1696"_s, u"4625"_s}));

    fil = relations::filtroSubgrupo(1, QStringLiteral("EI"), QStringLiteral("P"));
    EXPECT_EQ(fil.texto, u"GRUPO = '1' AND SUBGRUPO = 'EI' AND CRECHE_PREESCOLA LIKE'P'"_s);
    // An empty third value drops the CRECHE_PREESCOLA condition altogether instead of comparing
    // with an empty text.
    fil = relations::filtroSubgrupo(1, QStringLiteral("EF"), QString());
    EXPECT_EQ(fil.texto, u"GRUPO = '1' AND SUBGRUPO = 'EF'"_s);
    // A quote in a value is quoted in the text.
    fil = relations::filtroSubgrupo(1, QStringLiteral("E'F"), QString());
    EXPECT_EQ(fil.texto, u"GRUPO = '1' AND SUBGRUPO = 'E''F'"_s);

    // Up to 2020, over a small catalogue.
    platform::DataSet antigo;
    // The values in appendRecord follow the order in which these fields are added, and the fields
    // must exist before createDataSet.
    for (const char *c : {"GRUPO", "SUBFUNCAO", "CRECHE_PREESCOLA", "DESCRICAO"})
        antigo.addField(QString::fromLatin1(c), platform::FieldType::String, 60);
    antigo.createDataSet();
    antigo.appendRecord({u"1"_s, u"365"_s, u"C"_s, u"Creche"_s});
    antigo.appendRecord({u"1"_s, u"365"_s, u"P"_s, u"Pre-Escola"_s});
    antigo.appendRecord({u"2"_s, u"365"_s, u"C"_s, u"Creche"_s});
    antigo.appendRecord({u"1"_s, u"366"_s, u""_s, u"Educação de Jovens e Adultos"_s});
    // These texts have no blank between the closing quote and AND, unlike those of filtroSubgrupo,
    // and the comparison is exact.
    fil = relations::filtroSubfuncaoCatalogo(QStringLiteral("1"), QStringLiteral("365"), QStringLiteral("C"));
    EXPECT_EQ(fil.texto, u"GRUPO = '1'AND SUBFUNCAO LIKE'365'AND CRECHE_PREESCOLA LIKE'C'"_s);
    antigo.setFilter(fil.aceita);
    EXPECT_EQ(coluna(antigo, "DESCRICAO"), QStringList({u"Creche"_s}));
    // Without the third value both 365 rows of group 1 pass. The Creche row of group 2 stays out,
    // which shows that the group still counts.
    fil = relations::filtroSubfuncaoCatalogo(QStringLiteral("1"), QStringLiteral("365"));
    EXPECT_EQ(fil.texto, u"GRUPO = '1'AND SUBFUNCAO LIKE'365'"_s);
    antigo.setFilter(fil.aceita);
    EXPECT_EQ(coluna(antigo, "DESCRICAO"), QStringList({u"Creche"_s, u"Pre-Escola"_s}));
    // The older catalogue can also be searched by description; here that leads to the row of
    // subfunction 366.
    fil = relations::filtroDescricaoCatalogo(QStringLiteral("1"), QStringLiteral("Educação de Jovens e Adultos"));
    EXPECT_EQ(fil.texto, u"GRUPO = '1' AND DESCRICAO LIKE'Educação de Jovens e Adultos'"_s);
    antigo.setFilter(fil.aceita);
    EXPECT_EQ(coluna(antigo, "SUBFUNCAO"), QStringList({u"366"_s}));
}

TEST(ConsultasCamposMerax, GroupsOfTheSourceAndSubgroupOfTheKind)
{
    // A source may stand for one group or two, and two are joined with OR: 1.540 gives groups 11
    // and 12. 2.718 gives the same group as 1.500, and an empty source the same as 1.700.
    const struct
    {
        const char *fonte;
        QString filtro;
    } casos[] = {
        {"1.500", u"GRUPO=1"_s},
        {"2.718", u"GRUPO=1"_s},
        {"1.540", u"GRUPO=11 OR GRUPO=12"_s},
        {"1.543", u"GRUPO=12"_s},
        {"1.544", u"GRUPO=20 OR GRUPO=21"_s},
        {"1.552", u"GRUPO=3"_s},
        {"1.545", u"GRUPO=24 OR GRUPO=25"_s},
        {"1.599", u"GRUPO=18"_s},
        {"1.550", u"GRUPO=9"_s},
        {"1.700", u"GRUPO=23"_s},
        {"", u"GRUPO=23"_s},
    };
    for (const auto &c : casos)
        EXPECT_EQ(relations::textoGruposDaFonte(relations::gruposDaFonte(QString::fromLatin1(c.fonte))), c.filtro)
            << c.fonte;

    // CR and PE share subgroup EI and differ only in the creche letter, so both values are needed
    // to find the catalogue rows.
    const struct
    {
        const char *tipo, *subgrupo, *creche;
    } tipos[] = {{"EF", "EF", ""}, {"CR", "EI", "C"}, {"PE", "EI", "P"}};
    for (const auto &t : tipos) {
        const auto s = relations::subgrupoDoTipo(QString::fromLatin1(t.tipo));
        // Must stop the test when there is no result, because the next lines read through s.
        ASSERT_TRUE(s) << t.tipo;
        EXPECT_EQ(s->subgrupo, QString::fromLatin1(t.subgrupo));
        EXPECT_EQ(s->creche, QString::fromLatin1(t.creche));
    }
    // A kind without a subgroup gives an empty result, not a default one; callers have to test for
    // it.
    EXPECT_FALSE(relations::subgrupoDoTipo(QStringLiteral("EM")));
    EXPECT_FALSE(relations::subgrupoDoTipo(QString()));
}
