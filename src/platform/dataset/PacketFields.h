#pragma once
// Field types between the dataset and the client-dataset data packet.
#include "platform/cds/FieldDef.h"
#include "platform/dataset/FieldDef.h"

namespace platform::packetfields {

FieldDef fromPacket(const cds::FieldDef &field);
// widthHint: text width to write when the field has no size (memory tables defined without one).
cds::FieldDef toPacket(const FieldDef &field, int widthHint);

} // namespace platform::packetfields
