// Automatic relation up to 2020: revenue through the reference database's correlation
// table (longest-prefix look-up by state, the intra-budget "7" rewrite), the next
// exercise's revenue and the expense categories by their own code, title rows skipped,
// relations already there kept.
#include "relations/RelacionamentoAutomatico.h"

#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using platform::DataSet;
using platform::FieldType;
using relations::TCorrelacaoReceita;
using relations::TRelacionamentoAutomatico;

namespace {

// A code list of the layout up to 2020: (CODIGO, CHAVE) per row, in CODIGO order.
void lista(DataSet &ds, const QList<QPair<QString, QString>> &codigos)
{
    ds.addField(QStringLiteral("TIPO"), FieldType::FixedChar, 30);
    ds.addField(QStringLiteral("CODIGO"), FieldType::FixedChar, 30);
    ds.addField(QStringLiteral("DESCRICAO"), FieldType::FixedChar, 255);
    ds.addField(QStringLiteral("CHAVE"), FieldType::FixedChar, 30);
    ds.addField(QStringLiteral("TAG"), FieldType::FixedChar, 30);
    ds.createDataSet();
    for (const auto &[codigo, chave] : codigos)
        ds.appendRecord(
            {QStringLiteral("A"), codigo, QStringLiteral("x"), chave.isEmpty() ? QVariant() : chave, QVariant()});
    ds.mergeChangeLog();
    ds.setIndexFieldNames(QStringLiteral("CODIGO"));
}

// Rows: account code, relation (empty: none), in the grid's order.
void contas(DataSet &ds, const char *campoCodigo, const QList<QStringList> &linhas)
{
    ds.addField(QStringLiteral("CONTA_MERAX"), FieldType::String, 25);
    ds.addField(QString::fromLatin1(campoCodigo), FieldType::String, 25);
    ds.createDataSet();
    for (const QStringList &l : linhas)
        ds.appendRecord({l.value(1).isEmpty() ? QVariant() : QVariant(l.value(1)), l.at(0)});
    ds.mergeChangeLog();
}

QStringList relacoes(DataSet &ds)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.recordAt(i).text(QStringLiteral("CONTA_MERAX"));
    return out;
}

const QList<QPair<QString, QString>> kListaReceita = {
    {u"41000000"_s, u"N"_s},   {u"41112000"_s, u"N"_s}, {u"4111204"_s, u"N"_s},    {u"4111204001"_s, u"#"_s},
    {u"4111204002"_s, u"#"_s}, {u"4711204"_s, u"N"_s},  {u"4711204005"_s, u"#"_s}, {u"4190000000"_s, u""_s},
};

class Correlacao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ref.runSql(QStringLiteral(
            "INSERT INTO CORRELACAO_RECEITA (CODRE_ATUAL, CODRE_ANT, UF) VALUES ('1112', '11120499', 'MG');\n"
            "INSERT INTO CORRELACAO_RECEITA (CODRE_ATUAL, CODRE_ANT, UF) VALUES ('11120200', '19000000', 'SP');\n"
            "INSERT INTO CORRELACAO_RECEITA (CODRE_ATUAL, CODRE_ANT, UF) VALUES ('1999', '19000000', 'SP');\n"
            "INSERT INTO CORRELACAO_RECEITA (CODRE_ATUAL, CODRE_ANT, UF) VALUES ('17180000', '17219900', 'MG');\n"));
        conexao = ref.connect();
    }
    void TearDown() override { conexao.reset(); }

    TestDatabase ref = TestDatabase::reference();
    std::unique_ptr<platform::db::Connection> conexao;
};

} // namespace

TEST_F(Correlacao, LooksUpTheLongestPrefixOfTheKeyWithinTheState)
{
    TCorrelacaoReceita c(*conexao);
    QStringList perguntas;
    c.aoConsultar = [&perguntas](const QString &k) { perguntas << k; };
    // Only "1112" answers for MG: the key loses one character per query until it does.
    EXPECT_EQ(c.codigoAnterior(QStringLiteral("11120200"), QStringLiteral("MG")), QStringLiteral("11120499"));
    EXPECT_EQ(perguntas, QStringList({u"11120200"_s, u"1112020"_s, u"111202"_s, u"11120"_s, u"1112"_s}));
    // The same key in SP finds SP's own row at once.
    perguntas.clear();
    EXPECT_EQ(c.codigoAnterior(QStringLiteral("11120200"), QStringLiteral("SP")), QStringLiteral("19000000"));
    EXPECT_EQ(perguntas, QStringList({u"11120200"_s}));
    // A row begins with the key: "1718" finds 17180000.
    EXPECT_EQ(c.codigoAnterior(QStringLiteral("1718"), QStringLiteral("MG")), QStringLiteral("17219900"));
    // Nothing in the state: every prefix asked, empty answer.
    perguntas.clear();
    EXPECT_EQ(c.codigoAnterior(QStringLiteral("299"), QStringLiteral("MG")), QString());
    EXPECT_EQ(perguntas, QStringList({u"299"_s, u"29"_s, u"2"_s}));
    // A quote in a code is data: it reaches the query as a parameter.
    EXPECT_EQ(c.codigoAnterior(QStringLiteral("9' or '1'='1"), QStringLiteral("MG")), QString());
}

TEST_F(Correlacao, CurrentRevenueIsMatchedByItsOlderCodeWithTheIntraRewrite)
{
    DataSet xml;
    lista(xml, kListaReceita);
    DataSet receita;
    contas(receita, "CODRE",
           {{u"7.1.1.2.02.00"_s}, // intra: 1112... found, searched as 47...
            {u"1.1.1.2.02.00"_s}, // the next row: its own found code, no 7
            {u"1.1.1.2.02.01"_s, u"4111204002"_s}, // already related: kept
            {u"2.9.9.9.00.00"_s}, // no correlation row in MG: stays empty
            {u"1.7.1.8.00.00"_s}}); // 17219900: down to "41", then title-free "4190000000"
    TCorrelacaoReceita c(*conexao);
    EXPECT_EQ(TRelacionamentoAutomatico::RelacionaReceita(receita, xml, &c, QStringLiteral("MG"), false), 3);
    // 7: 471120499, 47112049, 4711204 -> "4711204" is a title row ("N"), 4711204005 taken.
    // 1: 411120499, 41112049, 4111204 -> the title skipped, 4111204001 taken.
    // 17219900: 417219900 ... 4172, 417, then 41: 41000000 "N" skipped, 4111204001 first accepted.
    EXPECT_EQ(relacoes(receita),
              QStringList({u"4711204005"_s, u"4111204001"_s, u"4111204002"_s, u""_s, u"4111204001"_s}));
    EXPECT_EQ(receita.recNo(), 1);
    EXPECT_FALSE(xml.isFiltered());
    // Nothing is saved by the walk: the proposals are cached edits.
    EXPECT_EQ(receita.changeCount(), 3);
}

TEST_F(Correlacao, ANonIntraRowAfterAnIntraOneIsSearchedWithoutTheSeven)
{
    DataSet xml;
    lista(xml, kListaReceita);
    DataSet receita;
    contas(receita, "CODRE", {{u"1.1.1.2.02.00"_s}, {u"7.1.1.2.02.00"_s}, {u"1.1.1.2.02.00.01"_s}});
    TCorrelacaoReceita c(*conexao);
    TRelacionamentoAutomatico::RelacionaReceita(receita, xml, &c, QStringLiteral("MG"), false);
    EXPECT_EQ(relacoes(receita), QStringList({u"4111204001"_s, u"4711204005"_s, u"4111204001"_s}));
}

TEST(RelacionamentoAutomatico, NextExerciseRevenueIsMatchedByItsOwnCode)
{
    DataSet xml;
    lista(xml, kListaReceita);
    DataSet receita;
    // 1112.04.00 -> 411120400, 41112040, 4111204 (title) ... 4111204001.
    // 1.9 has two digits: 419, 41, then empty prefixes ("4"): 4190000000 (empty CHAVE is accepted).
    contas(receita, "CODRE", {{u"1112.04.00.00"_s}, {u"1.9"_s}, {u"5.5"_s}});
    EXPECT_EQ(TRelacionamentoAutomatico::RelacionaReceita(receita, xml, nullptr, QStringLiteral("MG"), true), 3);
    EXPECT_EQ(relacoes(receita), QStringList({u"4111204001"_s, u"4190000000"_s, u"4111204001"_s}));
}

TEST(RelacionamentoAutomatico, ExpenseCategoriesDownToTheKindDigitAlone)
{
    DataSet xml;
    lista(xml, {{u"30000000"_s, u"N"_s},
                {u"3190110000"_s, u"#"_s},
                {u"33390300"_s, u"N"_s},
                {u"333903001"_s, u"#"_s},
                {u"333903002"_s, u""_s},
                {u"4111204001"_s, u"#"_s}});
    DataSet despesa;
    contas(despesa, "CATEC",
           {{u"3.3.90.30.00"_s}, // 333903000, then 33390300: title skipped, 333903001
            {u"3.3.90.30.02"_s}, // 333903002: its CHAVE is empty, accepted here
            {u"4.6.90.71.00"_s}, // no closer code: "3" alone, the first accepted
            {u"3.3.90.30.01"_s, u"33390399"_s}, // kept whatever it is
            {u"3.3.90.30.00     "_s}}); // padded like the next exercise's fixed column
    EXPECT_EQ(TRelacionamentoAutomatico::RelacionaDespesa(despesa, xml), 4);
    EXPECT_EQ(relacoes(despesa),
              QStringList({u"333903001"_s, u"333903002"_s, u"3190110000"_s, u"33390399"_s, u"333903001"_s}));
    EXPECT_EQ(despesa.recNo(), 1);
}
