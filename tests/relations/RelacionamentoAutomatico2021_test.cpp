// Automatic relation from 2021: keys by exercise, the revenue prefix loop, the expense
// exact / "99" / prefix steps, and proposals that stay cached until the save.
#include "relations/IndiceCodigos.h"
#include "relations/RelacionamentoAutomatico2021.h"
#include "relations/RetornaCodreAnterior.h"

#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include "ScriptedUi.h"
#include "TestDatabase.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using platform::DataSet;
using platform::FieldType;
using relations::TRelacionamentoAutomatico2021;
using P = TRelacionamentoAutomatico2021::Parametros;

namespace {

// Code list as the relation screen holds it: index TIPO, CODIGO_INSTITU, CODIGO_PLANILHA, CODIGO.
void lista(DataSet &ds, const QList<QPair<int, QString>> &codigos)
{
    ds.addField(QStringLiteral("TIPO"), FieldType::String, 1);
    ds.addField(QStringLiteral("CODIGO_INSTITU"), FieldType::Integer);
    ds.addField(QStringLiteral("CODIGO_PLANILHA"), FieldType::Integer);
    ds.addField(QStringLiteral("DESCRICAO"), FieldType::String, 255);
    ds.addField(QStringLiteral("CODIGO"), FieldType::String, 25);
    ds.createDataSet();
    for (const auto &[institu, codigo] : codigos)
        ds.appendRecord({QStringLiteral("V"), institu, 1, QStringLiteral("x"), codigo});
    // The seeded rows leave the change log here, so they do not stand as pending edits of the
    // list.
    ds.mergeChangeLog();
    // TIPO is "V" and the sheet is 1 in every row, so the institution decides the order and the
    // code only sorts within it: {2, "1112501110"} comes after {1, "1112501190"}. The cases about
    // the first or last code in list order depend on this.
    ds.setIndexFieldNames(QStringLiteral("TIPO;CODIGO_INSTITU;CODIGO_PLANILHA;CODIGO"));
}

// Rows: code, type, relation (null when empty).
void contas(DataSet &ds, const char *campoCodigo, const char *campoTipo, const QList<QStringList> &linhas)
{
    ds.addField(QStringLiteral("CONTA_MERAX"), FieldType::String, 25);
    // The code and type columns are named by the caller because revenue rows use CODRE and TIPO,
    // while expense rows use CATEC and TIPO_CAT.
    ds.addField(QString::fromLatin1(campoCodigo), FieldType::String, 25);
    ds.addField(QString::fromLatin1(campoTipo), FieldType::String, 1);
    ds.createDataSet();
    // A row may have two or three items: value(2) gives an empty string past the end, which
    // becomes a null relation. The first two items are read with at() and must be present.
    for (const QStringList &l : linhas)
        ds.appendRecord({l.value(2).isEmpty() ? QVariant() : QVariant(l.value(2)), l.at(0), l.at(1)});
    // With the log emptied, a later changeCount() counts only the relations the walk wrote.
    ds.mergeChangeLog();
}

// Reads the relations in the set's current order, its index included. A null relation comes out as
// an empty string, so the expected lists show u"" for a row left unrelated.
QStringList relacoes(DataSet &ds)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.recordAt(i).text(QStringLiteral("CONTA_MERAX"));
    return out;
}

} // namespace

// The index keeps the order it was given instead of sorting: with prefix "12" the first code is
// "1203" and the last "1202", though "1201" is the smallest.
TEST(IndiceCodigos, FirstAndLastByListOrderForAnyPrefix)
{
    // Six strings go in and five are counted, since the empty one is dropped. That is also why
    // Contem is false for an empty string below.
    const relations::TIndiceCodigos i({u"20"_s, u"1203"_s, u"1201"_s, u""_s, u"13"_s, u"1202"_s});
    EXPECT_EQ(i.count(), 5);
    EXPECT_EQ(i.Primeiro(QStringLiteral("12")).value(), QStringLiteral("1203"));
    EXPECT_EQ(i.Ultimo(QStringLiteral("12")).value(), QStringLiteral("1202"));
    // An empty prefix begins every code, so it gives the two ends of the whole list.
    EXPECT_EQ(i.Primeiro(QString()).value(), QStringLiteral("20"));
    EXPECT_EQ(i.Ultimo(QString()).value(), QStringLiteral("1202"));
    EXPECT_FALSE(i.Primeiro(QStringLiteral("14")).has_value());
    // A prefix longer than the codes it resembles finds nothing: "1201" begins "12011", not the
    // other way round.
    EXPECT_FALSE(i.Primeiro(QStringLiteral("12011")).has_value());
    EXPECT_TRUE(i.Contem(QStringLiteral("13")));
    // Contem wants the whole code; "1" begins four of them but is none of them.
    EXPECT_FALSE(i.Contem(QStringLiteral("1")));
    EXPECT_FALSE(i.Contem(QString()));
}

// The key changes form with the exercise: all the digits in 2021, the previous-code table in 2022,
// and the first eight digits from 2023, so "1112.50.0.1.07" becomes "11125001" there.
TEST(RelacionamentoAutomatico2021, RevenueKeyByExerciseAndTab)
{
    const struct
    {
        // The parameters are the exercise, the state and whether the key is for the next
        // exercise's tab. The state matters in the 2022 cases of that tab, where SP replaces the
        // last group with ".00" before the look-up.
        P p;
        const char *codre;
        const char *chave;
    } casos[] = {
        {{2021, u"MG"_s, false}, "1112.50.0.1.00", "11125001 00"},
        {{2021, u"MG"_s, true}, "1112.50.0.1.00", "1112500100"},
        {{2022, u"MG"_s, false}, "1112.50.0.1.00", "11180111"},
        {{2022, u"MG"_s, false}, "1112.50.0.1.07", "1112500107"}, // not in the table: whole
        {{2022, u"SP"_s, true}, "1112.50.0.1.07", "11180111"}, // first 11 + ".00"
        {{2022, u"SP"_s, true}, "1999.77.0.1.03", "1999770100"}, // absent: ends in 00
        {{2022, u"MG"_s, true}, "1112.50.0.1.00.05", "11180111"}, // first 14
        {{2022, u"MG"_s, true}, "1112.50.0.1.07", "1112500107"},
        {{2023, u"MG"_s, false}, "1112.50.0.1.07", "11125001"},
        {{2030, u"MG"_s, true}, "7215.02.1.1.00", "72150211"},
    };
    for (const auto &c : casos) {
        // The space in the first expected key only sets the last two digits apart for the reader
        // and is removed before comparing.
        QString esperado = QString::fromLatin1(c.chave).remove(QLatin1Char(' '));
        EXPECT_EQ(TRelacionamentoAutomatico2021::ChaveReceita(QString::fromLatin1(c.codre), c.p), esperado)
            << c.p.exercicio << " " << c.codre;
    }
    // The test is on the last two characters together: a lone "0" is too short, and "1010" ends in
    // "10".
    EXPECT_TRUE(TRelacionamentoAutomatico2021::TerminaEm00(QStringLiteral("13210100")));
    EXPECT_FALSE(TRelacionamentoAutomatico2021::TerminaEm00(QStringLiteral("0")));
    EXPECT_FALSE(TRelacionamentoAutomatico2021::TerminaEm00(QStringLiteral("1010")));
}

// The 2023 key has eight digits and loses one from the end until a code begins with it. For
// "1719.99.1.1.00" that is 17199911, 1719991, 171999 and then 17199, which begins "1719950001".
TEST(RelacionamentoAutomatico2021, RevenuePrefixLoopFromTheWholeKeyDown)
{
    DataSet xml;
    lista(xml, {{2, u"1112501110"_s},
                {1, u"1112501190"_s},
                {1, u"1215021100"_s},
                {1, u"1719950001"_s},
                {1, u"1321010000"_s},
                {1, u"1718000000"_s},
                {1, u"1400000000"_s}});
    DataSet rec;
    contas(rec, "CODRE", "TIPO",
           {
               {u"1112.50.1.1.00"_s, u"A"_s}, // first in list order, not code order
               {u"1321.01.0.0.00"_s, u"A"_s}, // key ends in 00: left alone
               {u"7215.02.1.1.00"_s, u"A"_s}, // 7 matched as 1
               {u"1719.99.1.1.00"_s, u"A"_s}, // longest prefix 17199
               {u"1112.50.1.1.00"_s, u"S"_s}, // synthetic
               {u"1719.99.1.1.00"_s, u"A"_s, u"1718000000"_s}, // "0000" kept: whole key begins nothing
               {u"1215.02.1.1.00"_s, u"A"_s, u"1200000000"_s}, // "0000" replaced: whole key begins a code
               {u"1400.00.0.1.00"_s, u"A"_s, u"9999999999"_s}, // related: never changed
               {u"8888.00.0.1.00"_s, u"A"_s}, // nothing begins with 8
           });
    // Logging is switched on explicitly because the test counts the walk's edits through
    // changeCount().
    rec.setLogChanges(true);
    const int n = TRelacionamentoAutomatico2021::RelacionaReceita(rec, xml, {2023, u"MG"_s, false});
    EXPECT_EQ(relacoes(rec), QStringList({u"1112501190"_s, u""_s, u"1215021100"_s, u"1719950001"_s, u""_s,
                                          u"1718000000"_s, u"1215021100"_s, u"9999999999"_s, u""_s}));
    // Rows 1, 3, 4 and 7 are written. The count covers the replaced relation of row 7 but not the
    // kept ones of rows 6 and 8.
    EXPECT_EQ(n, 4);
    EXPECT_EQ(rec.changeCount(), 4);
    // The walk leaves the cursor on the first row.
    EXPECT_EQ(rec.recNo(), 1);
}

// The table turns "1112.50.0.1.00" into "1118.01.1.1", so the search runs with 11180111 and finds
// "1118011100". "1999.99.1.1.00" likewise reaches "1990140100" through "1990.14.0.1".
TEST(RelacionamentoAutomatico2021, Revenue2022KeyThroughThePreviousCodeTable)
{
    DataSet xml;
    lista(xml, {{1, u"1118011100"_s}, {1, u"1990140100"_s}, {1, u"1112"_s}});
    DataSet rec;
    contas(rec, "CODRE", "TIPO",
           {{u"1112.50.0.1.00"_s, u"A"_s}, {u"1999.99.1.1.00"_s, u"A"_s}, {u"1112.51.0.1.09"_s, u"A"_s}});
    TRelacionamentoAutomatico2021::RelacionaReceita(rec, xml, {2022, u"MG"_s, false});
    // the unmapped code keeps its own digits: longest prefix "1112"
    EXPECT_EQ(relacoes(rec), QStringList({u"1118011100"_s, u"1990140100"_s, u"1112"_s}));
}

// On the current tab the steps run in order: the exact code, then the first six digits with "99",
// then the shrinking prefix. For "3.3.90.39.01" the key 33903901 is not listed, but 33903999 is.
TEST(RelacionamentoAutomatico2021, ExpenseExactNinetyNineAndLastOfPrefix)
{
    DataSet xml;
    // The institutions run against the code order on purpose: by institution the last code of
    // 3390400 would be "33904002", by CODIGO it is "33904003".
    lista(xml, {{1, u"33904003"_s},
                {2, u"33904001"_s},
                {3, u"33904002"_s},
                {1, u"33903000"_s},
                {1, u"33903999"_s},
                {1, u"44905200"_s}});
    DataSet des;
    contas(des, "CATEC", "TIPO_CAT",
           {
               {u"3.3.90.30.00"_s, u"A"_s, u"11111111"_s}, // exact code replaces a relation
               {u"3.3.90.39.01"_s, u"A"_s}, // six digits + 99
               {u"3.3.90.40.05"_s, u"A"_s}, // three codes of 3390400: last in CODIGO order
               {u"3.3.90.30.00"_s, u"S"_s}, // synthetic
               {u"4.4.90.52.01"_s, u"A"_s, u"44900000"_s}, // whole key begins nothing: kept
           });
    // The counter text gives the row's position among all the rows, and a synthetic row sends
    // none, so "4 de 5" is absent.
    QStringList contador;
    TRelacionamentoAutomatico2021::RelacionaDespesa(des, xml, false, [&](const QString &t) { contador << t; });
    EXPECT_EQ(relacoes(des), QStringList({u"33903000"_s, u"33903999"_s, u"33904003"_s, u""_s, u"44900000"_s}));
    EXPECT_EQ(contador, QStringList({u"Registros 1 de 5"_s, u"Registros 2 de 5"_s, u"Registros 3 de 5"_s,
                                     u"Registros 5 de 5"_s}));
    // The list came in with a four-field index, so this shows the call replaced it. A caller that
    // needs the former order must set it again.
    EXPECT_EQ(xml.index().size(), 1); // the list stays ordered by CODIGO

    // Next-exercise tab: prefix step alone, in the list's current order; fixed-width codes padded.
    DataSet xml2;
    // By institution the order is 33903000, 77, 3390300001. Had this call sorted by CODIGO, "77"
    // would be last and the empty prefix of the second row would give it instead.
    lista(xml2, {{1, u"33903000"_s}, {2, u"3390300001"_s}, {1, u"77"_s}});
    DataSet seg;
    contas(seg, "CATEC", "TIPO_CAT", {{u"3.3.90.30.00 "_s, u"A"_s, u"55"_s}, {u"9.9"_s, u"A"_s}});
    TRelacionamentoAutomatico2021::RelacionaDespesa(seg, xml2, true);
    // "33903000" begins two codes: the last in list order; "99" begins none down to the empty prefix
    EXPECT_EQ(relacoes(seg), QStringList({u"3390300001"_s, u"3390300001"_s}));
}

// Writing CONTA_MERAX changes the very field the grid is sorted by, so each row moves as soon as
// it gets its relation. A walk that simply stepped on from the moved row could miss others; here
// all three must be filled.
TEST(RelacionamentoAutomatico2021, WalkVisitsEveryRowWhenTheGridIsSortedByTheRelation)
{
    DataSet xml;
    lista(xml, {{1, u"11"_s}, {1, u"12"_s}, {1, u"13"_s}});
    DataSet rec;
    contas(rec, "CODRE", "TIPO", {{u"1.3"_s, u"A"_s}, {u"1.2"_s, u"A"_s}, {u"1.1"_s, u"A"_s}});
    rec.setIndexFieldNames(QStringLiteral("CONTA_MERAX"));
    TRelacionamentoAutomatico2021::RelacionaReceita(rec, xml, {2021, u"MG"_s, false});
    // The rows went in as 1.3, 1.2, 1.1 and are read back in the order of their new relations.
    EXPECT_EQ(relacoes(rec), QStringList({u"11"_s, u"12"_s, u"13"_s}));
}

TEST(RelacionamentoAutomatico2021, ScreenPartsShowTheirMessages)
{
    DataSet semLista; // inactive: the document was missing
    DataSet rec;
    contas(rec, "CODRE", "TIPO", {{u"1.1"_s, u"A"_s}});
    {
        // This block has its own ScriptedUi, so each of the two runs counts its messages from
        // zero.
        ScriptedUi ui;
        ui.answerMessage(platform::ui::Button::Ok);
        EXPECT_FALSE(
            TRelacionamentoAutomatico2021::RelacionaReceitaAutomatico(ui, rec, semLista, {2023, u"MG"_s, false}));
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).text,
                  QStringLiteral("Praxel está desatualizado! Atualize o Modulo \"Definição das Tabelas\"!\r"
                                 "O seguinte erro ocorreu: Arquivo XML não Encontrado"));
    }
    // The call with the inactive list returned false without touching a row.
    EXPECT_EQ(rec.changeCount(), 0);
    DataSet xml;
    lista(xml, {{1, u"11"_s}});
    ScriptedUi ui;
    ui.answerMessage(platform::ui::Button::Ok);
    EXPECT_TRUE(TRelacionamentoAutomatico2021::RelacionaReceitaAutomatico(ui, rec, xml, {2023, u"MG"_s, false}));
    ASSERT_EQ(ui.calls().size(), 1);
    // The trailing space belongs to the message and is compared too.
    EXPECT_TRUE(ui.calls().at(0).text.endsWith(QStringLiteral("limpe todos os campos ou os desejados. ")));
    EXPECT_EQ(relacoes(rec), QStringList({u"11"_s}));
}

// The walk edits only the data sets; the database is queried before and after applyUpdates to show
// when the relations reach it.
TEST(RelacionamentoAutomatico2021, ProposalsStayUnsavedUntilApplyUpdates)
{
    auto db = TestDatabase::exercise();
    db.runSql(QStringLiteral(
        "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (1, '1112.50.0.1.00', 'IPTU', 'A');"
        "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (2, '1112.00.0.0.00', 'IMPOSTOS', 'S');"
        "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (1, 10, '1112.50.0.1.00', 'N');"
        "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (2, 11, '1112.00.0.0.00', 'N');"
        "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT) VALUES (1, '3.3.90.30.00', 'MATERIAL', 'A');"));
    auto conn = db.connect();

    DataSet rec;
    rec.setConnection(conn.get());
    rec.setCommandText(QStringLiteral(
        "select RECDIS.CONTA_MERAX, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE, RECTAB.TIPO from RECDIS "
        "inner join RECTAB on RECTAB.CODRE = RECDIS.CODRE where (RECDIS.EXTRA='N') order by RECDIS.CODRE"));
    rec.open();
    // The query joins two tables, so the save has to be told that RECDIS takes the update and that
    // FICHA with CODRE identifies the row.
    rec.setUpdateTableName(QStringLiteral("RECDIS"));
    rec.setKeyFields(QStringLiteral("FICHA;CODRE"));
    rec.setIndexFieldNames(QStringLiteral("CODRE"));

    DataSet cat;
    cat.setConnection(conn.get());
    cat.setCommandText(
        QStringLiteral("select CONTA_MERAX, CATEC, upper(NOME) as NOME, TIPO_CAT from TABCATEC order by CATEC"));
    cat.open();
    cat.setUpdateTableName(QStringLiteral("TABCATEC"));
    cat.setKeyFields(QStringLiteral("CATEC"));

    DataSet xmlR, xmlD;
    // "1112000000" would suit ficha 11, but that row is synthetic and its 2023 key, 11120000, ends
    // in 00, so it must stay unrelated.
    lista(xmlR, {{1, u"1112500100"_s}, {1, u"1112000000"_s}});
    lista(xmlD, {{1, u"33903000"_s}});
    TRelacionamentoAutomatico2021::RelacionaReceita(rec, xmlR, {2023, u"MG"_s, false});
    TRelacionamentoAutomatico2021::RelacionaDespesa(cat, xmlD, false);

    EXPECT_EQ(rec.changeCount(), 1);
    EXPECT_EQ(cat.changeCount(), 1);
    // Queried outside the data sets: both hold a pending change, yet the tables still have no
    // relation.
    EXPECT_TRUE(db.scalar(QStringLiteral("select count(*) from RECDIS where CONTA_MERAX is not null")).toInt() == 0);
    EXPECT_TRUE(db.scalar(QStringLiteral("select CONTA_MERAX from TABCATEC")).isNull());

    ASSERT_TRUE(rec.applyUpdates().ok());
    ASSERT_TRUE(cat.applyUpdates().ok());
    // A successful save empties the change log.
    EXPECT_EQ(rec.changeCount(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select CONTA_MERAX from RECDIS where FICHA = 10")).toString(),
              QStringLiteral("1112500100"));
    EXPECT_TRUE(db.scalar(QStringLiteral("select CONTA_MERAX from RECDIS where FICHA = 11")).isNull());
    EXPECT_EQ(db.scalar(QStringLiteral("select CONTA_MERAX from TABCATEC")).toString(), QStringLiteral("33903000"));
    conn->close();
}

// Runs the whole table through ChaveReceita, so a new entry is covered without a new case here.
TEST(RelacionamentoAutomatico2021, Revenue2022KeyOfEveryEntryOfThePreviousCodeTable)
{
    QSet<QString> vistas;
    for (const auto &e : relations::TabelaCodreAnterior()) {
        const QString chave = QString::fromLatin1(e.chave);
        if (vistas.contains(chave))
            continue; // a repeated key answers with its first entry
        vistas.insert(chave);
        // The table's codes have dots and the key has digits only: "1118.01.1.1" is expected as
        // "11180111".
        const QString esperado = QString::fromLatin1(e.codigo).remove(QLatin1Char('.'));
        // Current tab: the code of the first 14 characters, whatever groups follow.
        EXPECT_EQ(TRelacionamentoAutomatico2021::ChaveReceita(chave + QStringLiteral(".01"), {2022, u"MG"_s, false}),
                  esperado)
            << e.chave;
        // Next tab, other states: the first 14 characters.
        EXPECT_EQ(TRelacionamentoAutomatico2021::ChaveReceita(chave + QStringLiteral(".01"), {2022, u"MG"_s, true}),
                  esperado)
            << e.chave;
        // Next tab of SP: the first 11 characters with ".00", so only keys ending in 00 map.
        if (chave.endsWith(QLatin1String(".00"))) {
            // The ".37" must vanish: the key "1112.50.0.1.00" is cut to "1112.50.0.1", becomes
            // "1112.50.0.1.37", and still has to map as ".00".
            EXPECT_EQ(TRelacionamentoAutomatico2021::ChaveReceita(chave.left(11) + QStringLiteral(".37"),
                                                                  {2022, u"SP"_s, true}),
                      esperado)
                << e.chave;
        }
    }
}
