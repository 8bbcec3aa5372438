// DataSet as a memory table: no database behind it.
#include "platform/Decimal.h"
#include "platform/dataset/DataSet.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

using namespace platform;

namespace {

// CODIGO, NOME, VALOR, DATA: five rows in a deliberate natural order.
void fill(DataSet &ds)
{
    ds.addField(QStringLiteral("CODIGO"), FieldType::Integer, 0, true);
    ds.addField(QStringLiteral("NOME"), FieldType::String, 30);
    // The scale is set on a FieldDef of its own; it makes 1,5 read back as 1.50 in the editing
    // test.
    FieldDef valor(QStringLiteral("VALOR"), FieldType::Decimal);
    valor.scale = 2;
    ds.addField(valor);
    ds.addField(QStringLiteral("DATA"), FieldType::Date);
    ds.createDataSet();
    // The rows hold the ties and gaps later tests rely on: 3 and 2 share VALOR 20.00, 3 and 4
    // share a date and differ in name just by case, 1 has no date and 4 has no VALOR. Changing a
    // row here shifts expected orders in several tests.
    ds.appendRecord({3, QStringLiteral("bola"), QStringLiteral("20.00"), QDate(2024, 5, 1)});
    ds.appendRecord({1, QStringLiteral("Água"), QStringLiteral("1.10"), QVariant()});
    ds.appendRecord({5, QStringLiteral("Caderno"), QStringLiteral("5.50"), QDate(2024, 1, 2)});
    ds.appendRecord({2, QStringLiteral("abacate"), QStringLiteral("20.00"), QDate(2023, 12, 31)});
    ds.appendRecord({4, QStringLiteral("Bola"), QVariant(), QDate(2024, 5, 1)});
    // Merging makes these five rows the baseline, so tests start with no pending changes.
    ds.mergeChangeLog();
}

QList<int> codes(DataSet &ds)
{
    QList<int> out;
    // The walk moves the data set's own cursor, so the row is remembered by id and restored
    // afterwards. The result follows the current index and filter.
    const RowId keep = ds.bookmark();
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.field(u"CODIGO"_s).asInt();
    ds.gotoBookmark(keep);
    return out;
}

TEST(DataSet, NavigationFollowsTheOldCursorRules)
{
    DataSet ds;
    ds.addField(QStringLiteral("N"), FieldType::Integer);
    ds.createDataSet();
    // With no rows, both ends are true at once, the record number is 0 and reading a field gives
    // null instead of throwing. The lower-case "n" also shows that field names match regardless of
    // case.
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof());
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.value(QStringLiteral("n")).isNull());
    for (int i = 1; i <= 3; ++i)
        ds.appendRecord({i});

    ds.first();
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);
    // Going to the last record sets eof at once, although the cursor still stands on a readable
    // row; first does the same with bof.
    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.field(u"N"_s).asInt(), 3);
    ds.setRecNo(2);
    EXPECT_FALSE(ds.eof() || ds.bof());
    EXPECT_EQ(ds.field(u"N"_s).asInt(), 2);
    // From record 2 the first next reaches record 3, and the second finds nothing beyond it: eof
    // turns true while the cursor stays on 3.
    ds.next();
    ds.next();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 3);

    // Deleting while walking: the loop ends after the last record goes.
    int visited = 0;
    // No next in this loop: deleting puts the cursor on the following row, and an extra step would
    // skip records.
    for (ds.first(); !ds.eof(); ++visited)
        ds.deleteRecord();
    EXPECT_EQ(visited, 3);
    EXPECT_TRUE(ds.isEmpty());
}

TEST(DataSet, EditingStatesRequiredReadOnlyAndConversions)
{
    DataSet ds;
    fill(ds);
    EXPECT_THROW(ds.setValue(QStringLiteral("NOME"), QStringLiteral("x")), std::runtime_error); // browse
    EXPECT_THROW(ds.value(QStringLiteral("NAO_EXISTE")), std::runtime_error);

    ds.append();
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("sem código"));
    EXPECT_THROW(ds.post(), std::runtime_error); // CODIGO required
    // A refused post stays in Insert with the values already typed, so the missing CODIGO can be
    // filled in and the same record posted again.
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    ds.setValue(QStringLiteral("codigo"), QStringLiteral(" 12 ")); // text into integer
    ds.setValue(QStringLiteral("VALOR"), QStringLiteral("1,5")); // comma decimal, scale 2
    ds.setValue(QStringLiteral("DATA"), QStringLiteral("2024-02-29"));
    // Each refused conversion leaves the field with its earlier value, which is why the post below
    // still stores 12 and 29 February. A fraction is refused for an integer field, not rounded.
    EXPECT_THROW(ds.setValue(QStringLiteral("CODIGO"), QStringLiteral("doze")), std::runtime_error);
    EXPECT_THROW(ds.setValue(QStringLiteral("CODIGO"), 1.5), std::runtime_error);
    EXPECT_THROW(ds.setValue(QStringLiteral("DATA"), QStringLiteral("31/02/2024")), std::runtime_error);
    ds.post();
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.value(QStringLiteral("CODIGO")), QVariant(12));
    EXPECT_EQ(ds.value(QStringLiteral("VALOR")).value<Decimal>().toString(), QStringLiteral("1.50"));
    EXPECT_EQ(ds.value(QStringLiteral("DATA")).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(ds.field(u"VALOR"_s).asString(), QStringLiteral("1.50"));
    EXPECT_EQ(ds.recordCount(), 6);

    ds.edit();
    ds.setValue(QStringLiteral("VALOR"), QString()); // empty text clears a number
    EXPECT_TRUE(ds.value(QStringLiteral("VALOR")).isNull());
    // Cancelling brings back the posted 1.50 in place of the null set during the edit.
    ds.cancel();
    EXPECT_EQ(ds.field(u"VALOR"_s).asString(), QStringLiteral("1.50"));

    // fieldDef hands out a definition that can be changed while the data set is open, and the next
    // setValue already obeys it.
    ds.fieldDef(QStringLiteral("NOME")).readOnly = true;
    ds.edit();
    EXPECT_THROW(ds.setValue(QStringLiteral("NOME"), QStringLiteral("x")), std::runtime_error);
    ds.cancel();

    // An insert cancelled leaves nothing behind; an untouched append is dropped on moving.
    ds.append();
    ds.cancel();
    ds.append();
    // Moving off the untouched append raises no error even though the required CODIGO is empty,
    // because the record is dropped rather than posted.
    ds.first();
    EXPECT_EQ(ds.recordCount(), 6);
}

// One row of the locate table. In the options, the first flag ignores case and the second accepts
// the start of a value: "AB" with both set finds "abacate".
struct LocateCase
{
    const char *fields;
    QVariant values;
    LocateOptions options;
    int expected; // CODIGO found, 0 = not found
};

TEST(DataSet, LocateAndLookup)
{
    DataSet ds;
    fill(ds);
    const LocateCase cases[] = {
        {"NOME", QStringLiteral("Bola"), {}, 4},
        {"NOME", QStringLiteral("BOLA"), {}, 0},
        {"NOME", QStringLiteral("BOLA"), {true, false}, 3},
        {"NOME", QStringLiteral("água"), {true, false}, 1},
        {"NOME", QStringLiteral("Ca"), {false, true}, 5},
        {"NOME", QStringLiteral("ca"), {false, true}, 0},
        {"nome", QStringLiteral("AB"), {true, true}, 2},
        {"VALOR;DATA", QVariantList{QStringLiteral("20"), QDate(2023, 12, 31)}, {}, 2},
        {"VALOR", QVariant(), {}, 4},
        {"CODIGO", QStringLiteral("5"), {}, 5},
        {"CODIGO", 9, {}, 0},
    };
    for (const LocateCase &c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " = " + c.values.toString().toStdString());
        // Each case starts on record 3, whose CODIGO is 5. Finding code 3, which sits on record 1,
        // shows that the search covers rows before the cursor too, and a failed search must leave
        // 5 current.
        ds.setRecNo(3);
        EXPECT_EQ(ds.locate(QString::fromLatin1(c.fields), c.values, c.options), c.expected != 0);
        EXPECT_EQ(ds.field(u"CODIGO"_s).asInt(), c.expected ? c.expected : 5); // not found: cursor stays
    }
    // Two field names need a list of values; a single value is refused.
    EXPECT_THROW(ds.locate(QStringLiteral("VALOR;DATA"), 1), std::runtime_error);
    ds.setRecNo(1);
    // lookup reads a field from the matching row without moving the cursor, so the record number
    // is still 1 below. No match gives null.
    EXPECT_EQ(ds.lookup(QStringLiteral("CODIGO"), 2, QStringLiteral("NOME")).toString(), QStringLiteral("abacate"));
    EXPECT_TRUE(ds.lookup(QStringLiteral("CODIGO"), 99, QStringLiteral("NOME")).isNull());
    EXPECT_EQ(ds.recNo(), 1);
}

TEST(DataSet, IndexOrdersAndKeepsOrderThroughEdits)
{
    DataSet ds;
    fill(ds);
    ds.setIndexFieldNames(QStringLiteral("NOME"));
    // Portuguese collation: accents and case do not send a word to the end.
    EXPECT_EQ(codes(ds), QList<int>({2, 1, 3, 4, 5}));
    // The second member of each key asks for descending order. Codes 2 and 3 tie at 20.00 and
    // CODIGO ascending decides between them; then come 5.50, 1.10 and the null.
    ds.setIndex({{QStringLiteral("VALOR"), true, false}, {QStringLiteral("CODIGO"), false, false}});
    EXPECT_EQ(codes(ds), QList<int>({2, 3, 5, 1, 4})); // NULL value last when descending
    // Ascending, the missing date of code 1 comes first. Codes 3 and 4 share the last date, and
    // their names differ only in case.
    ds.setIndex({{QStringLiteral("DATA"), false, false}, {QStringLiteral("NOME"), true, true}});
    EXPECT_EQ(codes(ds), QList<int>({1, 2, 5, 3, 4}));

    ds.setIndexFieldNames(QStringLiteral("CODIGO"));
    ds.locate(QStringLiteral("CODIGO"), 4);
    ds.edit();
    ds.setValue(QStringLiteral("CODIGO"), 0);
    ds.post();
    EXPECT_EQ(ds.recNo(), 1); // followed to its new place
    ds.appendRecord({3, QStringLiteral("terceiro bis"), QVariant(), QVariant()});
    EXPECT_EQ(ds.recNo(), 5); // after the equal key
    EXPECT_EQ(codes(ds), QList<int>({0, 1, 2, 3, 3, 5}));
    ds.clearIndex();
    // The edited row, now 0, is back in the place it had as 4: an index changes the view, not the
    // underlying order.
    EXPECT_EQ(codes(ds), QList<int>({3, 1, 5, 2, 0, 3})); // natural order again
    EXPECT_THROW(ds.setIndexFieldNames(QStringLiteral("NADA")), std::runtime_error);
}

// Rows added to an indexed view between look-ups (a fill by key locates before each write) go
// to the same places however many wait for them: after the rows of an equal key, in the order
// they came; and an edited key moves its row the same way.
TEST(DataSet, RowsAddedBetweenLookupsTakeTheOrderOfAnIndex)
{
    // The batch size sets how many rows gather before a locate. With 1 each row is placed on its
    // own; with 60 the single locate comes at SEQ 61, the last row; with 9 the last locate is at
    // SEQ 55, leaving six rows waiting for the locate on SEQ below.
    for (const int lote : {1, 2, 8, 9, 60}) {
        SCOPED_TRACE(lote);
        DataSet ds;
        ds.addField(QStringLiteral("GRUPO"), FieldType::Integer);
        ds.addField(QStringLiteral("SEQ"), FieldType::Integer);
        ds.createDataSet();
        ds.appendRecord({5, 0});
        ds.appendRecord({2, 1});
        ds.mergeChangeLog();
        ds.setIndexFieldNames(QStringLiteral("GRUPO"));
        // A plain model of the table, as pairs of GRUPO and SEQ in order of arrival, kept in step
        // with each post.
        std::vector<std::pair<int, int>> esperado{{5, 0}, {2, 1}};
        for (int seq = 2; seq < 62; ++seq) {
            // SEQ 2 gives 14 % 11 = 3 and SEQ 13 gives 91 % 11 = 3 again, so groups repeat every
            // eleven rows.
            const int grupo = (seq * 7) % 11; // repeats, out of order
            ds.append();
            ds.setValue(QStringLiteral("GRUPO"), grupo);
            ds.setValue(QStringLiteral("SEQ"), seq);
            ds.post();
            esperado.emplace_back(grupo, seq);
            if ((seq - 1) % lote == 0)
                ds.locate(QStringLiteral("GRUPO"), grupo); // the view settles here
        }
        // An edited key: its row goes after the rows of its new key.
        ASSERT_TRUE(ds.locate(QStringLiteral("SEQ"), 1));
        ds.edit();
        ds.setValue(QStringLiteral("GRUPO"), 3);
        ds.post();
        esperado[1].first = 3;
        // Entry 1 is the row with SEQ 1, whose group was just changed. Moving it to the end makes
        // the stable sort put it after the other rows of group 3; the sort keeps arrival order
        // inside each group.
        std::rotate(esperado.begin() + 1, esperado.begin() + 2, esperado.end()); // the latest edit comes last
        std::stable_sort(esperado.begin(), esperado.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<int> lidos, seqs;
        for (ds.first(); !ds.eof(); ds.next())
            lidos << ds.field(u"SEQ"_s).asInt();
        for (const auto &[g, q] : esperado)
            seqs << q;
        // SEQ is unique, so comparing it alone checks the order inside equal groups, which GRUPO
        // could not show.
        EXPECT_EQ(lidos, seqs);
        EXPECT_TRUE(ds.locate(QStringLiteral("GRUPO"), 10));
        EXPECT_EQ(ds.field(u"GRUPO"_s).asInt(), 10);
    }
}

TEST(DataSet, FilterHidesRowsAndFollowsEdits)
{
    DataSet ds;
    fill(ds);
    ds.setFilter([](const Record &r) { return r.text(u"NOME"_s).startsWith(QLatin1Char('b'), Qt::CaseInsensitive); });
    EXPECT_TRUE(ds.isFiltered());
    EXPECT_EQ(codes(ds), QList<int>({3, 4}));
    EXPECT_FALSE(ds.locate(QStringLiteral("CODIGO"), 1)); // filtered out
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("peteca"));
    // The new name no longer passes the filter, so the row leaves the view on post and the cursor
    // lands on the next visible one, code 4.
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.field(u"CODIGO"_s).asInt(), 4);
    // The new row is stored although the filter hides it: the count stays at 1, and code 9 appears
    // once the filter is cleared.
    ds.appendRecord({9, QStringLiteral("não passa"), QVariant(), QVariant()});
    EXPECT_EQ(ds.recordCount(), 1);
    ds.clearFilter();
    EXPECT_EQ(codes(ds), QList<int>({3, 1, 5, 2, 4, 9}));
}

TEST(DataSet, ChangeLogCountsCancelsRevertsAndMerges)
{
    DataSet ds;
    fill(ds);
    EXPECT_FALSE(ds.updatesPending());
    ds.locate(QStringLiteral("CODIGO"), 3);
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("bola nova"));
    ds.post();
    EXPECT_EQ(ds.updateStatus(), UpdateStatus::Modified);
    EXPECT_EQ(ds.field(u"NOME"_s).oldValue().toString(), QStringLiteral("bola"));
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("bola novíssima"));
    ds.post();
    EXPECT_EQ(ds.field(u"NOME"_s).oldValue().toString(), QStringLiteral("bola")); // the original, not the last
    ds.locate(QStringLiteral("CODIGO"), 5);
    ds.deleteRecord();
    ds.appendRecord({6, QStringLiteral("novo"), QVariant(), QVariant()});
    EXPECT_EQ(ds.updateStatus(), UpdateStatus::Inserted);
    ds.appendRecord({7, QStringLiteral("novo e apagado"), QVariant(), QVariant()});
    ds.deleteRecord(); // never existed: no log
    // Three records count: 3 modified, 5 deleted and 6 inserted. Two edits of one record are a
    // single change, and record 7 cancels itself out.
    EXPECT_EQ(ds.changeCount(), 3);

    ds.cancelUpdates();
    EXPECT_EQ(ds.changeCount(), 0);
    // Undoing all changes restores the deleted 5 to its old place between 1 and 2, not at the end,
    // and removes the inserted 6.
    EXPECT_EQ(codes(ds), QList<int>({3, 1, 5, 2, 4}));
    ds.first();
    EXPECT_EQ(ds.field(u"NOME"_s).asString(), QStringLiteral("bola"));

    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("x"));
    ds.post();
    // Reverts the current record alone, back to its values before the logged change.
    ds.revertRecord();
    EXPECT_EQ(ds.field(u"NOME"_s).asString(), QStringLiteral("bola"));
    ds.appendRecord({8, QStringLiteral("fica"), QVariant(), QVariant()});
    ds.first();
    ds.deleteRecord();
    // After the merge the deletion of 3 and the insertion of 8 are the new baseline, so the
    // cancelUpdates that follows cannot bring 3 back.
    ds.mergeChangeLog();
    EXPECT_EQ(ds.changeCount(), 0);
    ds.cancelUpdates(); // nothing to undo now
    EXPECT_EQ(codes(ds), QList<int>({1, 5, 2, 4, 8}));
}

TEST(DataSet, BookmarksHooksAndSignals)
{
    DataSet ds;
    fill(ds);
    ds.locate(QStringLiteral("CODIGO"), 5);
    // A bookmark identifies the row, not its position, so it still finds code 5 after the index
    // reorders the view. Once that row is deleted, gotoBookmark returns false.
    const RowId mark = ds.bookmark();
    ds.setIndexFieldNames(QStringLiteral("NOME"));
    ds.first();
    ASSERT_TRUE(ds.gotoBookmark(mark));
    EXPECT_EQ(ds.field(u"CODIGO"_s).asInt(), 5);
    ds.deleteRecord();
    EXPECT_FALSE(ds.gotoBookmark(mark));

    // Random access for models, and a look at every record whatever the filter.
    ds.setFilter([](const Record &r) { return r.value(u"CODIGO"_s).toInt() != 2; });
    // By NOME, with 5 deleted and 2 filtered out, the view is Água, bola, Bola. Record numbers
    // start at 1 but recordAt and bookmarkAt at 0, so record 2 is index 1. Reading at an index
    // leaves the cursor alone, and index 4 is past the three visible rows.
    ds.setRecNo(2);
    EXPECT_EQ(ds.recordAt(0).text(u"NOME"_s), QStringLiteral("Água"));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.bookmarkAt(1), ds.bookmark());
    EXPECT_THROW(ds.recordAt(4), std::runtime_error);
    EXPECT_TRUE(ds.anyRecord([](const Record &r) { return r.value(u"CODIGO"_s).toInt() == 2; }));
    EXPECT_FALSE(ds.anyRecord([](const Record &r) { return r.value(u"CODIGO"_s).toInt() == 5; })); // deleted
    ds.clearFilter();

    int next = -1;
    // Runs for each new record, before the caller sets anything. Its values do not mark the record
    // as modified, as the isModified check shows.
    ds.setOnNewRecord([&](DataSet &d) { d.setValue(QStringLiteral("CODIGO"), next--); });
    // An exception from this hook stops the post and reaches the caller, with the record still in
    // Insert and open to correction.
    ds.setBeforePost([](DataSet &d) {
        if (d.field(u"NOME"_s).asString() == QLatin1String("proibido"))
            throw std::runtime_error("recusado");
    });
    QSignalSpy scrolled(&ds, &DataSet::afterScroll);
    QSignalSpy changed(&ds, &DataSet::fieldChanged);
    ds.append();
    EXPECT_EQ(ds.field(u"CODIGO"_s).asInt(), -1);
    EXPECT_FALSE(ds.isModified());
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("proibido"));
    EXPECT_THROW(ds.post(), std::runtime_error);
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("permitido"));
    ds.post();
    // The spy was attached before append, so it counts CODIGO set by the hook and NOME set twice.
    // The signal's first argument is the field index, 0 for CODIGO.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.first().first().toInt(), 0);
    EXPECT_GE(scrolled.count(), 1);
    ds.insert();
    // The refused post did not run the new-record hook again, so the counter has moved just one
    // step, from -1 to -2.
    EXPECT_EQ(ds.field(u"CODIGO"_s).asInt(), -2);
}

TEST(DataSet, CopiesRowsAndFieldsFromAnother)
{
    DataSet source;
    fill(source);
    source.setFilter([](const Record &r) { return r.value(u"CODIGO"_s).toInt() % 2 == 1; });

    DataSet copy;
    // copyFrom takes over the field definitions and the rows the source's filter lets through, and
    // the copy starts without pending changes.
    copy.copyFrom(source);
    EXPECT_EQ(copy.fieldNames(), source.fieldNames());
    EXPECT_EQ(copy.fieldDef(u"VALOR"_s).scale, 2);
    EXPECT_EQ(codes(copy), QList<int>({3, 1, 5}));
    EXPECT_FALSE(copy.updatesPending());

    DataSet target;
    target.addField(QStringLiteral("nome"), FieldType::String, 30);
    target.addField(QStringLiteral("codigo"), FieldType::BigInt);
    target.addField(QStringLiteral("EXTRA"), FieldType::String, 5);
    target.createDataSet();
    // appendFrom keeps the target's own structure and pairs fields by name regardless of case or
    // order. Source fields without a partner, VALOR and DATA, are left out, and EXTRA stays null.
    // Unlike copyFrom, each row counts as an insertion, hence three changes.
    target.appendFrom(source);
    EXPECT_EQ(target.recordCount(), 3);
    EXPECT_EQ(target.changeCount(), 3);
    target.last();
    // The source's Integer is converted to the target's BigInt, so the value compares as a 64-bit
    // number.
    EXPECT_EQ(target.value(QStringLiteral("CODIGO")), QVariant(qlonglong(5)));
    EXPECT_EQ(target.value(QStringLiteral("NOME")).toString(), QStringLiteral("Caderno"));
    EXPECT_TRUE(target.value(QStringLiteral("EXTRA")).isNull());

    EXPECT_THROW(target.addField(QStringLiteral("MAIS"), FieldType::Integer), std::runtime_error); // open
    // Fields can be added only while closed, so closing lets the next call reach the duplicate
    // check, where NOME clashes with the existing "nome". Emptying, in turn, needs an open data
    // set.
    target.close();
    EXPECT_THROW(target.addField(QStringLiteral("NOME"), FieldType::Integer), std::runtime_error); // duplicate
    EXPECT_THROW(target.emptyDataSet(), std::runtime_error);
}

} // namespace
