#pragma once
// Names of the field catalogue's groups as each list shows them: the pickers of
// 2021-2024 and from 2025, the field relation screen's query per exercise band, and the
// screen's refresh after a pick. Also the SQL CASE that lets a query produce them.
#include <QList>
#include <QString>

namespace relations {

enum class ListaGrupos {
    Picker2021, // picker of 2021 to 2024
    Picker2025, // picker from 2025 (also the screen from 2025)
    TelaAte2020, // the screen's query up to 2020 (no ELSE: other groups are NULL)
    Tela2021, // the screen's query of 2021 to 2024
    Atualiza2021, // the screen's refresh after a pick, 2021 to 2024
};

// The name, or an empty text when the list has none for the group.
QString nomeGrupoMerax(ListaGrupos lista, int grupo);
// "CASE <coluna> WHEN 1 THEN '...' ... [ELSE ''] END", literals quoted by the shared routine.
QString casoGrupoMerax(ListaGrupos lista, const QString &coluna);
// Groups the list names, in group order.
QList<int> gruposMerax(ListaGrupos lista);

} // namespace relations
