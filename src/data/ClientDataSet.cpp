/*
 * Keeps two field names, the row key in FPK and the entity number in FDB, and uses them in hooks
 * that extend those of the base dataset. The entity number goes into the parameter before opening,
 * the fields are found after opening, and a new record gets its entity and a temporary key.
 * Loading a packet clears both names and finds them again. Appending a packet to an open dataset
 * converts its values first and then adds the rows as ordinary new records, so the same hooks
 * apply.
 */
#include "data/ClientDataSet.h"

#include "data/CadCli.h"
#include "data/Contexto.h"
#include "data/Exception.h"
#include "data/FDConnection.h"
#include "data/InterceptFlags.h"
#include "platform/dataset/FieldValues.h"
#include "platform/cds/DataPacket.h"
#include "platform/ui/Interaction.h"

#include <QCoreApplication>
#include <QDebug>

#include <QRandomGenerator>

#include <stdexcept>

TClientDataSet::TClientDataSet(TFDConnection *connection, QObject *parent, const TContexto *ctx)
    : TFDDataSet(connection, parent)
    , m_ctx(ctx)
{ }

TCadCli *TClientDataSet::entityContext() const
{
    if (m_entityContext)
        return m_entityContext;
    return fdConnection() ? fdConnection()->entityContext() : nullptr;
}

// The cached name counts only while the dataset has such a field. Otherwise the fields are scanned
// in order, ignoring case: with PK_ORIGEM, PK_ITEM and PK_NOTA, the key is PK_ITEM.
QString TClientDataSet::keyField()
{
    if (!FPK.isEmpty() && hasField(FPK)) {
        // Opened again on the same table: the new field definitions take the key again.
        auto &def = fieldDef(FPK);
        def.inUpdate = true;
        def.inKey = true;
        return FPK;
    }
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

qint64 TClientDataSet::randomNegativeKey()
{
    for (;;) {
        // The 32 random bits are read as a signed number: a negative draw is kept, 7 becomes -7,
        // and 0 is drawn again because it has no negative form.
        const qint32 r = qint32(QRandomGenerator::global()->generate());
        if (r < 0)
            return r;
        if (r > 0)
            return -qint64(r);
    }
}

qint64 TClientDataSet::temporaryKey(const QString &field) const
{
    for (;;) {
        const qint64 candidate = randomNegativeKey();
        // The lookup returns the key field itself, so null means that no record here holds the
        // candidate. Records that are in the table but not in this dataset are not seen.
        if (lookup(field, candidate, field).isNull())
            return candidate;
    }
}

void TClientDataSet::doBeforeOpen()
{
    TFDDataSet::doBeforeOpen();
    // Must run before the query opens, since the parameter takes part in it. Without an entity
    // context the parameter keeps the value it has.
    if (TCadCli *cadCli = entityContext(); cadCli && hasParam(QStringLiteral("DB")))
        setParam(QStringLiteral("DB"), int(cadCli->GetDB()));
}

void TClientDataSet::doAfterOpen()
{
    TFDDataSet::doAfterOpen();
    findFields();
}

void TClientDataSet::doOnNewRecord()
{
    TFDDataSet::doOnNewRecord();
    try {
        const QString db = entityField();
        TCadCli *cadCli = entityContext();
        // Only a null entity is filled in, so a value set earlier in the creation of the record
        // stays.
        if (!db.isEmpty() && value(db).isNull() && cadCli)
            setValue(db, cadCli->GetDB());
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
    // The owning module's context decides; a dataset without one follows its connection.
    if (!(m_ctx ? m_ctx->interceptFlags : interceptFlags()).developerMode())
        return;
    // The report only informs: it does not stop the post, and a standard exception raised while
    // building or showing it is dropped.
    try {
        const QString report = requiredFieldsReport();
        if (report.isEmpty())
            return;
        if (m_ctx)
            m_ctx->interacao().message(platform::ui::MessageRequest{
                QCoreApplication::applicationName(), report, platform::ui::MessageKind::Plain, platform::ui::kOk});
        else
            qWarning().noquote() << report;
    } catch (const std::exception &) { }
}

void TClientDataSet::loadFromPacket(const platform::cds::DataPacket &packet)
{
    if (isActive())
        close();
    // The cached names belong to the previous content. A kept FPK that also exists in the packet
    // would win over the packet's first PK_ field.
    FPK.clear();
    FDB.clear();
    platform::DataSet::loadFromPacket(packet);
    findFields();
}

platform::cds::DataPacket TClientDataSet::mergedPacket()
{
    checkBrowseMode();
    mergeChangeLog();
    return toPacket();
}

void TClientDataSet::AppendData(const platform::cds::DataPacket &packet)
{
    // A dataset that is closed and has no fields takes its structure from the packet. One that is
    // closed but has fields is refused below.
    if (!isActive() && fieldCount() == 0) {
        loadFromPacket(packet);
        return;
    }
    if (!isActive())
        throw data::EDatabaseError(
            QStringLiteral("Conjunto de dados fechado: não é possível acrescentar o pacote de dados."));
    // Every field and value is checked before the first row goes in.
    QList<int> target;
    // Position k of target holds the dataset index of the packet's field k, so the two may order
    // their fields differently.
    for (const auto &p : packet.fields) {
        const int i = fieldIndex(p.name);
        if (i < 0)
            throw data::EDatabaseError(
                QStringLiteral("Pacote de dados incompatível: campo %1 não existe em %2.").arg(p.name, objectName()));
        target.append(i);
    }
    QList<QVector<QVariant>> rows;
    for (const auto &r : packet.rows) {
        QVector<QVariant> row(target.size());
        for (int k = 0; k < target.size(); ++k) {
            try {
                // Conversion follows the dataset's field definition, not the packet's, and a value
                // that does not fit is reported as a database error.
                row[k] = platform::fieldvalues::coerce(fieldDef(target.at(k)), r.value(k));
            } catch (const std::runtime_error &e) {
                throw data::EDatabaseError(QString::fromStdString(e.what()));
            }
        }
        rows.append(row);
    }
    for (const auto &row : rows) {
        append();
        try {
            // Nulls are skipped so that values given to the new record remain: a null key in the
            // packet leaves the temporary key in place, while a key with a value replaces it.
            for (int k = 0; k < target.size(); ++k)
                if (!row.at(k).isNull())
                    setValue(target.at(k), row.at(k));
            post();
        } catch (...) {
            cancel();
            throw;
        }
    }
}
