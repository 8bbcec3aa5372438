#pragma once
// [run] action=relate: one of the main menu's three relation screens opened as a user
// opens it, the tab of [relate] tab= chosen, and for each pair of row= and code= (row2= and
// code2=, ...) the row clicked, F2 pressed, the code typed into the picker's code edit, its
// row clicked in the list and OK pressed; then "Salvar".
#include <QString>
#include <QStringList>

class Cenario;
class InteracaoCenario;

namespace relacionamento {

// Why [relate] cannot be run as written (an unknown key, a kind or tab not offered, a row=
// without its code=, a gap in the numbering); empty when it can.
QString confere(const Cenario &c);
// Opens the kind's screen from the main menu with the work installed on the answerer; each
// step a user cannot take goes to `falhas`, and the work stops there. With `pastaFotos`, a
// picture of the screen at each step is saved there.
void relaciona(const Cenario &c, InteracaoCenario &ui, const QString &pastaFotos, QStringList &falhas);

} // namespace relacionamento
