/*
 * Exercises the XML data packet, a table of typed fields and rows, in both directions. What
 * write() produces must read back equal, packets laid out as other writers make them must give the
 * expected values, and damaged input or unfit values must end in a PacketError. everyType()
 * supplies the broad sample for the round trips, the truncations and the file test, while packet()
 * wraps hand-written FIELD and ROW elements in the envelope. Much of the work concerns encoding,
 * because a packet that declares none may hold Windows-1252 or UTF-8.
 */
#include "platform/Decimal.h"
#include "platform/Win1252.h"
#include "platform/cds/DataPacket.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::cds;

namespace {

// The dash, the curly quotes and the euro sign have Windows-1252 codes between 80 and 9F, which
// ISO-8859-1 gives to control characters, so this text tells the two apart.
const QString kAccented = QStringLiteral("Educação Básica – São João “Ação” €");

// The subtype decides what a blob column's cells hold: in everyType() Binary goes with a
// QByteArray, Text and WideText with a QString.
FieldDef blob(const QString &name, const QString &subtype)
{
    FieldDef f = FieldDef::of(name, FieldType::Blob);
    f.subtype = subtype;
    return f;
}

// One column of every type the packet knows, a full row, a row of NULLs, and a row of
// edge values.
DataPacket everyType()
{
    // The cells of each row below follow the order of p.fields, so a column added here needs a
    // value at the same place in the first and third rows.
    DataPacket p;
    FieldDef req = FieldDef::string(QStringLiteral("NOME"), 100);
    req.required = true;
    FieldDef wide = FieldDef::of(QStringLiteral("NOME_UNI"), FieldType::WideString);
    wide.width = 40;
    FieldDef money = FieldDef::of(QStringLiteral("PRECO"), FieldType::Double);
    // The Money subtype leaves the column a double: its cell is 1234.5678, not a Decimal, and
    // keeps four places.
    money.subtype = QStringLiteral("Money");
    FieldDef ro = FieldDef::of(QStringLiteral("PK_ID"), FieldType::Int32);
    ro.readOnly = true;
    ro.subtype = QStringLiteral("Autoinc");
    p.fields = {req,
                wide,
                FieldDef::of(QStringLiteral("I1"), FieldType::Int8),
                FieldDef::of(QStringLiteral("I2"), FieldType::Int16),
                ro,
                FieldDef::of(QStringLiteral("I8"), FieldType::Int64),
                FieldDef::of(QStringLiteral("UI1"), FieldType::UInt8),
                FieldDef::of(QStringLiteral("UI2"), FieldType::UInt16),
                FieldDef::of(QStringLiteral("UI4"), FieldType::UInt32),
                FieldDef::of(QStringLiteral("UI8"), FieldType::UInt64),
                FieldDef::of(QStringLiteral("VALOR_R8"), FieldType::Double),
                money,
                FieldDef::fixed(QStringLiteral("VALOR"), 18, 2),
                FieldDef::of(QStringLiteral("ATIVO"), FieldType::Boolean),
                FieldDef::of(QStringLiteral("DATA"), FieldType::Date),
                FieldDef::of(QStringLiteral("HORA"), FieldType::Time),
                FieldDef::of(QStringLiteral("MOMENTO"), FieldType::DateTime),
                blob(QStringLiteral("FOTO"), QStringLiteral("Binary")),
                blob(QStringLiteral("OBS"), QStringLiteral("Text")),
                blob(QStringLiteral("OBS_UNI"), QStringLiteral("WideText"))};
    // All 256 byte values, NUL and those XML forbids among them, so the blob survives only if it
    // is written in a text-only form such as base64.
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    // Integer columns sit at or next to a limit of their range. The QVariant types matter as well,
    // since the round trip compares them: an unsigned 32-bit column holds a qlonglong, an unsigned
    // 64-bit one a qulonglong. The Decimal stands for -1234567890123456.78, whose 18 digits a
    // double could not keep.
    p.rows.append({kAccented,
                   QStringLiteral("Ωmega ação"),
                   -128,
                   32767,
                   2147483647,
                   QVariant::fromValue<qlonglong>(-9223372036854775807LL),
                   255,
                   65535,
                   QVariant::fromValue<qlonglong>(4294967295LL),
                   QVariant::fromValue<qulonglong>(18446744073709551615ULL),
                   0.1,
                   1234.5678,
                   QVariant::fromValue(Decimal(-123456789012345678LL, 2)),
                   true,
                   QDate(2024, 2, 29),
                   QTime(23, 59, 58, 7),
                   QDateTime(QDate(2021, 1, 2), QTime(3, 4, 5, 600)),
                   bytes,
                   QStringLiteral("linha 1\r\nlinha 2 \"ação\" & <fim>"),
                   QStringLiteral("Ωmega\nação")});
    // Default QVariants, in the required NOME too: being required does not stop a NULL from being
    // written or read.
    p.rows.append(QVector<QVariant>(p.fields.size()));
    // Empty strings must come back as strings and not as NULL, so an attribute present but empty
    // differs from an absent one. The lowest 32-bit value is spelled -2147483647 - 1 because
    // 2147483648 does not fit an int and would change the type of the expression.
    p.rows.append({QStringLiteral(""),
                   QStringLiteral(""),
                   0,
                   -32768,
                   -2147483647 - 1,
                   QVariant::fromValue<qlonglong>(0),
                   0,
                   0,
                   QVariant::fromValue<qlonglong>(0),
                   QVariant::fromValue<qulonglong>(0),
                   -1.5e-300,
                   0.0,
                   QVariant::fromValue(Decimal(0, 2)),
                   false,
                   QDate(1899, 12, 30),
                   QTime(0, 0),
                   QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                   QByteArray(),
                   QStringLiteral(""),
                   QStringLiteral("")});
    p.params = {{QStringLiteral("LCID"), QStringLiteral("1046")}};
    return p;
}

// A packet as the class library writes it, around the given fields and rows.
QByteArray packet(const QByteArray &fields, const QByteArray &rows,
                  const QByteArray &decl = "<?xml version=\"1.0\" standalone=\"yes\"?>")
{
    // The two blanks after the declaration belong to the class library's form, by which the reader
    // tells its undeclared Windows-1252 from another writer's undeclared text. With an empty decl
    // the blanks stay, but there is no declaration for them to follow.
    return decl + "  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields + "</FIELDS><PARAMS/></METADATA><ROWDATA>"
           + rows + "</ROWDATA></DATAPACKET>";
}

// An empty result means the packet was accepted, so callers test for emptiness first. Only
// PacketError is caught; another exception would escape and fail the test.
QString errorOf(const QByteArray &bytes)
{
    try {
        DataPacket::read(bytes);
    } catch (const PacketError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(DataPacket, EveryTypeRoundTrips)
{
    const DataPacket p = everyType();
    const DataPacket back = DataPacket::read(p.write());
    ASSERT_EQ(back.fields.size(), p.fields.size());
    // Fields and cells are compared one at a time first, so that a failure names its row and
    // column; the size checks before each loop keep the indexes in range.
    for (int i = 0; i < p.fields.size(); ++i)
        EXPECT_EQ(back.fields[i], p.fields[i]) << p.fields[i].name.toStdString();
    ASSERT_EQ(back.rows.size(), p.rows.size());
    for (int r = 0; r < p.rows.size(); ++r)
        for (int i = 0; i < p.fields.size(); ++i) {
            const QVariant &want = p.rows[r][i];
            const QVariant &got = back.rows[r][i];
            // The type is checked apart from the value because QVariant's comparison converts
            // between numeric types: an int 255 equals a qlonglong 255, and a changed type would
            // pass unnoticed.
            EXPECT_EQ(got.typeId(), want.typeId()) << "row " << r << " " << p.fields[i].name.toStdString();
            EXPECT_EQ(got, want) << "row " << r << " " << p.fields[i].name.toStdString() << ": "
                                 << got.toString().toStdString();
        }
    EXPECT_EQ(back, p);
    // A second write of what was read gives the same bytes.
    EXPECT_EQ(back.write(), p.write());
}

TEST(DataPacket, WritesTheClassLibraryAnsiForm)
{
    DataPacket p;
    p.fields = {FieldDef::string(QStringLiteral("DESCRICAO"), 255)};
    // One value with each kind of character the writer treats differently: letters of the code
    // page, a letter outside it, markup, and line breaks and a tab. These last must go out as
    // references, since an XML parser turns raw ones in an attribute into blanks.
    p.rows = {{QString(kAccented + QStringLiteral(" Ω &\"<>\r\n\t"))}};
    const QByteArray out = p.write();
    EXPECT_TRUE(out.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\">"));
    // The bytes are Windows-1252 yet the declaration names no encoding, so a reader has to
    // recognise the form itself.
    EXPECT_FALSE(out.contains("encoding"));
    EXPECT_TRUE(out.contains("<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"255\"/>"));
    EXPECT_TRUE(out.contains(toWin1252(QStringLiteral("Educação")))); // one byte per letter
    EXPECT_TRUE(out.contains("\x80")); // the euro sign
    EXPECT_TRUE(out.contains(" &#937; &amp;&quot;&lt;&gt;&#13;&#10;&#9;\"")); // Ω kept as a reference
    EXPECT_EQ(DataPacket::read(out), p);
}

TEST(DataPacket, ReadsBothEncodings)
{
    // The dash is byte 96 in Windows-1252 and a control character in true ISO-8859-1. The case
    // labelled ISO-8859-1 therefore passes only if that label is read as Windows-1252.
    const QString text = QStringLiteral("Município de São João – ação");
    const QByteArray field = "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"60\"/>";
    const QByteArray ansi = "<ROW NOME=\"" + toWin1252(text) + "\"/>";
    const QByteArray utf8 = "<ROW NOME=\"" + text.toUtf8() + "\"/>";
    const QString utf16Text
        = QChar(0xFEFF) + QString::fromUtf8(packet(field, utf8, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"));
    // The bytes are the QString's own 16-bit units in the machine's order, which the leading FEFF
    // reveals to the reader. The length is doubled because size() counts units, not bytes.
    const QByteArray utf16(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    const struct
    {
        const char *label;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16 with BOM", utf16},
        {"no declaration, ANSI bytes", packet(field, ansi)},
        {"windows-1252", packet(field, ansi, "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>")},
        {"ISO-8859-1 label", packet(field, ansi, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>")},
        {"UTF-8 declared", packet(field, utf8, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")},
        // Another writer's form: the declaration without the class library's blanks after it.
        {"UTF-8 undeclared", "<?xml version=\"1.0\" standalone=\"yes\"?>" + packet(field, utf8, "").trimmed()},
        {"UTF-8 undeclared, no declaration", packet(field, utf8, "")},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + packet(field, utf8)},
        {"no declaration at all", packet(field, ansi, "")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        try {
            const DataPacket p = DataPacket::read(c.bytes);
            // An ASSERT leaves the whole test, so the remaining cases do not run; it stands here
            // because rows[0] must exist for the next check.
            ASSERT_EQ(p.rows.size(), 1);
            EXPECT_EQ(p.rows[0][0].toString(), text);
        } catch (const PacketError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

// Found by fuzzing: Windows-1252 text whose bytes also form UTF-8 ("Ä€" is C4 80, "Ã©" is
// C3 A9) came back changed from a packet we wrote, and bytes that only look like UTF-8
// ("à™š" is E0 99 9A, an overlong form) made our own packet unreadable.
TEST(DataPacket, AnsiTextThatLooksLikeUtf8ReadsBackUnchanged)
{
    // The first two texts give bytes that are valid UTF-8 for other letters. The last two give
    // bytes strict UTF-8 rejects: ED A0 80 would be a surrogate, F4 90 80 80 lies beyond U+10FFFF.
    const QString textos[] = {
        QStringLiteral("Impostos\u00C4\u20ACtra"), // Ä€
        QStringLiteral("Caf\u00C3\u00A9 \u00C2\u00BA"), // Ã© Âº
        QStringLiteral("Impodo \"nc\"\u00E0\u2122\u0161sto"), // à™š
        QStringLiteral("\u00ED\u00A0\u20AC \u00F4\u0090\u20AC\u20AC"), // ED A0 80, F4 90 80 80
    };
    for (const QString &t : textos) {
        SCOPED_TRACE(t.toStdString());
        DataPacket p;
        p.fields = {FieldDef::string(QStringLiteral("DESCRICAO"), 255)};
        p.rows = {{t}};
        const QByteArray escrito = p.write();
        // Only the quotation marks around nc are escaped; the letters keep their single bytes,
        // which proves the ambiguous sequence really is in the packet.
        EXPECT_TRUE(escrito.contains(toWin1252(t).replace("\"", "&quot;"))); // one byte per letter
        try {
            const DataPacket lido = DataPacket::read(escrito);
            ASSERT_EQ(lido.rows.size(), 1);
            EXPECT_EQ(lido.rows[0][0].toString(), t);
            EXPECT_EQ(lido, p);
        } catch (const PacketError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }

    // Another writer's undeclared packet with those bytes: Windows-1252 unless every byte is
    // strict UTF-8; one that is strict UTF-8 reads as such.
    const QByteArray field = "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"60\"/>";
    const struct
    {
        QByteArray bytes;
        QString text;
    } alheios[] = {
        {"\xE0\x99\x9A", QStringLiteral("\u00E0\u2122\u0161")},
        {"\xED\xA0\x80", QStringLiteral("\u00ED\u00A0\u20AC")},
        {"\xF4\x90\x80\x80", QStringLiteral("\u00F4\u0090\u20AC\u20AC")},
        {"\xC4\x80", QStringLiteral("\u0100")},
    };
    // With no declaration the bytes alone decide. C4 80 reads here as the one letter U+0100, while
    // the same two bytes in our own packet above stay two letters; E0 99 9A fails as UTF-8 and
    // falls back to three.
    for (const auto &a : alheios) {
        SCOPED_TRACE(a.bytes.toHex().toStdString());
        try {
            const DataPacket p = DataPacket::read(packet(field, "<ROW NOME=\"" + a.bytes + "\"/>", ""));
            ASSERT_EQ(p.rows.size(), 1);
            EXPECT_EQ(p.rows[0][0].toString(), a.text);
        } catch (const PacketError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

TEST(DataPacket, DecodesEntities)
{
    // Covers the five named entities, a decimal reference (231 is ç) and a hexadecimal one (E3 is
    // ã). The line break survives because it is given as references.
    const DataPacket p
        = DataPacket::read(packet("<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"80\"/>",
                                  "<ROW A=\"x &amp; y &quot;z&quot; &lt;&gt; &apos;&#13;&#10;&#231;&#xE3;o\"/>"));
    EXPECT_EQ(p.rows[0][0].toString(), QStringLiteral("x & y \"z\" <> '\r\nção"));
}

TEST(DataPacket, ReadsTheClassLibraryValueForms)
{
    // The first row uses the compact forms, where the digits after the last colon are seconds and
    // milliseconds run together: 15250 is 15 s and 250 ms. The second row uses the ISO forms,
    // which must give the same instant.
    const DataPacket p = DataPacket::read(
        packet("<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"18\"/>"
               "<FIELD attrname=\"QUANDO\" fieldtype=\"dateTime\"/>"
               "<FIELD attrname=\"HORA\" fieldtype=\"time\"/>"
               "<FIELD attrname=\"DIA\" fieldtype=\"date\"/>"
               "<FIELD attrname=\"OK\" fieldtype=\"boolean\"/>"
               "<FIELD attrname=\"VALOR_TOTAL\" fieldname=\"VALOR TOTAL\" fieldtype=\"r8\"/>",
               "<ROW RowState=\"4\" VALOR=\"-0001.5\" QUANDO=\"20240131T14:30:15250\" HORA=\"08:05:00000\" "
               "DIA=\"20240131\" OK=\"true\" VALOR_TOTAL=\"1E-3\"/>"
               "<ROW VALOR=\"12\" QUANDO=\"2024-01-31T14:30:15.250\" HORA=\"08:05:00\" OK=\"FALSE\"/>"
               "<ROW VALOR=\"+.125\"/>"));
    ASSERT_EQ(p.rows.size(), 3);
    ASSERT_EQ(p.rows[0][0].metaType(), QMetaType::fromType<Decimal>());
    // DECIMALS acts as a minimum scale: -0001.5 is padded to -1.50 and 12 to 12.00, while +.125
    // keeps its third place.
    EXPECT_EQ(p.rows[0][0].value<Decimal>().toString(), QStringLiteral("-1.50"));
    EXPECT_EQ(p.rows[1][0].value<Decimal>().toString(), QStringLiteral("12.00"));
    EXPECT_EQ(p.rows[2][0].value<Decimal>().toString(), QStringLiteral("0.125")); // never rounded away
    EXPECT_EQ(p.rows[0][1].toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(14, 30, 15, 250)));
    EXPECT_EQ(p.rows[1][1].toDateTime(), p.rows[0][1].toDateTime());
    EXPECT_EQ(p.rows[0][2].toTime(), QTime(8, 5));
    EXPECT_EQ(p.rows[0][3].toDate(), QDate(2024, 1, 31));
    EXPECT_TRUE(p.rows[1][3].isNull());
    EXPECT_EQ(p.rows[0][4], QVariant(true));
    EXPECT_EQ(p.rows[1][4], QVariant(false));
    // When fieldname is present it gives the field its name, and attrname only says which row
    // attribute holds the value.
    EXPECT_EQ(p.fields[5].name, QStringLiteral("VALOR TOTAL"));
    EXPECT_DOUBLE_EQ(p.rows[0][5].toDouble(), 0.001);
    // RowState 4 reads as RowInserted, and a row without the attribute counts as RowUnchanged.
    EXPECT_EQ(p.rowStates, (QVector<int>{RowInserted, RowUnchanged, RowUnchanged}));
    // A name that is not an XML name survives our own write too.
    EXPECT_EQ(DataPacket::read(p.write()), p);
}

TEST(DataPacket, CodeListBindsColumnsByName)
{
    // Later layout, with CODIGO declared and given before CODIGO_INSTITU.
    const DataPacket p
        = DataPacket::read(packet("<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"1\"/>"
                                  "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"25\"/>"
                                  "<FIELD attrname=\"CODIGO_INSTITU\" fieldtype=\"i4\"/>"
                                  "<FIELD attrname=\"CODIGO_PLANILHA\" fieldtype=\"i4\"/>"
                                  "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"255\"/>",
                                  "<ROW CODIGO=\"41112\" CODIGO_INSTITU=\"12\" TIPO=\"V\" CODIGO_PLANILHA=\"3\" "
                                  "DESCRICAO=\"Impostos sobre o Patrim\xF4nio\"/>"
                                  "<ROW TIPO=\"V\" CODIGO_INSTITU=\"13\" CODIGO_PLANILHA=\"1\" CODIGO=\"3190\"/>"));
    ASSERT_EQ(p.rows.size(), 2);
    // indexOf ignores case, as the lower-case codigo shows, and compares whole names, so CODIGO is
    // not mistaken for CODIGO_INSTITU. Cells are thus found by name, whatever the order of the
    // attributes in the row.
    const auto at = [&](int row, const char *name) { return p.rows[row][p.indexOf(QLatin1String(name))]; };
    EXPECT_EQ(at(0, "codigo").toString(), QStringLiteral("41112"));
    EXPECT_EQ(at(0, "CODIGO_INSTITU"), QVariant(12));
    EXPECT_EQ(at(0, "CODIGO_PLANILHA"), QVariant(3));
    EXPECT_EQ(at(0, "DESCRICAO").toString(), QStringLiteral("Impostos sobre o Patrimônio"));
    EXPECT_TRUE(at(1, "DESCRICAO").isNull()); // absent attribute
    EXPECT_EQ(p.fields[p.indexOf(QStringLiteral("CODIGO"))].width, 25);

    // The layout up to 2020: a title row has no CHAVE.
    const DataPacket old = DataPacket::read(
        packet("<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"30\"/><FIELD attrname=\"CODIGO\" "
               "fieldtype=\"string\" WIDTH=\"30\"/><FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" "
               "WIDTH=\"255\"/><FIELD attrname=\"CHAVE\" fieldtype=\"string\" WIDTH=\"30\"/><FIELD "
               "attrname=\"TAG\" fieldtype=\"string\" WIDTH=\"30\"/>",
               "<ROW TIPO=\"T\" CODIGO=\"41\" DESCRICAO=\"RECEITAS CORRENTES\"/>"
               "<ROW TIPO=\"A\" CODIGO=\"41112\" DESCRICAO=\"IPTU\" CHAVE=\"#\"/>"));
    // The missing attribute gives a NULL in its own column and does not shift the others.
    EXPECT_TRUE(old.rows[0][3].isNull());
    EXPECT_EQ(old.rows[1][3].toString(), QStringLiteral("#"));
}

TEST(DataPacket, EveryTruncationIsRefused)
{
    const QByteArray whole = everyType().write();
    // The prefixes run from empty to one byte short of the whole, so losing just the final bracket
    // must be refused too. Only some message is asked for here, since the wording varies with the
    // place of the cut: an empty input is reported as vazio.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const QString err = errorOf(whole.left(n));
        ASSERT_FALSE(err.isEmpty()) << "prefix of " << n << " bytes was accepted";
    }
    // Forty bytes are more than the closing ROWDATA and DATAPACKET tags take (23), so the cut
    // reaches back beyond them; the message must speak of an incomplete packet.
    EXPECT_TRUE(errorOf(whole.left(whole.size() - 40)).contains(QStringLiteral("incompleto")));
}

TEST(DataPacket, GarbledPacketsAreRefused)
{
    const QByteArray s20 = "<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"20\"/>";
    const QByteArray i2 = "<FIELD attrname=\"N\" fieldtype=\"i2\"/>";
    // 200000 open elements and no end: a reader that went one call deeper for each would exhaust
    // the stack before it could report anything.
    QByteArray deep = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS/><PARAMS>";
    for (int i = 0; i < 200000; ++i)
        deep += "<P>";
    // Each expected fragment is part of the Portuguese message, so rewording a message means
    // changing it here. Some cases mark limits: 40000 exceeds the 32767 of an i2, 20241332 has
    // month 13 and day 32, and 1,50 has a comma where a point is required. Bytes E7 E3 under a
    // declared UTF-8 are refused, with no fallback to Windows-1252 as in the undeclared packets.
    const struct
    {
        const char *label;
        QByteArray bytes;
        const char *expect; // a fragment of the message
    } cases[] = {
        {"empty", "", "vazio"},
        {"deeply nested, unclosed", deep, "incompleto"},
        {"not XML", "\x01\x02garbage\xFF\xFE", "Pacote de dados"},
        {"other root", "<?xml version=\"1.0\"?><RECORDS/>", "não é um pacote de dados"},
        {"no metadata", "<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>", "inesperado"},
        {"unknown type", packet("<FIELD attrname=\"A\" fieldtype=\"r16\"/>", ""), "desconhecido"},
        {"nested", packet("<FIELD attrname=\"A\" fieldtype=\"nested\"/>", ""), "aninhada"},
        {"nameless field", packet("<FIELD fieldtype=\"i4\"/>", ""), "sem nome"},
        {"duplicate field", packet(s20 + s20, ""), "duas vezes"},
        {"bad width", packet("<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"x\"/>", ""), "WIDTH"},
        {"integer text", packet(i2, "<ROW N=\"12a\"/>"), "12a"},
        {"integer range", packet(i2, "<ROW N=\"40000\"/>"), "40000"},
        {"date", packet("<FIELD attrname=\"D\" fieldtype=\"date\"/>", "<ROW D=\"20241332\"/>"), "data"},
        {"boolean", packet("<FIELD attrname=\"B\" fieldtype=\"boolean\"/>", "<ROW B=\"sim\"/>"), "lógico"},
        {"decimal too large",
         packet("<FIELD attrname=\"V\" fieldtype=\"fixed\" DECIMALS=\"2\"/>", "<ROW V=\"123456789012345678901.50\"/>"),
         "decimal"},
        {"decimal", packet("<FIELD attrname=\"V\" fieldtype=\"fixed\" DECIMALS=\"2\"/>", "<ROW V=\"1,50\"/>"),
         "decimal"},
        {"base64", packet("<FIELD attrname=\"F\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>", "<ROW F=\"@@@\"/>"),
         "base64"},
        {"unknown row attribute", packet(s20, "<ROW B=\"1\"/>"), "não é um campo"},
        {"text in rowdata", packet(s20, "<ROW A=\"1\"/>lixo"), "texto inesperado"},
        {"child of row", packet(s20, "<ROW A=\"1\"><X/></ROW>"), "inesperado"},
        {"mismatched tag", packet(s20, "<ROW A=\"1\"></ROWDATA>"), "mal formado"},
        {"bare ampersand", packet(s20, "<ROW A=\"a & b\"/>"), "mal formado"},
        {"content after the end", packet(s20, "") + "<DATAPACKET/>", "Pacote de dados"},
        {"bad UTF-8", packet(s20, "<ROW A=\"\xE7\xE3o\"/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), "UTF-8"},
        {"unknown encoding", packet(s20, "", "<?xml version=\"1.0\" encoding=\"EBCDIC\"?>"), "codificação"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString err = errorOf(c.bytes);
        // An accepted packet stops the test here, before its empty message is searched for the
        // fragment.
        ASSERT_FALSE(err.isEmpty());
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.expect))) << err.toStdString();
    }
}

TEST(DataPacket, WriteRefusesValuesThatDoNotFit)
{
    // Writes a packet of one field and one cell and returns the error text, empty when the value
    // was accepted. Both return statements must yield a QString, as the lambda's type is deduced
    // from them.
    const auto writeError = [](const FieldDef &f, const QVariant &v) {
        DataPacket p;
        p.fields = {f};
        p.rows = {{v}};
        try {
            p.write();
        } catch (const PacketError &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_TRUE(writeError(FieldDef::of(QStringLiteral("N"), FieldType::Int32), QStringLiteral("doze"))
                    .contains(QStringLiteral("N")));
    // 70000 is a valid int but exceeds the 32767 of the column, so the declared type sets the
    // range, not the QVariant's.
    EXPECT_FALSE(writeError(FieldDef::of(QStringLiteral("N"), FieldType::Int16), 70000).isEmpty());
    // A fixed column takes no exponent, although an r8 column reads 1E-3.
    EXPECT_FALSE(writeError(FieldDef::fixed(QStringLiteral("V"), 18, 2), QStringLiteral("1e5")).isEmpty());
    // XML 1.0 has no way to carry character 1, not even as a reference, so writing it would
    // produce a packet no parser accepts.
    EXPECT_FALSE(writeError(FieldDef::string(QStringLiteral("A"), 10), QStringLiteral("a\x01")).isEmpty());
    EXPECT_FALSE(writeError(FieldDef::of(QStringLiteral("D"), FieldType::Date), QStringLiteral("ontem")).isEmpty());
    EXPECT_FALSE(writeError(FieldDef::fixed(QStringLiteral("V"), 18, 2), QStringLiteral("1,5")).isEmpty());
    // Values of a neighbouring type are converted exactly.
    EXPECT_TRUE(writeError(FieldDef::fixed(QStringLiteral("V"), 18, 2), 0.1).isEmpty());
    EXPECT_TRUE(writeError(FieldDef::fixed(QStringLiteral("V"), 18, 2), 12).isEmpty());
    EXPECT_TRUE(writeError(FieldDef::fixed(QStringLiteral("V"), 18, 2), QStringLiteral("-3.5")).isEmpty());
    DataPacket money;
    money.fields = {FieldDef::fixed(QStringLiteral("V"), 18, 2)};
    // Decimal(1, 1) is 0.1 at one place and is padded to 0.10. The double 0.1 gives the same text,
    // not the longer binary expansion behind it, and the string 7 becomes 7.00.
    money.rows = {{QVariant::fromValue(Decimal(1, 1))}, {0.1}, {QStringLiteral("7")}};
    EXPECT_TRUE(money.write().contains("<ROW V=\"0.10\"/><ROW V=\"0.10\"/><ROW V=\"7.00\"/>"));
}

TEST(DataPacket, FileRoundTripAndMissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MERAX_RECEITA_2023.XML"));
    const DataPacket p = everyType();
    p.writeFile(path);
    EXPECT_EQ(DataPacket::readFile(path), p);
    try {
        // The read must throw, so the next line is reached only on failure. The message has to
        // carry the file's name, which tells the user what to look for.
        DataPacket::readFile(dir.filePath(QStringLiteral("FALTA.XML")));
        ADD_FAILURE() << "a missing file was read";
    } catch (const PacketError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("FALTA.XML")));
    }
}

// Found by fuzzing: a name with a letter outside Windows-1252 went out as a character
// reference inside the attribute's name, and the packet we wrote did not read back.
TEST(DataPacket, NamesOutsideTheCodePageStillReadBack)
{
    // The D after B7 is written as \x44 because a hexadecimal escape takes every hex digit that
    // follows, and a plain D would be swallowed into it. C6 B7 is U+01B7, outside Windows-1252,
    // while Ç and à are inside it.
    const QByteArray lido
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
          "<FIELD attrname=\"C\xC6\xB7\x44IGO\" fieldtype=\"string\" WIDTH=\"5\"/>"
          "<FIELD attrname=\"DESCRI\xC3\x87\xC3\x83O\" fieldtype=\"string\" WIDTH=\"5\"/></FIELDS>"
          "<PARAMS LCID=\"1046\"/></METADATA><ROWDATA><ROW C\xC6\xB7\x44IGO=\"a\" DESCRI\xC3\x87\xC3\x83O=\"b\"/>"
          "</ROWDATA></DATAPACKET>";
    const DataPacket p = DataPacket::read(lido);
    // The writer must give the first field a substitute attribute and keep its true name beside
    // it, as with VALOR TOTAL above; otherwise neither the name nor its cell would come back.
    const DataPacket relido = DataPacket::read(p.write());
    EXPECT_EQ(relido, p);
    EXPECT_EQ(relido.fields.at(0).name, QString::fromUtf8("C\xC6\xB7\x44IGO"));
    // A name the code page holds keeps its own attribute.
    EXPECT_TRUE(p.write().contains("attrname=\"DESCRI\xC7\xC3O\""));

    // A parameter has no second name to fall back on: refused, as other invalid names are.
    DataPacket comParametro = p;
    // D1 BB is U+047B, a letter the code page lacks. The change is made on a copy, so the failure
    // can only come from the parameter: p itself has just been written.
    comParametro.params = {{QString::fromUtf8("CHANGE_L\xD1\xBB"), QStringLiteral("1 0 4")}};
    try {
        comParametro.write();
        ADD_FAILURE() << "wrote a parameter name that does not read back";
    } catch (const PacketError &e) {
        // The whole message is compared, so the offending name must appear in it with its original
        // letter and not as a reference.
        EXPECT_EQ(e.message(), QString::fromUtf8("Não é possível gravar o pacote de dados: parâmetro de nome "
                                                 "inválido \"CHANGE_L\xD1\xBB\"."));
    }
}
