// A chosen code reaching the sub-accounts of a grid, without the screen: which rows each
// kind and tab writes, what an equal value logs, where the cursor ends, one refresh for the
// whole walk, clearing and the writes of an imported file.
#include "relations/EscolhaRelacao.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"
#include "relations/ArquivoRelacao2021.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using relations::AlcanceEscolha;

namespace {

// A grid of accounts in the grid's order, two of them already related.
void contas(platform::DataSet &ds)
{
    // CODRE is the column the tests locate rows by and hand to aplicaEscolha as the one that
    // decides what counts as a sub-account.
    ds.addField(QStringLiteral("CODRE"), platform::FieldType::String, 30);
    ds.addField(QStringLiteral("CONTA_MERAX"), platform::FieldType::String, 30);
    ds.createDataSet();
    // Unrelated rows come in two forms, a null and, on 1112.50.0.1.00.01, an empty string, so both
    // are covered.
    ds.appendRecord({QStringLiteral("1110.00.0.0.00"), QVariant()});
    ds.appendRecord({QStringLiteral("1112.50.0.1.00"), QVariant()});
    ds.appendRecord({QStringLiteral("1112.50.0.1.00.01"), QString()});
    ds.appendRecord({QStringLiteral("1112.50.0.1.00.02"), QStringLiteral("1112500102")});
    ds.appendRecord({QStringLiteral("1112.51.0.0.00"), QVariant()});
    ds.appendRecord({QStringLiteral("1113.03.0.1.00"), QStringLiteral("1113030101")});
    // Appended rows would count as changes themselves. Merging the log brings changeCount() to 0,
    // the base for the counts expected below.
    ds.mergeChangeLog();
}

// Rows are read by index, not by stepping the cursor, because the tests check the cursor after
// calling this. A null relation comes out as an empty string.
QStringList relacoes(const platform::DataSet &ds)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.recordAt(i).text(QStringLiteral("CONTA_MERAX"));
    return out;
}

} // namespace

TEST(EscolhaRelacao, EachKindAndTabReachesItsSubAccounts)
{
    // Receita with false is the one pair that spares sub-accounts already related; Deducao stays
    // on the chosen row whichever tab is shown.
    EXPECT_EQ(relations::alcanceEscolha(TipoRelacao::Receita, false), AlcanceEscolha::LinhaESubcontasSemRelacao);
    EXPECT_EQ(relations::alcanceEscolha(TipoRelacao::Receita, true), AlcanceEscolha::LinhaESubcontas);
    EXPECT_EQ(relations::alcanceEscolha(TipoRelacao::Despesa, false), AlcanceEscolha::LinhaESubcontas);
    EXPECT_EQ(relations::alcanceEscolha(TipoRelacao::Despesa, true), AlcanceEscolha::LinhaESubcontas);
    EXPECT_EQ(relations::alcanceEscolha(TipoRelacao::Deducao, false), AlcanceEscolha::Linha);
    EXPECT_EQ(relations::alcanceEscolha(TipoRelacao::Deducao, true), AlcanceEscolha::Linha);

    const struct
    {
        // Each case gives the reach, the CONTA_MERAX column afterwards in grid order, and the
        // number of rows left in the change log.
        AlcanceEscolha alcance;
        QStringList depois;
        int alteradas;
    } casos[] = {
        // 1112.51 only begins like the row's code's digits, not with it: never reached.
        {AlcanceEscolha::LinhaESubcontasSemRelacao,
         {u""_s, u"1112500101"_s, u"1112500101"_s, u"1112500102"_s, u""_s, u"1113030101"_s},
         2},
        {AlcanceEscolha::LinhaESubcontas,
         {u""_s, u"1112500101"_s, u"1112500101"_s, u"1112500101"_s, u""_s, u"1113030101"_s},
         3},
        {AlcanceEscolha::Linha, {u""_s, u"1112500101"_s, u""_s, u"1112500102"_s, u""_s, u"1113030101"_s}, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.alcance));
        platform::DataSet ds;
        contas(ds);
        // From this row the prefix 1112.50.0.1.00 takes in itself, .01 and .02, hence 3 changes.
        // Sparing related rows leaves out .02, which holds 1112500102, hence 2.
        ASSERT_TRUE(ds.locate(QStringLiteral("CODRE"), QStringLiteral("1112.50.0.1.00")));
        const platform::RowId linha = ds.bookmark();
        // Created after the grid is filled and the row located, so the count covers aplicaEscolha
        // alone.
        QSignalSpy refrescos(&ds, &platform::DataSet::dataChanged);
        relations::aplicaEscolha(ds, QStringLiteral("CODRE"), QStringLiteral("1112500101"), c.alcance);
        EXPECT_EQ(relacoes(ds), c.depois);
        EXPECT_EQ(ds.changeCount(), c.alteradas);
        EXPECT_EQ(ds.bookmark(), linha) << "the cursor stays on the row";
        if (c.alcance != AlcanceEscolha::Linha) {
            EXPECT_EQ(refrescos.count(), 1) << "one refresh for the whole walk";
        }
    }
}

TEST(EscolhaRelacao, AnEqualValueOrAnEmptyChoiceWritesNothing)
{
    platform::DataSet ds;
    contas(ds);
    // This row has no sub-accounts and already holds the code chosen next, so the walk finds
    // nothing to change.
    ASSERT_TRUE(ds.locate(QStringLiteral("CODRE"), QStringLiteral("1112.50.0.1.00.02")));
    relations::aplicaEscolha(ds, QStringLiteral("CODRE"), QStringLiteral("1112500102"),
                             AlcanceEscolha::LinhaESubcontas);
    EXPECT_EQ(ds.changeCount(), 0);
    // An empty choice is no way to clear a relation: 1112500102 stays, even with the reach that
    // overwrites. Clearing goes through limpaRelacoes.
    relations::aplicaEscolha(ds, QStringLiteral("CODRE"), QString(), AlcanceEscolha::LinhaESubcontas);
    EXPECT_EQ(ds.changeCount(), 0);
    // Empty over null (or null over empty) is no change either.
    ASSERT_TRUE(ds.locate(QStringLiteral("CODRE"), QStringLiteral("1112.50.0.1.00.01")));
    relations::escreveRelacao(ds, QVariant());
    EXPECT_EQ(ds.changeCount(), 0);

    // With no rows there is no current account to start from; the call must return without
    // appending one.
    platform::DataSet vazio;
    vazio.addField(QStringLiteral("CODRE"), platform::FieldType::String, 30);
    vazio.addField(QStringLiteral("CONTA_MERAX"), platform::FieldType::String, 30);
    vazio.createDataSet();
    relations::aplicaEscolha(vazio, QStringLiteral("CODRE"), QStringLiteral("1"), AlcanceEscolha::LinhaESubcontas);
    EXPECT_EQ(vazio.recordCount(), 0);
}

TEST(EscolhaRelacao, ClearingAndImportedWritesEndOnTheFirstRow)
{
    platform::DataSet ds;
    contas(ds);
    // Starting on the last row makes recNo() 1 below the result of the call, not of where the
    // cursor already was.
    ds.last();
    relations::limpaRelacoes(ds);
    EXPECT_EQ(relacoes(ds), QStringList({u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}));
    EXPECT_EQ(ds.changeCount(), 2) << "only the related rows change";
    EXPECT_EQ(ds.recNo(), 1);

    platform::DataSet outra;
    contas(outra);
    outra.last();
    // bookmarkAt counts from 0, so 1 is row 1112.50.0.1.00, while recNo() counts from 1.
    const platform::RowId segunda = outra.bookmarkAt(1);
    // A later write to a row replaces an earlier one.
    relations::aplicaEscritas(
        outra,
        {{segunda, QStringLiteral("1")}, {outra.bookmarkAt(4), QStringLiteral("2")}, {segunda, QStringLiteral("3")}});
    // Rows not named in the writes keep their codes, so 1112500102 and 1113030101 survive the
    // import.
    EXPECT_EQ(relacoes(outra), QStringList({u""_s, u"3"_s, u""_s, u"1112500102"_s, u"2"_s, u"1113030101"_s}));
    EXPECT_EQ(outra.recNo(), 1);
}
