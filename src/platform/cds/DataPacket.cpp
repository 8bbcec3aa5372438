/*
 * Converts between DATAPACKET XML documents and a DataPacket holding field definitions, parameters
 * and rows of QVariant values. Reading first settles the character encoding from the byte-order
 * mark, the declaration or the content, then walks the XML once; the fields must come before the
 * rows, because each row attribute is looked up among them. Writing checks the names and row
 * widths, then turns each value into text by its column type and escapes it for Windows-1252.
 * parseValue() and formatValue() are the two halves of one text format, so a change in one needs
 * its counterpart in the other.
 */
#include "platform/cds/DataPacket.h"

#include "platform/SafeFile.h"

#include "platform/Decimal.h"
#include "platform/Win1252.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTime>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>

namespace platform::cds {
namespace {

QString q(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The reason goes into the message as it stands, so callers bring their own full stop; finish()
// adds it for its callers.
[[noreturn]] void fail(const QString &what)
{
    throw PacketError(QStringLiteral("Pacote de dados inválido: %1").arg(what));
}

// ---------------------------------------------------------------- encoding

enum class Encoding { Ansi, Utf8, Utf16 };

// The encoding pseudo-attribute of the XML declaration, or empty.
QString declaredEncoding(const QByteArray &bytes)
{
    // Whitespace before the declaration is tolerated here, so a document that starts with blank
    // lines still has its encoding looked up.
    if (!bytes.startsWith("<?xml") && !bytes.trimmed().startsWith("<?xml"))
        return QString();
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return QString();
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    // Only the bytes up to the end of the declaration are searched, so the word encoding in a
    // field value further down cannot choose the code page. Latin-1 maps every byte to a
    // character, which lets the declaration be read before the encoding is known.
    const auto m = re.match(QString::fromLatin1(bytes.left(end)));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// How every packet of the class library's XML form without UTF-8 marking opens, and so every
// packet write() makes: the declaration names no encoding and the bytes are Windows-1252.
constexpr char kAnsiProlog[] = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET";

// Text of a packet that declares no encoding. One that opens as the class library writes is
// Windows-1252 whatever its bytes look like: "Ä€" is C4 80 there, which is also valid UTF-8.
// Other writers' undeclared packets are UTF-8 when they hold a byte beyond ASCII and decode
// as strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF): Portuguese
// text in Windows-1252 practically never does. Anything else is Windows-1252.
QString decodeUndeclared(const QByteArray &bytes)
{
    if (!bytes.startsWith(kAnsiProlog)) {
        const bool beyondAscii
            = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (beyondAscii) {
            // Stateless makes a sequence cut off at the end of the bytes an error instead of input
            // still pending, so such text falls through to Windows-1252.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = utf8(bytes);
            if (!utf8.hasError())
                return text;
        }
    }
    return fromWin1252(bytes);
}

// A byte-order mark outranks the declaration, the declared name comes next, and only a document
// with neither is judged by its content. An encoding name not listed here is refused rather than
// guessed, because a wrong guess would put wrong letters into the data without any error.
QString decode(const QByteArray &bytes)
{
    Encoding enc = Encoding::Ansi;
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        enc = Encoding::Utf8;
        body = body.mid(3);
    } else if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF")) {
        // The mark is left in the body, unlike the UTF-8 one: the UTF-16 decoder reads the byte
        // order from it and drops it.
        enc = Encoding::Utf16;
    } else {
        const QString name = declaredEncoding(body).toLower();
        if (name.isEmpty())
            return decodeUndeclared(body);
        if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
            enc = Encoding::Utf8;
        else if (name == QLatin1String("windows-1252") || name == QLatin1String("cp1252")
                 || name == QLatin1String("iso-8859-1") || name == QLatin1String("iso8859-1")
                 || name == QLatin1String("latin1") || name == QLatin1String("latin-1")
                 || name == QLatin1String("us-ascii") || name == QLatin1String("ascii"))
            enc = Encoding::Ansi; // Windows labels its ANSI code page ISO-8859-1 too
        else if (name.startsWith(QLatin1String("utf-16")))
            enc = Encoding::Utf16;
        else
            throw PacketError(
                QStringLiteral("Pacote de dados com codificação de caracteres não suportada: %1.").arg(q(name)));
    }
    if (enc == Encoding::Ansi)
        return fromWin1252(body);
    QStringDecoder decoder(enc == Encoding::Utf8 ? QStringDecoder::Utf8 : QStringDecoder::Utf16);
    QString text = decoder(body);
    // There is no fallback to Windows-1252 here: the document said what it is by mark or
    // declaration, so bytes that contradict it are an error.
    if (decoder.hasError())
        fail(QStringLiteral("o documento contém bytes que não são texto %1.")
                 .arg(enc == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("UTF-16")));
    return text;
}

// ---------------------------------------------------------------- values

QString typeLabel(FieldType t)
{
    // These words complete the sentence "não é ... válido" in the errors of readRows() and
    // formatValue(), hence no article and no capital.
    switch (t) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
    case FieldType::UInt8:
    case FieldType::UInt16:
    case FieldType::UInt32:
    case FieldType::UInt64: return QStringLiteral("número inteiro");
    case FieldType::Float:
    case FieldType::Double: return QStringLiteral("número");
    case FieldType::Fixed:
    case FieldType::FixedFmt: return QStringLiteral("número decimal");
    case FieldType::Boolean: return QStringLiteral("valor lógico");
    case FieldType::Date: return QStringLiteral("data");
    case FieldType::Time: return QStringLiteral("hora");
    case FieldType::DateTime:
    case FieldType::SqlDateTime: return QStringLiteral("data e hora");
    case FieldType::Blob: return QStringLiteral("conteúdo binário (base64)");
    default: return QStringLiteral("texto");
    }
}

// Gives the inclusive limits of an integer column and returns false for every other type, leaving
// lo and hi untouched. UInt64 is among those others because its upper half does not fit a qint64;
// the callers handle it in a case of their own.
bool intRange(FieldType t, qint64 *lo, qint64 *hi)
{
    switch (t) {
    case FieldType::Int8:
        *lo = -128;
        *hi = 127;
        return true;
    case FieldType::Int16:
        *lo = -32768;
        *hi = 32767;
        return true;
    case FieldType::Int32:
        *lo = std::numeric_limits<qint32>::min();
        *hi = std::numeric_limits<qint32>::max();
        return true;
    case FieldType::Int64:
        *lo = std::numeric_limits<qint64>::min();
        *hi = std::numeric_limits<qint64>::max();
        return true;
    case FieldType::UInt8:
        *lo = 0;
        *hi = 255;
        return true;
    case FieldType::UInt16:
        *lo = 0;
        *hi = 65535;
        return true;
    case FieldType::UInt32:
        *lo = 0;
        *hi = 4294967295LL;
        return true;
    default: return false;
    }
}

// Decimal text as the packet holds it: optional sign, digits, optional fraction, '.'
// as separator. Returned without '+' and leading zeros, or empty when it is not one.
QString canonicalDecimal(const QString &text)
{
    // Both digit groups may be empty so that ".5" and "5." pass; the check below then refuses text
    // with no digit at all, such as "-" or ".". Exponents and thousands separators do not match.
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return QString();
    QString intPart = m.captured(2);
    QString frac = m.captured(3);
    if (intPart.isEmpty() && frac.isEmpty())
        return QString();
    // One digit is always left, so "000" ends as "0" and "-007.50" as "-7.50". Trailing zeros of
    // the fraction stay, since they carry the scale.
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    // A zero loses its sign: "-0.00" comes out as "0.00".
    const bool zero = !intPart.contains(QRegularExpression(QStringLiteral("[1-9]")))
                      && !frac.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString out = (m.captured(1) == QLatin1String("-") && !zero) ? QStringLiteral("-") : QString();
    out += intPart;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    return out;
}

// Canonical decimal text to a Decimal with at least the field's scale (more digits
// than the field declares are kept, never rounded away); false when it does not fit.
bool toDecimal(const QString &canonical, int decimals, Decimal *out)
{
    // canonicalDecimal() reports text that is no number as an empty string, so its result can be
    // passed in unchecked. On each false return *out keeps its earlier value.
    if (canonical.isEmpty())
        return false;
    bool ok = false;
    Decimal d = Decimal::fromString(canonical, &ok);
    if (!ok)
        return false;
    try {
        // Only widens: "1.5" in a field of 4 decimals becomes 1.5000, while "1.23456" in a field
        // of 2 keeps its five. A declared scale above kMaxScale is ignored and the number keeps
        // its own. A rescale that throws counts as a value that does not fit.
        if (d.scale() < decimals && decimals <= Decimal::kMaxScale)
            d = d.rescaled(decimals);
    } catch (const std::exception &) {
        return false;
    }
    *out = d;
    return true;
}

bool parseTime(const QString &s, QTime *t)
{
    // "hh:nn:ssmmm" as the class library writes it; "hh:nn:ss" and "hh:nn:ss.zzz" too.
    static const QRegularExpression re(QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2})(?:[.,]?(\\d{1,3}))?$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return false;
    int ms = 0;
    if (m.capturedLength(4) > 0) {
        // The digits are a decimal fraction, so they are padded on the right: "10:20:30.5" is 500
        // ms, not 5. The three digits the class library writes, as in "10:20:30007", need no
        // padding and give 7 ms.
        QString f = m.captured(4);
        while (f.size() < 3)
            f.append(QLatin1Char('0'));
        ms = f.toInt();
    }
    *t = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms);
    // The pattern accepts any two digits, so an hour of 25 or a minute of 60 is caught only here.
    return t->isValid();
}

bool parseDate(const QString &s, QDate *d)
{
    // The length alone picks the format: 8 characters for 20240315, 10 for 2024-03-15. A day that
    // does not exist, such as 20240230, gives an invalid date and so false.
    if (s.size() == 8)
        *d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
    else if (s.size() == 10)
        *d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    else
        return false;
    return d->isValid();
}

// Turns an attribute's text into the QVariant type of its column. When *ok comes back false the
// returned value means nothing and must not be stored.
QVariant parseValue(const FieldDef &f, const QString &text, bool *ok)
{
    *ok = true;
    // Text columns return before the test for empty text, so an empty attribute is an empty string
    // there; their NULL is a missing attribute.
    if (f.type == FieldType::String || f.type == FieldType::WideString)
        return text;
    // A blob goes on to the decoder even when empty, because no base64 characters stand for a
    // content of zero bytes.
    if (text.isEmpty() && f.type != FieldType::Blob)
        return QVariant(); // an empty attribute of a non-text column is a NULL
    qint64 lo = 0, hi = 0;
    if (intRange(f.type, &lo, &hi)) {
        const qint64 v = text.trimmed().toLongLong(ok);
        if (!*ok || v < lo || v > hi) {
            *ok = false;
            return QVariant();
        }
        // UInt32 travels as a 64-bit integer because its maximum, 4294967295, does not fit an int.
        // The other types that reach the last return have ranges within int.
        if (f.type == FieldType::Int64 || f.type == FieldType::UInt32)
            return QVariant::fromValue<qlonglong>(v);
        return QVariant(int(v));
    }
    switch (f.type) {
    case FieldType::UInt64: return QVariant::fromValue<qulonglong>(text.trimmed().toULongLong(ok));
    case FieldType::Float:
    case FieldType::Double: return QVariant(text.trimmed().toDouble(ok));
    case FieldType::Fixed:
    case FieldType::FixedFmt: {
        Decimal d;
        *ok = toDecimal(canonicalDecimal(text), f.decimals, &d);
        return QVariant::fromValue(d);
    }
    case FieldType::Boolean:
        if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        *ok = false;
        return QVariant();
    case FieldType::Date: {
        QDate d;
        *ok = parseDate(text, &d);
        return d;
    }
    case FieldType::Time: {
        QTime t;
        *ok = parseTime(text, &t);
        return t;
    }
    case FieldType::DateTime:
    case FieldType::SqlDateTime: {
        // A date without a time part is accepted and means midnight: "20240315" gives 00:00 on
        // that day. With a 'T' present the time must parse too, so "20240315T" fails.
        const qsizetype sep = text.indexOf(QLatin1Char('T'));
        QDate d;
        QTime t(0, 0);
        *ok = parseDate(sep < 0 ? text : text.left(sep), &d) && (sep < 0 || parseTime(text.mid(sep + 1), &t));
        return QDateTime(d, t);
    }
    case FieldType::Blob: {
        // The strict decoder below stops at any character outside the base64 alphabet, so the
        // blanks and line breaks of wrapped base64 have to go first.
        QByteArray b64 = text.toLatin1();
        b64.replace(' ', QByteArray())
            .replace('\n', QByteArray())
            .replace('\r', QByteArray())
            .replace('\t', QByteArray());
        const auto decoded = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
        const QByteArray *r = &decoded.decoded;
        if (!decoded) {
            *ok = false;
            return QVariant();
        }
        if (!f.isTextBlob())
            return *r;
        if (f.subtype.compare(QLatin1String("WideText"), Qt::CaseInsensitive) == 0) {
            // UTF-16 takes two bytes per unit, so an odd count cannot be whole text: 6 bytes give
            // 3 units, 7 are refused.
            if (r->size() % 2) {
                *ok = false;
                return QVariant();
            }
            return QString::fromUtf16(reinterpret_cast<const char16_t *>(r->constData()), r->size() / 2);
        }
        return fromWin1252(*r);
    }
    default: *ok = false; return QVariant();
    }
}

// ---------------------------------------------------------------- reading

class Reader
{
public:
    // Takes decoded text rather than bytes, which leaves the choice of encoding to decode().
    explicit Reader(const QString &text)
        : m_xml(text)
    { }

    // Reads the whole packet or throws. The methods it calls share one cursor: each starts on the
    // start tag of its element and must return on that element's end tag, or the caller's next
    // nextElement() would take a leftover end tag for its own.
    DataPacket run()
    {
        DataPacket p;
        if (!nextElement())
            finish(QStringLiteral("o documento não tem elemento raiz"));
        if (m_xml.name() != QLatin1String("DATAPACKET"))
            throw PacketError(QStringLiteral("O documento não é um pacote de dados (elemento raiz %1).")
                                  .arg(q(m_xml.name().toString())));
        bool metadata = false;
        bool rowdata = false;
        while (nextElement()) {
            const auto name = m_xml.name();
            // The flags make each section appear at most once and METADATA come first, since rows
            // cannot be read before their fields are known. A repeated or misplaced section ends
            // in unexpected(). A packet without ROWDATA is accepted and has no rows.
            if (name == QLatin1String("METADATA") && !metadata) {
                readMetadata(p);
                metadata = true;
            } else if (name == QLatin1String("ROWDATA") && metadata && !rowdata) {
                readRows(p);
                rowdata = true;
            } else {
                unexpected(QStringLiteral("DATAPACKET"));
            }
        }
        if (!metadata)
            finish(QStringLiteral("falta a descrição dos campos (METADATA)"));
        // Nothing but the end of the document may follow.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement() || (m_xml.isCharacters() && !m_xml.isWhitespace()))
                fail(QStringLiteral("conteúdo após o fim do pacote (linha %1).").arg(m_xml.lineNumber()));
        }
        // An XML error also ends the loop above, since atEnd() is true after one, so it has to be
        // looked for here before the packet is returned.
        checkError();
        return p;
    }

private:
    // Moves to the next child element of the current element; false at its end tag.
    bool nextElement()
    {
        // False comes only from a real end tag. A document that breaks off leaves the loop and
        // throws below, so callers may take false as the proper close of the element. Comments and
        // processing instructions are passed over; text other than whitespace is refused.
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement: return true;
            case QXmlStreamReader::EndElement: return false;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    fail(QStringLiteral("texto inesperado %1 (linha %2).")
                             .arg(q(m_xml.text().left(40).toString()))
                             .arg(m_xml.lineNumber()));
                break;
            default: break;
            }
        }
        checkError();
        finish(QStringLiteral("o documento termina antes do fim do pacote"));
    }

    // An error of the XML reader takes precedence over the given reason, because a missing part is
    // often just the effect of a broken or shortened document.
    [[noreturn]] void finish(const QString &what)
    {
        checkError();
        fail(what + QLatin1Char('.'));
    }

    void checkError()
    {
        if (!m_xml.hasError())
            return;
        // A document cut short gets its own message, so the user can tell an incomplete file from
        // one with malformed XML. With no error pending, this method simply returns.
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            throw PacketError(QStringLiteral("Pacote de dados incompleto: o documento termina antes do fim (linha %1).")
                                  .arg(m_xml.lineNumber()));
        fail(QStringLiteral("XML mal formado na linha %1, coluna %2 (%3).")
                 .arg(m_xml.lineNumber())
                 .arg(m_xml.columnNumber())
                 .arg(m_xml.errorString()));
    }

    // Must be called while the reader still stands on the offending start tag, since the name and
    // the line number are taken from there.
    [[noreturn]] void unexpected(const QString &parent)
    {
        fail(QStringLiteral("elemento %1 inesperado em %2 (linha %3).")
                 .arg(q(m_xml.name().toString()), parent)
                 .arg(m_xml.lineNumber()));
    }

    // Iterative, so no nesting depth can exhaust the stack.
    void skipElement()
    {
        m_xml.skipCurrentElement();
        // Skipped elements lie inside DATAPACKET, so a complete document still has end tags to
        // come; being at the end here means it was cut off.
        if (m_xml.hasError() || m_xml.atEnd())
            finish(QStringLiteral("o documento termina antes do fim do pacote"));
    }

    // A missing or blank attribute counts as 0, which matches write() leaving out a WIDTH of 0.
    // Negative numbers and other text are refused.
    int intAttr(const QXmlStreamAttributes &a, const char *name, const QString &field)
    {
        const QString v = a.value(QLatin1String(name)).toString().trimmed();
        if (v.isEmpty())
            return 0;
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok || n < 0)
            fail(QStringLiteral("o atributo %1 do campo %2 não é um número (%3).")
                     .arg(QLatin1String(name), field, q(v)));
        return n;
    }

    void readMetadata(DataPacket &p)
    {
        bool fields = false;
        while (nextElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("FIELDS") && !fields) {
                readFields(p);
                fields = true;
            } else if (name == QLatin1String("PARAMS")) {
                // The attributes have to be copied before skipElement(), which moves the reader on
                // to the end tag. PARAMS may stand before or after FIELDS, and a repeated one adds
                // to the list.
                for (const auto &a : m_xml.attributes())
                    p.params.append({a.name().toString(), a.value().toString()});
                skipElement();
            } else {
                unexpected(QStringLiteral("METADATA"));
            }
        }
        if (!fields)
            fail(QStringLiteral("falta a lista de campos (FIELDS)."));
    }

    void readFields(DataPacket &p)
    {
        while (nextElement()) {
            if (m_xml.name() != QLatin1String("FIELD"))
                unexpected(QStringLiteral("FIELDS"));
            const auto a = m_xml.attributes();
            FieldDef f;
            const QString attr = a.value(QLatin1String("attrname")).toString();
            // A field has two names: attrname is the XML attribute that carries its values in each
            // ROW, fieldname the column's real name. Without a fieldname both are the same.
            f.name = a.hasAttribute(QLatin1String("fieldname")) ? a.value(QLatin1String("fieldname")).toString() : attr;
            if (attr.isEmpty() || f.name.isEmpty())
                fail(QStringLiteral("campo sem nome na linha %1.").arg(m_xml.lineNumber()));
            const QString type = a.value(QLatin1String("fieldtype")).toString();
            // Tested before the general lookup so that a nested table is refused as unsupported
            // rather than as an unknown type.
            if (type.compare(QLatin1String("nested"), Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("o campo %1 é uma tabela aninhada, que não é suportada.").arg(f.name));
            if (!fieldTypeFromName(type, &f.type))
                fail(QStringLiteral("o campo %1 tem o tipo desconhecido %2.").arg(f.name, q(type)));
            f.width = intAttr(a, "WIDTH", f.name);
            f.decimals = intAttr(a, "DECIMALS", f.name);
            f.subtype = a.value(QLatin1String("SUBTYPE")).toString();
            f.required = a.value(QLatin1String("required")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            f.readOnly = a.value(QLatin1String("readonly")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            // Both names must be unique: indexOf() compares real names without regard to case, so
            // "Nome" and "NOME" clash, while attrnames are compared exactly, as XML does.
            if (p.indexOf(f.name) >= 0 || m_attrIndex.contains(attr))
                fail(QStringLiteral("o campo %1 aparece duas vezes.").arg(f.name));
            // The size before the append is the new field's position, so this line must stay ahead
            // of the append: the first field gets 0.
            m_attrIndex.insert(attr, int(p.fields.size()));
            p.fields.append(f);
            // A FIELD may carry PARAM children (display settings); nothing here needs them.
            while (nextElement()) {
                if (m_xml.name() != QLatin1String("PARAM"))
                    unexpected(QStringLiteral("FIELD"));
                skipElement();
            }
        }
    }

    void readRows(DataPacket &p)
    {
        while (nextElement()) {
            if (m_xml.name() != QLatin1String("ROW"))
                unexpected(QStringLiteral("ROWDATA"));
            const int rowNo = int(p.rows.size()) + 1;
            // Starts with an invalid QVariant for every field; a column whose attribute is missing
            // from the ROW stays that way and is its NULL.
            QVector<QVariant> row(p.fields.size());
            int state = RowUnchanged;
            for (const auto &a : m_xml.attributes()) {
                const QString name = a.name().toString();
                // The row's change state shares the element with the values, so it is taken out
                // before the field lookup, which would refuse it as an unknown attribute.
                if (name == QLatin1String("RowState")) {
                    bool ok = false;
                    state = a.value().toInt(&ok);
                    if (!ok)
                        fail(QStringLiteral("estado %1 da linha %2 inválido.").arg(q(a.value().toString())).arg(rowNo));
                    continue;
                }
                // Looked up by attrname, not by the column's real name, and with exact case. An
                // attribute that belongs to no field stops the read, so no value is dropped
                // unnoticed.
                const int idx = m_attrIndex.value(name, -1);
                if (idx < 0)
                    fail(QStringLiteral("a linha %1 tem o atributo %2, que não é um campo do pacote.")
                             .arg(rowNo)
                             .arg(q(name)));
                const FieldDef &f = p.fields.at(idx);
                bool ok = false;
                row[idx] = parseValue(f, a.value().toString(), &ok);
                if (!ok)
                    fail(QStringLiteral("o valor %1 do campo %2 na linha %3 não é %4 válido.")
                             .arg(q(a.value().left(60).toString()), f.name)
                             .arg(rowNo)
                             .arg(typeLabel(f.type)));
            }
            // rowStates stays empty while every row is unchanged. The first other state fills in
            // the rows before it: with rows 1 and 2 unchanged and a state on row 3, the list grows
            // to 2 defaults and then takes the third. This relies on the row itself being appended
            // afterwards.
            if (state != RowUnchanged) {
                p.rowStates.resize(p.rows.size(), RowUnchanged);
                p.rowStates.append(state);
            }
            p.rows.append(row);
            // A ROW may hold no child element. This call also moves the reader to the row's end
            // tag, which the loop needs to find the next row.
            if (nextElement())
                unexpected(QStringLiteral("ROW"));
        }
        // Fills in the unchanged rows after the last recorded state, so a list that is not empty
        // has exactly one entry per row.
        if (!p.rowStates.isEmpty())
            p.rowStates.resize(p.rows.size(), RowUnchanged);
    }

    QXmlStreamReader m_xml;
    // Maps each attrname to its position in the packet's fields; filled by readFields() and used
    // by readRows().
    QHash<QString, int> m_attrIndex;
};

// ---------------------------------------------------------------- writing

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }

// Narrower than XML itself: a colon is refused, as are names that begin with "xml" in any case,
// which the standard reserves. Accented letters pass, so "Descrição" is a name here.
bool isXmlName(const QString &s)
{
    if (s.isEmpty() || !isNameStart(s.at(0)))
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    return !s.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

// A name goes out as its own bytes: a character reference is no part of a name, so a letter
// the code page lacks cannot be written in one.
bool isWritableName(const QString &s) { return isXmlName(s) && fitsWin1252(s); }

// Attribute text in Windows-1252, everything else as a character reference.
void appendEscaped(QByteArray &out, const QString &text, const QString &context)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // Line breaks and tabs go out as references because an XML parser turns raw ones inside an
        // attribute into spaces, and the value would come back changed.
        switch (u) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        case '\r': out += "&#13;"; continue;
        case '\n': out += "&#10;"; continue;
        case '\t': out += "&#9;"; continue;
        default: break;
        }
        // XML 1.0 has no form for these characters, not even as a reference, so the write is
        // refused instead of producing a document that no parser accepts.
        if (u < 0x20 || u == 0xFFFE || u == 0xFFFF)
            throw PacketError(QStringLiteral("Não é possível gravar o pacote de dados: %1 contém o "
                                             "caractere de controle %2, que o XML não admite.")
                                  .arg(context)
                                  .arg(int(u)));
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        char32_t code = u;
        // A pair is written as one reference to its code point: U+1F600 becomes &#128512;. The
        // extra increment steps over the low half, which would otherwise be taken for a lone
        // surrogate and refused.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            throw PacketError(QStringLiteral("Não é possível gravar o pacote de dados: %1 contém "
                                             "texto Unicode inválido.")
                                  .arg(context));
        } else if (fitsWin1252(QString(c))) {
            // A character the code page holds goes out as its single byte, so the euro sign is
            // 0x80, while Ω, which it lacks, reaches the reference below as &#937;.
            out += toWin1252(QString(c));
            continue;
        }
        out += "&#" + QByteArray::number(uint(code)) + ';';
    }
}

// The name is expected to be an ASCII literal, a made-up attrname or one that passed
// isWritableName(); escaping then leaves it unchanged. The context only names the place in an
// error.
void appendAttr(QByteArray &out, const QString &name, const QString &value, const QString &context)
{
    out += ' ';
    appendEscaped(out, name, context);
    out += "=\"";
    appendEscaped(out, value, context);
    out += '"';
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

QString timeText(const QTime &t)
{
    // The milliseconds follow the seconds with no separator and always take three digits: 7 ms
    // after 10:20:30 is "10:20:30007", which parseTime() reads back as 7.
    return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute()) + QLatin1Char(':') + twoDigits(t.second())
           + QString::number(t.msec()).rightJustified(3, QLatin1Char('0'));
}

QString dateText(const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")); }

// The text of one value for its column; throws when the value does not fit.
QString formatValue(const FieldDef &f, const QVariant &v, int rowNo)
{
    // Builds the exception without throwing it, so each use reads "throw bad()". The value is cut
    // to 60 characters to keep a long text from filling the message.
    const auto bad = [&]() {
        return PacketError(QStringLiteral("Não é possível gravar o pacote de dados: o valor %1 do "
                                          "campo %2 na linha %3 não é %4 válido.")
                               .arg(q(v.toString().left(60)), f.name)
                               .arg(rowNo)
                               .arg(typeLabel(f.type)));
    };
    qint64 lo = 0, hi = 0;
    if (intRange(f.type, &lo, &hi)) {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        // A double with a fraction would convert to some whole number; comparing that number with
        // the double again refuses 2.5 but lets 3.0 through as 3.
        if (!ok || n < lo || n > hi || (v.typeId() == QMetaType::Double && double(n) != v.toDouble()))
            throw bad();
        return QString::number(n);
    }
    switch (f.type) {
    case FieldType::String:
    case FieldType::WideString: return v.toString();
    case FieldType::UInt64: {
        bool ok = false;
        const qulonglong n = v.toULongLong(&ok);
        if (!ok)
            throw bad();
        return QString::number(n);
    }
    case FieldType::Float:
    case FieldType::Double: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Infinity and NaN convert without an error, so they have to be refused separately.
        if (!ok || !qIsFinite(d))
            throw bad();
        // The shortest digits that read back as the same double: 0.1 goes out as "0.1", not with a
        // tail of binary noise.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case FieldType::Fixed:
    case FieldType::FixedFmt: {
        Decimal d;
        if (v.metaType() == QMetaType::fromType<Decimal>()) {
            d = v.value<Decimal>();
        } else {
            QString text;
            // A floating value is rounded to the field's decimals, so 12.5 with 2 decimals becomes
            // "12.50". Exact text takes the other branch and keeps the digits it has beyond that.
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                text = QString::number(v.toDouble(), 'f', f.decimals);
            else
                text = v.toString(); // exact text or an integer
            if (!toDecimal(canonicalDecimal(text), f.decimals, &d))
                throw bad();
        }
        // Matters for a value that arrived as a Decimal, since toDecimal() has already widened the
        // others. A scale larger than the field's is kept, so no digit is lost.
        if (d.scale() < f.decimals && f.decimals <= Decimal::kMaxScale)
            d = d.rescaled(f.decimals); // widening: exact
        return d.toString();
    }
    case FieldType::Boolean:
        if (!v.canConvert<bool>())
            throw bad();
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Date: {
        const QDate d = v.toDate();
        if (!d.isValid())
            throw bad();
        return dateText(d);
    }
    case FieldType::Time: {
        const QTime t = v.toTime();
        if (!t.isValid())
            throw bad();
        return timeText(t);
    }
    case FieldType::DateTime:
    case FieldType::SqlDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            throw bad();
        return dateText(dt.date()) + QLatin1Char('T') + timeText(dt.time());
    }
    case FieldType::Blob: {
        QByteArray bytes;
        if (!f.isTextBlob()) {
            bytes = v.toByteArray();
        } else if (f.subtype.compare(QLatin1String("WideText"), Qt::CaseInsensitive) == 0) {
            const QString s = v.toString();
            // The bytes are the UTF-16 units as they lie in memory, two per unit and without a
            // byte-order mark, the layout parseValue() takes back.
            bytes = QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
        } else {
            const QString s = v.toString();
            // Base64 hides the text from the XML parser, so a character the code page lacks cannot
            // go out as a reference as it does in an ordinary attribute; it is refused instead of
            // becoming '?'.
            if (!fitsWin1252(s))
                throw PacketError(QStringLiteral("Não é possível gravar o pacote de dados: o texto do "
                                                 "campo %1 na linha %2 tem caracteres fora do código "
                                                 "de página Windows-1252.")
                                      .arg(f.name)
                                      .arg(rowNo));
            bytes = toWin1252(s);
        }
        return QString::fromLatin1(bytes.toBase64());
    }
    default: throw bad();
    }
}

} // namespace

// Ignores case and gives the first match, or -1 when there is none. readFields() relies on it to
// find duplicate columns.
int DataPacket::indexOf(const QString &fieldName) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

DataPacket DataPacket::read(const QByteArray &bytes)
{
    // Blank input gets its own message here; the XML reader would report it as a document that
    // ends too early.
    if (bytes.trimmed().isEmpty())
        throw PacketError(QStringLiteral("Pacote de dados vazio: o documento não tem conteúdo."));
    Reader reader(decode(bytes));
    return reader.run();
}

DataPacket DataPacket::readFile(const QString &path)
{
    QByteArray bytes;
    try {
        // A regular file only, never waited on (a FIFO would hold the module).
        bytes = readBounded(path, std::numeric_limits<qint64>::max(), {});
    } catch (const FileError &e) {
        throw PacketError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(q(path), e.cause()));
    }
    try {
        // Errors of the content are caught and thrown again with the path in front, since read()
        // knows only bytes.
        return read(bytes);
    } catch (const PacketError &e) {
        throw PacketError(QStringLiteral("Arquivo %1: %2").arg(q(path), e.message()));
    }
}

// Names and row widths are checked before any output is built, and values while they are
// formatted. A throw at either stage leaves the caller with no bytes at all.
QByteArray DataPacket::write() const
{
    // Column names that are not XML names go out under a made-up attrname, with the real
    // name in fieldname, as the class library does.
    QStringList attrNames;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields.at(i);
        if (f.name.isEmpty())
            throw PacketError(
                QStringLiteral("Não é possível gravar o pacote de dados: o campo %1 não tem nome.").arg(i + 1));
        // The same rule, case ignored, as in readFields(): a packet written with both names would
        // be refused when read back.
        for (int k = 0; k < i; ++k)
            if (fields.at(k).name.compare(f.name, Qt::CaseInsensitive) == 0)
                throw PacketError(
                    QStringLiteral("Não é possível gravar o pacote de dados: o campo %1 aparece duas vezes.")
                        .arg(f.name));
        QString attr = f.name;
        if (!isWritableName(attr)) {
            // The third field, "Valor Total", becomes "F3_Valor_Total". The position in the prefix
            // keeps two made-up names apart when their other characters reduce to the same text.
            attr = QStringLiteral("F%1_").arg(i + 1);
            for (QChar c : f.name)
                attr += (c.isLetterOrNumber() && c.unicode() < 0x80) ? c : QLatin1Char('_');
        }
        attrNames.append(attr);
    }
    // The loop over the values below indexes each row by field position, so a shorter row would be
    // read past its end and a longer one would lose values.
    for (const auto &row : rows)
        if (row.size() != fields.size())
            throw PacketError(QStringLiteral("Não é possível gravar o pacote de dados: uma linha tem %1 "
                                             "valores para %2 campos.")
                                  .arg(row.size())
                                  .arg(fields.size()));

    // decodeUndeclared() recognises this exact opening as Windows-1252. With even a different
    // blank in it, a packet whose bytes happen to form valid UTF-8 would be read back with other
    // letters.
    QByteArray out(kAnsiProlog);
    out += " Version=\"2.0\"><METADATA><FIELDS>";
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields.at(i);
        const QString ctx = QStringLiteral("o campo %1").arg(i + 1);
        out += "<FIELD";
        appendAttr(out, QStringLiteral("attrname"), attrNames.at(i), ctx);
        // Left out when both names agree, because the reader then takes the attrname as the real
        // name.
        if (attrNames.at(i) != f.name)
            appendAttr(out, QStringLiteral("fieldname"), f.name, ctx);
        appendAttr(out, QStringLiteral("fieldtype"), fieldTypeName(f.type), ctx);
        if (!f.subtype.isEmpty())
            appendAttr(out, QStringLiteral("SUBTYPE"), f.subtype, ctx);
        if (f.type == FieldType::Fixed || f.type == FieldType::FixedFmt)
            appendAttr(out, QStringLiteral("DECIMALS"), QString::number(f.decimals), ctx);
        if (f.width > 0)
            appendAttr(out, QStringLiteral("WIDTH"), QString::number(f.width), ctx);
        if (f.required)
            appendAttr(out, QStringLiteral("required"), QStringLiteral("true"), ctx);
        if (f.readOnly)
            appendAttr(out, QStringLiteral("readonly"), QStringLiteral("true"), ctx);
        out += "/>";
    }
    out += "</FIELDS><PARAMS";
    for (const auto &p : params) {
        // A parameter's name is itself the attribute name, and there is no second attribute to
        // carry the real one as fieldname does for a column, so an unwritable name is refused.
        if (!isWritableName(p.first))
            throw PacketError(QStringLiteral("Não é possível gravar o pacote de dados: parâmetro de nome inválido %1.")
                                  .arg(q(p.first)));
        appendAttr(out, p.first, p.second, QStringLiteral("o parâmetro %1").arg(p.first));
    }
    out += "/></METADATA><ROWDATA>";
    for (int r = 0; r < rows.size(); ++r) {
        const auto &row = rows.at(r);
        const QString ctx = QStringLiteral("a linha %1").arg(r + 1);
        out += "<ROW";
        // An unchanged row carries no RowState; the reader assumes that state when the attribute
        // is missing.
        if (rowState(r) != RowUnchanged)
            appendAttr(out, QStringLiteral("RowState"), QString::number(rowState(r)), ctx);
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant &v = row.at(i);
            if (!v.isValid() || v.isNull())
                continue; // NULL: no attribute
            appendAttr(out, attrNames.at(i), formatValue(fields.at(i), v, r + 1), ctx);
        }
        out += "/>";
    }
    out += "</ROWDATA></DATAPACKET>";
    return out;
}

void DataPacket::writeFile(const QString &path) const
{
    // Runs before the file is touched: a packet that cannot be written throws here, and whatever
    // stands at the path is left alone.
    const QByteArray bytes = write();
    try {
        SafeFile::writeWhole(path, bytes);
    } catch (const FileError &e) {
        throw PacketError(QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(q(path), e.cause())
                          + previousKeptNotice(e.previousKept()));
    }
}

} // namespace platform::cds
