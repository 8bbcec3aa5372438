/*
 * Turns the outcome of a save into Portuguese text for the user: a heading with the refused count,
 * one line for each of the first few refused rows, and a closing count of the others.
 */
#include "platform/dataset/ApplyResult.h"

#include "platform/dataset/FieldValues.h"

#include <QStringList>

namespace platform {

QString ApplyResult::summary() const
{
    if (ok())
        return {};
    QStringList lines;
    lines << (failed == 1
                  ? QStringLiteral("1 registro não foi gravado; nenhuma alteração foi gravada:")
                  : QStringLiteral("%1 registros não foram gravados; nenhuma alteração foi gravada:").arg(failed));
    // Past the first few, a refusal of many rows is counted, not listed row by row.
    constexpr int kNomeadas = 5;
    for (const RowError &e : errors.mid(0, kNomeadas)) {
        QStringList key;
        for (auto it = e.key.cbegin(); it != e.key.cend(); ++it)
            key << QStringLiteral("%1=%2").arg(it.key(), fieldvalues::toText(it.value()));
        // Any kind other than Inserted or Deleted is worded as a change.
        const QString what = e.kind == UpdateStatus::Inserted  ? QStringLiteral("inclusão")
                             : e.kind == UpdateStatus::Deleted ? QStringLiteral("exclusão")
                                                               : QStringLiteral("alteração");
        // One arg call with three texts substitutes in a single pass, so a "%1" inside a key value
        // or message stays literal.
        lines << QStringLiteral("%1 (%2): %3").arg(what, key.join(QStringLiteral(", ")), e.message);
    }
    // With failed at 8, five are named and this line says 3.
    if (failed > kNomeadas)
        lines << QStringLiteral("... e mais %1 registros recusados.").arg(failed - kNomeadas);
    return lines.join(QLatin1Char('\n'));
}

} // namespace platform
