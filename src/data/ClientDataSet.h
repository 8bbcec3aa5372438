#pragma once
// The project's client dataset: over a query on a TFDConnection or as a memory table
// loaded from a data packet. It looks after the key field (the first PK_ field) and
// the entity field DB: both identify the row for updates; the entity number goes into
// a parameter "DB" before opening and into new records; a new record gets a negative
// temporary key that no record of the dataset holds (the table's before-insert
// trigger gives the permanent one when the record is saved).
#include "data/FDDataSet.h"

#include <QString>

class TCadCli;
namespace platform::cds {
class DataPacket;
}
class TContexto;

class TClientDataSet : public TFDDataSet
{
    Q_OBJECT
public:
    // ctx: the context of the owning module, whose interaction shows the developer-mode
    // report of a post; without one the report goes to the log.
    explicit TClientDataSet(TFDConnection *connection = nullptr, QObject *parent = nullptr,
                            const TContexto *ctx = nullptr);

    // The entity context whose number the dataset uses: the one set here (a memory
    // table loaded from a document of the entity), else its connection's.
    void setEntityContext(TCadCli *cadCli) { m_entityContext = cadCli; }
    TCadCli *entityContext() const;

    // The key field (first PK_ field other than PK_AD_REQ and PK_ORIGEM) and the
    // entity field, found on demand; empty when the dataset has none.
    QString keyField();
    QString entityField();

    // A negative key that no record of the dataset holds.
    qint64 temporaryKey(const QString &field) const;
    // Draws a candidate: -2147483648 .. -1, never 0.
    static qint64 randomNegativeKey();

    // Opens the dataset on the packet's fields and rows (the previous content is dropped)
    // and finds its key and entity fields.
    void loadFromPacket(const platform::cds::DataPacket &packet);
    // Pending changes merged into the data, then the whole content as a packet.
    platform::cds::DataPacket mergedPacket();
    // Appends the packet's rows (the packet's fields matched by name); throws when a
    // field is missing or a value does not fit, leaving no part of the packet behind.
    void AppendData(const platform::cds::DataPacket &packet);

    // The developer-mode report text for the required fields that are null, or empty.
    QString requiredFieldsReport() const;

protected:
    void doBeforeOpen() override;
    void doAfterOpen() override;
    void doOnNewRecord() override;
    void doBeforePost() override;

private:
    void findFields();

    QString FPK;
    QString FDB;
    const TContexto *m_ctx = nullptr;
    TCadCli *m_entityContext = nullptr;
};
