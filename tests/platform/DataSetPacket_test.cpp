// DataSet to and from the client-dataset data packet.
#include "platform/Decimal.h"
#include "platform/cds/DataPacket.h"
#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace platform;

namespace {

// Builds a data set holding one field of each kind used here, saves it to bytes and loads those
// into a second, empty data set, then compares field definitions first and values after. Loading
// brings its own structure, so the second set gets no addField or createDataSet call. The other
// tests feed loadFromBytes with a handwritten packet carrying change-log rows and with cut-off
// packets, which must raise PacketError and leave the target as it was.
TEST(DataSetPacket, EveryFieldTypeSurvivesSaveAndLoad)
{
    DataSet ds;
    ds.addField(QStringLiteral("NOME"), FieldType::String, 40, true);
    ds.addField(QStringLiteral("LIVRE"), FieldType::String); // no size: width from the values
    ds.addField(QStringLiteral("PEQ"), FieldType::SmallInt);
    ds.addField(QStringLiteral("N"), FieldType::Integer);
    ds.addField(QStringLiteral("GRANDE"), FieldType::BigInt);
    FieldDef valor(QStringLiteral("VALOR"), FieldType::Decimal);
    valor.scale = 2;
    ds.addField(valor);
    ds.addField(QStringLiteral("REAL"), FieldType::Double);
    ds.addField(QStringLiteral("DIA"), FieldType::Date);
    ds.addField(QStringLiteral("HORA"), FieldType::Time);
    ds.addField(QStringLiteral("QUANDO"), FieldType::DateTime);
    ds.addField(QStringLiteral("SN"), FieldType::Boolean);
    ds.addField(QStringLiteral("TEXTO"), FieldType::Memo);
    ds.addField(QStringLiteral("BRUTO"), FieldType::Blob);
    ds.createDataSet();
    // One value per field, in the order of the addField calls, since the comparison below pairs
    // them by index. The values pick edge cases: quotes, angle brackets and an ampersand that XML
    // must escape, a line break in the memo, a leap day, and 2 to the 50th, which does not fit 32
    // bits. The blob gives its length, 3, because it starts with a zero byte that would end a C
    // string.
    const QVariantList full{QStringLiteral("Conceição & <Filhos> \"Ltda\""),
                            QStringLiteral("livre ção"),
                            -7,
                            123456,
                            qlonglong(1) << 50,
                            QVariant::fromValue(Decimal(-123456789, 2)),
                            0.25,
                            QDate(2024, 2, 29),
                            QTime(23, 59, 58),
                            QDateTime(QDate(2024, 1, 1), QTime(1, 2, 3)),
                            true,
                            QStringLiteral("linha 1\nlinha 2 à"),
                            QByteArray("\x00\x01\xff", 3)};
    ds.appendRecord(full);
    // A record may give fewer values than there are fields; the rest stay null, and the checks at
    // the end expect them null after loading too.
    ds.appendRecord({QStringLiteral("só o nome")});
    ds.appendRecord({QStringLiteral("apagado")});
    // Appending leaves the cursor on the new row, so this removes "apagado", which must then be
    // absent from the packet.
    ds.deleteRecord();
    ds.setFilter([](const Record &r) { return r.text(u"NOME"_s).startsWith(QLatin1String("só")); });

    const QByteArray bytes = ds.saveToBytes();
    DataSet back;
    back.loadFromBytes(bytes);
    EXPECT_EQ(back.fieldNames(), ds.fieldNames());
    for (int i = 0; i < ds.fieldCount(); ++i) {
        SCOPED_TRACE(ds.fieldDef(i).name.toStdString());
        EXPECT_EQ(back.fieldDef(i).type, ds.fieldDef(i).type);
    }
    EXPECT_EQ(back.fieldDef(u"NOME"_s).size, 40);
    EXPECT_TRUE(back.fieldDef(u"NOME"_s).required);
    EXPECT_EQ(back.fieldDef(u"VALOR"_s).scale, 2);
    ASSERT_EQ(back.recordCount(), 2); // the filter does not limit what is saved
    EXPECT_FALSE(back.updatesPending());
    back.first();
    for (int i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(back.fieldDef(i).name.toStdString());
        // Decimal values are taken out of the variant and compared with the type's own equality.
        if (back.fieldDef(i).type == FieldType::Decimal)
            EXPECT_EQ(back.value(i).value<Decimal>(), full.at(i).value<Decimal>());
        else
            EXPECT_EQ(back.value(i), ds.fieldDef(i).type == FieldType::SmallInt ? QVariant(-7) : full.at(i));
    }
    back.next();
    EXPECT_EQ(back.field(u"NOME"_s).asString(), QStringLiteral("só o nome"));
    EXPECT_TRUE(back.value(QStringLiteral("VALOR")).isNull());
    EXPECT_TRUE(back.value(QStringLiteral("BRUTO")).isNull());
}

TEST(DataSetPacket, ChangeLogInAPacketLoadsAsCurrentRows)
{
    // RowState 4 is an inserted row and 2 a deleted one. State 1 holds a row before an edit, and
    // the 8 after it carries just the changed fields, so the pair gives one row: CODIGO "mod" from
    // the first, VALOR 3.50 from the second. Five ROW elements thus load as three records. The
    // bytes e7 and e3 are "ç" and "ã" in Latin-1, with no encoding declared.
    const QByteArray xml = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                           "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"10\"/>"
                           "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" WIDTH=\"18\" DECIMALS=\"2\"/>"
                           "</FIELDS><PARAMS/></METADATA><ROWDATA>"
                           "<ROW RowState=\"4\" CODIGO=\"novo\" VALOR=\"1.50\"/>"
                           "<ROW CODIGO=\"A\xe7\xe3o\" VALOR=\"2\"/>"
                           "<ROW RowState=\"1\" CODIGO=\"mod\" VALOR=\"3.00\"/>"
                           "<ROW RowState=\"8\" VALOR=\"3.50\"/>"
                           "<ROW RowState=\"2\" CODIGO=\"apagado\" VALOR=\"9\"/>"
                           "</ROWDATA></DATAPACKET>";
    DataSet ds;
    ds.loadFromBytes(xml);
    QStringList rows;
    for (ds.first(); !ds.eof(); ds.next())
        rows << ds.field(u"CODIGO"_s).asString() + QLatin1Char('=') + ds.field(u"VALOR"_s).asString();
    // The plain "2" reads back as 2.00 because the field declares two decimals.
    EXPECT_EQ(rows, QStringList({u"novo=1.50"_s, u"Ação=2.00"_s, u"mod=3.50"_s}));
    // Inserted and modified rows in the packet become the loaded baseline, not pending changes.
    EXPECT_FALSE(ds.updatesPending());
}

TEST(DataSetPacket, BrokenPacketLeavesTheDataSetAsItWas)
{
    DataSet ds;
    ds.addField(QStringLiteral("A"), FieldType::Integer);
    ds.createDataSet();
    ds.appendRecord({1});
    QByteArray bytes = ds.saveToBytes();
    // Cutting the last third removes the closing tags, so the packet starts well and fails partway
    // through reading.
    bytes.chop(bytes.size() / 3);
    DataSet target;
    target.addField(QStringLiteral("B"), FieldType::String, 5);
    target.createDataSet();
    target.appendRecord({QStringLiteral("fica")});
    EXPECT_THROW(target.loadFromBytes(bytes), cds::PacketError);
    // The target keeps its own field B and its row; field A, which a partial load might have
    // brought in, must not appear.
    EXPECT_EQ(target.fieldNames(), QStringList({u"B"_s}));
    EXPECT_EQ(target.field(u"B"_s).asString(), QStringLiteral("fica"));
    EXPECT_THROW(target.loadFromBytes(QByteArray("<DATAPACKET><ROWDATA>")), cds::PacketError);
    EXPECT_EQ(target.recordCount(), 1);
}

} // namespace
