#pragma once
// The client-dataset XML data packet: the format of the code lists, the relation
// exchange files and the documents kept in the document store.
//
//   <?xml version="1.0" standalone="yes"?>  <DATAPACKET Version="2.0">
//     <METADATA><FIELDS><FIELD attrname="CODIGO" fieldtype="string" WIDTH="25"/>...</FIELDS>
//     <PARAMS .../></METADATA>
//     <ROWDATA><ROW CODIGO="..." .../>...</ROWDATA></DATAPACKET>
//
// Reading takes the encoding from the XML declaration (Windows-1252 under any of its
// names, ISO-8859-1 as the class library labels it, UTF-8, UTF-16); a packet with no
// encoding declared that opens as the class library writes it (and as write() does) is
// Windows-1252, whatever its bytes; another undeclared packet is UTF-8 only when its bytes
// are plainly so (a byte-order mark, or bytes beyond ASCII that are all strict UTF-8).
// Writing produces the class library's own form: no encoding declared, Windows-1252
// bytes, so the suite's other modules read our documents as their own; a character the
// code page lacks goes out as a character reference and is not lost.
#include "platform/cds/FieldDef.h"
#include "platform/cds/PacketError.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

namespace platform::cds {

// Row states of a packet that carries a change log (ROW attribute RowState).
enum RowState : int {
    RowUnchanged = 0,
    RowOriginal = 1, // the old image of a modified row
    RowDeleted = 2,
    RowInserted = 4,
    RowModified = 8,
};

class DataPacket
{
public:
    QList<FieldDef> fields;
    QList<QVector<QVariant>> rows; // one value per field, in the order of fields
    QVector<int> rowStates; // empty, or one RowState per row
    QList<QPair<QString, QString>> params; // attributes of PARAMS, in order (LCID, CHANGE_LOG ...)

    // Throws PacketError on anything that is not a well-formed packet, a field type
    // it does not know, or a value that does not parse for its field's type.
    static DataPacket read(const QByteArray &bytes);
    static DataPacket readFile(const QString &path);

    // Throws PacketError when a value does not fit its field's type.
    QByteArray write() const;
    void writeFile(const QString &path) const;

    // Index of the field of that name (compared ignoring case), or -1.
    int indexOf(const QString &fieldName) const;
    int rowState(int row) const { return row < rowStates.size() ? rowStates.at(row) : RowUnchanged; }

    friend bool operator==(const DataPacket &, const DataPacket &) = default;
};

} // namespace platform::cds
