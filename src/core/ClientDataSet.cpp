/*
 * Adds key handling and data packets to the base dataset. The key and DB fields are searched for
 * once the fields exist, after opening or loading a packet, and their names are kept in FPK and
 * FDB; new records then get a temporary negative key and the current entity. Packets are converted
 * field by field and value by value in both directions. The entity context and the required-fields
 * reporter are shared by all datasets and have to be set before the hooks that use them run.
 */
#include "core/ClientDataSet.h"

#include "core/CadCli.h"
#include "core/InterceptFlags.h"
#include "platform/Decimal.h"
#include "platform/cds/DataPacket.h"

#include <QRandomGenerator>

#include <stdexcept>

namespace {

// Not owned: it must stay alive while it is set. Null leaves DB parameters and fields unfilled.
TCadCli *g_cadCli = nullptr;
std::function<void(const QString &)> g_requiredReporter;

using DT = platform::FieldType;
using PT = platform::cds::FieldType;

bool isTextSubtype(const QString &subtype)
{
    return subtype.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0
        || subtype.compare(QLatin1String("WideText"), Qt::CaseInsensitive) == 0
        || subtype.compare(QLatin1String("Formatted"), Qt::CaseInsensitive) == 0;
}

// The unsigned 8, 16 and 32 bit types go to a wider signed type so that their whole range fits:
// 65535 in a UInt16 would not fit a SmallInt, but does fit an Integer.
platform::FieldDef fromPacketDef(const platform::cds::FieldDef &p)
{
    platform::FieldDef d;
    d.name = p.name;
    d.required = p.required;
    d.readOnly = false;
    switch (p.type) {
    case PT::String:
    case PT::WideString: d.type = DT::String; d.size = p.width; break;
    case PT::Int8:
    case PT::Int16:
    case PT::UInt8: d.type = DT::SmallInt; break;
    case PT::Int32:
    case PT::UInt16: d.type = DT::Integer; break;
    case PT::Int64:
    case PT::UInt32:
    case PT::UInt64: d.type = DT::BigInt; break;
    case PT::Float:
    case PT::Double: d.type = DT::Double; break;
    case PT::Fixed:
    case PT::FixedFmt: d.type = DT::Decimal; d.scale = p.decimals; break;
    case PT::Boolean: d.type = DT::Boolean; break;
    case PT::Date: d.type = DT::Date; break;
    case PT::Time: d.type = DT::Time; break;
    case PT::DateTime:
    case PT::SqlDateTime: d.type = DT::DateTime; break;
    case PT::Blob: d.type = isTextSubtype(p.subtype) ? DT::Memo : DT::Blob; break;
    }
    return d;
}

// Not an exact inverse of fromPacketDef(): a FixedChar travels as String and comes back as one,
// and a text field without a size is given a width of 255.
platform::cds::FieldDef toPacketDef(const platform::FieldDef &d)
{
    platform::cds::FieldDef p;
    p.name = d.name;
    p.required = d.required;
    switch (d.type) {
    case DT::String:
    case DT::FixedChar: p.type = PT::String; p.width = d.size > 0 ? d.size : 255; break;
    case DT::SmallInt: p.type = PT::Int16; break;
    case DT::Integer: p.type = PT::Int32; break;
    case DT::BigInt: p.type = PT::Int64; break;
    case DT::Decimal: p.type = PT::Fixed; p.width = 18; p.decimals = d.scale; break;
    case DT::Double: p.type = PT::Double; break;
    case DT::Date: p.type = PT::Date; break;
    case DT::Time: p.type = PT::Time; break;
    case DT::DateTime: p.type = PT::DateTime; break;
    case DT::Boolean: p.type = PT::Boolean; break;
    case DT::Memo: p.type = PT::Blob; p.subtype = QStringLiteral("Text"); break;
    case DT::Blob: p.type = PT::Blob; p.subtype = QStringLiteral("Binary"); break;
    }
    return p;
}

// A packet value as the dataset field holds it; throws when it does not fit.
QVariant fromPacketValue(const QVariant &v, const platform::FieldDef &d)
{
    // A null of whatever type becomes an invalid QVariant, so it never reaches a conversion that
    // would turn it into 0 or refuse it.
    if (v.isNull())
        return {};
    auto fail = [&]() -> QVariant {
        throw std::runtime_error(QStringLiteral("Valor \"%1\" inválido para o campo %2.")
                                     .arg(v.toString(), d.name).toStdString());
    };
    bool ok = true;
    switch (d.type) {
    case DT::Decimal: {
        // A Decimal is kept as it is; other values are read from their text, the form in which
        // toPacketValue() writes decimals.
        if (v.metaType() == QMetaType::fromType<platform::Decimal>())
            return v;
        const platform::Decimal dec = platform::Decimal::fromString(v.toString(), &ok);
        return ok ? QVariant::fromValue(dec) : fail();
    }
    case DT::SmallInt:
    case DT::Integer: {
        const int i = v.toInt(&ok);
        return ok ? QVariant(i) : fail();
    }
    case DT::BigInt: {
        const qlonglong i = v.toLongLong(&ok);
        return ok ? QVariant(i) : fail();
    }
    case DT::Double: {
        const double x = v.toDouble(&ok);
        return ok ? QVariant(x) : fail();
    }
    case DT::Blob:
        return v.metaType() == QMetaType::fromType<QByteArray>() ? v : QVariant(v.toByteArray());
    case DT::String:
    case DT::FixedChar:
    case DT::Memo:
        return QVariant(v.toString());
    // Dates, times and booleans go through unconverted and unchecked.
    default:
        return v;
    }
}

QVariant toPacketValue(const QVariant &v, const platform::FieldDef &d)
{
    if (v.isNull())
        return {};
    if (d.type == DT::Decimal && v.metaType() == QMetaType::fromType<platform::Decimal>())
        return v.value<platform::Decimal>().toString();
    return v;
}

} // namespace

TClientDataSet::TClientDataSet(TFDConnection *connection, QObject *parent)
    : TFDDataSet(connection, parent)
{
}

void TClientDataSet::setEntityContext(TCadCli *cadCli)
{
    g_cadCli = cadCli;
}

TCadCli *TClientDataSet::entityContext()
{
    return g_cadCli;
}

void TClientDataSet::setRequiredFieldsReporter(std::function<void(const QString &)> reporter)
{
    g_requiredReporter = std::move(reporter);
}

// A name already in FPK is answered at once while the field exists. Otherwise the first field in
// order that starts with PK_, letter case ignored, is taken, marked for the update key and
// remembered: PK_ORIGEM, NOME, PK_CLI gives PK_CLI. The answer is empty when there is none.
QString TClientDataSet::keyField()
{
    if (!FPK.isEmpty() && hasField(FPK))
        return FPK;
    for (int i = 0; i < fieldCount(); ++i) {
        const QString upper = fieldDef(i).name.toUpper();
        if (upper.startsWith(QLatin1String("PK_")) && upper != QLatin1String("PK_AD_REQ")
            && upper != QLatin1String("PK_ORIGEM")) {
            auto &def = fieldDef(i);
            def.inUpdate = true;
            def.inKey = true;
            FPK = def.name;
            return FPK;
        }
    }
    return {};
}

// The name is searched for once, but the key mark is set anew on each call, because it depends on
// whether a key field is found at that moment.
QString TClientDataSet::entityField()
{
    if (FDB.isEmpty()) {
        const int i = fieldIndex(QStringLiteral("DB"));
        if (i >= 0) {
            auto &def = fieldDef(i);
            def.inUpdate = true;
            FDB = def.name;
        }
    }
    // DB narrows the update key only next to a key field: alone it would name every row
    // of the entity.
    if (!FDB.isEmpty() && hasField(FDB))
        fieldDef(FDB).inKey = !keyField().isEmpty();
    return FDB;
}

void TClientDataSet::findFields()
{
    keyField();
    entityField();
}

// Draws 32 random bits until they are not zero and answers them as a negative number: 5 becomes
// -5, -7 stays. The result lies between -2147483648 and -1, so it also fits a 32-bit key field.
qint64 TClientDataSet::randomNegativeKey()
{
    for (;;) {
        const qint32 r = qint32(QRandomGenerator::global()->generate());
        if (r < 0)
            return r;
        if (r > 0)
            return -qint64(r);
    }
}

// The key is unique only among the rows this dataset holds: a candidate that lookup() finds there
// is drawn again.
qint64 TClientDataSet::temporaryKey(const QString &field) const
{
    for (;;) {
        const qint64 candidate = randomNegativeKey();
        if (lookup(field, candidate, field).isNull())
            return candidate;
    }
}

void TClientDataSet::doBeforeOpen()
{
    TFDDataSet::doBeforeOpen();
    // Set just before the query runs, so it replaces a DB value the caller may have given.
    if (hasParam(QStringLiteral("DB")) && g_cadCli)
        setParam(QStringLiteral("DB"), int(g_cadCli->GetDB()));
}

void TClientDataSet::doAfterOpen()
{
    TFDDataSet::doAfterOpen();
    findFields();
}

void TClientDataSet::doOnNewRecord()
{
    // The base hook runs first, so that values it puts in the record are seen by the checks below.
    TFDDataSet::doOnNewRecord();
    try {
        const QString db = entityField();
        if (!db.isEmpty() && value(db).isNull() && g_cadCli)
            setValue(db, g_cadCli->GetDB());
        const QString pk = keyField();
        if (!pk.isEmpty()) {
            const QVariant current = value(pk);
            // Empty, or a negative default: a temporary key of its own.
            if (current.isNull() || current.toLongLong() < 0)
                setValue(pk, temporaryKey(pk));
        }
    } catch (const std::exception &) {
        // The record stays as it was made.
    }
}

// One line per required field that is null, each ended by a carriage return; an empty answer means
// that none is missing.
QString TClientDataSet::requiredFieldsReport() const
{
    QString lista;
    for (int i = 0; i < fieldCount(); ++i) {
        const auto &def = fieldDef(i);
        if (def.required && value(i).isNull())
            lista += def.name + QStringLiteral("()") + QLatin1Char('\r');
    }
    if (lista.isEmpty())
        return {};
    return QStringLiteral("** ANALISE APENAS EM DESIGN        **\r** CAMPOS REQUERIDOS SEM PREENCHER **\r**")
         + objectName() + QStringLiteral("**\r") + lista;
}

void TClientDataSet::doBeforePost()
{
    TFDDataSet::doBeforePost();
    // The check only informs, and only in developer mode: missing values do not stop the post, and
    // a standard exception raised while reporting is dropped.
    if (!TInterceptFlags::developerMode())
        return;
    try {
        const QString report = requiredFieldsReport();
        if (!report.isEmpty() && g_requiredReporter)
            g_requiredReporter(report);
    } catch (const std::exception &) {
    }
}

void TClientDataSet::loadFromPacket(const platform::cds::DataPacket &packet)
{
    QList<platform::FieldDef> defs;
    for (const auto &p : packet.fields)
        defs.append(fromPacketDef(p));
    // All values are converted before the present data is closed, so a packet with a value that
    // does not fit throws and leaves the dataset as it was. A row shorter than the field list gets
    // nulls for the rest.
    std::vector<QVector<QVariant>> rows;
    rows.reserve(packet.rows.size());
    for (const auto &r : packet.rows) {
        QVector<QVariant> row(defs.size());
        for (int i = 0; i < defs.size(); ++i)
            row[i] = fromPacketValue(r.value(i), defs.at(i));
        rows.push_back(std::move(row));
    }
    if (isActive())
        close();
    // Names kept from the former fields would make keyField() return early, without marking the
    // new definitions.
    FPK.clear();
    FDB.clear();
    setData(defs, std::move(rows));
    findFields();
}

platform::cds::DataPacket TClientDataSet::toPacket()
{
    checkBrowseMode();
    // The merge is made on this dataset itself, not on a copy, so calling toPacket() changes its
    // change log.
    mergeChangeLog();
    platform::cds::DataPacket packet;
    for (const auto &d : fieldDefs())
        packet.fields.append(toPacketDef(d));
    // The rows are read by moving the dataset's own cursor, so the place is noted and restored
    // afterwards.
    const platform::RowId here = bookmark();
    const int n = fieldCount();
    for (first(); !eof(); next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = toPacketValue(value(i), fieldDef(i));
        packet.rows.append(row);
    }
    if (here)
        gotoBookmark(here);
    return packet;
}

void TClientDataSet::AppendData(const platform::cds::DataPacket &packet)
{
    // A closed dataset without fields takes its structure from the packet; a closed one that has
    // fields is refused below.
    if (!isActive() && fieldCount() == 0) {
        loadFromPacket(packet);
        return;
    }
    if (!isActive())
        throw std::runtime_error("Dataset fechado: não é possível acrescentar o pacote de dados.");
    // Every field and value is checked before the first row goes in.
    QList<int> target;
    // Fields are matched by name, not by position: a packet with B, A for a dataset with A, B
    // gives the targets 1, 0. Dataset fields the packet lacks are not assigned.
    for (const auto &p : packet.fields) {
        const int i = fieldIndex(p.name);
        if (i < 0)
            throw std::runtime_error(QStringLiteral("Pacote de dados incompatível: campo %1 não existe em %2.")
                                         .arg(p.name, objectName()).toStdString());
        target.append(i);
    }
    QList<QVector<QVariant>> rows;
    for (const auto &r : packet.rows) {
        QVector<QVariant> row(target.size());
        for (int k = 0; k < target.size(); ++k)
            row[k] = fromPacketValue(r.value(k), fieldDef(target.at(k)));
        rows.append(row);
    }
    for (const auto &row : rows) {
        append();
        try {
            // Nulls are not assigned, so what the new record already holds, such as its temporary
            // key or entity, stays.
            for (int k = 0; k < target.size(); ++k)
                if (!row.at(k).isNull())
                    setValue(target.at(k), row.at(k));
            post();
        } catch (...) {
            // Only the failing record is dropped; the rows posted before it remain, so an error at
            // the third row leaves two added.
            cancel();
            throw;
        }
    }
}
