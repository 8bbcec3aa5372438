// A shared form's source for the SQL probe's own check: only the update below may be
// found; "update the list" in a caption is not SQL.
#include <QString>

QString aviso() { return QStringLiteral("Clique para update da lista de fichas"); }

QString grava()
{
    return QStringLiteral(R"(update CADCLI
set MEXER = :ANO)");
}
