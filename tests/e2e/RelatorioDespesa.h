#pragma once
// [run] action=report-expense: the main menu's "01 - Comparativo da Despesa
// Autorizada/Realizada" opened as a user does, the parameter screen filled from [report]
// and "&Imprimir" pressed, the report going to a PDF of the work folder.
#include <QString>
#include <QStringList>

class Cenario;
class InteracaoCenario;

namespace relatorioDespesa {

// The keys of [report].
const QStringList &chaves();
// Triggers the menu item with the screen's work installed on the answerer; false (with a
// failure) when the main window has no such item.
bool imprime(const Cenario &c, InteracaoCenario &ui, const QString &trabalho, QStringList &falhas);
// The text of the printed PDF (pdftotext, runs of blanks made one) as file= + ".txt" in the
// work folder, so expected/ compares it.
void escreveTexto(const Cenario &c, const QString &trabalho, QStringList &falhas);

} // namespace relatorioDespesa
