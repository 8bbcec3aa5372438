#pragma once
// Internal to DataSet: its rows to and from a client-dataset data packet.
#include "platform/dataset/ChangeLog.h"

#include <QList>

namespace platform {
namespace cds {
class DataPacket;
}

namespace datasetimpl {

// Every row not deleted, in natural order, with its current values; no change log.
cds::DataPacket toPacket(const QList<FieldDef> &defs, const ChangeLog::Rows &rows);

// The packet's fields into *defs and its rows as plain values; a change log the packet
// carries is resolved to the rows' current images.
std::vector<QVector<QVariant>> fromPacket(const cds::DataPacket &packet, QList<FieldDef> *defs);

} // namespace datasetimpl
} // namespace platform
