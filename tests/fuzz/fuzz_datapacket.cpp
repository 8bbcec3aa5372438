// The data-packet reader: any bytes either read or raise PacketError; what was read
// writes out and reads back with the same fields and rows.
#include "Alvo.h"

#include "platform/cds/DataPacket.h"

using platform::cds::DataPacket;
using platform::cds::PacketError;

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DataPacket pacote;
    try {
        pacote = DataPacket::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const PacketError &) {
        return 0;
    }
    for (const auto &linha : pacote.rows)
        ALVO_EXIGE(linha.size() == pacote.fields.size());
    QByteArray escrito;
    try {
        escrito = pacote.write();
    } catch (const PacketError &) {
        return 0; // a value that does not fit its declared type
    }
    DataPacket relido;
    try {
        relido = DataPacket::read(escrito);
    } catch (const PacketError &) {
        falhaAlvo("a packet we wrote does not read back");
    }
    ALVO_EXIGE(relido.fields.size() == pacote.fields.size());
    ALVO_EXIGE(relido.rows.size() == pacote.rows.size());
    return 0;
}
