/*
 * Converts stored rows to a client-dataset packet and back. Outward, each field definition is
 * translated and the rows not deleted are copied with their current values. Inward, the fields
 * come first because every value is coerced to its field's type, then the row states are folded so
 * that each surviving record yields one plain row.
 */
#include "platform/dataset/DataSetPacket.h"

#include "platform/cds/DataPacket.h"
#include "platform/dataset/FieldValues.h"
#include "platform/dataset/PacketFields.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace platform::datasetimpl {

cds::DataPacket toPacket(const QList<FieldDef> &defs, const ChangeLog::Rows &rows)
{
    cds::DataPacket p;
    for (int i = 0; i < defs.size(); ++i) {
        int width = 0;
        // A text field without a size takes the length of its longest value as width; deleted rows
        // are measured too.
        if (defs.at(i).size <= 0 && isText(defs.at(i).type))
            for (const auto &r : rows)
                width = std::max(width, int(r->values.at(i).toString().size()));
        p.fields.append(packetfields::toPacket(defs.at(i), width));
    }
    for (const auto &r : rows)
        if (r->status != UpdateStatus::Deleted)
            p.rows.append(r->values);
    return p;
}

std::vector<QVector<QVariant>> fromPacket(const cds::DataPacket &packet, QList<FieldDef> *defsOut)
{
    // Built locally and handed over at the end, so a value that coerce refuses leaves the caller's
    // list untouched.
    QList<FieldDef> defs;
    for (const cds::FieldDef &f : packet.fields)
        defs.append(packetfields::fromPacket(f));
    auto normal = [&defs](const QVector<QVariant> &values) {
        // A row shorter than the field list is padded with nulls, and surplus values are dropped.
        QVector<QVariant> out(defs.size());
        for (int i = 0; i < defs.size() && i < values.size(); ++i)
            out[i] = fieldvalues::coerce(defs.at(i), values.at(i));
        return out;
    };
    // A packet with a change log: an original image is followed by its modified image,
    // which carries only the fields that changed.
    std::vector<QVector<QVariant>> rows;
    rows.reserve(static_cast<std::size_t>(packet.rows.size()));
    std::optional<QVector<QVariant>> original;
    for (int r = 0; r < packet.rows.size(); ++r) {
        const int state = packet.rowState(r);
        QVector<QVariant> values = normal(packet.rows.at(r));
        if (state & cds::RowDeleted) {
            // The deletion also discards an original image still waiting for its pair.
            original.reset();
            continue;
        }
        if (state & cds::RowModified) {
            if (original) {
                // Null in a modified image means unchanged: original (1, "A", 10) with modified
                // (null, "B", null) gives (1, "B", 10).
                for (int i = 0; i < values.size(); ++i)
                    if (!values.at(i).isNull())
                        (*original)[i] = values.at(i);
                values = *original;
                original.reset();
            }
            rows.push_back(std::move(values));
            continue;
        }
        // The waiting original got no modified image after it, so it stands as a row of its own,
        // ahead of this one to keep the order.
        if (original)
            rows.push_back(*std::exchange(original, std::nullopt));
        if (state & cds::RowOriginal)
            original = std::move(values);
        else
            rows.push_back(std::move(values));
    }
    // An original in the last row has no later row to push it out.
    if (original)
        rows.push_back(*original);
    *defsOut = std::move(defs);
    return rows;
}

} // namespace platform::datasetimpl
